{ EXPECT
  output: missing: EFileNotFound 110 / 2
  output: message File not found (EFileNotFound)
  output: directory: EFileNotFound 5 / 5
  output: read-only attribute: EFileNotFound 5 / 5
  output: read-only open written: EInOutError 5 / 5
  output: never assigned: EInvalidFileName 206 / 206
  output: message Invalid file name (EInvalidFileName)
  output: closed: EInOutError 6 / 6
  output: past the end: EInOutError 38 / 38
  output: message Input/Output error (EInOutError)
  output: blockread past the end 4 0 / 0
  output: still open after a failed reset 0 0
  os2only: it sets file attributes through DOSCALLS by ordinal
}
{ File errors under I/O checking (the exception class and its code) and
  without it (IOResult): a file that does not exist, a directory opened as
  a file, a read-only file replaced, a file opened for reading written to,
  a record never assigned, a closed record, a typed Read behind the end
  and a BlockRead past the end, which is no error. }
PROGRAM FilesErrors;
TYPE
  TStatus = record
    Dates: array[0..5] of Word;
    Size, Alloc, Attributes: LongWord;
  end;
VAR
  F, Never: File;
  G: File of LongInt;
  T: Text;
  V: LongInt;
  Buf: array[0..9] of Char;
  Got, Got2: LongWord;
  Status: TStatus;

function DosQueryPathInfo(Path: PChar; Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 223;
function DosSetPathInfo(Path: PChar; Level: LongWord; Buffer: Pointer; Size, Options: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 219;

PROCEDURE Report(const What: String; E: SysException; Code: LongInt);
BEGIN
  WriteLn(What, ': ', E.ClassName, ' ', EInOutError(E).ErrorCode, ' / ', Code);
END;

BEGIN
  Assign(F, 'MISSING.DAT');
  try Reset(F, 1) except on E: EInOutError do begin
    {$I-} Reset(F, 1); {$I+}
    Report('missing', E, IOResult);
    WriteLn('message ', E.GetMessage);
  end end;

  MkDir('SUB');
  Assign(F, 'SUB');
  try Reset(F, 1) except on E: EInOutError do begin
    {$I-} Reset(F, 1); {$I+}
    Report('directory', E, IOResult);
  end end;

  Assign(T, 'LOCKED.TXT');
  Rewrite(T);
  WriteLn(T, 'keep');
  Close(T);
  DosQueryPathInfo('LOCKED.TXT', 1, @Status, SizeOf(Status));
  Status.Attributes := Status.Attributes or 1;
  DosSetPathInfo('LOCKED.TXT', 1, @Status, SizeOf(Status), 0);
  try Rewrite(T) except on E: EInOutError do begin
    {$I-} Rewrite(T); {$I+}
    Report('read-only attribute', E, IOResult);
  end end;

  FileMode := $40;
  Assign(T, 'NOTES.TXT');
  Rewrite(T);
  Close(T);
  Reset(T);
  FileMode := $42;
  WriteLn(T, 'no');
  try Close(T) except on E: EInOutError do begin
    FileMode := $40;
    Reset(T);
    FileMode := $42;
    WriteLn(T, 'no');
    {$I-} Close(T); {$I+}
    Report('read-only open written', E, IOResult);
  end end;

  try Close(Never) except on E: EInOutError do begin
    {$I-} Close(Never); {$I+}
    Report('never assigned', E, IOResult);
    WriteLn('message ', E.GetMessage);
  end end;

  Assign(F, 'NOTES.TXT');
  try Close(F) except on E: EInOutError do begin
    {$I-} Close(F); {$I+}
    Report('closed', E, IOResult);
  end end;

  Assign(G, 'ONE.DAT');
  Rewrite(G);
  V := 1;
  Write(G, V);
  Seek(G, 1);
  try Read(G, V) except on E: EInOutError do begin
    {$I-} Read(G, V); {$I+}
    Report('past the end', E, IOResult);
    WriteLn('message ', E.GetMessage);
  end end;
  Close(G);

  Assign(F, 'ONE.DAT');
  Reset(F, 1);
  BlockRead(F, Buf, 10, Got);
  BlockRead(F, Buf, 10, Got2);
  WriteLn('blockread past the end ', Got, ' ', Got2, ' / ', IOResult);
  Close(F);
  Assign(F, 'MISSING.DAT');
  {$I-} Reset(F, 1); {$I+}
  Got := IOResult;
  {$I-} Close(F); {$I+}
  WriteLn('still open after a failed reset ', Got - 2, ' ', IOResult - 6);
END.
