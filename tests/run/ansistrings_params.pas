{ EXPECT
  output: short hello 5
  output: short hello! 6
  output: ansi short 5
  output: ansi short? 6
  output: ansi c 1
  output: ansi x 1
  output: const fs
  output: const helloshort
  output: 0
}
{ Strings of one form passed to parameters of the other: temporaries made
  for the call are taken over or consumed, none is left behind. }
program AnsiStringParams;
var A: AnsiString; S: String; B: LongInt; C: Char;
procedure PS(const X: String); begin WriteLn('short ', X, ' ', Length(X)); end;
procedure PA(X: AnsiString); begin WriteLn('ansi ', X, ' ', Length(X)); end;
procedure PC(const X: AnsiString); begin WriteLn('const ', X); end;
function FS: String; begin FS := 'fs'; end;
begin
  B := AnsiBlocksLive;
  A := 'hello';
  S := 'short';
  C := 'c';
  PS(A);
  PS(A + '!');
  PA(S);
  PA(S + '?');
  PA(C);
  PA('x');
  PC(FS);
  PC(A + S);
  A := '';
  WriteLn(AnsiBlocksLive - B);
end.
