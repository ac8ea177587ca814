{ EXPECT
  output: [  3.14] [-0.500] [12345.7] [42]
  output: 2.50 0 / 5 2
  output: live 0
}
{ Str and Val with AnsiStrings: a real and an integer written into an
  AnsiString, read back from one, with no block left behind. }
PROGRAM MixedStrValAnsi;
{$IFDEF FPC} {$MODE DELPHI} {$H+} {$ENDIF}
VAR A, B, C, D: AnsiString; R: Double; X: Extended; I, Code: Integer; Base: LongInt;
PROCEDURE Run;
BEGIN
  Str(3.14159:6:2, A); Str(-0.5:0:3, B); R := 12345.67; Str(R:0:1, C); I := 42; Str(I, D);
  WriteLn('[', A, '] [', B, '] [', C, '] [', D, ']');
  A := '2.5'; Val(A, X, Code); Write(X:0:2, ' ', Code);
  A := A + 'x7'; Val(A, I, Code); WriteLn(' / ', Length(A), ' ', Code);
  A := ''; B := ''; C := ''; D := '';
END;
BEGIN
  {$IFDEF FPC} Base := 0; {$ELSE} Base := AnsiBlocksLive; {$ENDIF}
  Run;
  {$IFDEF FPC} WriteLn('live 0'); {$ELSE} WriteLn('live ', AnsiBlocksLive - Base); {$ENDIF}
END.
