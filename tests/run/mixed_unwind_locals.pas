{ EXPECT
  output: local 0
  output: value parameter 0
  output: const parameter 0
  output: variant 0
  output: joined argument 0
  output: nested 0
}
{ An exception that leaves routines ends their managed locals and the
  copies of their string parameters on the way out, as their epilogue
  would have: no AnsiString block stays alive behind the handler. }
PROGRAM MixedUnwindLocals;
{$IFDEF FPC} {$MODE DELPHI} {$H+} USES SysUtils, Variants; {$ENDIF}
{$IFDEF FPC} TYPE SysException = Exception; {$ENDIF}
VAR Base: LongInt; G: AnsiString;
FUNCTION Live: LongInt;
BEGIN
  {$IFDEF FPC} Live := 0; {$ELSE} Live := AnsiBlocksLive; {$ENDIF}
END;
PROCEDURE Boom; BEGIN RAISE SysException.Create('boom'); END;
PROCEDURE Local; VAR L: AnsiString; BEGIN L := G + 'a'; Boom; END;
PROCEDURE ByValue(S: AnsiString); BEGIN S := S + 'b'; Boom; END;
PROCEDURE ByConst(CONST S: AnsiString); BEGIN IF S <> '' THEN Boom; END;
PROCEDURE InVariant; VAR V: Variant; BEGIN V := G + 'c'; Boom; END;
PROCEDURE Nested; VAR L: AnsiString; BEGIN L := G + 'd'; Local; END;
BEGIN
  G := 'q'; G := G + 'r';
  Base := Live; TRY Local; EXCEPT END; WriteLn('local ', Live - Base);
  Base := Live; TRY ByValue(G); EXCEPT END; WriteLn('value parameter ', Live - Base);
  Base := Live; TRY ByConst(G); EXCEPT END; WriteLn('const parameter ', Live - Base);
  Base := Live; TRY InVariant; EXCEPT END; WriteLn('variant ', Live - Base);
  Base := Live; TRY ByConst(G + 'e'); EXCEPT END; WriteLn('joined argument ', Live - Base);
  Base := Live; TRY Nested; EXCEPT END; WriteLn('nested ', Live - Base);
END.
