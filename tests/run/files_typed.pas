{ EXPECT
  output: buffer 32760: size 10 pos 10 third 30 after 4 9
  output: buffer 32760: grown 15 gap 0 0 last 99 truncated 6 eof True
  output: buffer 32760: read-only seek 38 size 6
  output: buffer 32760: block 100 got 24 then 0 large 5000 sum 12497500
  output: buffer 16: size 10 pos 10 third 30 after 4 9
  output: buffer 16: grown 15 gap 0 0 last 99 truncated 6 eof True
  output: buffer 16: read-only seek 38 size 6
  output: buffer 16: block 100 got 24 then 0 large 5000 sum 12497500
}
{ Typed and untyped files: Write and Read of records, Seek, FilePos,
  FileSize, Truncate, a Seek behind the end with and without write
  access, BlockRead past the end and transfers larger than the buffer;
  the whole sequence once with the normal buffer and once with the
  smallest, so that every operation crosses block boundaries. }
PROGRAM FilesTyped;
TYPE
  TBig = array[0..4999] of LongInt;
VAR
  F: File of LongInt;
  U: File;
  V, I: LongInt;
  Big: ^TBig;
  Got: LongWord;
  Sum: LongInt;
  Code: LongInt;

PROCEDURE Run;
BEGIN
  Write('buffer ', FileBufferSize, ': ');
  Assign(F, 'NUMBERS.DAT');
  Rewrite(F);
  for I := 1 to 10 do begin
    V := I * 10;
    Write(F, V);
  end;
  Write('size ', FileSize(F), ' pos ', FilePos(F));
  Seek(F, 2);
  Read(F, V);
  Write(' third ', V);
  Seek(F, 3);
  V := 9;
  Write(F, V);
  Write(' after ', FilePos(F));
  Seek(F, 3);
  Read(F, V);
  WriteLn(' ', V);

  Write('buffer ', FileBufferSize, ': ');
  Seek(F, 14);
  V := 99;
  Write(F, V);
  Write('grown ', FileSize(F));
  Seek(F, 11);
  Read(F, V);
  Write(' gap ', V);
  Read(F, V);
  Write(' ', V);
  Seek(F, 14);
  Read(F, V);
  Write(' last ', V);
  Seek(F, 6);
  Truncate(F);
  WriteLn(' truncated ', FileSize(F), ' eof ', Eof(F));
  Close(F);

  Write('buffer ', FileBufferSize, ': ');
  FileMode := $40;
  Reset(F);
  {$I-}
  Seek(F, 20);
  {$I+}
  Code := IOResult;
  WriteLn('read-only seek ', Code, ' size ', FileSize(F));
  Close(F);
  FileMode := $42;

  Write('buffer ', FileBufferSize, ': ');
  Assign(U, 'NUMBERS.DAT');
  Reset(U, 1);
  BlockRead(U, Big^, 100, Got);
  Write('block 100 got ', Got);
  BlockRead(U, Big^, 100, Got);
  Write(' then ', Got);
  Close(U);
  Rewrite(U, 4);
  for I := 0 to 4999 do Big^[I] := I;
  BlockWrite(U, Big^, 5000, Got);
  FillChar(Big^, SizeOf(TBig), 0);
  Seek(U, 0);
  BlockRead(U, Big^, 5000, Got);
  Sum := 0;
  for I := 0 to 4999 do Sum := Sum + Big^[I];
  WriteLn(' large ', Got, ' sum ', Sum);
  Close(U);
END;

BEGIN
  New(Big);
  Run;
  FileBufferSize := 16;
  Run;
END.
