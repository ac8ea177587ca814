{ EXPECT
  output: plus 3 59 60 100 | 100 101 | 1 100 200
  output: minus 1 100 | 101
  output: times 100 | - | 100 101 | 3 | -
  output: chars a z
  output: sub 3 4 30
  output: stray -
  output: compare 0 1 1 0 1 0
  output: widen 0 2 3 59 60 | 1 2 59 60 | 59
}
{ Two set constructors meeting in +, -, * and =, with computed elements
  whose values lie anywhere in 0..255 on either side: the result has room
  for every value (a constructor of computed Integer elements alone was
  given a 4-byte set, which lost values from 32 on or stopped the
  compiler).  Mostly the ends of each result are printed (I < 4 or I > 58). }
PROGRAM SetsConstructors;
TYPE
  TBytes = SET OF Byte;
  TChars = SET OF Char;
  TSmall = 0..31;
VAR
  T: TBytes;
  CS: TChars;
  A, B: Integer;
  Y: Byte;
  C: Char;
  U, V: TSmall;

PROCEDURE Dump(CONST S: TBytes; Ends: Boolean);
VAR I: Integer; Any: Boolean;
BEGIN
  Any := False;
  FOR I := 0 TO 255 DO
    IF (I IN S) AND (NOT Ends OR (I < 4) OR (I > 58)) THEN
    BEGIN
      Write(' ', I); Any := True;
    END;
  IF NOT Any THEN Write(' -');
END;

BEGIN
  A := 100; B := 101; Y := 200;
  Write('plus');
  T := [A] + [3..60]; Dump(T, True); Write(' |');
  T := [A] + [B]; Dump(T, True); Write(' |');
  T := [1, A] + [Y]; Dump(T, True); WriteLn;
  Write('minus');
  T := [A, 1] - [3..5]; Dump(T, True); Write(' |');
  T := [A, B] - [A]; Dump(T, True); WriteLn;
  Write('times');
  T := [A] * [2..200]; Dump(T, True); Write(' |');
  T := [A] * [B]; Dump(T, True); Write(' |');
  T := [A, B] * [A .. A + 5, 99]; Dump(T, True); Write(' |');
  A := 3;
  T := [2..100] * [A]; Dump(T, True); Write(' |');
  T := [A] * [4..6]; Dump(T, True); WriteLn;
  C := 'z';
  CS := ['a'] + [C];
  Write('chars');
  FOR C := #0 TO #255 DO IF C IN CS THEN Write(' ', C);
  WriteLn;
  U := 4; V := 30;
  T := [U, V] + [3]; Write('sub'); Dump(T, False); WriteLn;
  T := [0..255]; T := [B] * [Y]; Write('stray'); Dump(T, True); WriteLn;
  A := 0; B := 100;
  WriteLn('compare ', Ord([A] = []), ' ', Ord([A] <> []), ' ', Ord([A, B] = [0, 100]), ' ', Ord([] = [A]),
    ' ', Ord([B] = [Y - 100]), ' ', Ord([A, B] = [B]));
  A := 2;
  Write('widen');
  T := [] + [3..10, 50..60, 0, A]; Dump(T, True); Write(' |');
  T := [1] + [A, 40..60]; Dump(T, True); Write(' |');
  T := [1..31, 59] * [A + 58, 20..60] - [2]; Dump(T, True); WriteLn;
END.
