{ Unit ZipUnit: extracts the installer's ZIP archives (stored, shrunk,
  reduced and imploded entries) into the target directory.

  The archive is walked from its first byte through its local headers;
  the walk ends at the first central-directory record.  Each entry is
  decoded through two 8192-byte buffers into a temporary file beside its
  final name ("~UNZIP~.TMP"), checked against its size and CRC-32, given
  the date and time of its header and only then renamed into place, so a
  failed entry leaves no partial file.  Extracted project files (.TVR)
  are collected in ProjectList.

  Decisions of this unit:
  - Entry names are checked before anything is written: a name beginning
    with "\" or "/", holding a ":" (a drive), a control character or a
    ".." component is refused, and so is a path that does not fit in 255
    characters (it is never cut to another file's name).
  - A directory entry (a name ending in "/" or "\" without data) makes
    its directories and nothing else.
  - An entry with a data descriptor (flag bit 3) takes its sizes and CRC
    from its central-directory record; the descriptor behind its data
    must agree with them.
  - Compressed data that ends early, a table index or tree outside its
    table, or output beyond the entry's size is a damaged entry; reading
    never goes past the entry's compressed size, and the bytes a decoder
    leaves unread are skipped.
  - Every fatal error closes the files, erases the temporary file, frees
    the buffers and tables, reports through InstallNotify and raises
    EZipFatal: the installation thread catches it and ends its run.  A
    cancellation (ZipCancelRequested, looked at between entries) raises
    EZipCancelled without a report.
  - Progress and errors reach the progress window through InstallNotify,
    which posts to InstallWindow by default; console programs put a
    routine of their own there.
  - Table memory is refused when the heap's budget (HeapFreeBytes, which
    blocks beyond the budget leave below zero) has no room for it, so the
    "Not enough memory" texts come instead of a heap error.

  The decoders live in ZipShrink.inc, ZipReduce.inc and ZipImplode.inc. }
unit ZipUnit;

{$I-}

interface

const
  WM_USER = $1000;
  WM_INSTALLERROR = WM_USER + 10;
  WM_INSTALLSTATUS = WM_USER + 11;
  WM_INSTALLDONE = WM_USER + 12;
  InstallErrorParam = 1000;

type
  EZipFatal = class(SysException);
  EZipCancelled = class(EZipFatal);

  { Receives the posted messages of the extraction (message, first and
    second parameter). }
  TInstallNotify = procedure(Msg, Param1, Param2: LongWord);

  PStringArray = ^TStringArray;
  TStringArray = array[0..16383] of PString;

  { Paths kept as heap copies of their exact length, in the order added;
    nothing is ever removed. }
  TPathList = class(TObject)
    FItems: PStringArray;
    FCount: LongInt;
    FCapacity: LongInt;
    procedure Add(const S: String);
    function Count: LongInt;
    function Get(Index: LongInt): String;
  end;

var
  { The progress window and the texts it shows. }
  InstallWindow: LongWord;
  InstallErrorText: String;
  InstallFileName: String;
  InstallPercent: String;
  InstallFileProgress: String;
  InstallStatus: String;
  FilesExtracted: LongInt;
  InstallNotify: TInstallNotify;
  { Set by another thread to stop the extraction before its next entry. }
  ZipCancelRequested: Boolean;
  { Upper-cased full paths of the extracted project files. }
  ProjectList: TPathList;

procedure UnzipArchive(const ArchivePath, TargetDirectory: String);
procedure PostInstallMessage(Msg, Param1, Param2: LongWord);

{ Used by the decoders. }
function ZipReadCompressedByte: Word;
function ZipReadBits(Count: LongWord): Word;
procedure ZipWriteByte(B: Byte);
procedure ZipFatalError(const Text: String);
function ZipGetMem(Size: LongWord): Pointer;
procedure ZipFreeMem(var P: Pointer);
function UpdateCRC32(Crc: LongWord; B: Byte): LongWord;

implementation

uses ApiUnit1, ApiUnit10, DosStyleUnit;

