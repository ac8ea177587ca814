{ EXPECT
  output: s: 1 3 5 6 7
  output: t: 0 10 12 13 14 31
  output: s+t: 0 1 3 5 6 7 10 12 13 14 31
  output: s*t: 3 6
  output: t-s: 10 12 13 14
  output: eq True True False
  output: inc: 1 5 6 7 10 20
  output: out False False False
  output: in True True False
  output: colors: 1 2 5
  output: upper True True False False
  output: upper2 False True True
  output: upper3 False False False
  output: chars True True False False
  output: b: 1 7 100 101 102 103 200 201 202 255
  output: b2: 1 7 201 202 255
  output: b*: 1 201 255
  output: beq True False False
  output: bout False True
  output: bneg False
  output: bx: 1 7 100 102 103 200 201 202
  output: empty:
  output: sempty:
}
{ Dword sets (0..31, an enumeration, 'A'..'Z') and 32-byte sets (Char,
  Byte) with constructors of constants, variables and ranges, + * -, =
  and <>, Include and Exclude; an element outside the set's range is
  never a member. }
PROGRAM Sets1;
TYPE
  TColor = (Red, Green, Blue, Cyan, Magenta, Yellow);
  TColors = SET OF TColor;
  TSmall = SET OF 0..31;
  TUpper = SET OF 'A'..'Z';
  TChars = SET OF Char;
  TBytes = SET OF Byte;
VAR
  C: TColors;
  S, T: TSmall;
  U: TUpper;
  Ch: TChars;
  B, B2: TBytes;
  I, J: Integer;
  K: Char;
  Col: TColor;

PROCEDURE ShowSmall(const Name: String; X: TSmall);
VAR N: Integer;
BEGIN
  Write(Name, ':');
  FOR N := 0 TO 31 DO IF N IN X THEN Write(' ', N);
  WriteLn;
END;

PROCEDURE ShowBytes(const Name: String; X: TBytes);
VAR N: Integer;
BEGIN
  Write(Name, ':');
  FOR N := 0 TO 255 DO IF N IN X THEN Write(' ', N);
  WriteLn;
END;

BEGIN
  S := [1, 3, 5..7];
  ShowSmall('s', S);
  I := 10; J := 12;
  T := [0, Byte(I), Byte(J)..Byte(J + 2), 31];
  ShowSmall('t', T);
  ShowSmall('s+t', S + T);
  ShowSmall('s*t', S * [3, 6, 10]);
  ShowSmall('t-s', T - [0, 31]);
  WriteLn('eq ', S = [1, 3, 5, 6, 7], ' ', S <> T, ' ', S = T);
  Include(S, 20); Include(S, I); Exclude(S, 3);
  ShowSmall('inc', S);
  I := 40;
  WriteLn('out ', I IN S, ' ', 40 IN S, ' ', -1 IN S);
  I := 7;
  WriteLn('in ', I IN S, ' ', 7 IN S, ' ', 8 IN S);
  C := [Green, Yellow];
  Col := Blue;
  Include(C, Col);
  Write('colors:');
  FOR Col := Red TO Yellow DO IF Col IN C THEN Write(' ', Ord(Col));
  WriteLn;
  U := ['B', 'Z'];
  K := 'B';
  WriteLn('upper ', K IN U, ' ', 'B' IN U, ' ', 'C' IN U, ' ', 'a' IN U);
  K := 'a';
  WriteLn('upper2 ', K IN U, ' ', K IN ['a'..'z'], ' ', K IN ['A'..'Z', 'a'..'z']);
  K := '@';
  WriteLn('upper3 ', K IN U, ' ', K IN ['A'..'Z', 'a'..'z'], ' ', K IN ['a', 'b', 'c']);
  Ch := ['a'..'e', 'x'];
  K := 'c';
  Include(Ch, 'Q');
  WriteLn('chars ', K IN Ch, ' ', 'Q' IN Ch, ' ', 'f' IN Ch, ' ', #255 IN Ch);
  B := [1, 100..103, 255];
  I := 200; J := 202;
  B := B + [I..J, 7];
  ShowBytes('b', B);
  B2 := B - [100..200];
  ShowBytes('b2', B2);
  B2 := B * [1, 2, 3, 201, 255];
  ShowBytes('b*', B2);
  WriteLn('beq ', B2 = [1, 201, 255], ' ', B2 <> [1, 201, 255], ' ', B = B2);
  I := 300;
  WriteLn('bout ', I IN B, ' ', 201 IN B2);
  I := -1;
  WriteLn('bneg ', I IN B);
  Exclude(B, 255);
  I := 101;
  Exclude(B, I);
  ShowBytes('bx', B);
  B := [];
  ShowBytes('empty', B);
  S := [];
  ShowSmall('sempty', S);
END.
