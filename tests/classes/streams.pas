{ EXPECT
  output: memory: 1 byte: capacity 8192; 8192 more at 1: 16384; 20000 into an empty one: 24576
  output: write 0: 0, write -5: -5, size 10 position 10
  output: seek from the end: 0 -> 10, -3 -> 7; from the position: 2 -> 9; from the start: 4 -> 4
  output: seek 3 from the end: TStream seek error exception (EStreamSeekError) occured, still at 4
  output: seek 11: error, -1: error, origin 5: error; still at 4
  output: read buffer of 10 with 4 left: TStream read error exception (EStreamReadError) occured; got 6789 at 10
  output: read buffer of 0 at the end: nothing
  output: lines: [a] [b] [c] [d] end True; [a] [] [b]; 255 then 45, then [] at 300
  output: writeln of nothing: 2 bytes
  output: capacity 4 of 10 bytes: size 4 position 4 [abcd]
  output: clear: capacity 0 size 0 position 0 memory nil
  output: file: size 5, from the end: -2 -> 3 [lo], 3 -> 8 (size 8)
  output: replaced: size 0
  output: open: [hello] then written [HEllo]
  output: open a missing file: TStream open error exception (EStreamOpenError) occured, file mode 66
  output: create in a missing folder: TStream create error exception (EStreamCreateError) occured, file mode 66
  output: write to a file opened for reading: TStream write error exception (EStreamWriteError) occured
  output: read buffer past the end: TStream read error exception (EStreamReadError) occured
  output: copied 70000 bytes memory -> file -> memory: same True
  output: same bytes: True False False
  output: I/O checking off: stream ok, reset of a missing file gives 2 without raising
  output: after a failed stream call IOResult is 0
}
{ Streams: the capacity steps of a memory stream, writes of nothing,
  SEEK from each origin (from the end it adds the offset to the size, as
  a file stream does) and its errors, READBUFFER's short read, READLN's
  line ends and long lines, WRITELN, SETCAPACITY and CLEAR; file streams
  created, replaced, opened and their open, create, write and read
  errors, FileMode kept; a stream copied into others; SameBytes; and a
  program with I/O checking off keeps it off through stream calls. }
PROGRAM Streams;
USES SysUtils, Classes;
VAR
  M, N: TMemoryStream;
  F: TFileStream;
  Buf: ARRAY[0..299] OF Char;
  S: String;
  I, P: LongInt;
  Data: ARRAY[0..69999] OF Byte;
  Chunk: ARRAY[0..4095] OF Byte;
  A5, B5: ARRAY[0..4] OF Byte;
  T: Text;

PROCEDURE PutText(Stream: TStream; const Text: String);
BEGIN
  Stream.WriteBuffer(Text[1], Length(Text));
END;

FUNCTION Contents(Stream: TMemoryStream): String;
VAR
  R: String;
BEGIN
  R := '';
  IF Stream.Size > 0 THEN BEGIN
    System.Move(Stream.Memory^, R[1], Stream.Size);
    R[0] := Chr(Stream.Size);
  END;
  Contents := R;
END;

PROCEDURE SeekFails(Offset, Origin: LongInt; const Title: String);
BEGIN
  TRY
    M.Seek(Offset, Origin);
    Write(Title, ': moved to ', M.Position);
  EXCEPT
    ON E: EStreamError DO Write(Title, ': error');
  END;
END;

PROCEDURE ShowLines(const Text: String; Count: LongInt);
VAR
  J: LongInt;
BEGIN
  M.Clear;
  PutText(M, Text);
  M.Position := 0;
  FOR J := 1 TO Count DO Write(' [', M.ReadLn, ']');
END;

