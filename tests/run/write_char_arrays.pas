{ EXPECT
  output: hello
  output: [   hello]|[hello]
  output: abc hello 42
  output: file [  hello]hello
  output: long 302 302
}
{ Char arrays as Write items: every character, blank-padded on the left
  to the width (a width below the size writes the whole array), among
  other items, and to a Text file, where a 300-character array with a
  width of 302 goes out whole (in pieces of 255) and reads back
  character by character (Free Pascal's text). }
PROGRAM CharArrays;
{$IFDEF FPC}{$H-}{$ENDIF}
VAR
  A: ARRAY[1..5] OF Char;
  L: ARRAY[1..300] OF Char;
  F: Text;
  S: String;
  C: Char;
  I, N, Same: LongInt;
BEGIN
  A := 'hello';
  WriteLn(A);
  WriteLn('[', A:8, ']|[', A:2, ']');
  WriteLn('abc ', A, ' ', 42);
  FOR I := 1 TO 300 DO L[I] := Chr(Ord('a') + I MOD 26);
  Assign(F, 'arrays.txt');
  Rewrite(F);
  WriteLn(F, '[', A:7, ']', A);
  WriteLn(F, L:302);
  Close(F);
  Reset(F);
  ReadLn(F, S);
  WriteLn('file ', S);
  { The long line: two blanks, then the 300 characters. }
  N := 0;
  Same := 0;
  WHILE NOT Eoln(F) DO BEGIN
    Read(F, C);
    Inc(N);
    IF (N <= 2) AND (C = ' ') OR (N > 2) AND (N <= 302) AND (C = L[N - 2]) THEN Inc(Same);
  END;
  WriteLn('long ', N, ' ', Same);
  Close(F);
END.
