{ EXPECT
  output: [first line]
  output: [   42 -7 True x]
  output: [last]
  output: lines 3 eof True
  output: sum 35 chars ru then [e x]
  output: appended [added] size 40
  output: [a] eoln True
  output: [b] eoln True
  output: [c] eoln True
  output: [d] eof True
  output: chars a,#13,#10,b
  output: long 600 3 z
  output: append after ctrl-z [xy] size 4
  output: strings [ansi text more more|  19] [cstring]
  output: reals 3.25 -1.500 10000000000
}
{ Text files written and read back line by line and item by item, Append
  (also behind a final Ctrl-Z, which it drops),
  EOF and EOLN at CR LF, LF, a lone CR and a Ctrl-Z end, Char items that
  see the line end, lines longer than a short string, AnsiString, PChar and
  real items. }
PROGRAM FilesText;
VAR
  T: Text;
  F: File;
  S: String;
  Short: String[3];
  A, B, N: LongInt;
  C, D: Char;
  Raw: array[0..15] of Char;
  I: LongInt;
  Written: LongWord;
  AnsiA, AnsiB: AnsiString;
  P: PChar;
  X, Y: Extended;
  Z: Double;

PROCEDURE PutRaw(const Text: String);
VAR
  K: LongInt;
BEGIN
  for K := 1 to Length(Text) do Raw[K - 1] := Text[K];
  Assign(F, 'RAW.TXT');
  Rewrite(F, 1);
  BlockWrite(F, Raw, Length(Text), Written);
  Close(F);
END;

BEGIN
  Assign(T, 'NOTES.TXT');
  Rewrite(T);
  WriteLn(T, 'first line');
  WriteLn(T, 42:5, ' ', -7, ' ', True, ' ', 'x');
  Write(T, 'last');
  Close(T);

  Reset(T);
  N := 0;
  while not Eof(T) do begin
    ReadLn(T, S);
    WriteLn('[', S, ']');
    Inc(N);
  end;
  WriteLn('lines ', N, ' eof ', Eof(T));
  Close(T);

  Reset(T);
  ReadLn(T);
  Read(T, A, B);
  Read(T, C, C, C, D);
  ReadLn(T, S);
  WriteLn('sum ', A + B, ' chars ', C, D, ' then [', S, ']');
  Close(T);

  Append(T);
  WriteLn(T);
  Write(T, 'added');
  Close(T);
  Reset(T);
  ReadLn(T);
  ReadLn(T);
  ReadLn(T);
  ReadLn(T, S);
  Close(T);
  Assign(F, 'NOTES.TXT');
  Reset(F, 1);
  WriteLn('appended [', S, '] size ', FileSize(F));
  Close(F);

  PutRaw('a'#13#10'b'#10'c'#13'd'#26'junk');
  Assign(T, 'RAW.TXT');
  Reset(T);
  for I := 1 to 3 do begin
    Read(T, S);
    Write('[', S, '] eoln ', Eoln(T));
    ReadLn(T);
    WriteLn;
  end;
  ReadLn(T, S);
  WriteLn('[', S, '] eof ', Eof(T));
  Close(T);

  Reset(T);
  Read(T, C);
  Write('chars ', C);
  for I := 1 to 3 do begin
    Read(T, C);
    if C < ' ' then Write(',#', Ord(C)) else Write(',', C);
  end;
  WriteLn;
  Close(T);

  Assign(T, 'LONG.TXT');
  Rewrite(T);
  for I := 1 to 600 do Write(T, 'y');
  WriteLn(T);
  WriteLn(T, 'z');
  Close(T);
  Reset(T);
  ReadLn(T, Short);
  ReadLn(T, S);
  Close(T);
  Assign(F, 'LONG.TXT');
  Reset(F, 1);
  N := FileSize(F);
  Close(F);
  WriteLn('long ', N - 5, ' ', Length(Short), ' ', S);

  PutRaw('x'#26);
  Assign(T, 'RAW.TXT');
  Append(T);
  WriteLn(T, 'y');
  Close(T);
  Reset(T);
  ReadLn(T, S);
  Close(T);
  Assign(F, 'RAW.TXT');
  Reset(F, 1);
  WriteLn('append after ctrl-z [', S, '] size ', FileSize(F));
  Close(F);

  AnsiA := 'ansi text';
  for I := 1 to 2 do AnsiA := AnsiA + ' more';
  P := 'cstring';
  Assign(T, 'STRINGS.TXT');
  Rewrite(T);
  WriteLn(T, AnsiA, '|', Length(AnsiA):4);
  WriteLn(T, P);
  Close(T);
  Reset(T);
  ReadLn(T, AnsiB);
  ReadLn(T, AnsiA);
  Close(T);
  WriteLn('strings [', AnsiB, '] [', AnsiA, ']');

  Rewrite(T);
  WriteLn(T, 3.25:8:2, ' ', -1.5:0:3);
  WriteLn(T, 1e10);
  Close(T);
  Reset(T);
  Read(T, X, Y);
  ReadLn(T);
  ReadLn(T, Z);
  Close(T);
  WriteLn('reals ', X:0:2, ' ', Y:0:3, ' ', Z:0:0);
END.
