{ EXPECT
  output: empty: shared True, nothing allocated True
  output: [abc] block 4 bytes, back to the start True
  output: assigned [xyz] then [], back to the start True
  output: [abcdef] [255]
  output: [HELLO, WORLD 1 (~)] 228
  output: -1 0 -1 1 -2 1 0 -1
  output: buf 0 -1 -32 0
  output: 3 0 0
  output: moved [AAcd] nil True True True
  output: StrAlloc 10: size 14, zero True, freed True
  output: grown [1234] then zeros 0 0 0 0, shrunk [12], freed True
  output: 00FF 0 FFFFFFFF 1000 0000007B 80000000
  output: -2147483648 0 42
}
{ The string utilities: heap copies of short strings and the shared empty
  string, appending, case, the comparisons (the byte difference, not only
  its sign), the zero-terminated routines, ReAllocMem, IntToHex and
  IntToDecStr. }
PROGRAM StrUtils;
USES SysUtils;
TYPE
  TChars = array[0..15] of Char;
  PChars = ^TChars;
VAR
  P: PString;
  Free0: LongWord;
  S: String;
  A, B: array[0..7] of Char;
  Q, R: PChar;
  I: LongInt;
  Block, Grown: PChar;
  AllZero: Boolean;

BEGIN
  Free0 := HeapFreeBytes;
  P := NewStr('');
  DisposeStr(P);
  WriteLn('empty: shared ', P = NullStr, ', nothing allocated ', HeapFreeBytes = Free0);
  P := NewStr('abc');
  Write('[', P^, '] block ', Free0 - HeapFreeBytes, ' bytes, ');
  DisposeStr(P);
  WriteLn('back to the start ', HeapFreeBytes = Free0);
  P := nil;
  AssignStr(P, 'xyz');
  Write('assigned [', P^, ']');
  AssignStr(P, '');
  WriteLn(' then [', P^, '], back to the start ', HeapFreeBytes = Free0);
  DisposeStr(nil);

  S := 'abc';
  AppendStr(S, 'def');
  Write('[', S, '] ');
  S := '';
  FOR I := 1 TO 250 DO S := S + 'x';
  AppendStr(S, '1234567890');
  WriteLn('[', Length(S), ']');
  WriteLn('[', UpperCase('Hello, World 1 (~)'), '] ', Ord(UpperCase(#228)[1]));
  WriteLn(CompareText('abc', 'ABD'), ' ', CompareText('ab', 'AB'), ' ', CompareText('ab', 'abc'), ' ',
    CompareText('B', 'a'), ' ', CompareText('a', 'c'), ' ', CompareText('abc', ''), ' ', CompareText('', ''), ' ',
    CompareStr('A', 'a'));
  A := 'ab'#0'x'#0'   ';
  B := 'ab'#0'y'#0'   ';
  Write('buf ', CompareTextBuf(@A, @B, 5), ' ');
  A := 'ab'#0'x'#0'   ';
  B := 'ac'#0'x'#0'   ';
  Write(CompareTextBuf(@A, @B, 5), ' ');
  A := '['#0#0#0#0#0#0#0;
  B := '{'#0#0#0#0#0#0#0;
  Write(CompareTextBuf(@A, @B, 1), ' ');
  A := 'ABC'#0#0#0#0#0;
  B := 'abD'#0#0#0#0#0;
  WriteLn(CompareTextBuf(@A, @B, 2));
  A := 'abc'#0#0#0#0#0;
  WriteLn(StrLen(@A), ' ', StrLen(nil), ' ', StrLen(@B[3]));
  A := 'abcd'#0#0#0#0;
  B := 'AA'#0#0#0#0#0#0;
  Q := StrMove(@A, @B, 2);
  Write('moved [', A[0], A[1], A[2], A[3], '] nil ', StrMove(@A, @B, 0) = nil, ' ', StrMove(nil, @B, 2) = nil, ' ');
  WriteLn(Q = @A);
  Free0 := HeapFreeBytes;
  Block := StrAlloc(10);
  AllZero := True;
  FOR I := 0 TO 9 DO
    IF PChars(Block)^[I] <> #0 THEN AllZero := False;
  Write('StrAlloc 10: size ', PLongWord(LongWord(Block) - 4)^, ', zero ', AllZero);
  StrDispose(Block);
  StrDispose(nil);
  WriteLn(', freed ', HeapFreeBytes = Free0);
  GetMem(Block, 4);
  S := '1234';
  Move(S[1], Block^, 4);
  Grown := ReAllocMem(Block, 4, 8);
  Write('grown [', PChars(Grown)^[0], PChars(Grown)^[1], PChars(Grown)^[2], PChars(Grown)^[3], '] then zeros');
  FOR I := 4 TO 7 DO Write(' ', Ord(PChars(Grown)^[I]));
  Block := ReAllocMem(Grown, 8, 2);
  Write(', shrunk [', PChars(Block)^[0], PChars(Block)^[1], ']');
  Block := ReAllocMem(Block, 2, 0);
  WriteLn(', freed ', (Block = nil) AND (HeapFreeBytes = Free0));
  WriteLn(IntToHex(255, 4), ' ', IntToHex(0, 0), ' ', IntToHex(-1, 2), ' ', IntToHex(4096, 2), ' ',
    IntToHex(123, 8), ' ', IntToHex(-2147483647 - 1, 1));
  WriteLn(IntToDecStr(-2147483647 - 1), ' ', IntToDecStr(0), ' ', IntToDecStr(42));
END.
