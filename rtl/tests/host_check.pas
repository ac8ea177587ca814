{ Host check of unit System's heap, command-line scanner, number texts,
  console input items, exception texts and short-string workers.
  The parts of rtl/System.pas between the "host-checked part" comments are
  compiled here with Free Pascal, over stand-ins for the OS/2 calls they
  make (memory from mappings below 4 GB, so that addresses fit the heap's
  32-bit fields).  Run by host_check.cmake; "bench" as the first argument
  measures the heap instead of checking it. }
{$MODE OBJFPC}{$H-}
program HostCheck;

uses BaseUnix, SysUtils;

type
  EStop = class(Exception)
    Code: LongInt;
  end;

var
  HeapTable: Pointer;
  HeapOwnRelease: Pointer;
  HeapCurrent, HeapCurrentEntry, HeapScanIndex, HeapTableTop, HeapKeptBytes, HeapSize, HeapFreeBytes, HeapGranularity: LongWord;
  HeapBestFit: Boolean;
  ArgStart: Pointer;
  RedirectionSeen, OutputRedirected, InputRedirected: Boolean;
  Beeps: LongInt;
  AllocFails: Boolean;
  Failures: LongInt;
  Mapped: array[0..9999] of record Base, Size: LongWord; end;
  MappedCount: LongInt;
  InOutRes: LongInt;
  RaiseIOError: Byte;
  InputLines: array[0..9] of String;
  InputCount, InputNext: LongInt;
  { What the item readers noted as the whole text of a long item. }
  NotedItem: Pointer;
  NotedLength: LongWord;

type
  PCharArray = ^TCharArray;
  TCharArray = array[0..65535] of Char;
  { As System declares it (sysbase.inc). }
  TInputLine = record
    Text: PCharArray;
    Len: LongWord;
    Cap: LongWord;
    Pos: LongWord;
    Held: Boolean;
  end;

var
  ConsoleLine: TInputLine;

procedure RunError(Code: LongInt);
var
  E: EStop;
begin
  E := EStop.Create('run-time error');
  E.Code := Code;
  raise E;
end;

procedure Halt(Code: LongInt);
begin
  RunError(Code);
end;

function DivTen(Value: LongWord): LongWord;
begin
  Result := Value div 10;
end;

function DivHundred(Value: LongWord): LongWord;
begin
  Result := Value div 100;
end;

function Min(A, B: LongWord): LongWord;
begin
  if A < B then Result := A else Result := B;
end;

function DosAllocMem(var Base: Pointer; Size, Flags: LongWord): LongWord;
var
  P: Pointer;
begin
  Base := nil;
  Result := 8;
  if AllocFails or (MappedCount > High(Mapped)) then Exit;
  P := fpmmap(nil, Size, PROT_READ or PROT_WRITE, MAP_PRIVATE or MAP_ANONYMOUS or $40, -1, 0);
  if (P = MAP_FAILED) or (PtrUInt(P) > $FFFFF000) then Exit;
  Mapped[MappedCount].Base := LongWord(PtrUInt(P));
  Mapped[MappedCount].Size := Size;
  Inc(MappedCount);
  Base := P;
  Result := 0;
end;

function DosFreeMem(Base: Pointer): LongWord;
var
  I: LongInt;
begin
  Result := 487;
  for I := 0 to MappedCount - 1 do
    if Mapped[I].Base = LongWord(PtrUInt(Base)) then begin
      fpmunmap(Base, Mapped[I].Size);
      Mapped[I] := Mapped[MappedCount - 1];
      Dec(MappedCount);
      Result := 0;
      Exit;
    end;
end;

procedure HeapLock;
begin
end;

procedure HeapUnlock;
begin
end;

var
  OwnLockStandIn: LongWord;
  HeapLockShared: Pointer;

