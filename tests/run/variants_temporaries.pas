{ EXPECT
  output: abcde abcx
  output: join abcde
  output: text literal
  output: len 8
  output: abcde abcx
  output: join abcde
  output: text literal
  output: len 8
  output: live 0
}
{ Variant temporaries written by WRITE or passed as arguments (CONST
  and value) are released after the call: no AnsiString block is left. }
PROGRAM VT;
VAR Base: LongInt;
PROCEDURE Show(CONST Name: String; CONST A: Variant);
BEGIN
  WriteLn(Name, ' ', A);
END;
FUNCTION Len(A: Variant): LongInt;
VAR S: String;
BEGIN
  S := A;
  Len := Length(S);
END;
PROCEDURE Work;
VAR V, W: Variant; N: LongInt;
BEGIN
  V := 'abc'; W := 'de';
  WriteLn(V + W, ' ', V + 'x');
  Show('join', V + W);
  Show('text', 'literal');
  N := Len(V + W) + Len('xyz');
  WriteLn('len ', N);
END;
BEGIN
  Base := AnsiBlocksLive;
  Work;
  Work;
  WriteLn('live ', AnsiBlocksLive - Base);
END.
