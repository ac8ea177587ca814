{ EXPECT
  output: p1 0
  output: p2 0
  output: p3 0
  output: p4 0
  output: p5 0
  output: p6 0
  output: p7 0
  output: p8 0
  output: p9 0
}
{ String Variants release what they hold: assignment, copies, joins,
  comparisons with a temporary, conversions and the end of the routine
  leave no AnsiString block alive. }
PROGRAM V8;
VAR Base: LongInt; S: String; A: AnsiString;
PROCEDURE P1; VAR V: Variant; BEGIN V := 'abc'; END;
PROCEDURE P2; VAR V, W: Variant; BEGIN V := 'abc'; W := V; END;
PROCEDURE P3; VAR V, W, X: Variant; BEGIN V := 'abc'; W := 'def'; X := V + W; END;
PROCEDURE P4; VAR V: Variant; B: Boolean; BEGIN V := 'abc'; B := V = 'abc'; END;
PROCEDURE P5; VAR V: Variant; BEGIN V := 'abc'; S := V; END;
PROCEDURE P6; VAR V: Variant; BEGIN V := 'abc'; A := V; A := ''; END;
PROCEDURE P7; VAR V: Variant; BEGIN A := 'xyz'; V := A; A := ''; END;
PROCEDURE P8; VAR V: Variant; BEGIN V := 'abc'; V := V + 'g'; END;
PROCEDURE P9; VAR V: Variant; BEGIN V := 'abc'; V := 5; END;
BEGIN
  Base := AnsiBlocksLive; P1; WriteLn('p1 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P2; WriteLn('p2 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P3; WriteLn('p3 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P4; WriteLn('p4 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P5; WriteLn('p5 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P6; WriteLn('p6 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P7; WriteLn('p7 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P8; WriteLn('p8 ', AnsiBlocksLive - Base);
  Base := AnsiBlocksLive; P9; WriteLn('p9 ', AnsiBlocksLive - Base);
END.
