{ EXPECT
  input: ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN
  input: ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN
  input: short
  input: 99999999999999999999
  input: -2147483649
  input: 4294967295
  input: 1e999999
  input: 12
  input: 1e999999
  output: console String: 255 ...RSTU
  output: console AnsiString: 300 ...LMN
  output: console AnsiString of a short line: short
  output: too large for 32 bits: 0 IOResult 106
  output: below the lowest LongInt: 0 IOResult 106
  output: the largest 32-bit number: 4294967295 IOResult 0
  output: beyond Extended: 0.0 IOResult 106
  output: a good number after them: 12 IOResult 0
  output: file String: 255 255 255
  output: file AnsiString: 300 256 255 1000000
  output: file AnsiString keeps its characters: True True
  output: the line behind the long ones: after
  output: file Read of two strings: 255 0
  output: file number beyond 32 bits: 0 IOResult 106
  match: Torva Pascal/2 Runtime error 106
  exit: 106
}
{ Lines longer than a String: ReadLn keeps 255 characters in a String and
  the whole line in an AnsiString, from the console and from a Text file
  (a line of a million characters as well, read in time linear in its
  length); the next line is read as it should.  Numbers beyond the range
  their reader can hold (32 bits for integers, Extended for reals) read
  like a wrong text: 0 and IOResult 106 (also when the READLN of a Text
  file ends the line behind it), and with I/O checking on the program
  ends with run-time error 106. }
PROGRAM ReadLongLines;
VAR
  S, T: String;
  A, B, C, D: AnsiString;
  L: LongWord;
  N: LongInt;
  R: Extended;
  F: Text;
  I: LongInt;
  Chunk: String;
  Ok1, Ok2: Boolean;

FUNCTION Tail(CONST X: AnsiString; K: LongInt): AnsiString;
BEGIN
  Tail := Copy(X, Length(X) - K + 1, K);
END;

BEGIN
  ReadLn(S);
  WriteLn('console String: ', Length(S), ' ...', Copy(S, 252, 4));
  ReadLn(A);
  WriteLn('console AnsiString: ', Length(A), ' ...', Tail(A, 3));
  ReadLn(A);
  WriteLn('console AnsiString of a short line: ', A);
  {$I-}
  ReadLn(N);
  WriteLn('too large for 32 bits: ', N, ' IOResult ', IOResult);
  ReadLn(N);
  WriteLn('below the lowest LongInt: ', N, ' IOResult ', IOResult);
  ReadLn(L);
  WriteLn('the largest 32-bit number: ', L, ' IOResult ', IOResult);
  ReadLn(R);
  WriteLn('beyond Extended: ', R:0:1, ' IOResult ', IOResult);
  ReadLn(N);
  WriteLn('a good number after them: ', N, ' IOResult ', IOResult);
  {$I+}

  Assign(F, 'LINES.TXT');
  Rewrite(F);
  Chunk := '';
  FOR I := 1 TO 250 DO Chunk := Chunk + Chr(97 + I MOD 26);
  FOR I := 1 TO 300 DO Write(F, Chr(65 + I MOD 26));
  WriteLn(F);
  FOR I := 1 TO 256 DO Write(F, 'b');
  WriteLn(F);
  FOR I := 1 TO 255 DO Write(F, 'c');
  WriteLn(F);
  FOR I := 1 TO 4000 DO Write(F, Chunk);
  WriteLn(F);
  WriteLn(F, 'after');
  FOR I := 1 TO 300 DO Write(F, 'd');
  WriteLn(F);
  WriteLn(F, '99999999999');
  Close(F);

  Reset(F);
  ReadLn(F, S);
  ReadLn(F, T);
  ReadLn(F, A);
  WriteLn('file String: ', Length(S), ' ', Length(T), ' ', Length(A));
  Reset(F);
  ReadLn(F, A);
  ReadLn(F, B);
  ReadLn(F, C);
  ReadLn(F, D);
  WriteLn('file AnsiString: ', Length(A), ' ', Length(B), ' ', Length(C), ' ', Length(D));
  Ok1 := (Copy(A, 1, 255) = S) AND (A[300] = Chr(65 + 300 MOD 26));
  Ok2 := (Copy(D, 1, 250) = Chunk) AND (Copy(D, 999751, 250) = Chunk);
  WriteLn('file AnsiString keeps its characters: ', Ok1, ' ', Ok2);
  ReadLn(F, S);
  WriteLn('the line behind the long ones: ', S);
  Read(F, S, T);
  ReadLn(F);
  WriteLn('file Read of two strings: ', Length(S), ' ', Length(T));
  {$I-}
  ReadLn(F, N);
  WriteLn('file number beyond 32 bits: ', N, ' IOResult ', IOResult);
  {$I+}
  Close(F);
  ReadLn(R);
  WriteLn('not reached');
END.