BEGIN
  M := TMemoryStream.Create;
  M.Write(Buf, 1);
  Write('memory: 1 byte: capacity ', M.Capacity);
  M.Write(Buf, 8192);
  Write('; 8192 more at 1: ', M.Capacity);
  M.Free;
  M := TMemoryStream.Create;
  M.Write(Data, 20000);
  WriteLn('; 20000 into an empty one: ', M.Capacity);
  M.Clear;

  PutText(M, '0123456789');
  Write('write 0: ', M.Write(Buf, 0), ', write -5: ', M.Write(Buf, -5));
  WriteLn(', size ', M.Size, ' position ', M.Position);
  Write('seek from the end: 0 -> ', M.Seek(0, 2));
  Write(', -3 -> ', M.Seek(-3, 2));
  Write('; from the position: 2 -> ', M.Seek(2, 1));
  WriteLn('; from the start: 4 -> ', M.Seek(4, 0));
  TRY
    M.Seek(3, 2);
  EXCEPT
    ON E: EStreamError DO WriteLn('seek 3 from the end: ', E.GetMessage, ', still at ', M.Position);
  END;
  SeekFails(11, 0, 'seek 11');
  SeekFails(-1, 0, ', -1');
  SeekFails(0, 5, ', origin 5');
  WriteLn('; still at ', M.Position);
  M.Position := 6;
  S := '';
  TRY
    M.ReadBuffer(S[1], 10);
  EXCEPT
    ON E: EStreamError DO BEGIN
      S[0] := #4;
      WriteLn('read buffer of 10 with 4 left: ', E.GetMessage, '; got ', S, ' at ', M.Position);
    END;
  END;
  M.ReadBuffer(S[1], 0);
  WriteLn('read buffer of 0 at the end: nothing');

  Write('lines:');
  ShowLines('a'#13#10'b'#10'c'#26'd', 4);
  Write(' end ', M.EndOfData, ';');
  ShowLines('a'#10#13'b', 3);
  M.Clear;
  FOR I := 0 TO 299 DO Buf[I] := Chr(Ord('a') + I MOD 26);
  M.Write(Buf, 300);
  M.Position := 0;
  Write('; ', Length(M.ReadLn), ' then ', Length(M.ReadLn));
  WriteLn(', then [', M.ReadLn, '] at ', M.Position);
  M.Clear;
  M.WriteLn('');
  WriteLn('writeln of nothing: ', M.Size, ' bytes');

  M.Clear;
  PutText(M, 'abcdefghij');
  M.SetCapacity(4);
  WriteLn('capacity 4 of 10 bytes: size ', M.Size, ' position ', M.Position, ' [', Contents(M), ']');
  M.Clear;
  Write('clear: capacity ', M.Capacity, ' size ', M.Size, ' position ', M.Position, ' memory ');
  IF M.Memory = NIL THEN WriteLn('nil') ELSE WriteLn('set');

  F := TFileStream.Create('DATA.BIN', $FFFF);
  PutText(F, 'hello');
  Write('file: size ', F.Size, ', from the end: -2 -> ', F.Seek(-2, 2));
  F.ReadBuffer(S[1], 2);
  S[0] := #2;
  Write(' [', S, '], 3 -> ', F.Seek(3, 2));
  WriteLn(' (size ', F.Size, ')');
  F.Free;
  F := TFileStream.Create('DATA.BIN', $FFFF);
  WriteLn('replaced: size ', F.Size);
  PutText(F, 'hello');
  F.Free;
  F := TFileStream.Create('DATA.BIN', $42);
  F.ReadBuffer(S[1], 5);
  S[0] := #5;
  Write('open: [', S, ']');
  F.Position := 0;
  PutText(F, 'HE');
  F.Position := 0;
  F.ReadBuffer(S[1], 5);
  WriteLn(' then written [', S, ']');
  F.Free;
  TRY
    F := TFileStream.Create('MISSING.BIN', $42);
  EXCEPT
    ON E: EStreamError DO WriteLn('open a missing file: ', E.GetMessage, ', file mode ', FileMode);
  END;
  TRY
    F := TFileStream.Create('NOFOLDER\NEW.BIN', $FFFF);
  EXCEPT
    ON E: EStreamError DO WriteLn('create in a missing folder: ', E.GetMessage, ', file mode ', FileMode);
  END;
  F := TFileStream.Create('DATA.BIN', $40);
  TRY
    PutText(F, 'x');
  EXCEPT
    ON E: EStreamError DO WriteLn('write to a file opened for reading: ', E.GetMessage);
  END;
  TRY
    F.ReadBuffer(Buf, 6);
  EXCEPT
    ON E: EStreamError DO WriteLn('read buffer past the end: ', E.GetMessage);
  END;
  F.Free;

  FOR I := 0 TO 69999 DO Data[I] := (I * 7 + I DIV 256) AND 255;
  M.Clear;
  M.WriteBuffer(Data, 70000);
  F := TFileStream.Create('COPY.BIN', $FFFF);
  F.WriteBuffer(M.Memory^, M.Size);
  F.Position := 0;
  N := TMemoryStream.Create;
  REPEAT
    P := F.Read(Chunk, SizeOf(Chunk));
    N.WriteBuffer(Chunk, P);
  UNTIL P < SizeOf(Chunk);
  F.Free;
  WriteLn('copied ', N.Size, ' bytes memory -> file -> memory: same ', SameBytes(M.Memory, N.Memory, N.Size));
  N.Free;
  M.Free;

  FOR I := 0 TO 4 DO BEGIN
    A5[I] := I;
    B5[I] := I;
  END;
  Write('same bytes: ', SameBytes(@A5, @B5, 5));
  B5[4] := 9;
  WriteLn(' ', SameBytes(@A5, @B5, 5), ' ', SameBytes(@A5, @A5, 0));

{$I-}
  F := TFileStream.Create('DATA.BIN', $42);
  F.ReadBuffer(S[1], 1);
  F.Position := 3;
  F.Free;
  Assign(T, 'ABSENT.TXT');
  Reset(T);
  WriteLn('I/O checking off: stream ok, reset of a missing file gives ', IOResult, ' without raising');
{$I+}
  TRY
    F := TFileStream.Create('ABSENT.TXT', $42);
  EXCEPT
    ON E: EStreamError DO WriteLn('after a failed stream call IOResult is ', IOResult);
  END;
END.