{ The module's lock, whose address the heap writes behind its table. }
function HeapOwnLock: Pointer;
begin
  Result := @OwnLockStandIn;
end;

{ Heap errors become the run-time error of their kind here (System raises
  the exception classes). }
procedure HeapErrorExit(Code: LongWord);
begin
  if Code = 1 then RunError(203) else RunError(204);
end;

procedure SysBeep(Frequency, Duration: LongWord);
begin
  Inc(Beeps);
end;

procedure LineAppendChar(var L: TInputLine; C: Char); forward;

{ Standard input: the lines of InputLines (a line that starts with '*'
  stands for that many '*' characters: '*300'), then its end. }
procedure ReadStdLineInto(var L: TInputLine);
var
  S: String;
  I, N: LongInt;
begin
  if InputNext >= InputCount then Exit;
  S := InputLines[InputNext];
  Inc(InputNext);
  if (Length(S) > 1) and (S[1] = '*') then begin
    N := StrToInt(Copy(S, 2, 10));
    for I := 1 to N do LineAppendChar(L, '*');
  end else
    for I := 1 to Length(S) do LineAppendChar(L, S[I]);
end;

procedure ConsoleReadLineInto(var L: TInputLine);
begin
  ReadStdLineInto(L);
end;

procedure NoteLongItem(Item: Pointer; P: PCharArray; N: LongWord);
begin
  NotedItem := Item;
  NotedLength := N;
end;

function InputEnded: Boolean;
begin
  Result := InputNext >= InputCount;
end;

{$I system_parts.inc}

{ System's entries take their common case in assembler before these. }
procedure GetMem(var P; Size: LongWord);
begin
  GetMemGeneral(P, Size);
end;

procedure FreeMem(P: Pointer; Size: LongWord);
begin
  FreeMemGeneral(P, Size);
end;

{ ---- checks ---------------------------------------------------------------- }

procedure Check(Ok: Boolean; const What: String);
begin
  if not Ok then begin
    WriteLn('FAIL: ', What);
    Inc(Failures);
  end;
end;

procedure CheckEqual(Got, Want: Int64; const What: String);
begin
  if Got <> Want then begin
    WriteLn('FAIL: ', What, ': got ', Got, ', want ', Want);
    Inc(Failures);
  end;
end;

function Addr(P: Pointer): LongWord;
begin
  Result := LongWord(PtrUInt(P));
end;

function SegmentOf(P: Pointer): LongWord;
begin
  Result := LoadWord(LoadWord(Addr(P) - 4));
end;

function SegmentSize(P: Pointer): LongWord;
begin
  Result := Node(SegmentOf(P))^.Size;
end;

function UsedSegments: LongInt;
var
  I: LongInt;
begin
  Result := 0;
  for I := 0 to HeapTableEntries - 1 do
    if EntryTable^[I] <> 0 then Inc(Result);
end;

function SegmentBytes: LongWord;
var
  I: LongInt;
begin
  Result := 0;
  for I := 0 to HeapTableEntries - 1 do
    if EntryTable^[I] <> 0 then Inc(Result, Node(EntryTable^[I])^.Size);
end;

{ The invariants of every segment's free list: tags, ascending and
  never adjacent nodes, the last node ending at the reserved 16 bytes. }
function ListsSound: Boolean;
var
  I: LongInt;
  Base, X, Next, SegEnd: LongWord;
begin
  Result := False;
  for I := 0 to HeapTableEntries - 1 do begin
    Base := EntryTable^[I];
    if Base = 0 then Continue;
    if Node(Base)^.Tag <> HeapTag then Exit;
    SegEnd := Base + Node(Base)^.Size - 16;
    X := Node(Base)^.Next;
    if X = 0 then Exit;
    while X <> 0 do begin
      if Node(X)^.Tag <> HeapTag then Exit;
      Next := Node(X)^.Next;
      if Next = 0 then begin
        if (X + Node(X)^.Size <> SegEnd) and not ((X = SegEnd) and (Node(X)^.Size = 0)) then Exit;
      end else begin
        if Next <= X + Node(X)^.Size then Exit;
        if Node(Next)^.Prev <> X then Exit;
      end;
      X := Next;
    end;
  end;
  Result := True;
end;

function ErrorOf(P: Pointer; Size: LongWord; Release: Boolean): LongInt;
begin
  Result := 0;
  try
    if Release then FreeMem(P, Size) else GetMem(P, Size);
  except
    on E: EStop do Result := E.Code;
  end;
end;

procedure FreshHeap;
begin
  HeapDone;
  HeapBestFit := False;
  Check(HeapInit(8192 * 1024), 'HeapInit');
end;

procedure CheckLayout;
var
  P1, P2, P3, P4, Big: Pointer;
  Base: LongWord;
begin
  FreshHeap;
  GetMem(P1, 1);
  CheckEqual(SegmentSize(P1), 8192, 'first segment size');
  GetMem(P2, 12);
  GetMem(P3, 13);
  GetMem(P4, 1);
  CheckEqual(Addr(P2) - Addr(P1), 16, '1 byte occupies 16');
  CheckEqual(Addr(P3) - Addr(P2), 16, '12 bytes occupy 16');
  CheckEqual(Addr(P4) - Addr(P3), 32, '13 bytes occupy 32');
  CheckEqual(Addr(P1) and 15, 4, 'blocks start behind a 4-byte header');
  FreshHeap;
  GetMem(Big, 8156);
  Base := SegmentOf(Big);
  CheckEqual(SegmentSize(Big), 8192, '8156 bytes fit one segment');
  CheckEqual(Node(Base)^.Next, Base + 8176, 'closing node in the last 16 bytes');
  CheckEqual(Node(Base + 8176)^.Size, 0, 'closing node size');
  GetMem(P1, 8157);
  CheckEqual(SegmentSize(P1), 16384, '8157 bytes need 16384');
  Check(ListsSound, 'lists after large blocks');
  FreeMem(Big, 8156);
  FreeMem(P1, 8157);
  CheckEqual(UsedSegments, 2, 'emptied segments are kept');
  CheckEqual(HeapKeptBytes, 8192 + 16384, 'kept bytes');
  Check(ListsSound, 'lists of emptied segments');
  GetMem(P1, 8157);
  CheckEqual(MappedCount, 3, 'a kept segment is taken again');
  CheckEqual(HeapKeptBytes, 8192, 'kept bytes after the reuse');
  FreeMem(P1, 8157);
  CheckEqual(ErrorOf(nil, 0, True), 0, 'FreeMem of size 0 does nothing');
  P1 := Pointer(1);
  GetMem(P1, 0);
  Check(P1 = nil, 'GetMem of size 0 gives nil');
end;

{ Emptied segments stay for reuse while they add up to the bound; beyond
  it a segment goes back to OS/2 as it empties. }
procedure CheckKeptSegments;
const
  Count = HeapKeepLimit div 8192 + 3;
var
  P: array[1..Count] of Pointer;
  I: LongInt;
begin
  FreshHeap;
  for I := 1 to Count do GetMem(P[I], 8156);
  CheckEqual(UsedSegments, Count, 'one segment per full block');
  CheckEqual(HeapKeptBytes, 0, 'no empty segment');
  for I := 1 to Count do FreeMem(P[I], 8156);
  CheckEqual(UsedSegments, HeapKeepLimit div 8192, 'empty segments kept up to the bound');
  CheckEqual(HeapKeptBytes, HeapKeepLimit, 'kept bytes at the bound');
  CheckEqual(MappedCount, 1 + HeapKeepLimit div 8192, 'the others go back');
  for I := 1 to Count do GetMem(P[I], 8156);
  CheckEqual(HeapKeptBytes, 0, 'kept segments taken again');
  for I := 1 to Count do FreeMem(P[I], 8156);
  Check(ListsSound, 'lists of kept segments');
end;

procedure CheckFits;
var
  A, B, C, S1, S2, S3, F: Pointer;
begin
  FreshHeap;
  GetMem(A, 60); GetMem(S1, 4);
  GetMem(B, 44); GetMem(S2, 4);
  GetMem(C, 44); GetMem(S3, 4);
  FreeMem(A, 60); FreeMem(B, 44); FreeMem(C, 44);
  GetMem(F, 20);
  Check(F = A, 'first fit takes the first larger hole');
  FreeMem(F, 20);
  Check(ListsSound, 'lists after merge');
  HeapBestFit := True;
  GetMem(F, 20);
  Check(F = C, 'best fit takes the last of the smallest holes');
  GetMem(F, 44);
  Check(F = B, 'exact fit');
  FreeMem(S2, 4);
  GetMem(F, 4);
  Check(F = S2, 'a released block of the same size is taken at once');
  HeapBestFit := False;
end;

type
  TLocal = array[0..15] of LongWord;

function Snapshot(Base: LongWord; var Copy: array of Byte): LongWord;
begin
  Move(Pointer(PtrUInt(Base))^, Copy[0], 8192);
  Result := Base;
end;

function Unchanged(Base: LongWord; const Copy: array of Byte): Boolean;
begin
  Result := CompareByte(Pointer(PtrUInt(Base))^, Copy[0], 8192) = 0;
end;

procedure CheckRefusals;
var
  A, B, Fake: Pointer;
  Base: LongWord;
  Copy: array[0..8191] of Byte;
  Outside: Pointer;
  Local: ^TLocal;
begin
  FreshHeap;
  GetMem(A, 16);
  GetMem(B, 16);
  PLongWord(A)^ := $11111111;
  FreeMem(B, 16);
  Base := Snapshot(SegmentOf(A), Copy);
  CheckEqual(ErrorOf(B, 16, True), RtInvalidPointer, 'second release');
  Check(Unchanged(Base, Copy), 'second release changes nothing');
  CheckEqual(ErrorOf(A, 100, True), RtInvalidPointer, 'release reaching into free memory');
  Check(Unchanged(Base, Copy), 'oversized release changes nothing');
  DosAllocMem(Outside, 4096, 0);
  Local := Outside;
  FillChar(Local^, 64, 0);
  Local^[0] := Addr(@Local^[8]);
  Fake := @Local^[1];
  CheckEqual(ErrorOf(Fake, 4, True), RtInvalidPointer, 'pointer into no segment');
  CheckEqual(ErrorOf(nil, 4, True), RtInvalidPointer, 'release of nil');
  CheckEqual(ErrorOf(Pointer(PtrUInt(Addr(A) + 16)), 4, True), RtInvalidPointer, 'pointer into free memory');
  Check(Unchanged(Base, Copy), 'refused releases change nothing');
  CheckEqual(PLongWord(A)^, $11111111, 'earlier block intact');
  Node(Node(Base)^.Next)^.Tag := 0;
  CheckEqual(ErrorOf(B, 200, False), RtInvalidPointer, 'damaged tag met by GetMem');
  Node(Node(Base)^.Next)^.Tag := HeapTag;
  CheckEqual(Node(Base)^.Prev, HeapDamaged, 'the damaged segment is set aside');
  GetMem(Fake, 16);
  Check(SegmentOf(Fake) <> Base, 'no request searches a segment set aside');
  FreeMem(Fake, 16);
  AllocFails := True;
  CheckEqual(ErrorOf(B, 100000, False), RtOutOfMemory, 'out of memory');
  AllocFails := False;
  CheckEqual(PLongWord(A)^, $11111111, 'out of memory keeps earlier blocks');
  Check(ListsSound, 'lists after refusals');
  DosFreeMem(Outside);
end;

{ Blocks grown where they lie: within their granules, into the free node
  behind them (all of it included), refused when a block or the segment's
  end is in the way; the free bytes follow the sizes. }
procedure CheckGrowInPlace;
var
  A, B, C, Big: Pointer;
  Free0: LongWord;
begin
  FreshHeap;
  GetMem(A, 20);
  GetMem(B, 20);
  Free0 := HeapFreeBytes;
  CheckEqual(GrowMemInPlace(A, 20, 28), 1, 'growth within the granules');
  CheckEqual(HeapFreeBytes, Free0 - 8, 'free bytes after a growth within the granules');
  CheckEqual(GrowMemInPlace(A, 28, 29), 0, 'growth refused by the next block');
  CheckEqual(HeapFreeBytes, Free0 - 8, 'a refusal changes no count');
  CheckEqual(GrowMemInPlace(B, 20, 500), 1, 'growth into the free node behind');
  GetMem(C, 4);
  CheckEqual(Addr(C) - Addr(B), 512, 'the grown block keeps its new granules');
  FreeMem(B, 500);
  CheckEqual(GrowMemInPlace(A, 28, 300), 1, 'growth into a released block behind');
  CheckEqual(GrowMemInPlace(A, 300, 560), 0, 'growth beyond the released block refused');
  Check(ListsSound, 'lists after growths');
  FreeMem(A, 300);
  FreeMem(C, 4);
  Check(ListsSound, 'lists after releasing grown blocks');
  CheckEqual(HeapFreeBytes, Free0 + 40, 'free bytes after releasing grown blocks');
  FreshHeap;
  GetMem(Big, 100);
  CheckEqual(GrowMemInPlace(Big, 100, 8156), 1, 'growth to the end of the segment');
  CheckEqual(GrowMemInPlace(Big, 8156, 8157), 0, 'growth past the segment refused');
  Check(ListsSound, 'lists after a growth to the end');
  FreeMem(Big, 8156);
  CheckEqual(HeapKeptBytes, 8192, 'the emptied segment is kept');
end;

{ Random allocations and releases against a record of what each block
  holds. }
procedure CheckRandom;
const
  Slots = 400;
var
  P: array[0..Slots - 1] of Pointer;
  Size: array[0..Slots - 1] of LongWord;
  I, K, Round: LongInt;
  Grown: LongWord;
  Ok: Boolean;
begin
  FreshHeap;
  RandSeed := 16;
  FillChar(P, SizeOf(P), 0);
  Ok := True;
  for Round := 1 to 20000 do begin
    K := Random(Slots);
    if P[K] = nil then begin
      if Random(20) = 0 then Size[K] := 1 + Random(40000) else Size[K] := 1 + Random(300);
      GetMem(P[K], Size[K]);
      for I := 0 to LongInt(Size[K]) - 1 do
        if PByte(P[K])[I] <> 0 then Ok := False;
      FillChar(P[K]^, Size[K], Byte(K));
    end else if Random(4) = 0 then begin
      Grown := Size[K] + 1 + LongWord(Random(200));
      if GrowMemInPlace(P[K], Size[K], Grown) <> 0 then begin
        FillChar(P[K]^, Grown, Byte(K));
        Size[K] := Grown;
      end;
    end else begin
      for I := 0 to LongInt(Size[K]) - 1 do
        if PByte(P[K])[I] <> Byte(K) then Ok := False;
      FreeMem(P[K], Size[K]);
      P[K] := nil;
    end;
    if Round mod 500 = 0 then Check(ListsSound, 'lists during random use');
    HeapBestFit := Round mod 3000 > 1500;
  end;
  Check(Ok, 'blocks are zero-filled and keep their contents');
  for K := 0 to Slots - 1 do
    if P[K] <> nil then FreeMem(P[K], Size[K]);
  CheckEqual(SegmentBytes, HeapKeptBytes, 'only empty segments stay at the end');
  Check(HeapKeptBytes <= HeapKeepLimit, 'kept segments within the bound at the end');
  Check(ListsSound, 'lists at the end');
end;

{ Win32 command lines turned into the OS/2 form: name, zero, arguments,
  two zeros ('|' stands for a zero byte below). }
procedure CheckArgumentBlocks;
const
  Lines: array[0..5] of String = ('prog.exe a b', '"C:\My Dir\p.exe"  x "y z"', 'p', '',
    'p   ', '"a"b c');
  Blocks: array[0..5] of String = ('prog.exe|a b||', 'C:\My Dir\p.exe|x "y z"||', 'p|||', '|||',
    'p|||', 'ab|c||');
var
  I, K: LongInt;
  Line: array[0..99] of Char;
  Block: PChar;
  S: String;
begin
  for I := 0 to 5 do begin
    FillChar(Line, SizeOf(Line), 0);
    if Length(Lines[I]) > 0 then Move(Lines[I][1], Line, Length(Lines[I]));
    Block := PChar(ArgumentBlock(@Line));
    S := '';
    for K := 0 to Length(Blocks[I]) - 1 do
      if Block[K] = #0 then S := S + '|' else S := S + Block[K];
    Check(S = Blocks[I], 'argument block of "' + Lines[I] + '"');
    DosFreeMem(Block);
  end;
  Check(ArgumentBlock(nil) <> nil, 'argument block without a command line');
end;

procedure CheckCommandLine;
var
  Buf: array[0..99] of Char;
  Reached: Byte;
  P: PChar;

  procedure SetLine(const Name, Args: String);
  begin
    FillChar(Buf, SizeOf(Buf), 0);
    Move(Name[1], Buf[0], Length(Name));
    Move(Args[1], Buf[Length(Name) + 1], Length(Args));
    ArgStart := @Buf;
    Beeps := 0;
    OutputRedirected := False;
    InputRedirected := False;
    StripRedirection;
  end;

  function Word(N: Byte): String;
  var
    A: PChar;
    S: String;
  begin
    S := '';
    A := ScanArgument(2, N, Reached);
    if A <> nil then
      while (A^ <> ' ') and (A^ <> #0) do begin
        S := S + A^;
        Inc(A);
      end;
    Result := S;
  end;

begin
  SetLine('PROG', '  one   two three ');
  ScanArgument(1, 0, Reached);
  CheckEqual(Reached, 3, 'words counted');
  Check(Word(1) = 'one', 'first word');
  Check(Word(3) = 'three', 'third word');
  Check(Word(4) = '', 'no fourth word');
  CheckEqual(Reached, 3, 'words reached');
  P := ScanArgument(2, 0, Reached);
  Check(P = PChar(@Buf), 'word 0 is the program name');
  SetLine('PROG', 'a >out b');
  ScanArgument(1, 0, Reached);
  CheckEqual(Reached, 1, 'text cut at >');
  Check(OutputRedirected and RedirectionSeen and not InputRedirected, 'output redirection seen');
  CheckEqual(Beeps, 1, 'one beep');
  SetLine('PROG', 'x y|z');
  ScanArgument(1, 0, Reached);
  CheckEqual(Reached, 2, 'text cut at |');
  Check(not OutputRedirected and RedirectionSeen, 'a pipe is no redirection');
  SetLine('PROG', '');
  ScanArgument(1, 0, Reached);
  CheckEqual(Reached, 0, 'no arguments');
  CheckArgumentBlocks;
end;

procedure CheckTexts;
var
  V: LongWord;
  Ok: Boolean;
begin
  { Every digit count, each side of each power of ten. }
  Ok := True;
  V := 1;
  while V <= 1000000000 do begin
    if (DecimalText(V - 1, False) <> IntToStr(V - 1)) or (DecimalText(V, False) <> IntToStr(V)) or
      (DecimalText(V + 1, False) <> IntToStr(V + 1)) or (SignedText(-LongInt(V)) <> IntToStr(-Int64(V))) then
      Ok := False;
    V := V * 10;
  end;
  for V := 0 to 100000 do
    if DecimalText(V * 7919, True) <> '-' + IntToStr(Int64(V) * 7919) then Ok := False;
  Check(Ok, 'decimal texts of every length');
  Check(SignedText(-2147483647 - 1) = '-2147483648', 'lowest LongInt');
  Check(DecimalText(4294967295, False) = '4294967295', 'highest LongWord');
  Check(PadLeft('abc', 5) = '  abc', 'padded to the width');
  Check(PadLeft('abc', 2) = 'abc', 'width below the length');
  Check(Length(PadLeft('x', 300)) = 255, 'width cut to 255');
  Check(SubStr('hello', 2, 3) = 'ell', 'sub-string');
  CheckEqual(LineEndPos('ab'#13#10'cd'), 3, 'line end');
end;

procedure SetInput(const A, B, C: String);
begin
  InputLines[0] := A;
  InputLines[1] := B;
  InputLines[2] := C;
  InputCount := 3;
  InputNext := 0;
end;

procedure CheckItems;
var
  Line, Item: String;
  N: LongInt;

  function Number(const Text: String): LongInt;
  begin
    Item := Text;
    InOutRes := 0;
    Result := ConvertStr2Long(Item);
  end;

begin
  SetInput('  12  -7 ', '', 'last');
  Line := '';
  GetNextStr(Line, Item, 3);
  Check(Item = '12', 'first number');
  GetNextStr(Line, Item, 3);
  Check(Item = '-7', 'second number on the same line');
  GetNextStr(Line, Item, 3);
  Check(Item = 'last', 'a number read on across empty lines');
  SetInput('ab', 'whole line here', '');
  Line := '';
  GetNextStr(Line, Item, 2);
  Check(Item = 'a', 'a character');
  GetNextStr(Line, Item, 2);
  Check(Item = 'b', 'the next character');
  GetNextStr(Line, Item, 2);
  Check(Item = #13, 'a used-up line gives a carriage return');
  Line := '';
  GetNextStr(Line, Item, 1);
  Check(Item = 'whole line here', 'a string takes the rest of the line');
  SetInput('12 rest', 'next', '');
  Line := '';
  GetNextStr(Line, Item, 3);
  GetNextStr(Line, Item, 1);
  Check(Item = ' rest', 'a string behind a number keeps its blank');
  GetNextStr(Line, Item, 1);
  Check(Item = '', 'a string at the line end is empty');
  SetInput('*300', '*255', '12345678901 x');
  Line := '';
  GetNextStr(Line, Item, 1);
  CheckEqual(Length(Item), 255, 'a string takes 255 characters of a longer line');
  Check((NotedItem = @Item) and (NotedLength = 300), 'the whole line is noted for an AnsiString');
  Line := '';
  GetNextStr(Line, Item, 1);
  CheckEqual(Length(Item), 255, 'a line of exactly 255 characters');
  Check(NotedItem = nil, 'a line that fits is not noted');
  Line := '';
  GetNextStr(Line, Item, 3);
  CheckEqual(Length(Item), 11, 'a long number item');
  CheckEqual(Number('4294967295'), -1, 'the largest 32-bit number');
  CheckEqual(InOutRes, 0, 'the largest 32-bit number is no error');
  CheckEqual(Number('4294967296'), 0, 'one beyond 32 bits');
  CheckEqual(InOutRes, RtBadNumber, 'one beyond 32 bits is an error');
  CheckEqual(Number('99999999999999999999'), 0, 'far beyond 32 bits');
  CheckEqual(InOutRes, RtBadNumber, 'far beyond 32 bits is an error');
  CheckEqual(Number('-2147483649'), 0, 'below the lowest LongInt');
  CheckEqual(InOutRes, RtBadNumber, 'below the lowest LongInt is an error');
  CheckEqual(Number('$FFFFFFFF'), -1, 'eight hexadecimal digits');
  CheckEqual(Number('$100000000'), 0, 'nine hexadecimal digits');
  CheckEqual(InOutRes, RtBadNumber, 'nine hexadecimal digits are an error');
  CheckEqual(Number(' 42'), 42, 'blanks before a number');
  CheckEqual(Number('-2147483648'), -2147483647 - 1, 'lowest LongInt');
  CheckEqual(Number('$FF'), 255, 'hexadecimal');
  CheckEqual(Number('+9'), 9, 'plus sign');
  CheckEqual(InOutRes, 0, 'good numbers leave InOutRes');
  CheckEqual(Number('12x'), 0, 'bad number gives 0');
  CheckEqual(InOutRes, RtBadNumber, 'bad number sets InOutRes');
  CheckEqual(Number(''), 0, 'empty number');
  CheckEqual(InOutRes, RtBadNumber, 'empty number sets InOutRes');
  RaiseIOError := 1;
  N := 0;
  try
    Number('?');
  except
    on E: EStop do N := E.Code;
  end;
  RaiseIOError := 0;
  CheckEqual(N, RtBadNumber, 'bad number with I/O checking is a run-time error');
end;


{ ---- exception texts and short strings -------------------------------------- }

procedure CheckExceptionTexts;
const
  Kinds: array[0..6] of record Number: LongWord; Kind: LongInt; end = (
    (Number: $C0000005; Kind: 0), (Number: $C000009D; Kind: 2), (Number: $C0000096; Kind: 5),
    (Number: $C00000A0; Kind: 13), (Number: $E0000000; Kind: FaultContinueExecution),
    (Number: $80000001; Kind: FaultContinueSearch), (Number: $C0010001; Kind: FaultContinueSearch));
var
  I: LongInt;
  Long: String;
begin
  Check(HexAddrStr(0) = '$00000000', 'HexAddrStr(0)');
  Check(HexAddrStr(10) = '$0000000A', 'HexAddrStr below 16');
  Check(HexAddrStr($FEDCBA98) = '$FEDCBA98', 'HexAddrStr upper case');
  for I := 0 to High(Kinds) do
    CheckEqual(FaultKind(Kinds[I].Number), Kinds[I].Kind, 'FaultKind ' + HexAddrStr(Kinds[I].Number));
  for I := 0 to FaultClassCount - 1 do
    Check(Pos('exception (E', FaultMessage(I)) > 0, 'message of fault class ' + HexAddrStr(I));
  Check(FaultMessage(FaultKind($C000009B)) = 'Integer divide by zero exception (EDivByZero) occured', 'EDivByZero message');
  Check(PositionOf($5B, $1234) = #13#10'at CS:EIP  =$0000005B:$00001234', 'position text');
  Check(UnhandledText('boom', $10020) = 'Exception occured: boom at $00010020'#13#10'Program is terminated.',
    'report with address');
  Check(UnhandledText('boom', 0) = 'Exception occured: boom'#13#10'Program is terminated.', 'report without address');
  FillChar(Long[1], 255, 'x');
  Long[0] := #250;
  CheckEqual(Length(UnhandledText(Long, 0)), 255, 'report cut to 255');
end;

procedure CheckShortStrings;
const
  { Left, right, ShortStrCompare (0 below, 1 equal, 2 above). }
  Pairs: array[0..9] of record L, R: String[8]; Want: LongWord; end = (
    (L: ''; R: ''; Want: 1), (L: 'abc'; R: 'abd'; Want: 0), (L: 'ab'; R: 'abc'; Want: 0),
    (L: 'abc'; R: 'ab'; Want: 2), (L: 'B'; R: 'ABC'; Want: 2), (L: 'a'#0; R: 'a'; Want: 2),
    (L: #0; R: #255; Want: 0), (L: #255'a'; R: #0'z'; Want: 2), (L: 'abc'; R: 'abc'; Want: 1),
    (L: ''; R: #0; Want: 0));
var
  I: LongInt;
  A, B: String;
begin
  for I := 0 to High(Pairs) do begin
    A := Pairs[I].L;
    B := Pairs[I].R;
    CheckEqual(ShortStrCompare(@A, @B), Pairs[I].Want, 'compare case ' + HexAddrStr(I));
    Check(ShortStrEqual(@A, @B) = (Pairs[I].Want = 1), 'equality case ' + HexAddrStr(I));
  end;
end;

procedure Bench;
const
  Slots = 4096;
  Rounds = 2000000;
var
  P: array[0..Slots - 1] of Pointer;
  Size: array[0..Slots - 1] of LongWord;
  K, Round, Live: LongInt;
  Requested, Granules, Segments: Int64;
  T: QWord;
  I: LongInt;
begin
  FreshHeap;
  RandSeed := 1;
  FillChar(P, SizeOf(P), 0);
  T := GetTickCount64;
  for Round := 1 to Rounds do begin
    K := Random(Slots);
    if P[K] = nil then begin
      if Random(50) = 0 then Size[K] := 1 + Random(4000) else Size[K] := 1 + Random(120);
      GetMem(P[K], Size[K]);
    end else begin
      FreeMem(P[K], Size[K]);
      P[K] := nil;
    end;
  end;
  T := GetTickCount64 - T;
  Requested := 0;
  Granules := 0;
  Live := 0;
  for K := 0 to Slots - 1 do
    if P[K] <> nil then begin
      Inc(Requested, Size[K]);
      Inc(Granules, (Size[K] + 19) and $FFFFFFF0);
      Inc(Live);
    end;
  Segments := 0;
  for I := 0 to HeapTableEntries - 1 do
    if EntryTable^[I] <> 0 then Inc(Segments, Node(EntryTable^[I])^.Size);
  if T = 0 then T := 1;
  WriteLn('heap: ', Rounds, ' mixed GetMem/FreeMem calls in ', T, ' ms (', Rounds * 1000 div T, ' per second)');
  WriteLn('heap: ', Live, ' live blocks, ', Requested, ' bytes requested, ', Granules,
    ' bytes in their granules (header and rounding ', (Granules - Requested) * 100 div Requested, '%), ',
    Segments, ' bytes in segments (', (Segments - Requested) * 100 div Requested, '% over the requests)');
end;

begin
  Failures := 0;
  HeapTable := nil;
  if (System.ParamCount > 0) and (System.ParamStr(1) = 'bench') then begin
    Bench;
    Exit;
  end;
  CheckLayout;
  CheckKeptSegments;
  CheckFits;
  CheckGrowInPlace;
  CheckRefusals;
  CheckRandom;
  CheckCommandLine;
  CheckTexts;
  CheckItems;
  CheckExceptionTexts;
  CheckShortStrings;
  if Failures > 0 then begin
    WriteLn(Failures, ' check(s) failed');
    System.Halt(1);
  end;
  WriteLn('host checks passed');
end.