const
  ZipBufferSize = 8192;
  LocalHeaderSignature = $04034B50;
  CentralHeaderSignature = $02014B50;
  EndOfCentralSignature = $06054B50;
  DescriptorSignature = $08074B50;
  FlagDescriptor = 8;
  TempFileName = '~UNZIP~.TMP';
  { Kept free in the heap besides a table, for the blocks' headers. }
  HeapReserve = 4096;

  TextOpenError = 'Error opening:';
  TextReadError = 'Read Error';
  TextWriteError = 'Write Error';
  TextBadHeader = 'Missing or invalid local file header in ';
  TextLongName = 'Filename of compressed file exceeds 255 characters!';
  TextLongExtra = 'Extra field of compressed file exceeds 255 characters!';
  TextNoOutput = 'Could not open output file ';
  TextUnknownMethod = 'Unknown compression method used on ';
  TextUnsafeName = 'Unsafe file name in archive: ';
  TextLongPath = 'Path of compressed file too long: ';
  TextDamaged = 'Damaged compressed data in ';
  TextDescriptor = 'Invalid data descriptor for ';
  TextNoMemory = 'Not enough memory available to unzip!';
  TextCancelled = 'Extraction cancelled';

type
  PZipBuffer = ^TZipBuffer;
  TZipBuffer = array[0..ZipBufferSize - 1] of Byte;

  { The 26 bytes behind a local header's signature. }
  TLocalHeader = record
    Version: Word;
    Flags: Word;
    Method: Word;
    ModTime: Word;
    ModDate: Word;
    Crc32: LongWord;
    CompressedSize: LongWord;
    UncompressedSize: LongWord;
    NameLength: Word;
    ExtraLength: Word;
  end;

  TFileStatus3 = record
    CreationDate, CreationTime: Word;
    AccessDate, AccessTime: Word;
    WriteDate, WriteTime: Word;
    FileSize, FileAlloc, Attributes: LongWord;
  end;

var
  CrcTable: array[0..255] of LongWord;

  ArchiveName: String;
  TargetDir: String;
  ArchiveFile: File;
  ArchiveOpen: Boolean;
  InBuf: PZipBuffer;
  InCount, InPos: LongWord;
  ArchiveEnded: Boolean;
  ArchivePos: LongWord;

  OutFile: File;
  OutOpen: Boolean;
  { The temporary file exists (open or closed) and is not yet renamed. }
  TempExists: Boolean;
  OutBuf: PZipBuffer;
  OutFill: LongWord;
  BytesWritten: LongWord;

  Header: TLocalHeader;
  EntryName: String;
  ExtraField: String;
  TempPath: String;
  FinalPath: String;
  { The entry's CRC-32 and sizes: the header's, or its central record's. }
  EntryCrc, EntryCompressed, EntryUncompressed: LongWord;

  Crc: LongWord;
  Remaining: LongWord;
  ProgressStep: LongWord;
  BitBuffer, BitCount: LongWord;
  BitsExhausted: Boolean;

{ ---- small helpers ---------------------------------------------------------- }

function UpperText(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if (Result[I] >= 'a') and (Result[I] <= 'z') then Result[I] := Chr(Ord(Result[I]) - 32);
end;

function SlashesToBackslashes(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if Result[I] = '/' then Result[I] := '\';
end;

function IsSeparator(C: Char): Boolean;
begin
  Result := (C = '/') or (C = '\');
end;

{ Position of the last "/" or "\" of S, 0 when there is none. }
function LastSeparator(const S: String): LongInt;
begin
  Result := Length(S);
  while (Result > 0) and not IsSeparator(S[Result]) do Dec(Result);
end;

function NameAndExtension(const Path: String): String;
var
  Dir, Name, Ext: String;
begin
  SplitFileName(Path, Dir, Name, Ext);
  Result := Name + Ext;
end;

{ ---- memory ------------------------------------------------------------------ }

function ZipGetMem(Size: LongWord): Pointer;
var
  Block: PLongWord;
  Free: LongWord;
begin
  Result := nil;
  { Blocks taken beyond the budget (file buffers) leave it below zero. }
  Free := HeapFreeBytes;
  if Free > HeapSize then Free := 0;
  if (Size = 0) or (Free < Size + HeapReserve) then Exit;
  GetMem(Block, Size + 4);
  Block^ := Size + 4;
  Result := Pointer(LongWord(Block) + 4);
end;

procedure ZipFreeMem(var P: Pointer);
var
  Block: PLongWord;
begin
  if P = nil then Exit;
  Block := PLongWord(LongWord(P) - 4);
  FreeMem(Block, Block^);
  P := nil;
end;

{ ---- the project list ---------------------------------------------------------- }

procedure TPathList.Add(const S: String);
var
  Bigger: PStringArray;
  P: PString;
begin
  if FCount = FCapacity then begin
    GetMem(Bigger, (FCapacity + 16) * 4);
    if FCount > 0 then begin
      Move(FItems^, Bigger^, FCount * 4);
      FreeMem(FItems, FCapacity * 4);
    end;
    FItems := Bigger;
    FCapacity := FCapacity + 16;
  end;
  GetMem(P, Length(S) + 1);
  Move(S, P^, Length(S) + 1);
  FItems^[FCount] := P;
  Inc(FCount);
end;

function TPathList.Count: LongInt;
begin
  Result := FCount;
end;

function TPathList.Get(Index: LongInt): String;
begin
  Result := '';
  if (Index >= 0) and (Index < FCount) then Result := FItems^[Index]^;
end;

{ ---- reports ------------------------------------------------------------------- }

procedure PostInstallMessage(Msg, Param1, Param2: LongWord);
begin
  if InstallWindow <> 0 then WinPostMsg(InstallWindow, Msg, Param1, Param2);
end;

procedure Notify(Msg, Param1, Param2: LongWord);
begin
  if Assigned(InstallNotify) then InstallNotify(Msg, Param1, Param2);
end;

procedure ReportExtracting(const Percent: String);
begin
  InstallFileName := NameAndExtension(TargetDir + EntryName);
  InstallPercent := Percent;
  if Percent = '' then InstallFileProgress := InstallFileName
  else InstallFileProgress := InstallFileName + ' ' + Percent;
  InstallStatus := 'Extracting';
  Notify(WM_INSTALLSTATUS, 0, 0);
end;

{ Closes what is open, erases the temporary file and frees every block. }
procedure FreeDecoderTables; forward;

procedure CleanUp;
begin
  if OutOpen then Close(OutFile);
  OutOpen := False;
  if TempExists then Erase(OutFile);
  TempExists := False;
  if ArchiveOpen then begin
    Close(ArchiveFile);
    ArchiveOpen := False;
  end;
  IOResult;
  FreeDecoderTables;
  ZipFreeMem(Pointer(InBuf));
  ZipFreeMem(Pointer(OutBuf));
end;

procedure ZipFatalError(const Text: String);
begin
  InstallErrorText := Text;
  CleanUp;
  Notify(WM_INSTALLERROR, InstallErrorParam, 0);
  raise EZipFatal.Create(Text);
end;

procedure DamagedEntry;
begin
  ZipFatalError(TextDamaged + EntryName);
end;

{ ---- CRC-32 ---------------------------------------------------------------------- }

procedure BuildCrcTable;
var
  I, K, C: LongWord;
begin
  for I := 0 to 255 do begin
    C := I;
    for K := 1 to 8 do
      if (C and 1) <> 0 then C := (C shr 1) xor $EDB88320
      else C := C shr 1;
    CrcTable[I] := C;
  end;
end;

function UpdateCRC32(Crc: LongWord; B: Byte): LongWord;
begin
  Result := CrcTable[(Crc xor LongWord(B)) and $FF] xor (Crc shr 8);
end;

{ ---- the archive ------------------------------------------------------------------ }

procedure FillInput;
var
  Got: LongWord;
begin
  BlockRead(ArchiveFile, InBuf^, ZipBufferSize, Got);
  if IOResult <> 0 then ZipFatalError(TextReadError);
  InCount := Got;
  InPos := 0;
  if Got = 0 then ArchiveEnded := True;
end;

{ The next archive byte; 0xFF behind the end. }
function NextArchiveByte: LongWord;
begin
  if (InPos >= InCount) and not ArchiveEnded then FillInput;
  if ArchiveEnded then begin
    Result := $FF;
    Exit;
  end;
  Result := InBuf^[InPos];
  Inc(InPos);
  Inc(ArchivePos);
end;

function ReadArchiveWord: LongWord;
var
  Low: LongWord;
begin
  Low := NextArchiveByte;
  Result := Low or (NextArchiveByte shl 8);
end;

function ReadArchiveLong: LongWord;
var
  Low: LongWord;
begin
  Low := ReadArchiveWord;
  Result := Low or (ReadArchiveWord shl 16);
end;

procedure ReadArchiveBytes(var Dest; Count: LongWord);
var
  P: PChar;
  I: LongWord;
begin
  P := PChar(@Dest);
  I := 0;
  while I < Count do begin
    P^[I] := Chr(NextArchiveByte);
    Inc(I);
  end;
end;

procedure OpenArchive;
begin
  Assign(ArchiveFile, ArchiveName);
  FileMode := $20;
  Reset(ArchiveFile, 1);
  FileMode := $42;
  if IOResult <> 0 then ZipFatalError(TextOpenError + ArchiveName);
  ArchiveOpen := True;
  ArchiveEnded := False;
  ArchivePos := 0;
  InCount := 0;
  InPos := 0;
  FillInput;
end;

{ Reads the next local header; False at the end of the archive or at the
  central directory. }
function ReadLocalHeader(var HeaderOffset: LongWord): Boolean;
var
  Signature: LongWord;
begin
  Result := False;
  if ArchiveEnded then Exit;
  HeaderOffset := ArchivePos;
  Signature := ReadArchiveLong;
  if Signature = CentralHeaderSignature then begin
    ArchiveEnded := True;
    Exit;
  end;
  if Signature <> LocalHeaderSignature then ZipFatalError(TextBadHeader + ArchiveName);
  ReadArchiveBytes(Header, SizeOf(Header));
  if Header.NameLength > 255 then ZipFatalError(TextLongName);
  EntryName[0] := Chr(Header.NameLength);
  ReadArchiveBytes(EntryName[1], Header.NameLength);
  if Header.ExtraLength > 255 then ZipFatalError(TextLongExtra);
  ExtraField[0] := Chr(Header.ExtraLength);
  ReadArchiveBytes(ExtraField[1], Header.ExtraLength);
  Result := True;
end;

{ ---- central directory (for entries with a data descriptor) -------------------------- }

function LongAt(P: PChar; Offset: LongWord): LongWord;
begin
  Result := LongWord(Ord(P^[Offset])) or (LongWord(Ord(P^[Offset + 1])) shl 8) or
    (LongWord(Ord(P^[Offset + 2])) shl 16) or (LongWord(Ord(P^[Offset + 3])) shl 24);
end;

function WordAt(P: PChar; Offset: LongWord): LongWord;
begin
  Result := LongWord(Ord(P^[Offset])) or (LongWord(Ord(P^[Offset + 1])) shl 8);
end;

{ Reads Count bytes at Position of F into Buffer; False on any failure. }
function ReadAt(var F: File; Position, Count: LongWord; Buffer: Pointer): Boolean;
var
  Got: LongWord;
begin
  Seek(F, Position);
  BlockRead(F, Buffer^, Count, Got);
  Result := (IOResult = 0) and (Got = Count);
end;

{ Offset of the central directory and its record count from the
  end-of-central-directory record; False when there is none. }
function FindCentralDirectory(var F: File; Size: LongWord; var CdOffset, Entries: LongWord): Boolean;
var
  Tail: PChar;
  TailSize, I: LongWord;
begin
  Result := False;
  TailSize := 65557;
  if Size < TailSize then TailSize := Size;
  if TailSize < 22 then Exit;
  Tail := ZipGetMem(TailSize);
  if Tail = nil then Exit;
  if ReadAt(F, Size - TailSize, TailSize, Tail) then begin
    I := TailSize - 22 + 1;
    while (I > 0) and not Result do begin
      Dec(I);
      if LongAt(Tail, I) = EndOfCentralSignature then begin
        Entries := WordAt(Tail, I + 10);
        CdOffset := LongAt(Tail, I + 16);
        Result := True;
      end;
    end;
  end;
  ZipFreeMem(Pointer(Tail));
end;

{ The CRC-32 and sizes of the central record whose local header lies at
  Offset; False when the archive has no such record. }
function FindCentralEntry(Offset: LongWord; var ACrc, ACompressed, AUncompressed: LongWord): Boolean;
var
  F: File;
  Record46: array[0..45] of Char;
  Size, Position, Entries, N: LongWord;
begin
  Result := False;
  Assign(F, ArchiveName);
  FileMode := $20;
  Reset(F, 1);
  FileMode := $42;
  if IOResult <> 0 then Exit;
  Size := FileSize(F);
  if (IOResult = 0) and FindCentralDirectory(F, Size, Position, Entries) then begin
    N := 0;
    while (N < Entries) and not Result and (Size >= 46) and (Position <= Size - 46) do begin
      if not ReadAt(F, Position, 46, @Record46) then Break;
      if LongAt(@Record46, 0) <> CentralHeaderSignature then Break;
      if LongAt(@Record46, 42) = Offset then begin
        ACrc := LongAt(@Record46, 16);
        ACompressed := LongAt(@Record46, 20);
        AUncompressed := LongAt(@Record46, 24);
        Result := True;
      end;
      Position := Position + 46 + WordAt(@Record46, 28) + WordAt(@Record46, 30) + WordAt(@Record46, 32);
      Inc(N);
    end;
  end;
  Close(F);
  IOResult;
end;

{ The sizes and CRC the entry is decoded and checked with. }
procedure TakeEntrySizes(HeaderOffset: LongWord);
begin
  EntryCrc := Header.Crc32;
  EntryCompressed := Header.CompressedSize;
  EntryUncompressed := Header.UncompressedSize;
  if (Header.Flags and FlagDescriptor) <> 0 then
    if not FindCentralEntry(HeaderOffset, EntryCrc, EntryCompressed, EntryUncompressed) then
      ZipFatalError(TextDescriptor + EntryName);
end;

{ The descriptor behind the data: an optional signature, the CRC-32 and
  both sizes, which must be the central record's. }
procedure CheckDataDescriptor;
var
  First, DescCrc, DescCompressed, DescUncompressed: LongWord;
begin
  First := ReadArchiveLong;
  if First = DescriptorSignature then DescCrc := ReadArchiveLong
  else DescCrc := First;
  DescCompressed := ReadArchiveLong;
  DescUncompressed := ReadArchiveLong;
  if (DescCrc <> EntryCrc) or (DescCompressed <> EntryCompressed) or (DescUncompressed <> EntryUncompressed) then
    ZipFatalError(TextDescriptor + EntryName);
end;

{ ---- entry names ---------------------------------------------------------------------- }

{ A component made of dots and blanks with two dots or more names a parent
  directory on OS/2 (trailing dots and blanks are dropped). }
function IsParentComponent(const S: String; First, Last: LongInt): Boolean;
var
  I, Dots: LongInt;
begin
  Dots := 0;
  Result := False;
  for I := First to Last do
    if S[I] = '.' then Inc(Dots)
    else if S[I] <> ' ' then Exit;
  Result := Dots >= 2;
end;

function IsSafeEntryName(const Name: String): Boolean;
var
  I, Start: LongInt;
begin
  Result := False;
  if (Length(Name) > 0) and IsSeparator(Name[1]) then Exit;
  for I := 1 to Length(Name) do
    if (Name[I] = ':') or (Name[I] < ' ') then Exit;
  Start := 1;
  for I := 1 to Length(Name) + 1 do
    if (I > Length(Name)) or IsSeparator(Name[I]) then begin
      if IsParentComponent(Name, Start, I - 1) then Exit;
      Start := I + 1;
    end;
  Result := True;
end;

{ Checks the entry's name and sets FinalPath and TempPath. }
procedure PrepareEntryPaths;
var
  DirLength: LongInt;
begin
  if not IsSafeEntryName(EntryName) then ZipFatalError(TextUnsafeName + EntryName);
  DirLength := LastSeparator(EntryName);
  if (Length(TargetDir) + Length(EntryName) > 255) or
     (Length(TargetDir) + DirLength + Length(TempFileName) > 255) then
    ZipFatalError(TextLongPath + EntryName);
  FinalPath := TargetDir + EntryName;
  TempPath := TargetDir + Copy(EntryName, 1, DirLength) + TempFileName;
end;

{ Creates every directory level of Path's directory part (existing levels
  are fine). }
procedure MakeDirectories(const Path: String);
var
  Dir, Prefix, Built, Part: String;
  P: LongInt;
begin
  Dir := SlashesToBackslashes(Copy(Path, 1, LastSeparator(Path)));
  while (Length(Dir) > 0) and (Dir[Length(Dir)] = '\') do Delete(Dir, Length(Dir), 1);
  Dir := Dir + '\';
  Prefix := '';
  if (Length(Dir) >= 3) and (Dir[2] = ':') then begin
    Prefix := Copy(Dir, 1, 3);
    Delete(Dir, 1, 3);
  end else if Dir[1] = '\' then begin
    Prefix := '\';
    Delete(Dir, 1, 1);
  end;
  Built := '';
  P := Pos('\', Dir);
  while P > 0 do begin
    Part := Copy(Dir, 1, P - 1);
    Delete(Dir, 1, P);
    if Built = '' then Built := Part
    else Built := Built + '\' + Part;
    if Built <> '' then MkDir(Prefix + Built);
    IOResult;
    P := Pos('\', Dir);
  end;
end;

function IsDirectoryEntry: Boolean;
begin
  Result := (Length(EntryName) > 0) and IsSeparator(EntryName[Length(EntryName)]) and
    (EntryCompressed = 0) and (EntryUncompressed = 0);
end;

function IsProjectFile(const Path: String): Boolean;
var
  Dir, Name, Ext: String;
begin
  SplitFileName(Path, Dir, Name, Ext);
  Result := UpperText(Ext) = '.TVR';
end;

{ ---- output -------------------------------------------------------------------------- }

function CreateOutput: Boolean;
begin
  Assign(OutFile, TempPath);
  FileMode := $42;
  Rewrite(OutFile, 1);
  Result := IOResult = 0;
  OutOpen := Result;
  TempExists := Result;
  OutFill := 0;
end;

procedure FlushOutput;
var
  Done: LongWord;
begin
  if OutFill = 0 then Exit;
  BlockWrite(OutFile, OutBuf^, OutFill, Done);
  if (IOResult <> 0) or (Done <> OutFill) then ZipFatalError(TextWriteError);
  OutFill := 0;
end;

procedure ZipWriteByte(B: Byte);
begin
  if BytesWritten >= EntryUncompressed then DamagedEntry;
  Crc := CrcTable[(Crc xor LongWord(B)) and $FF] xor (Crc shr 8);
  OutBuf^[OutFill] := B;
  Inc(OutFill);
  Inc(BytesWritten);
  if OutFill = ZipBufferSize then FlushOutput;
end;

{ Last-write date and time of an open file from a packed DOS date (high
  word) and time (low word); an impossible value changes nothing. }
procedure SetFileStamp(var F: File; Stamp: LongWord);
var
  Status: TFileStatus3;
  Date, Time: LongWord;
begin
  Time := Stamp and $FFFF;
  Date := Stamp shr 16;
  if ((Date shr 5) and 15 < 1) or ((Date shr 5) and 15 > 12) or (Date and 31 = 0) then Exit;
  if (Time shr 11 > 23) or ((Time shr 5) and 63 > 59) or (Time and 31 > 29) then Exit;
  if DosQueryFileInfo(TFileRec(F).Handle, FIL_STANDARD, @Status, SizeOf(Status)) <> 0 then Exit;
  Status.WriteDate := Date;
  Status.WriteTime := Time;
  DosSetFileInfo(TFileRec(F).Handle, FIL_STANDARD, @Status, SizeOf(Status));
end;

procedure CloseOutput;
begin
  FlushOutput;
  Close(OutFile);
  OutOpen := False;
  if IOResult <> 0 then ZipFatalError(TextWriteError);
end;

procedure StampOutput;
begin
  Reset(OutFile, 1);
  if IOResult = 0 then begin
    SetFileStamp(OutFile, LongWord(Header.ModTime) or (LongWord(Header.ModDate) shl 16));
    Close(OutFile);
  end;
  IOResult;
end;

{ Puts the checked temporary file in the place of the entry's file. }
procedure ReplaceFinalFile;
var
  Old: File;
begin
  Assign(Old, FinalPath);
  Erase(Old);
  IOResult;
  Rename(OutFile, FinalPath);
  if IOResult <> 0 then ZipFatalError(TextNoOutput + FinalPath + ' !');
  TempExists := False;
end;

{ ---- compressed data ------------------------------------------------------------------ }

function PercentText: String;
var
  Percent: LongInt;
begin
  Percent := 100 - Round(Remaining / EntryCompressed * 100);
  Str(Percent: 3, Result);
  Result := Result + '%';
end;

function ZipReadCompressedByte: Word;
var
  B: LongWord;
begin
  Result := $FFFF;
  if Remaining = 0 then Exit;
  B := NextArchiveByte;
  if ArchiveEnded then DamagedEntry;
  if Remaining mod ProgressStep = 0 then ReportExtracting(PercentText);
  Dec(Remaining);
  Result := B;
end;

function ZipReadBits(Count: LongWord): Word;
var
  B: Word;
begin
  while BitCount < Count do begin
    B := ZipReadCompressedByte;
    if B = $FFFF then begin
      BitsExhausted := True;
      Result := $FFFF;
      Exit;
    end;
    BitBuffer := BitBuffer or (LongWord(B) shl BitCount);
    BitCount := BitCount + 8;
  end;
  Result := BitBuffer and ((LongWord(1) shl Count) - 1);
  BitBuffer := BitBuffer shr Count;
  BitCount := BitCount - Count;
end;

{ The next Count bits where the data must not end (methods 2 to 6). }
function NeedBits(Count: LongWord): LongWord;
begin
  Result := ZipReadBits(Count);
  if BitsExhausted then DamagedEntry;
end;

procedure CopyStored;
begin
  while Remaining > 0 do ZipWriteByte(ZipReadCompressedByte);
end;

{$I ZipShrink.inc}
{$I ZipReduce.inc}
{$I ZipImplode.inc}

procedure FreeDecoderTables;
begin
  ZipFreeMem(Pointer(ShrinkTables));
  ZipFreeMem(Pointer(ReduceTables));
  ZipFreeMem(Pointer(ImplodeTables));
end;

procedure DecodeEntry;
var
  Method: LongWord;
begin
  Crc := $FFFFFFFF;
  Remaining := EntryCompressed;
  BitBuffer := 0;
  BitCount := 0;
  BitsExhausted := False;
  BytesWritten := 0;
  ProgressStep := EntryCompressed div 10;
  if ProgressStep = 0 then ProgressStep := 1;
  Method := Header.Method;
  if Method = 0 then CopyStored
  else if Method = 1 then Unshrink
  else if (Method >= 2) and (Method <= 5) then Unreduce(Method - 1)
  else if Method = 6 then Unimplode(Header.Flags)
  else ZipFatalError(TextUnknownMethod + EntryName);
  { A decoder may leave padding of the entry's data unread. }
  while Remaining > 0 do ZipReadCompressedByte;
end;

procedure CheckEntry;
begin
  if BytesWritten <> EntryUncompressed then DamagedEntry;
  if (not Crc) <> EntryCrc then ZipFatalError('File ' + FinalPath + ' fails CRC check!');
end;

{ ---- extraction ----------------------------------------------------------------------- }

procedure ExtractEntry(HeaderOffset: LongWord);
begin
  PrepareEntryPaths;
  TakeEntrySizes(HeaderOffset);
  if IsDirectoryEntry then begin
    MakeDirectories(FinalPath);
    if (Header.Flags and FlagDescriptor) <> 0 then CheckDataDescriptor;
    Exit;
  end;
  if CreateOutput then begin
    Inc(FilesExtracted);
    ReportExtracting('');
  end else begin
    MakeDirectories(TempPath);
    if not CreateOutput then ZipFatalError(TextNoOutput + FinalPath + ' !');
  end;
  DecodeEntry;
  if (Header.Flags and FlagDescriptor) <> 0 then CheckDataDescriptor;
  CloseOutput;
  CheckEntry;
  StampOutput;
  ReplaceFinalFile;
  if IsProjectFile(FinalPath) then ProjectList.Add(UpperText(SlashesToBackslashes(FinalPath)));
end;

procedure UnzipArchive(const ArchivePath, TargetDirectory: String);
var
  HeaderOffset: LongWord;
begin
  ArchiveName := UpperText(ArchivePath);
  if Pos('.', ArchiveName) = 0 then ArchiveName := ArchiveName + '.ZIP';
  TargetDir := TargetDirectory;
  InBuf := ZipGetMem(ZipBufferSize);
  OutBuf := ZipGetMem(ZipBufferSize);
  if (InBuf = nil) or (OutBuf = nil) then ZipFatalError(TextNoMemory);
  OpenArchive;
  while ReadLocalHeader(HeaderOffset) do begin
    if ZipCancelRequested then begin
      CleanUp;
      raise EZipCancelled.Create(TextCancelled);
    end;
    ExtractEntry(HeaderOffset);
  end;
  CleanUp;
end;

initialization
  BuildCrcTable;
  ProjectList := TPathList.Create;
  InstallNotify := PostInstallMessage;
end.
