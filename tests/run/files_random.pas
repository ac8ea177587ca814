{ EXPECT
  output: buffer 16: 6000 operations agree, file agrees
  output: buffer 37: 6000 operations agree, file agrees
  output: buffer 512: 6000 operations agree, file agrees
  output: buffer 32760: 6000 operations agree, file agrees
}
{ The block buffer engine against a model: random Seek (also behind the
  end, which grows the file with zero bytes), BlockWrite,
  BlockRead, Truncate and a close and reopen on an untyped file, each result compared with an
  array that holds what the file should hold, for buffer sizes that make
  the transfers cross blocks in every way; at the end the file is read
  back whole with another buffer size. }
PROGRAM FilesRandom;
CONST
  Limit = 6000;
VAR
  F: File;
  Model: array[0..3999] of Byte;
  Data, Back: array[0..599] of Byte;
  Size, Pos: LongInt;
  Seed: LongWord;
  Bad: LongInt;

FUNCTION Random(N: LongInt): LongInt;
BEGIN
  Seed := Seed * 1103515245 + 12345;
  Random := LongInt((Seed shr 8) mod LongWord(N));
END;

PROCEDURE Check(Ok: Boolean; const What: String; Step: LongInt);
BEGIN
  if not Ok then begin
    if Bad < 5 then WriteLn('step ', Step, ': ', What);
    Inc(Bad);
  end;
END;

PROCEDURE Step(I: LongInt);
VAR
  K, N, J: LongInt;
  Got: LongWord;
BEGIN
  K := Random(10);
  if K < 3 then begin
    Pos := Random(Size + 1);
    if (Random(5) = 0) and (Size < 3400) then begin
      Pos := Size + 1 + Random(300);
      for J := Size to Pos - 1 do Model[J] := 0;
      Size := Pos;
    end;
    Seek(F, Pos);
  end else if K < 6 then begin
    N := 1 + Random(600);
    if Random(4) = 0 then N := 1 + Random(8);
    if Pos + N > 4000 then N := 4000 - Pos;
    for J := 0 to N - 1 do begin
      Data[J] := Random(256);
      Model[Pos + J] := Data[J];
    end;
    BlockWrite(F, Data, N, Got);
    Check(Got = LongWord(N), 'write count', I);
    Pos := Pos + N;
    if Pos > Size then Size := Pos;
  end else if K < 9 then begin
    N := 1 + Random(600);
    BlockRead(F, Back, N, Got);
    if Pos + N > Size then N := Size - Pos;
    Check(Got = LongWord(N), 'read count', I);
    for J := 0 to N - 1 do Check(Back[J] = Model[Pos + J], 'read data', I);
    Pos := Pos + N;
  end else if Random(3) = 0 then begin
    Truncate(F);
    Size := Pos;
  end else if Random(2) = 0 then begin
    Close(F);
    Reset(F, 1);
    Pos := 0;
  end;
  Check(FileSize(F) = Size, 'size', I);
  Check(FilePos(F) = Pos, 'position', I);
  Check(Eof(F) = (Pos = Size), 'eof', I);
END;

PROCEDURE Run(Buffer: LongWord);
VAR
  I: LongInt;
  Got: LongWord;
BEGIN
  FileBufferSize := Buffer;
  Assign(F, 'RANDOM.DAT');
  Rewrite(F, 1);
  Size := 0;
  Pos := 0;
  Bad := 0;
  for I := 1 to Limit do Step(I);
  Close(F);
  Write('buffer ', Buffer, ': ');
  if Bad = 0 then Write(Limit, ' operations agree') else Write(Bad, ' failures');
  FileBufferSize := 100;
  Reset(F, 1);
  Check(FileSize(F) = Size, 'final size', 0);
  I := 0;
  while I < Size do begin
    BlockRead(F, Back, 1, Got);
    Check((Got = 1) and (Back[0] = Model[I]), 'final data', I);
    Inc(I);
  end;
  Close(F);
  if Bad = 0 then WriteLn(', file agrees') else WriteLn(', ', Bad, ' failures');
END;

BEGIN
  Seed := 19;
  Run(16);
  Run(37);
  Run(512);
  Run(32760);
END.
