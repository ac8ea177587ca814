{ Unit SYSTEM: the run-time library's root unit.  Every other module uses
  it implicitly, and the code the compiler generates calls its routines by
  their public labels "SYSTEM.<NAME>".

  The compiler also looks some declarations up by name: TObject (the root
  class), TVarRec (the element of ARRAY OF CONST parameters), the AnsiString
  variants that SETLENGTH, DELETE, INSERT, SETSTRING, COPY and POS calls are
  redirected to, and HALT, FILLCHAR, RESET, REWRITE, BLOCKREAD, BLOCKWRITE,
  EOF and EOLN, whose calls it completes (HALT's code defaults to 0,
  FILLCHAR takes a Char as its fill byte).

  What it holds:
  - start-up (SystemInit), the command line (StripRedirection,
    ScanArgument, ParamStr, ParamCount), thread variables, the exit chain,
    Halt, RunError and the run-time error report;
  - the heap: 8 KB segments with an address-ordered list of tagged free
    nodes, 16-byte granules behind a 4-byte header that names the block's
    segment-table entry, first or best fit, one mutex for all threads;
    Move, FillChar and the compare of fixed-size values;
  - TObject and virtual dispatch;
  - language exceptions: SysException and the exception classes, SETJMP
    and the long jump, RAISEEXCEPTION, RAISEEXCEPTIONAGAIN,
    FREEEXCEPTINSTANCE, the OS/2 handler EXCPTHANDLER and the
    unhandled-exception report EXCPTRUNERROR;
  - the short-string routines !STRCOPY, !STRADD, !STRINGEQ, !STRINGCMP,
    the standard string routines and the PChar workers (SysShortStr.inc);
  - AnsiStrings: the block layout, reference counts changed with LOCK
    instructions, temporaries and their mark, copy-on-write, the release
    and copy of managed records, arrays, objects and pointer targets, and
    the Ansi* routines the front end redirects to (SysAnsi.inc, whose
    header describes the design; the "!" entries are in SysAnsiAsm.inc);
  - reals (SysReals.inc, its header says what it decides): Str, Val and
    the Write items of reals, Val of integers, Trunc, Round, Frac, the math
    routines and SetRealMode;
  - the console screen object over KVTIO32 (TScreenInOutClass) and the
    one of Presentation Manager programs (TPMScreenInOutClass);
  - Write and Read items of integers, characters, Booleans and short
    strings on standard output and input and on Text files;
  - files (SysFiles.inc): the file record with its block buffer, typed,
    untyped and text files, extended attributes, directories, IOResult;
  - threads (SysThreads.inc): BeginThread, ThreadStartup, EndThread,
    KillThread.

  Routines the compiler calls whose behaviour is designed here:
  - LONGINTWRITE (value, width), LONGWORDWRITE, CHARWRITE: the decimal text
    or the character, blank-padded on the left to the width, through
    STRWRITE with width 0.
  - BOOLEANWRITE (value, width): "True" for any non-zero value, else
    "False", padded like the others.
  - LONGINT2STR, LONGWORD2STR (value, width, destination; registers kept):
    the decimal text left-padded with blanks to the width, at most 255
    characters.  The destination must have room for 255 characters.
  - READLINE: reads one line from standard input and drops it.
  - GETNEXTSTR (line buffer, item string, class): a READ or READLN of the
    console starts with an empty line buffer; when the buffer is empty a
    line is read into it through the screen object (at most 254
    characters are kept, and a carriage return marks the line end).
    Class 1 (string) takes the rest of the line; class 2 (Char) takes one
    character, the carriage return at the line end; class 3 (number)
    skips blanks, tabs and line ends, reading further lines while the
    input has not ended, and takes the characters up to the next blank,
    tab or line end.  A console READ
    therefore consumes its whole line, as READLN does.
  - CONVERTSTR2LONG (item string): EAX = the value of an optional sign and
    decimal digits, or of "$" and hexadecimal digits; leading blanks are
    skipped.  Any other text or an empty item gives 0 and InOutRes := 106;
    with I/O checking on that is run-time error 106.
  - WRITELONGINTTEXT, WRITELONGWORDTEXT, WRITEBOOLEANTEXT, WRITECHARTEXT,
    STRWRITETEXT: the text of the console item of the same type written to
    the Text variable below the arguments, which stays on the stack;
    WRITETEXT and WRITELNTEXT end the statement (WRITELNTEXT first writes
    CR LF) and remove it; TEXTREAD and TEXTREADLF read items and line
    ends.  A Text variable that stands for standard output is written
    through the screen object, and one for standard input reads as
    GETNEXTSTR does, keeping its current line until a READLN ends it;
    every other record goes through the file engine of SysFiles.inc
    (its buffer, or its handle with the look-ahead character).  A record
    that is not assigned gives InOutRes 206, one that is not open 6
    (EInvalidFileName and EInOutError with I/O checking on).
  - FILEWRITE, FILEREAD (item address, size; the typed file below them,
    removed by the generated code after the last item): one record
    written or read; a read behind the end gives 38.
  - Files, directories, IOResult and threads: SysFiles.inc and
    SysThreads.inc, whose header comments give the decisions taken there.
  - CHECK_IS_CLASS (class reference, class): ZF set when the reference is
    the class or one of its descendants; registers kept.
  - CHECK_AS (instance, class): nil passes; an instance of another class
    ends the program with run-time error 219.
  - The bound pairs of range checks: ShortInt -128..127, Integer
    -32768..32767, Byte 0..255 and Word 0..65535, the Word pair of the
    16-bit form 0..32767 (the most a signed 16-bit pair holds).

  Language exceptions, as this unit designs them:
  - A raise announces itself to OS/2 (and a debugger) with exception
    number $E0000000 and three counted information words: the raise
    address, the message (FMESSAGE) and the class name.  The class-name
    text and the "at CS:EIP" position text of processor exceptions are
    thread variables, so threads raising at once keep their own texts.
  - The landing copies the report, the frame (48 bytes), the exception
    number, the faulting EIP and the context record into the object, then
    unwinds the frames above its own with DosUnwindException and returns
    from that frame's SETJMP with the object.
  - SysException.SetMessage makes the new copy before it frees the old
    one, so a message taken from the object's own text survives.
  - Every landing records the handler part's slot that will hold the
    object (SysExcept.inc).  An object whose holders a later landing
    jumps over (replaced by an exception raised in its handler) is freed
    then; FREEEXCEPTINSTANCE, and RAISEEXCEPTIONAGAIN for an EAbort that
    ends silently, free it when the slot they take was its last holder;
    a half-built instance is freed once however many constructor frames
    it passes.
  - An exception no frame takes shows "Exception occured: " and the
    message (" at " and the raise address for a language exception), then
    "Program is terminated.", in a message box in Presentation Manager
    programs, on standard output otherwise; the program ends with exit
    code 217 after the exit chain.
  - The short-string routines keep every general register; !STRINGEQ
    answers in ZF, !STRINGCMP with the flags of an unsigned comparison.

  Failures and exit codes:
  - A run-time error exits with its number (210 abstract method, 214 no
    method table, 217 console library missing or an unhandled exception,
    218 start-up, 203 out of
    memory, 204 invalid pointer or damaged heap, 106 bad number, 206 and 6
    text records, 219 failed AS), even when an exit procedure changes
    ExitCode.  Before the console object exists the report goes to
    standard error.
  - Heap errors never reset the heap and never write before they have
    validated: FreeMem of a block that is not allocated (a second release,
    a pointer into no heap segment, a size that reaches into free memory)
    changes nothing.
  - Halt takes each exit procedure out of the chain before calling it; a
    nil ExitProc ends the chain; a program then always ends through
    ProgramExitProc.
  - A Presentation Manager program that writes to standard output ends,
    after the "Wrong linker target" box, with exit code 217.
  - ParamStr(0) is the program's own file name (from its module handle);
    arguments longer than 255 characters are cut; thread ids beyond the
    1024 entries of the thread-block table get no block of their own.

  Other interfaces of this unit:
  - ScanArgument (mode, index, var word number reached): the command-line
    scanner takes ordinary arguments; only ParamStr and ParamCount call it.
  - KvtCall (entry, argument count, arguments, var result) calls one of the
    twelve KVTIO32 entries of KbdVioTable; KvtQuery, ScrollWindowUp and
    CellAttribute serve the text-screen unit as well.

  The Win32 branch (the source parts compiled when WIN32 is defined):
  - The OS services the shared code calls by their OS/2 names are small
    adapters over KERNEL32 and USER32 (imported by name); handle numbers
    0, 1 and 2 stand for the standard handles.
  - The command line of GetCommandLineA is put into OS/2's form (program
    name without quotes, zero byte, arguments, two zero bytes); no
    redirections are stripped (the command processor has taken them).
  - Thread variables: the calling thread's block is the value of a TLS
    slot; threads without one use the first thread's block.
  - Libraries: SYSTEMINIT runs at process attach (DllTerminating = 1) and
    takes the module handle from AppHandleIntern as DllModule.
  - NEWEXCEPTIONFILTER (frame) chains the registration record at offset 8
    of the 44-byte frame at FS:0 and records the caller's EBP and ESP and
    the FPU control word; RELEASEEXCEPTIONFILTER takes it off.  A landing
    unwinds the frames above with RtlUnwind and resumes at the frame's
    handler label with EAX = the object.  A raise lands on the innermost
    frame of this run-time (marked 'TVFF'); foreign registrations are
    passed over.  After a stack overflow the unwind runs above the
    overflowed part of the stack and the guard page is put back.

  The routines whose labels begin with "!" live in the module-level
  assembler section at the end of the implementation. }
unit System;

interface

type
  PChar = ^CString;
  PLongInt = ^LongInt;
  PLongWord = ^LongWord;
  PString = ^String;
  HWND = LongWord;

  TObject = class;
  TClass = class of TObject;

  TObject = class
    constructor Create;
    destructor Destroy; virtual;
    procedure FreeInstance; virtual;
    procedure DefaultHandler(var Message); virtual;
    procedure DefaultFrameHandler(var Message); virtual;
    procedure Free;
    class function NewInstance: TObject;
    class function InitInstance(Instance: Pointer): Pointer;
    class function ClassType: TClass;
    class function ClassName: String;
    class function ClassUnit: String;
    class function ClassParent: TClass;
    class function GetClassInfo: Pointer;
    class function InstanceSize: LongInt;
    class function InheritsFrom(AClass: TClass): Boolean;
    procedure Dispatch(var Message);
    procedure DispatchCommand(var Message; Command: LongWord);
    procedure FrameDispatch(var Message);
    class function MethodAddress(const Name: String): Pointer;
    class function MethodName(Address: Pointer): String;
    class function VmtIndex(const Name: String): LongInt;
    function FieldAddress(const Name: String): Pointer;
  end;

  { One element of an ARRAY OF CONST argument: the type code at byte 0,
    the value (or its address) from byte 1. }
  TVarRec = record
    VType: Byte;
    case Integer of
      0: (VInteger: LongInt);
      1: (VBoolean: Boolean);
      2: (VChar: Char);
      3: (VExtended: Pointer);
      4: (VString: Pointer);
      5: (VPointer: Pointer);
      6: (VPChar: PChar);
      7: (VObject: TObject);
      8: (VClass: TClass);
      11: (VAnsiString: Pointer);
      12: (VCurrency: Pointer);
  end;

  { The screen object of text-mode programs: draws through KVTIO32.  Its
    state is the screen variables below. }
  TScreenInOutClass = class(TObject)
    procedure WriteStr(const S: String); virtual;
    procedure WriteCStr(P: PChar); virtual;
    procedure WriteLF; virtual;
    procedure ReadLF(var S: String); virtual;
    procedure GotoXY(X, Y: LongInt); virtual;
  end;

  { The screen object of Presentation Manager programs: every operation
    refuses with a message box and ends the program. }
  TPMScreenInOutClass = class(TObject)
    procedure WriteStr(const S: String); virtual;
    procedure WriteCStr(P: PChar); virtual;
    procedure WriteLF; virtual;
    procedure ReadLF(var S: String); virtual;
    procedure GotoXY(X, Y: LongInt); virtual;
    procedure Error;
  end;

  { The file record behind File and Text variables (312 bytes). }
  PFileRec = ^TFileRec;
  TFileRec = record
    Handle: LongWord;
    RecSize: LongWord;
    Name: String;
    EAList: Pointer;
    OpenMode: LongWord;
    CurBlock: LongWord;
    LastBlock: LongWord;
    BufPos: LongWord;
    LastLength: LongWord;
    Dirty: LongWord;
    Buffer: Pointer;
    BufSize: LongWord;
    Mark: LongWord;
    Flags: Word;
    HasLookAhead: Boolean;
    LookAhead: Char;
    Reserved: LongWord;
  end;

  { The OS/2 exception report record (40 bytes). }
  PExceptionReportRecord = ^TExceptionReportRecord;
  TExceptionReportRecord = record
    ExceptionNum: LongWord;
    HandlerFlags: LongWord;
    NestedRecord: Pointer;
    ExceptionAddress: LongWord;
    ParameterCount: LongWord;
    Info: array[0..4] of LongWord;
  end;

  { The context record as dwords: OS/2's (176 bytes) has EIP at 39 and CS
    at 40; of the Win32 one the 204 bytes up to SS are kept, EIP at 46 and
    CS at 47. }
  PContextWords = ^TContextWords;
{$IFDEF WIN32}
  TContextWords = array[0..50] of LongWord;
{$ELSE}
  TContextWords = array[0..43] of LongWord;
{$ENDIF}

  { Root of every exception class.  The report, registration and context
    records are copies taken when the exception landed. }
  SysException = class(TObject)
    FMessage: PString;
    ReportRecord: TExceptionReportRecord;
    ExcptNum: LongWord;
    CameFromRtl: Boolean;
    Nested: Boolean;
    ExcptAddr: LongWord;
    RtlExcptAddr: LongWord;
    RegistrationRecord: array[0..47] of Byte;
    ContextRecord: TContextWords;
    constructor Create(const Msg: String);
    destructor Destroy; override;
    function GetMessage: String;
    procedure SetMessage(const Msg: String);
  end;

  EAbort = class(SysException);
  EVariantError = class(SysException);
  EMathError = class(SysException);
  EInvalidOp = class(EMathError);
  EZeroDivide = class(EMathError);
  EOverflow = class(EMathError);
  EUnderflow = class(EMathError);
  EIntError = class(SysException);
  EDivByZero = class(EIntError);
  ERangeError = class(EIntError);
  EIntOverflow = class(EIntError);
  EInOutError = class(SysException)
    ErrorCode: Word;
  end;
  EInvalidFileName = class(EInOutError);
  EFileNotFound = class(EInOutError);
  EInvalidPointer = class(SysException);
  EOutOfMemory = class(SysException);
  EInvalidHeap = class(SysException);
  EProcessorException = class(SysException);
  ESingleStep = class(EProcessorException);
  EBreakpoint = class(EProcessorException);
  EFault = class(EProcessorException);
  EInvalidOpCode = class(EFault);
  EPageFault = class(EFault);
  EStackFault = class(EFault);
  EGPFault = class(EFault);
  EProcessTerm = class(SysException);
{$IFDEF OLDBUILD}
  { The older (console) build declares Exception, the root of the class
    library's exceptions, and EConvertError here instead of in SysUtils. }
  Exception = class(SysException);
  EConvertError = class(Exception);
{$ENDIF}

const
  vtInteger = 0;
  vtBoolean = 1;
  vtChar = 2;
  vtExtended = 3;
  vtString = 4;
  vtPointer = 5;
  vtPChar = 6;
  vtObject = 7;
  vtClass = 8;
  vtAnsiString = 11;
  vtCurrency = 12;

  FileAssignedMark = $6666;

  { Entries of KbdVioTable (KVTIO32 ordinals 40, 41, 33, 34, 3, 4, 30, 36,
    64, 9, 1, 2 in this order), as KvtCall takes them. }
  KvtScrollUp = 1;
  KvtGetMode = 2;
  KvtWhereXSlot = 4;
  KvtWhereYSlot = 5;
  KvtSetCurPos = 6;
  KvtReadCellStr = 7;
  KvtReadKeySlot = 10;

var
  { Written by the generated entry code. }
  ExitProc: Pointer;
  ExitCode: LongInt;
  ErrorAddr: Pointer;
  RaiseIOError: Byte;
  DllModule: LongWord;
  DllTerminating: LongWord;
  DllInitTermResult: LongWord;
  AppHandleIntern: LongWord;
  EnvStart: Pointer;
  ArgStart: Pointer;
  ApplicationType: Byte;
  ModuleCount: Byte;

  { Kept by System. }
  ScreenInOut: TScreenInOutClass;
  MainAnchorBlock: LongWord;
  MainMsgQueue: LongWord;
  StackSize: LongWord;
  TlsSize: LongWord;
  ThreadBlockTable: Pointer;
  RedirectionSeen: Boolean;
  OutputRedirected: Boolean;
  InputRedirected: Boolean;
  ClassIdentityByName: Boolean;

  { Files. }
  InOutRes: LongInt;
  FileMode: LongWord;
  SeekMode: LongWord;
  FileBufferSize: LongWord;
  Input: Text;
  Output: Text;

  { The heap. }
  HeapTable: Pointer;
  HeapCurrent: LongWord;
  HeapCurrentEntry: LongWord;
  HeapBestFit: Boolean;
  HeapGranularity: LongWord;
  HeapMutex: LongWord;
  HeapSize: LongWord;
  HeapFreeBytes: LongWord;

  { The console: window corners (column in the low byte, row in the high
    byte, 0-based, inclusive), the full screen, the video mode and the
    attribute of blank cells. }
  WindowMin: Word;
  WindowMax: Word;
  ScreenMin: Word;
  ScreenMax: Word;
  VideoMode: Word;
  TextAttr: Byte;
  KbdVioTable: array[0..11] of Pointer;

{ Start-up and the way out. }
procedure SystemInit(HeapSizeKB, AStackSize, ATlsSize: LongWord);
procedure SystemEnd;
procedure InitScreenInOut;
procedure InitScreenInOutPM;
procedure KvtCall(Slot, Count: LongWord; const Args; var Result: LongWord);
function KvtQuery(Slot: LongWord): LongWord;
procedure ScrollWindowUp(Lines: LongWord);
function CellAttribute(Row, Column: LongWord): Byte;
procedure Halt(Code: LongInt);
procedure RunError(Code: LongInt);
procedure ReportRunError(Code: LongWord);
procedure ProgramExitProc;
procedure LibraryExitProc;
procedure StripRedirection;
function ScanArgument(Mode, Index: Byte; var Reached: Byte): PChar;
function ParamStr(Index: Byte): String;
function ParamCount: Byte;
procedure SetThreadLocalBlock(Index: LongWord; Block: Pointer);
function GetThreadAnchorBlock: LongWord;
function GetAnchorBlock: LongWord;
function GetThreadMsgQueue: LongWord;
function PMInitialize(Options: LongWord): LongWord;
function PMCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord;

procedure SysBeep(Frequency, Duration: LongWord);
procedure GetDir(Drive: Byte; var S: String);

{ The heap and the memory primitives. }
procedure GetMem(var P; Size: LongWord);
procedure FreeMem(P: Pointer; Size: LongWord);
procedure SaveGetMem(var P; Size: LongWord);
function HeapInit(Size: LongWord): Boolean;
procedure HeapReset;
procedure HeapDone;
procedure Move(const Source; var Dest; Count: LongWord);
procedure SaveMove(const Source; var Dest; Count: LongWord);
procedure FillChar(var X; Count: LongWord; Value: Byte);

{ Type tests. }
procedure Check_Is(Instance: TObject; AClass: TClass);
procedure Check_Is_Class(Reference: TClass; AClass: TClass);
procedure Check_As(Instance: TObject; AClass: TClass);

{ Console items. }
procedure StrWrite(const S: String; Width: LongInt);
procedure LongWordWrite(Value: LongWord; Width: LongInt);
procedure LongIntWrite(Value: LongInt; Width: LongInt);
procedure BooleanWrite(Value: LongWord; Width: LongInt);
procedure CharWrite(Value: LongWord; Width: LongInt);
procedure WriteLine;
procedure ReadLine;
procedure GetNextStr(var Line: String; var Item: String; ItemClass: LongWord);
function ConvertStr2Long(var Item: String): LongInt;
procedure LongInt2Str(Value, Width: LongInt; var S: String);
procedure LongWord2Str(Value: LongWord; Width: LongInt; var S: String);

{ Text-file items (the Text variable lies below the arguments). }
procedure StrWriteText(const S: String; Width: LongInt);
procedure WriteLongIntText(Value: LongInt; Width: LongInt);
procedure WriteLongWordText(Value: LongWord; Width: LongInt);
procedure WriteBooleanText(Value: LongWord; Width: LongInt);
procedure WriteCharText(Value: LongWord; Width: LongInt);
procedure WriteText(var F: Text);
procedure WriteLnText(var F: Text);
procedure TextRead(var Item: String; ItemClass, MaxLength: LongWord);
procedure TextReadLF(var F: Text);

{$I SysAnsiDecl.inc}

{$I SysVariantsIntf.inc}

{ Language exceptions. }
procedure RaiseException(Instance: SysException; Address: LongWord);
procedure RaiseExceptionAgain(Instance: SysException);
procedure FreeExceptInstance(Instance: SysException);
procedure ExcptRunError(E: SysException);
function HexAddrStr(Value: LongWord): String;
{$I SysRealsInt.inc}

{$I SysFilesIntf.inc}
{$I SysResourcesDecl.inc}

implementation

{ host-checked part begins }
{ Appends to a short string, cut at 255 characters. }
procedure AppendChar(var S: String; C: Char);
begin
  if Length(S) < 255 then begin
    S[0] := Chr(Length(S) + 1);
    S[Length(S)] := C;
  end;
end;

procedure AppendText(var S: String; const T: String);
var
  I: LongInt;
begin
  for I := 1 to Length(T) do AppendChar(S, T[I]);
end;

const
  HeapTag = $524E544C;                  { 'LTNR' }
  HeapSegmentUnit = 8192;
  HeapTableEntries = 8192;
  HeapSearchEntries = 8191;
  HeapMaxSize = 67108864;
  HeapLargeNeed = 8152;                 { 8192 less head, closing node and header }

  PagCommitReadWrite = $13;             { PAG_COMMIT or PAG_READ or PAG_WRITE }
  SemIndefiniteWait = $FFFFFFFF;
  DcMutexShared = 1;
  ExitProcess = 1;
  HwndDesktop = 1;
  MbBoxStyle = $4010;                   { one OK button, query icon, movable }
  ThreadTableEntries = 1024;

  StdInHandle = 0;
  StdOutHandle = 1;
  StdErrHandle = 2;
  CtrlZ = #26;

  RtOutOfMemory = 203;
  RtInvalidPointer = 204;
  RtAbstract = 210;
  RtNoMethodTable = 214;
  RtNoConsole = 217;
  RtStartUp = 218;
  RtInvalidCast = 219;
  RtBadNumber = 106;
  RtNotAssigned = 206;
  RtNotOpen = 6;

  RuntimeErrorText = 'Torva Pascal/2 Runtime error ';

type
  PPointer = ^Pointer;
  PHeapNode = ^THeapNode;
  THeapNode = record
    Tag: LongWord;
    Size: LongWord;
    Prev: LongWord;
    Next: LongWord;
  end;
  PEntryTable = ^TEntryTable;
  TEntryTable = array[0..HeapTableEntries - 1] of LongWord;
  PThreadTable = ^TThreadTable;
  TThreadTable = array[0..ThreadTableEntries - 1] of Pointer;
  PCharArray = ^TCharArray;
  TCharArray = array[0..65535] of Char;

{ host-checked part ends }

  PVmt = ^TVmt;
  TVmt = record
    DynamicTable: Pointer;
    ClassInfo: Pointer;
    InstanceSize: LongWord;
    ManagedInfo: Pointer;
    SlotCount: LongWord;
    Slots: array[0..4095] of Pointer;
  end;
  PClassInfo = ^TClassInfo;
  TClassInfo = record
    InstanceSize: LongWord;
    Parent: Pointer;
    FieldTable: Pointer;
    PropertyTable: Pointer;
    ClassName: String;
  end;

  TVideoModeRec = record
    Length: Word;
    TypeFlags: Byte;
    Colours: Byte;
    Columns: Word;
    Rows: Word;
    Rest: array[0..25] of Byte;
  end;

  PThreadInfo = ^TThreadInfo;
  TThreadInfo = record
    ExceptionChain: LongWord;
    Stack: LongWord;
    StackLimit: LongWord;
    Tib2: PLongWord;
    Version: LongWord;
    Ordinal: LongWord;
  end;
  PProcessInfo = ^TProcessInfo;
  TProcessInfo = record
    Pid: LongWord;
    ParentPid: LongWord;
    ModuleHandle: LongWord;
    CommandLine: Pointer;
    Environment: Pointer;
    Status: LongWord;
    ProcessType: LongWord;
  end;

const
  FpuControlWord: Word = $133F;
  { Records laid out by OS/2 or the compiler keep their sizes: the file
    record fills exactly the 312 bytes of a Text variable (an array of no
    elements does not compile). }
  FileRecordFits: array[0..Ord((SizeOf(TFileRec) = 312) and (SizeOf(Text) = 312)) - 1] of Byte = (0);
  LayoutsFit: array[0..Ord((SizeOf(THeapNode) = 16) and (SizeOf(TThreadInfo) = 24) and
    (SizeOf(TProcessInfo) = 28) and (SizeOf(TVideoModeRec) = 34)) - 1] of Byte = (0);

var
  HeapScanIndex: LongWord;
  TextLine: String;
  TextLineHeld: Boolean;
  RunErrorCode: LongWord;
  ConsoleReady: Boolean;
  ExitProcDone: Boolean;

{ ---- Win32 entries ------------------------------------------------------ }

{$IFDEF WIN32}
{$I Win32Entries.inc}

const
  StdHandleNumbers: array[0..2] of LongWord = ($FFFFFFF6, $FFFFFFF5, $FFFFFFF4);
  MemCommitReserve = $3000;
  MemRelease = $8000;
  PageReadWrite = 4;
  TlsOutOfIndexes = $FFFFFFFF;
  MbOkQuery = $20;                      { one OK button, question icon }

var
  HeapSection: array[0..5] of LongWord; { the heap's critical section }
  TlsIndex: LongWord;

{ The code shared with OS/2 calls the OS/2 names of these services; here
  they are given over KERNEL32.  Results follow OS/2: 0 is success.  The
  standard handle numbers 0, 1 and 2 stand for the process's standard
  input, output and error (no Win32 handle has those values). }
function SystemHandle(Handle: LongWord): LongWord;
begin
  if Handle <= 2 then Result := GetStdHandle(StdHandleNumbers[Handle]) else Result := Handle;
end;

function DosWrite(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord;
begin
  Actual := 0;
  if WriteFile(SystemHandle(Handle), Buffer, Count, Actual, nil) <> 0 then Result := 0 else Result := 1;
end;

function DosRead(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord;
begin
  Actual := 0;
  if ReadFile(SystemHandle(Handle), Buffer, Count, Actual, nil) <> 0 then Result := 0 else Result := 1;
end;

{ Action 0 ends the calling thread, 1 the process (OS/2's EXIT_THREAD and
  EXIT_PROCESS). }
procedure DosExit(Action, Result: LongWord);
begin
  if Action = 0 then Win32ExitThread(Result);
  Win32ExitProcess(Result);
end;

function DosAllocMem(var Base: Pointer; Size, Flags: LongWord): LongWord;
begin
  Base := VirtualAlloc(nil, Size, MemCommitReserve, PageReadWrite);
  if Base = nil then Result := 8 else Result := 0;
end;

function DosFreeMem(Base: Pointer): LongWord;
begin
  if VirtualFree(Base, 0, MemRelease) <> 0 then Result := 0 else Result := 5;
end;

{ The one mutex System needs is the heap's: a critical section. }
function DosCreateMutexSem(Name: PChar; var Handle: LongWord; Attributes, State: LongWord): LongWord;
begin
  InitializeCriticalSection(@HeapSection);
  Handle := LongWord(@HeapSection);
  Result := 0;
end;

function DosRequestMutexSem(Handle, Timeout: LongWord): LongWord;
begin
  EnterCriticalSection(Pointer(Handle));
  Result := 0;
end;

function DosReleaseMutexSem(Handle: LongWord): LongWord;
begin
  LeaveCriticalSection(Pointer(Handle));
  Result := 0;
end;

function DosBeep(Frequency, Duration: LongWord): LongWord;
begin
  Win32Beep(Frequency, Duration);
  Result := 0;
end;

function WinMessageBox(Parent, Owner: LongWord; Text, Caption: PChar; Id, Style: LongWord): LongWord;
begin
  Result := MessageBoxA(0, Text, Caption, MbOkQuery);
end;

{$ELSE}
{ ---- OS/2 entries ------------------------------------------------------- }

function DosWrite(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 282;
function DosRead(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 281;
procedure DosExit(Action, Result: LongWord); APIENTRY; external 'DOSCALLS' index 234;
function DosAllocMem(var Base: Pointer; Size, Flags: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 299;
function DosFreeMem(Base: Pointer): LongWord; APIENTRY; external 'DOSCALLS' index 304;
function DosCreateMutexSem(Name: PChar; var Handle: LongWord; Attributes, State: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 331;
function DosRequestMutexSem(Handle, Timeout: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 334;
function DosReleaseMutexSem(Handle: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 335;
function DosBeep(Frequency, Duration: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 286;
function DosGetInfoBlocks(var Tib: PThreadInfo; var Pib: PProcessInfo): LongWord;
  APIENTRY; external 'DOSCALLS' index 312;
function DosQueryModuleName(Module, Size: LongWord; Buffer: Pointer): LongWord;
  APIENTRY; external 'DOSCALLS' index 320;
function DosLoadModule(FailName: Pointer; FailSize: LongWord; Name: PChar; var Module: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 318;
function DosQueryProcAddr(Module, Ordinal: LongWord; Name: PChar; var Address: Pointer): LongWord;
  APIENTRY; external 'DOSCALLS' index 321;
function DosQueryCurrentDisk(var Disk, Map: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 275;
function DosQueryCurrentDir(Disk: LongWord; Buffer: Pointer; var Length: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 274;

function WinInitialize(Options: LongWord): LongWord; APIENTRY; external 'PMWIN' index 763;
function WinTerminate(AnchorBlock: LongWord): LongWord; APIENTRY; external 'PMWIN' index 888;
function WinCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord; APIENTRY; external 'PMWIN' index 716;
function WinDestroyMsgQueue(Queue: LongWord): LongWord; APIENTRY; external 'PMWIN' index 726;
function WinQueueFromID(AnchorBlock, Pid, Tid: LongWord): LongWord;
  APIENTRY; external 'PMWIN' name 'WinQueueFromID';
function WinQueryAnchorBlock(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 800;
function WinQueryActiveWindow(Desktop: LongWord): LongWord; APIENTRY; external 'PMWIN' index 799;
function WinMessageBox(Parent, Owner: LongWord; Text, Caption: PChar; Id, Style: LongWord): LongWord;
  APIENTRY; external 'PMWIN' index 789;

{$ENDIF}

{ ---- small helpers ------------------------------------------------------ }

{ Calls a procedure without arguments through its address; the callee may
  change any register. }
procedure CallProc(P: Pointer); assembler;
asm
  PUSHAD
  CALLN32 [EBP+8]
  POPAD
end;

{ Calls a message method (Message, Self) at Code. }
procedure CallMessageMethod(Code: Pointer; var Message; Obj: Pointer); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+8]
  CALLN32 [EBP+16]
  POPAD
end;

function Min(A, B: LongWord): LongWord;
begin
  if A < B then Result := A else Result := B;
end;

{$IFDEF WIN32}
{$I SysWin32.inc}
{$ENDIF}

procedure WriteHandle(Handle: LongWord; const S: String);
var
  Actual: LongWord;
begin
{$IFDEF WIN32}
  if Handle = StdOutHandle then TrackOutput(S);
{$ENDIF}
  if Length(S) > 0 then DosWrite(Handle, @S[1], Length(S), Actual);
end;

{$IFDEF WIN32}
function CurrentThreadId: LongWord;
begin
  Result := GetCurrentThreadId;
end;
{$ELSE}
function CurrentThreadId: LongWord;
var
  Tib: PThreadInfo;
  Pib: PProcessInfo;
begin
  Result := 0;
  if DosGetInfoBlocks(Tib, Pib) = 0 then
    if (Tib <> nil) and (Tib^.Tib2 <> nil) then Result := Tib^.Tib2^;
end;
{$ENDIF}

{ host-checked part begins }
{ Decimal text of Value, with a minus sign when Negative. }
function DecimalText(Value: LongWord; Negative: Boolean): String;
var
  Digits: String;
  Text: String;
  I: LongInt;
begin
  Digits := '';
  repeat
    AppendChar(Digits, Chr(Ord('0') + Value mod 10));
    Value := Value div 10;
  until Value = 0;
  if Negative then Text := '-' else Text := '';
  for I := Length(Digits) downto 1 do AppendChar(Text, Digits[I]);
  Result := Text;
end;

function SubStr(const S: String; Index, Count: LongInt): String;
var
  T: String;
  I: LongInt;
begin
  T := '';
  if Index < 1 then Index := 1;
  I := Index;
  while (I <= Length(S)) and (I < Index + Count) do begin
    AppendChar(T, S[I]);
    Inc(I);
  end;
  Result := T;
end;

function CharPos(C: Char; const S: String): LongInt;
var
  I: LongInt;
begin
  Result := 0;
  for I := 1 to Length(S) do
    if S[I] = C then begin
      Result := I;
      Exit;
    end;
end;

{ Position of the first CR LF pair in S, 0 when there is none.  The bound
  is a LongInt: Byte minus a constant stays unsigned, so an empty S would
  run the loop to 65535. }
function LineEndPos(const S: String): LongInt;
var
  I: LongInt;
begin
  Result := 0;
  for I := 1 to LongInt(Length(S)) - 1 do
    if (S[I] = #13) and (S[I + 1] = #10) then begin
      Result := I;
      Exit;
    end;
end;

{ S blank-padded on the left to Width characters (at most 255 in all). }
function PadLeft(const S: String; Width: LongInt): String;
var
  Text: String;
  I: LongInt;
begin
  if Width > 255 then Width := 255;
  Text := '';
  for I := Length(S) + 1 to Width do AppendChar(Text, ' ');
  AppendText(Text, S);
  Result := Text;
end;

function SignedText(Value: LongInt): String;
begin
  if Value < 0 then Result := DecimalText(LongWord(-(Value + 1)) + 1, True)
  else Result := DecimalText(LongWord(Value), False);
end;

{ host-checked part ends }

{ ---- the heap ------------------------------------------------------------ }

{ host-checked part begins }
function LoadWord(Address: LongWord): LongWord;
var
  P: PLongWord;
begin
  P := PLongWord(Address);
  Result := P^;
end;

procedure StoreWord(Address, Value: LongWord);
var
  P: PLongWord;
begin
  P := PLongWord(Address);
  P^ := Value;
end;

function StringAt(Address: LongWord): String;
var
  P: PString;
begin
  P := PString(Address);
  Result := P^;
end;

function Node(Address: LongWord): PHeapNode;
begin
  Result := PHeapNode(Address);
end;

function EntryTable: PEntryTable;
begin
  Result := PEntryTable(HeapTable);
end;

procedure HeapLock;
begin
  if HeapMutex <> 0 then DosRequestMutexSem(HeapMutex, SemIndefiniteWait);
end;

procedure HeapUnlock;
begin
  if HeapMutex <> 0 then DosReleaseMutexSem(HeapMutex);
end;

{ Heap errors end the program with a run-time error.  The heap stays as
  it was: blocks allocated before remain valid for the exit procedures. }
procedure HeapErrorExit(Code: LongWord);
begin
  HeapUnlock;
  if Code = 1 then RunError(RtOutOfMemory) else RunError(RtInvalidPointer);
  Halt(RtInvalidPointer);
end;

function HeapInit(Size: LongWord): Boolean;
var
  Table: Pointer;
begin
  Size := Min(Size, HeapMaxSize);
  if DosAllocMem(Table, HeapTableEntries * 4, PagCommitReadWrite) <> 0 then begin
    HeapTable := nil;
    HeapCurrent := 0;
    HeapCurrentEntry := 0;
    Result := False;
    Exit;
  end;
  FillChar(Table^, HeapTableEntries * 4, 0);
  HeapTable := Table;
  HeapCurrent := 0;
  HeapCurrentEntry := 0;
  HeapScanIndex := 0;
  HeapSize := Size;
  HeapFreeBytes := Size;
  HeapGranularity := HeapSegmentUnit;
  Result := True;
end;

{ Gives every segment and the table back; False when OS/2 refuses one. }
function HeapFreeSegments(Table: PEntryTable): Boolean;
var
  I: LongInt;
begin
  Result := True;
  if Table = nil then Exit;
  for I := 0 to HeapTableEntries - 1 do
    if Table^[I] <> 0 then
      if DosFreeMem(Pointer(Table^[I])) <> 0 then Result := False;
  if DosFreeMem(Table) <> 0 then Result := False;
end;

procedure HeapDone;
var
  Ok: Boolean;
begin
  Ok := HeapFreeSegments(EntryTable);
  HeapTable := nil;
  HeapCurrent := 0;
  HeapCurrentEntry := 0;
  if not Ok then HeapErrorExit(2);
end;

procedure HeapReset;
var
  Size: LongWord;
begin
  HeapLock;
  Size := HeapSize;
  HeapDone;
  if not HeapInit(Size) then HeapErrorExit(3);
  HeapUnlock;
end;

{ Makes segment Index (its base in the table) the current one. }
procedure HeapSelect(Index: LongWord);
begin
  HeapCurrent := PEntryTable(HeapTable)^[Index];
  HeapCurrentEntry := LongWord(HeapTable) + Index * 4;
end;

{ A new segment for Need bytes (request + header) becomes current; False
  when OS/2 gives no memory or the table is full. }
function HeapNewSegment(Need: LongWord): Boolean;
var
  Base: Pointer;
  B, I: LongWord;
begin
  Result := False;
  if Need > HeapLargeNeed then Need := Need + 32;
  Need := (Need + HeapSegmentUnit - 1) and $FFFFE000;
  I := 0;
  while (I < HeapSearchEntries) and (PEntryTable(HeapTable)^[I] <> 0) do Inc(I);
  if I >= HeapSearchEntries then Exit;
  if DosAllocMem(Base, Need, PagCommitReadWrite) <> 0 then Exit;
  B := LongWord(Base);
  PEntryTable(HeapTable)^[I] := B;
  HeapSelect(I);
  Node(B)^.Tag := HeapTag;
  Node(B)^.Size := Need;
  Node(B)^.Prev := 0;
  Node(B)^.Next := B + 16;
  Node(B + 16)^.Tag := HeapTag;
  Node(B + 16)^.Size := Need - 32;
  Node(B + 16)^.Prev := B;
  Node(B + 16)^.Next := 0;
  Result := True;
end;

{ Searches the free list of the segment at Base for Need bytes.  Found is
  the node or 0; False when a node without the tag is met. }
function HeapFindFit(Base, Need: LongWord; var Found: LongWord): Boolean;
var
  X, Best: LongWord;
begin
  Found := 0;
  Best := 0;
  Result := False;
  X := Node(Base)^.Next;
  while X <> 0 do begin
    if Node(X)^.Tag <> HeapTag then Exit;
    if Node(X)^.Size = Need then begin
      Found := X;
      Result := True;
      Exit;
    end;
    if Node(X)^.Size > Need then begin
      if not HeapBestFit then begin
        Found := X;
        Result := True;
        Exit;
      end;
      if (Best = 0) or (Node(X)^.Size <= Node(Best)^.Size) then Best := X;
    end;
    X := Node(X)^.Next;
  end;
  Found := Best;
  Result := True;
end;

{ The current segment, then the other used entries of the table (starting
  behind the one taken last, once round), then a new segment.  Returns the
  heap error code (0 when a node was found). }
function HeapSearch(Size, Need: LongWord; var Found: LongWord): LongWord;
var
  Count, I: LongWord;
begin
  Result := 0;
  Found := 0;
  if HeapCurrent <> 0 then
    if not HeapFindFit(HeapCurrent, Need, Found) then begin
      Result := 3;
      Exit;
    end;
  Count := 0;
  while (Found = 0) and (Count < HeapSearchEntries) do begin
    I := HeapScanIndex;
    HeapScanIndex := (HeapScanIndex + 1) mod HeapSearchEntries;
    Inc(Count);
    if (PEntryTable(HeapTable)^[I] <> 0) and (PEntryTable(HeapTable)^[I] <> HeapCurrent) then begin
      HeapSelect(I);
      if not HeapFindFit(HeapCurrent, Need, Found) then begin
        Result := 3;
        Exit;
      end;
    end;
  end;
  if Found = 0 then begin
    if not HeapNewSegment(Size + 4) then begin
      Result := 1;
      Exit;
    end;
    if not HeapFindFit(HeapCurrent, Need, Found) then Result := 3
    else if Found = 0 then Result := 1;
  end;
end;

{ Takes Need bytes from the start of free node F. }
procedure HeapCarve(F, Need: LongWord);
var
  S, Prev, Next, R: LongWord;
begin
  S := Node(F)^.Size;
  Prev := Node(F)^.Prev;
  Next := Node(F)^.Next;
  if (S = Need) and (Next <> 0) then begin
    Node(Prev)^.Next := Next;
    Node(Next)^.Prev := Prev;
  end else begin
    R := F + Need;
    Node(R)^.Tag := HeapTag;
    Node(R)^.Size := S - Need;
    Node(R)^.Prev := Prev;
    Node(R)^.Next := Next;
    Node(Prev)^.Next := R;
    if Next <> 0 then Node(Next)^.Prev := R;
  end;
end;

procedure GetMem(var P; Size: LongWord);
var
  Need, F, I, Code: LongWord;
  Block: Pointer;
begin
  HeapLock;
  if Size = 0 then begin
    Pointer(P) := nil;
    HeapUnlock;
    Exit;
  end;
  if (HeapTable = nil) or (Size > $7FFFFFF0) then begin
    HeapErrorExit(1);
    Exit;
  end;
  if HeapCurrent = 0 then begin
    I := 0;
    while (I < HeapSearchEntries) and (PEntryTable(HeapTable)^[I] = 0) do Inc(I);
    if I < HeapSearchEntries then HeapSelect(I);
  end;
  Need := (Size + 19) and $FFFFFFF0;
  Code := HeapSearch(Size, Need, F);
  if Code <> 0 then begin
    HeapErrorExit(Code);
    Exit;
  end;
  HeapCarve(F, Need);
  StoreWord(F, HeapCurrentEntry);
  HeapFreeBytes := HeapFreeBytes - Size;
  HeapUnlock;
  Block := Pointer(F + 4);
  FillChar(Block^, Size, 0);
  Pointer(P) := Block;
end;

{ Checks a release of Need bytes at B before anything is written.  Gives
  the heap error code, 0 when the block may be released; X is the node
  behind which the block lies, Base its segment. }
function HeapCheckRelease(B, Need: LongWord; var Entry, Base, X: LongWord): LongWord;
var
  Table, SegEnd, XEnd, Next: LongWord;
begin
  Result := 2;
  Table := LongWord(HeapTable);
  Entry := LoadWord(B);
  if (Entry < Table) or (Entry >= Table + HeapSearchEntries * 4) or ((Entry - Table) and 3 <> 0) then Exit;
  Base := LoadWord(Entry);
  if Base = 0 then Exit;
  if Node(Base)^.Tag <> HeapTag then begin
    Result := 3;
    Exit;
  end;
  SegEnd := Base + Node(Base)^.Size - 16;
  if (B < Base + 16) or (B >= SegEnd) or (Need > SegEnd - B) or ((B - Base) and 15 <> 0) then Exit;
  X := Base;
  Next := Node(X)^.Next;
  while (Next <> 0) and (Next <= B) do begin
    if Node(Next)^.Tag <> HeapTag then begin
      Result := 3;
      Exit;
    end;
    X := Next;
    Next := Node(X)^.Next;
  end;
  if Next = 0 then Exit;
  if Node(Next)^.Tag <> HeapTag then begin
    Result := 3;
    Exit;
  end;
  if X = Base then XEnd := X + 16 else XEnd := X + Node(X)^.Size;
  if B < XEnd then Exit;
  if B + Need > Next then Exit;
  Result := 0;
end;

procedure FreeMem(P: Pointer; Size: LongWord);
var
  B, Need, Entry, Base, X, N, Next, Code: LongWord;
begin
  HeapLock;
  if Size = 0 then begin
    HeapUnlock;
    Exit;
  end;
  if (P = nil) or (HeapTable = nil) or (Size > $7FFFFFF0) then begin
    HeapErrorExit(2);
    Exit;
  end;
  B := LongWord(P) - 4;
  Need := (Size + 19) and $FFFFFFF0;
  Code := HeapCheckRelease(B, Need, Entry, Base, X);
  if Code <> 0 then begin
    HeapErrorExit(Code);
    Exit;
  end;
  StoreWord(B + 4, 0);
  StoreWord(B + 8, 0);
  HeapFreeBytes := HeapFreeBytes + Size;
  if (X <> Base) and (X + Node(X)^.Size = B) then begin
    Node(X)^.Size := Node(X)^.Size + Need;
    N := X;
  end else begin
    N := B;
    Node(N)^.Tag := HeapTag;
    Node(N)^.Size := Need;
    Node(N)^.Prev := X;
    Node(N)^.Next := Node(X)^.Next;
    Node(Node(X)^.Next)^.Prev := N;
    Node(X)^.Next := N;
  end;
  Next := Node(N)^.Next;
  if (Next <> 0) and (N + Node(N)^.Size = Next) then begin
    Node(N)^.Size := Node(N)^.Size + Node(Next)^.Size;
    Node(N)^.Next := Node(Next)^.Next;
    if Node(Next)^.Next <> 0 then Node(Node(Next)^.Next)^.Prev := N;
    Node(Next)^.Tag := 0;
  end;
  if (N = Base + 16) and (Node(N)^.Next = 0) then begin
    StoreWord(Entry, 0);
    if HeapCurrent = Base then begin
      HeapCurrent := 0;
      HeapCurrentEntry := 0;
    end;
    if DosFreeMem(Pointer(Base)) <> 0 then begin
      HeapErrorExit(2);
      Exit;
    end;
  end else begin
    HeapCurrent := Base;
    HeapCurrentEntry := Entry;
  end;
  HeapUnlock;
end;

{ host-checked part ends }

{ GETMEM for New and constructors: every general register survives. }
procedure SaveGetMem(var P; Size: LongWord); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.GETMEM
  POPAD
end;

{ Overlap-safe copy; every general register survives. }
procedure SaveMove(const Source; var Dest; Count: LongWord); assembler;
asm
  PUSHAD
  MOV ESI,[EBP+16]
  MOV EDI,[EBP+12]
  MOV ECX,[EBP+8]
  CMP ESI,EDI
  JE COPYDONE
  JA COPYFORWARD
  MOV EAX,ESI
  ADD EAX,ECX
  CMP EDI,EAX
  JAE COPYFORWARD
  LEA ESI,[ESI+ECX-1]
  LEA EDI,[EDI+ECX-1]
  STD
  REP
  MOVSB
  CLD
  JMP COPYDONE
COPYFORWARD:
  CLD
  MOV EDX,ECX
  SHR ECX,2
  REP
  MOVSD
  MOV ECX,EDX
  AND ECX,3
  REP
  MOVSB
COPYDONE:
  POPAD
end;

procedure Move(const Source; var Dest; Count: LongWord);
begin
  SaveMove(Source, Dest, Count);
end;

procedure FillChar(var X; Count: LongWord; Value: Byte); assembler;
asm
  PUSHAD
  MOV EDI,[EBP+16]
  MOV ECX,[EBP+12]
  MOVZXB EAX,[EBP+8]
  MOV AH,AL
  MOV DX,AX
  SHL EAX,16
  MOV AX,DX
  CLD
  MOV EDX,ECX
  SHR ECX,2
  REP
  STOSD
  MOV ECX,EDX
  AND ECX,3
  REP
  STOSB
  POPAD
end;

{ ---- TObject -------------------------------------------------------------- }

function VmtOf(AClass: Pointer): PVmt;
begin
  Result := PVmt(AClass);
end;

function InfoOf(AClass: Pointer): PClassInfo;
begin
  Result := nil;
  if AClass <> nil then Result := PClassInfo(VmtOf(AClass)^.ClassInfo);
end;

function ParentOf(AClass: Pointer): Pointer;
var
  Info: PClassInfo;
begin
  Result := nil;
  Info := InfoOf(AClass);
  if Info <> nil then Result := Info^.Parent;
end;

{ Address of the short string behind the class name: the unit name. }
function UnitNameOf(Info: PClassInfo): LongWord;
begin
  Result := LongWord(@Info^.ClassName) + Length(Info^.ClassName) + 1;
end;

{ Address of the published method table, behind the unit name. }
function MethodTableOf(Info: PClassInfo): LongWord;
var
  U: LongWord;
begin
  U := UnitNameOf(Info);
  Result := U + Length(StringAt(U)) + 1;
end;

function SameName(const A, B: String): Boolean;
var
  I: LongInt;
begin
  Result := False;
  if Length(A) <> Length(B) then Exit;
  for I := 1 to Length(A) do
    if A[I] <> B[I] then Exit;
  Result := True;
end;

function UpperName(const S: String): String;
var
  T: String;
  I: LongInt;
begin
  T := S;
  for I := 1 to Length(T) do
    if (T[I] >= 'a') and (T[I] <= 'z') then T[I] := Chr(Ord(T[I]) - 32);
  Result := T;
end;

{ The class test behind IS, AS, INHERITSFROM and exception matching. }
function ClassInherits(C, AClass: Pointer): Boolean;
var
  Name: String;
begin
  Result := False;
  if ClassIdentityByName then begin
    if (AClass = nil) or (InfoOf(AClass) = nil) then Exit;
    Name := InfoOf(AClass)^.ClassName;
    while C <> nil do begin
      if InfoOf(C) <> nil then
        if SameName(InfoOf(C)^.ClassName, Name) then begin
          Result := True;
          Exit;
        end;
      C := ParentOf(C);
    end;
  end else
    while C <> nil do begin
      if C = AClass then begin
        Result := True;
        Exit;
      end;
      C := ParentOf(C);
    end;
end;

function ObjectClass(Instance: Pointer): Pointer;
begin
  Result := nil;
  if Instance <> nil then Result := PPointer(Instance)^;
end;

constructor TObject.Create;
var
  Link: PLongWord;
begin
  Link := PLongWord(LongWord(Self) + 4);
  Link^ := 0;
end;

destructor TObject.Destroy;
begin
end;

procedure TObject.FreeInstance;
begin
end;

procedure TObject.DefaultHandler(var Message);
begin
end;

procedure TObject.DefaultFrameHandler(var Message);
begin
end;

{ Whether the heap block at P is one of this module's heap (a library
  with a heap of its own hands out instances of its classes). }
function HeapHolds(P: Pointer): Boolean;
var
  Entry: LongWord;
begin
  Entry := LoadWord(LongWord(P) - 4);
  Result := (HeapTable <> nil) and (Entry >= LongWord(HeapTable)) and
    (Entry < LongWord(HeapTable) + HeapSearchEntries * 4);
end;

{ Through Self, so that the destructor call also releases the instance's
  managed fields and gives its memory back to the heap it came from; an
  instance of another module's heap only gets its destructor. }
procedure TObject.Free;
begin
  if Self = nil then Exit;
  if HeapHolds(Pointer(Self)) then Self.Destroy else Destroy;
end;

{ Class methods take the class below the instance (and below the result
  buffer of a string result); the prologue has already replaced it by the
  instance's class when there is an instance.  ClassArg reads it from the
  calling method's frame: Depth 12, or 16 behind a result buffer. }
function ClassArg(Depth: LongWord): Pointer;
var
  C: Pointer;
begin
  asm
    MOV EAX,[EBP]
    MOV EDX,Depth
    MOV EAX,[EAX+EDX]
    MOV C,EAX
  end;
  Result := C;
end;

class function TObject.NewInstance: TObject;
var
  Instance: TObject;
begin
  asm
    MOV EAX,[EBP+8]
    MOV Instance,EAX
  end;
  Result := Instance;
end;

class function TObject.InitInstance(Instance: Pointer): Pointer;
var
  C, Fields: Pointer;
  Size: LongWord;
begin
  C := ClassArg(12);
  Size := 0;
  if C <> nil then Size := VmtOf(C)^.InstanceSize;
  Fields := Pointer(LongWord(Instance) + 4);
  if (Instance <> nil) and (Size > 4) then FillChar(Fields^, Size - 4, 0);
  Result := Instance;
end;

class function TObject.ClassType: TClass;
begin
  Result := TClass(ClassArg(12));
end;

class function TObject.ClassName: String;
var
  Info: PClassInfo;
begin
  Info := InfoOf(ClassArg(16));
  if Info = nil then Result := '' else Result := Info^.ClassName;
end;

class function TObject.ClassUnit: String;
var
  Info: PClassInfo;
begin
  Info := InfoOf(ClassArg(16));
  if Info = nil then Result := '' else Result := StringAt(UnitNameOf(Info));
end;

class function TObject.ClassParent: TClass;
begin
  Result := TClass(ParentOf(ClassArg(12)));
end;

class function TObject.GetClassInfo: Pointer;
begin
  Result := InfoOf(ClassArg(12));
end;

class function TObject.InstanceSize: LongInt;
var
  Info: PClassInfo;
begin
  Info := InfoOf(ClassArg(12));
  if Info = nil then Result := 0 else Result := Info^.InstanceSize;
end;

class function TObject.InheritsFrom(AClass: TClass): Boolean;
begin
  Result := ClassInherits(ClassArg(12), Pointer(AClass));
end;

{ Searches the dynamic table of Self's class for the low 16 bits of
  Number; the dispatcher index of the handler, or 0. }
function DynamicIndex(AClass: Pointer; Number: LongWord): LongWord;
var
  Table, Count, I: LongWord;
begin
  Result := 0;
  Table := LongWord(VmtOf(AClass)^.DynamicTable);
  Count := LoadWord(Table);
  Number := Number and $FFFF;
  I := 0;
  while I < Count do begin
    if (LoadWord(Table + 4 + I * 2) and $FFFF) = Number then begin
      Result := LoadWord(Table + 4 + Count * 2 + I * 4);
      Exit;
    end;
    Inc(I);
  end;
end;

function SlotCode(AClass: Pointer; Index: LongWord): Pointer;
begin
  Result := Pointer(LoadWord(LongWord(AClass) + Index * 4));
end;

{ Calls the handler of message Number from the class's own dynamic table,
  or the default handler (the frame one when Frame). }
procedure DispatchNumber(Obj: TObject; var Message; Number: LongWord; Frame: Boolean);
var
  Index: LongWord;
begin
  Index := DynamicIndex(ObjectClass(Obj), Number);
  if Index <> 0 then CallMessageMethod(SlotCode(ObjectClass(Obj), Index), Message, Obj)
  else if Frame then Obj.DefaultFrameHandler(Message)
  else Obj.DefaultHandler(Message);
end;

procedure TObject.Dispatch(var Message);
begin
  DispatchNumber(Self, Message, LoadWord(LongWord(@Message)), False);
end;

procedure TObject.DispatchCommand(var Message; Command: LongWord);
begin
  DispatchNumber(Self, Message, Command, False);
end;

procedure TObject.FrameDispatch(var Message);
begin
  DispatchNumber(Self, Message, LoadWord(LongWord(@Message)), True);
end;

{ Walks the published method tables from AClass up; the entry whose name
  (when ByName) or whose address matches, or 0. }
function FindPublishedMethod(AClass: Pointer; const Name: String; Address: Pointer; ByName: Boolean): LongWord;
var
  E: LongWord;
begin
  Result := 0;
  while AClass <> nil do begin
    if InfoOf(AClass) <> nil then begin
      E := MethodTableOf(InfoOf(AClass));
      while LoadWord(E) <> 0 do begin
        if ByName then begin
          if SameName(StringAt(E + 4), Name) then begin
            Result := E;
            Exit;
          end;
        end else if LoadWord(E) = LongWord(Address) then begin
          Result := E;
          Exit;
        end;
        E := E + 4 + Length(StringAt(E + 4)) + 1;
      end;
    end;
    AClass := ParentOf(AClass);
  end;
end;

class function TObject.MethodAddress(const Name: String): Pointer;
var
  E: LongWord;
begin
  Result := nil;
  E := FindPublishedMethod(ClassArg(12), UpperName(Name), nil, True);
  if E <> 0 then Result := Pointer(LoadWord(E));
end;

class function TObject.MethodName(Address: Pointer): String;
var
  E: LongWord;
begin
  E := FindPublishedMethod(ClassArg(16), '', Address, False);
  if E = 0 then Result := '' else Result := StringAt(E + 4);
end;

class function TObject.VmtIndex(const Name: String): LongInt;
var
  C: Pointer;
  E, I: LongWord;
  Vmt: PVmt;
begin
  C := ClassArg(12);
  Result := -1;
  E := FindPublishedMethod(C, UpperName(Name), nil, True);
  if (E = 0) or (C = nil) then Exit;
  Vmt := VmtOf(C);
  I := 0;
  while I < Vmt^.SlotCount do begin
    if LongWord(Vmt^.Slots[I]) = LoadWord(E) then begin
      Result := I + 5;
      Exit;
    end;
    Inc(I);
  end;
end;

function TObject.FieldAddress(const Name: String): Pointer;
var
  Key: String;
  C: Pointer;
  E: LongWord;
begin
  Result := nil;
  Key := UpperName(Name);
  C := ObjectClass(Self);
  while C <> nil do begin
    if InfoOf(C) <> nil then begin
      E := LongWord(InfoOf(C)^.FieldTable);
      if E <> 0 then
        while LoadWord(E) <> 0 do begin
          if SameName(StringAt(E + 4), Key) then begin
            Result := Pointer(LongWord(Self) + LoadWord(E));
            Exit;
          end;
          E := E + 4 + Length(StringAt(E + 4)) + 1;
        end;
    end;
    C := ParentOf(C);
  end;
end;

function InstanceIs(Instance, AClass: Pointer): Boolean;
begin
  Result := (Instance <> nil) and ClassInherits(ObjectClass(Instance), AClass);
end;

{ IS: ZF set when the instance is not nil and of the class or a
  descendant; every general register survives. }
procedure Check_Is(Instance: TObject; AClass: TClass); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.INSTANCEIS
  CMP AL,1
  POPAD
end;

procedure Check_Is_Class(Reference: TClass; AClass: TClass); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.CLASSINHERITS
  CMP AL,1
  POPAD
end;

procedure CheckCast(Instance, AClass: Pointer);
begin
  if Instance <> nil then
    if not ClassInherits(ObjectClass(Instance), AClass) then RunError(RtInvalidCast);
end;

procedure Check_As(Instance: TObject; AClass: TClass); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.CHECKCAST
  POPAD
end;

{ ---- thread variables ------------------------------------------------------ }

{$IFDEF WIN32}
{ Win32 thread ids are no small ordinals: the calling thread's block lives
  in a TLS slot (read by !GETTLSVAR straight from the thread's slot
  array), and entry 0 of the table keeps the first thread's block, which
  threads without a block of their own share. }
procedure SetThreadLocalBlock(Index: LongWord; Block: Pointer);
var
  Table: Pointer;
begin
  if ThreadBlockTable = nil then begin
    if DosAllocMem(Table, ThreadTableEntries * 4, PagCommitReadWrite) <> 0 then Exit;
    FillChar(Table^, ThreadTableEntries * 4, 0);
    ThreadBlockTable := Table;
  end;
  if Index = 0 then PThreadTable(ThreadBlockTable)^[0] := Block;
  if TlsIndex <> TlsOutOfIndexes then TlsSetValue(TlsIndex, Block);
end;
{$ELSE}
{ Entries beyond the table (thread ids above 1024) are refused: such a
  thread shares the first thread's block. }
procedure SetThreadLocalBlock(Index: LongWord; Block: Pointer);
var
  Table: Pointer;
begin
  if Index >= ThreadTableEntries then Exit;
  if ThreadBlockTable = nil then begin
    if DosAllocMem(Table, ThreadTableEntries * 4, PagCommitReadWrite) <> 0 then Exit;
    FillChar(Table^, ThreadTableEntries * 4, 0);
    ThreadBlockTable := Table;
  end;
  PThreadTable(ThreadBlockTable)^[Index] := Block;
end;
{$ENDIF}

{ ---- Presentation Manager handles ----------------------------------------- }

{$IFDEF WIN32}
{ Win32 programs have no anchor blocks or message queues of the run-time's
  own: the handles are 0. }
function PMInitialize(Options: LongWord): LongWord;
begin
  Result := 0;
end;

function PMCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord;
begin
  Result := 0;
end;

function GetThreadAnchorBlock: LongWord;
begin
  Result := 0;
end;

function GetAnchorBlock: LongWord;
begin
  Result := 0;
end;

function GetThreadMsgQueue: LongWord;
begin
  Result := 0;
end;
{$ELSE}
function PMInitialize(Options: LongWord): LongWord;
begin
  if CurrentThreadId > 1 then begin
    Result := WinInitialize(Options);
    Exit;
  end;
  if MainAnchorBlock = 0 then MainAnchorBlock := WinInitialize(Options);
  Result := MainAnchorBlock;
end;

function PMCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord;
begin
  if AnchorBlock <> MainAnchorBlock then begin
    Result := WinCreateMsgQueue(AnchorBlock, QueueSize);
    Exit;
  end;
  if (MainMsgQueue <> 0) and (QueueSize <> 0) then begin
    WinDestroyMsgQueue(MainMsgQueue);
    MainMsgQueue := 0;
  end;
  if MainMsgQueue = 0 then MainMsgQueue := WinCreateMsgQueue(AnchorBlock, QueueSize);
  Result := MainMsgQueue;
end;

function GetThreadAnchorBlock: LongWord;
var
  Ab: LongWord;
begin
  Result := MainAnchorBlock;
  if (CurrentThreadId > 1) and (ApplicationType = 1) then begin
    Ab := WinQueryAnchorBlock(HwndDesktop);
    if Ab = 0 then Ab := WinQueryAnchorBlock(WinQueryActiveWindow(HwndDesktop));
    if Ab <> 0 then Result := Ab;
  end;
end;

function GetAnchorBlock: LongWord;
begin
  Result := GetThreadAnchorBlock;
end;

function GetThreadMsgQueue: LongWord;
var
  Tib: PThreadInfo;
  Pib: PProcessInfo;
  Q: LongWord;
begin
  Result := MainMsgQueue;
  if DosGetInfoBlocks(Tib, Pib) <> 0 then Exit;
  if (Tib = nil) or (Tib^.Tib2 = nil) or (Pib = nil) then Exit;
  if Tib^.Tib2^ <= 1 then Exit;
  Q := WinQueueFromID(GetThreadAnchorBlock, Pib^.Pid, Tib^.Tib2^);
  if Q <> 0 then Result := Q;
end;
{$ENDIF}

procedure SysBeep(Frequency, Duration: LongWord);
begin
  DosBeep(Frequency, Duration);
end;

{ ---- the exit chain and run-time errors ------------------------------------ }

procedure PMCleanUp;
begin
{$IFNDEF WIN32}
  if ApplicationType = 1 then begin
    WinDestroyMsgQueue(GetThreadMsgQueue);
    WinTerminate(GetAnchorBlock);
  end;
{$ENDIF}
end;

procedure ProgramExitProc;
begin
  ExitProcDone := True;
  PMCleanUp;
  if RunErrorCode <> 0 then ExitCode := RunErrorCode;
  DosExit(ExitProcess, LongWord(ExitCode));
end;

procedure LibraryExitProc;
begin
  PMCleanUp;
  ExitProc := nil;
end;

{ Each exit procedure leaves the chain before it runs; it puts its
  predecessor back itself (as unit finalisations do) or the chain ends. }
procedure RunExitChain;
var
  P: Pointer;
begin
  while ExitProc <> nil do begin
    P := ExitProc;
    ExitProc := nil;
    CallProc(P);
  end;
end;

procedure Halt(Code: LongInt);
begin
  ExitCode := Code;
  RunExitChain;
  if DllModule = 0 then ProgramExitProc;
end;

procedure SystemEnd;
begin
  Halt(0);
end;

{ The end of a failed program: the exit chain, then the process ends with
  Code even when an exit procedure changed ExitCode. }
procedure EndProcess(Code: LongWord);
begin
  RunExitChain;
  if (DllModule = 0) and not ExitProcDone then ProgramExitProc;
  DosExit(ExitProcess, Code);
end;

procedure ReportRunError(Code: LongWord);
var
  Text: String;
begin
  ExitCode := Code;
  if Code <> 0 then begin
    if RunErrorCode = 0 then RunErrorCode := Code;
    if ApplicationType = 1 then begin
      Text := RuntimeErrorText;
      AppendText(Text, DecimalText(Code, False));
      AppendChar(Text, #0);
      WinMessageBox(HwndDesktop, HwndDesktop, @Text[1], 'Runtime error', 0, MbBoxStyle);
    end else if ConsoleReady then begin
      StrWrite(RuntimeErrorText, 0);
      LongWordWrite(Code, 0);
      WriteLine;
    end else begin
      Text := RuntimeErrorText;
      AppendText(Text, DecimalText(Code, False));
      AppendText(Text, #13#10);
      WriteHandle(StdErrHandle, Text);
    end;

  end;
  EndProcess(Code);
end;

procedure RunError(Code: LongInt);
begin
  ReportRunError(LongWord(Code));
end;

{ ---- language exceptions ---------------------------------------------------- }

{ host-checked part begins }
const
  LanguageException = $E0000000;
  UnhandledExitCode = 217;
  { Results of FaultKind beside the class numbers 0 .. FaultClassCount - 1. }
  FaultContinueExecution = -1;
  FaultContinueSearch = -2;
  FaultClassCount = 14;
{$IFDEF WIN32}
  FaultNumbers: array[0..16] of LongWord = (
    $C0000005, $C0000006, $C000001D, $C0000096, $C00000FD, $C000008C, $C000008D, $C000008E,
    $C000008F, $C0000090, $C0000091, $C0000092, $C0000093, $C0000094, $C0000095, $80000003,
    $80000004);
{$ELSE}
  FaultNumbers: array[0..16] of LongWord = (
    $C0000005, $C0000006, $C000001C, $C000009D, $C0000027, $C0000093, $C0000094, $C0000095,
    $C0000096, $C0000097, $C0000098, $C0000099, $C000009A, $C000009B, $C000009C, $C000009F,
    $C00000A0);
{$ENDIF}
  { The class number of each exception number above (see FaultMessage). }
  FaultClasses: array[0..16] of Byte = (0, 1, 2, 2, 3, 4, 5, 6, 5, 7, 8, 5, 9, 10, 11, 12, 13);
  HexDigits: String[16] = '0123456789ABCDEF';

{ "$" and eight upper-case hexadecimal digits. }
function HexAddrStr(Value: LongWord): String;
var
  I: LongInt;
begin
  Result := '$00000000';
  I := 9;
  repeat
    Result[I] := HexDigits[(Value and 15) + 1];
    Value := Value shr 4;
    Dec(I);
  until Value = 0;
end;

{ The class number of a processor exception, or what the handler answers
  for the others: a language exception continues (its object is on the
  frame already when it should land), anything else goes on searching. }
function FaultKind(Number: LongWord): LongInt;
var
  I: LongInt;
begin
  Result := FaultContinueSearch;
  if Number = LanguageException then Result := FaultContinueExecution;
  for I := 0 to 16 do
    if FaultNumbers[I] = Number then Result := FaultClasses[I];
end;

function FaultMessage(Kind: LongInt): String;
begin
  case Kind of
    0: Result := 'Access violation exception (EGPFault) occured';
    1: Result := 'Page fault exception (EPageFault) occured';
    2: Result := 'Invalid instruction exception (EInvalidOpCode) occured';
    3: Result := 'Stack fault exception (EStackFault) occured';
    4: Result := 'Range check error exception (ERangeError) occured';
    5: Result := 'General float exception (EMathError) occured';
    6: Result := 'Float zero divide exception (EZeroDivide) occured';
    7: Result := 'Float invalid operation exception (EInvalidOp) occured';
    8: Result := 'Float overflow exception (EOverFlow) occured';
    9: Result := 'Float underflow exception (EUnderFlow) occured';
    10: Result := 'Integer divide by zero exception (EDivByZero) occured';
    11: Result := 'Integer overflow exception (EIntOverFlow) occured';
    12: Result := 'Breakpoint exception (EBreakPoint) occured';
    13: Result := 'Single step exception (ESingleStep) occured';
  else
    Result := '';
  end;
end;

{ "at CS:EIP" text that ends the message of a processor exception. }
function PositionOf(Cs, Eip: LongWord): String;
begin
  Result := #13#10'at CS:EIP  =';
  AppendText(Result, HexAddrStr(Cs));
  AppendChar(Result, ':');
  AppendText(Result, HexAddrStr(Eip));
end;

{ The unhandled-exception report, cut to 255 characters. }
function UnhandledText(const Msg: String; Address: LongWord): String;
begin
  Result := 'Exception occured: ';
  AppendText(Result, Msg);
  if Address <> 0 then begin
    AppendText(Result, ' at ');
    AppendText(Result, HexAddrStr(Address));
  end;
  AppendText(Result, #13#10'Program is terminated.');

end;

{ ---- short strings ---------------------------------------------------------- }

{ The workers of !STRCOPY, !STRADD, !STRINGEQ and !STRINGCMP, which keep the
  registers around them.  Move copies four bytes at a time. }
procedure ShortStrCopy(Source, Dest: PCharArray; MaxLen: LongWord);
var
  N: LongWord;
begin
  N := Ord(Source^[0]);
  if N > (MaxLen and 255) then N := MaxLen and 255;
  Move(Source^[1], Dest^[1], N);
  Dest^[0] := Chr(N);
end;

procedure ShortStrAdd(Dest, Source: PCharArray);
var
  L, N: LongWord;
begin
  L := Ord(Dest^[0]);
  N := Ord(Source^[0]);
  if L + N > 255 then N := 255 - L;
  Move(Source^[1], Dest^[L + 1], N);
  Dest^[0] := Chr(L + N);
end;

function ShortStrEqual(Left, Right: PCharArray): Boolean;
var
  I, N: LongWord;
begin
  Result := False;
  N := Ord(Left^[0]);
  if N <> Ord(Right^[0]) then Exit;
  for I := 1 to N do
    if Left^[I] <> Right^[I] then Exit;
  Result := True;
end;

{ 0 when Left is below Right, 1 when equal, 2 when above, so that a
  comparison of the result with 1 sets the flags of the strings. }
function ShortStrCompare(Left, Right: PCharArray): LongWord;
var
  I, M, A, B: LongWord;
begin
  A := Ord(Left^[0]);
  B := Ord(Right^[0]);
  M := A;
  if B < M then M := B;
  for I := 1 to M do
    if Left^[I] <> Right^[I] then begin
      A := Ord(Left^[I]);
      B := Ord(Right^[I]);
      Break;
    end;
  if A < B then Result := 0 else if A = B then Result := 1 else Result := 2;
end;

{ host-checked part ends }

type
  { SETJMP's buffer: the frame, resume address and stack pointer of the
    caller, the chain head (the frame itself) and the FPU control word. }
  PJumpBuffer = ^TJumpBuffer;
  TJumpBuffer = record
    SavedEbp: LongWord;
    ResumeAt: LongWord;
    SavedEsp: LongWord;
    Unused: array[0..2] of LongWord;
    ChainHead: LongWord;
    ControlWord: Word;
    Pad: Word;
  end;

  { The 44-byte frame compiled code installs; it starts with the OS/2
    registration record. }
  PExceptionFrame = ^TExceptionFrame;
  TExceptionFrame = record
    Previous: LongWord;
    Handler: Pointer;
    Instance: SysException;
    Jump: TJumpBuffer;
  end;

  { The Win32 frame (44 bytes): compiled code fills in the resume and
    handler addresses and the thread id; NEWEXCEPTIONFILTER the rest.  The
    registration record chained at FS:0 sits at offset 8. }
  PFilterFrame = ^TFilterFrame;
  TFilterFrame = record
    ResumeAt: LongWord;
    HandlerLabel: LongWord;
    Next: LongWord;
    SehHandler: Pointer;
    SavedEbp: LongWord;
    SavedEsp: LongWord;
    ThreadId: LongWord;
    Instance: SysException;
    ControlWord: LongWord;
    Mark: LongWord;
    Unused: LongWord;
  end;

const
  ChainEnd = $FFFFFFFF;
{$IFDEF WIN32}
  ContextEip = 46;
  ContextCs = 47;
  ContextSize = 204;
{$ELSE}
  ContextEip = 39;
  ContextCs = 40;
  ContextSize = 176;
{$ENDIF}
  FilterFrameMark = $46465654;         { 'TVFF' }
  DispositionContinueExecution = 0;
  DispositionContinueSearch = 1;
  ExceptionUnwinding = 6;               { unwinding, exit unwind }
  ExceptionLayoutsFit: array[0..Ord((SizeOf(TExceptionFrame) = 44) and (SizeOf(TFilterFrame) = 44) and
    (SizeOf(TJumpBuffer) = 32) and
    (SizeOf(TExceptionReportRecord) = 40) and (SizeOf(TContextWords) = ContextSize)) - 1] of Byte = (0);

{ The class-name text of a raise's report and the position text of a
  processor exception belong to the thread that raised. }
threadvar
  ClassNameText: String;
  PositionText: String;

{$I SysExcept.inc}

{$IFDEF WIN32}
{ A raise is announced with the report's information words. }
function DosRaiseException(var Report: TExceptionReportRecord): LongWord;
begin
  Win32RaiseException(Report.ExceptionNum, 0, Report.ParameterCount, @Report.Info);
  Result := 0;
end;
{$ELSE}
function DosRaiseException(var Report: TExceptionReportRecord): LongWord;
  APIENTRY; external 'DOSCALLS' index 356;
{$ENDIF}

constructor SysException.Create(const Msg: String);
begin
  inherited Create;
  SetMessage(Msg);
end;

destructor SysException.Destroy;
begin
  if FMessage <> nil then FreeMem(FMessage, Length(FMessage^) + 1);
  FMessage := nil;
  inherited Destroy;
end;

function SysException.GetMessage: String;
begin
  if FMessage = nil then Result := '' else Result := FMessage^;
end;

{ The new copy is made before the old one goes, so that a message taken
  from the old block survives. }
procedure SysException.SetMessage(const Msg: String);
var
  Old: PString;
begin
  Old := FMessage;
  FMessage := nil;
  GetMem(FMessage, Length(Msg) + 1);
  Move(Msg, FMessage^, Length(Msg) + 1);
  if Old <> nil then FreeMem(Old, Length(Old^) + 1);
end;

{ Head of the calling thread's registration chain (FS:0). }
function ChainHead: PExceptionFrame; assembler;
asm
  DB 100,161,0,0,0,0
  MOV Result,EAX
end;

{ Unwinds every frame installed after the one the buffer belongs to, puts
  the FPU back as SETJMP found it and returns from that SETJMP call once
  more, with Value (1 for nil) as its result. }
{$IFDEF WIN32}
{ Unwinds every frame installed after Frame (RtlUnwind: target frame,
  target address, no record, result 0; EBP is kept on the stack across
  it) and resumes at its handler label with Value (1 for nil) in EAX, on
  the frame and stack pointer the frame was installed with and the FPU as
  it was then. }
procedure LongJmp(Value: Pointer; Frame: PFilterFrame); assembler;
asm
  MOV ESI,[EBP+8]
  MOV EBX,[EBP+12]
{ After a stack overflow the few bytes left below the fault cannot hold
  the unwind: it runs on the dead part of the stack above the fault,
  8 KB below the frame, when the frame lies far enough above. }
  CMP DWORD PTR StackGuardLost,0
  JE UNWINDHERE
  MOV EAX,[ESI+20]
  MOV EDX,EAX
  SUB EDX,ESP
  CMP EDX,16384
  JB UNWINDHERE
  SUB EAX,8192
  MOV ESP,EAX
UNWINDHERE:
  PUSH ESI
  PUSH EBX
  PUSH EBP
  PUSHL 0
  PUSHL 0
  PUSH *UNWOUND
  LEA EAX,[ESI+8]
  PUSH EAX
  CALLDLL KERNEL32,'RtlUnwind'
UNWOUND:
  POP EBP
  POP EBX
  POP ESI
  FINIT
  FLDCW [ESI+32]
  MOV EAX,EBX
  CMP EAX,0
  JNE HAVEVALUE
  MOV EAX,1
HAVEVALUE:
  MOV EBP,[ESI+16]
  MOV ESP,[ESI+20]
  JMP [ESI+4]
end;

{ The innermost frame of this run-time on the calling thread's chain, or
  nil; foreign registrations between are passed over. }
function OwnFrame: PFilterFrame;
var
  P: LongWord;
begin
  Result := nil;
  P := LongWord(ChainHead);
  while (P <> ChainEnd) and (P <> 0) do begin
    if PFilterFrame(P - 8)^.Mark = FilterFrameMark then begin
      Result := PFilterFrame(P - 8);
      Exit;
    end;
    P := PLongWord(P)^;
  end;
end;
{$ELSE}
procedure LongJmp(Value: Pointer; Buffer: PJumpBuffer); assembler;
asm
  MOV ESI,[EBP+8]
  MOV EBX,[EBP+12]
  PUSHL 0
  PUSH *UNWOUND
  PUSH DWORD PTR [ESI+24]
  CALLDLL DOSCALLS,357
UNWOUND:
  FINIT
  FLDCW [ESI+28]
  MOV EAX,EBX
  CMP EAX,0
  JNE HAVEVALUE
  MOV EAX,1
HAVEVALUE:
  MOV EBP,[ESI]
  MOV ESP,[ESI+8]
  JMP [ESI+4]
end;
{$ENDIF}

function NewFault(Kind: LongInt): SysException;
var
  Msg: String;
begin
  Msg := FaultMessage(Kind);
  AppendText(Msg, PositionText);

  case Kind of
    0: Result := EGPFault.Create(Msg);
    1: Result := EPageFault.Create(Msg);
    2: Result := EInvalidOpCode.Create(Msg);
    3: Result := EStackFault.Create(Msg);
    4: Result := ERangeError.Create(Msg);
    5: Result := EMathError.Create(Msg);
    6: Result := EZeroDivide.Create(Msg);
    7: Result := EInvalidOp.Create(Msg);
    8: Result := EOverflow.Create(Msg);
    9: Result := EUnderflow.Create(Msg);
    10: Result := EDivByZero.Create(Msg);
    11: Result := EIntOverflow.Create(Msg);
    12: Result := EBreakpoint.Create(Msg);
  else
    Result := ESingleStep.Create(Msg);
  end;
end;

{ The records of a landing, copied into the object. }
procedure TakeRecords(E: SysException; Report: PExceptionReportRecord; Frame: Pointer; Context: PContextWords);
begin
  Move(Report^, E.ReportRecord, SizeOf(TExceptionReportRecord));
  Move(Frame^, E.RegistrationRecord, 48);
  E.ExcptNum := Report^.ExceptionNum;
  E.ExcptAddr := Context^[ContextEip];
  Move(Context^, E.ContextRecord, SizeOf(TContextWords));
end;

{ Whether a frame lands: it holds the object a raise put there, or gets a
  new one for a processor exception of a known kind.  When it does not,
  a language exception answers Continue, anything else leaves Answer. }
function FrameLands(var Instance: SysException; Number, Continue: LongWord; var Answer: LongWord): Boolean;
var
  Kind: LongInt;
begin
  Result := True;
  if Instance <> nil then Exit;
  Kind := FaultKind(Number);
  Result := Kind >= 0;
  if Kind = FaultContinueExecution then Answer := Continue;
  if Result then Instance := NewFault(Kind);
end;

{$IFDEF WIN32}
{ The work of EXCPTHANDLER on Win32, for the registration record at offset
  8 of a frame: as on OS/2, but unwinding passes and the answers are
  Win32's (0 continue execution, 1 continue search). }
function HandleException(Report: PExceptionReportRecord; Registration: PExceptionFrame;
  Context: PContextWords): LongWord;
var
  Frame: PFilterFrame;
begin
  Result := DispositionContinueSearch;
  if (Report^.HandlerFlags and ExceptionUnwinding) <> 0 then Exit;
  Frame := PFilterFrame(LongWord(Registration) - 8);
  PositionText := PositionOf(Context^[ContextCs], Context^[ContextEip]);
  if not FrameLands(Frame^.Instance, Report^.ExceptionNum, DispositionContinueExecution, Result) then Exit;
  if Report^.ExceptionNum = StackOverflowNumber then StackGuardLost := GetCurrentThreadId;
  TakeRecords(Frame^.Instance, Report, Frame, Context);
  HoldLanded(Frame^.Instance, Frame^.SavedEsp - 4);
  LongJmp(Frame^.Instance, Frame);
end;
{$ELSE}
{ The work of EXCPTHANDLER: a frame that holds an object (a raise put it
  there) or a processor exception of a known kind lands; the records are
  copied into the object first. }
function HandleException(Report: PExceptionReportRecord; Registration: PExceptionFrame;
  Context: PContextWords): LongWord;
var
  E: SysException;
begin
  Result := 0;
  PositionText := PositionOf(Context^[ContextCs], Context^[ContextEip]);
  if not FrameLands(Registration^.Instance, Report^.ExceptionNum, $FFFFFFFF, Result) then Exit;
  E := Registration^.Instance;
  TakeRecords(E, Report, Registration, Context);
  HoldLanded(E, Registration^.Jump.SavedEsp - 4);
  LongJmp(E, @Registration^.Jump);
end;
{$ENDIF}

{ The language exception's report for a debugger: raise address, message
  and class name; its three words are all counted. }
procedure NotifyRaise(E: SysException);
var
  Report: TExceptionReportRecord;
begin
  ClassNameText := E.ClassName;
  FillChar(Report, SizeOf(Report), 0);
  Report.ExceptionNum := LanguageException;
  Report.ParameterCount := 3;
  Report.Info[0] := E.RtlExcptAddr;
  Report.Info[1] := LongWord(E.FMessage);
  Report.Info[2] := LongWord(@ClassNameText);
  DosRaiseException(Report);
end;

{ The registration a raise lands on, with the object put on its frame;
  without one the program ends with the unhandled-exception report. }
function LandingFrame(Instance: SysException): PExceptionFrame;
{$IFDEF WIN32}
var
  F: PFilterFrame;
begin
  F := OwnFrame;
  if F = nil then ExcptRunError(Instance);
  F^.Instance := Instance;
  Result := PExceptionFrame(@F^.Next);
end;
{$ELSE}
begin
  Result := ChainHead;
  if LongWord(Result) = ChainEnd then ExcptRunError(Instance);
  Result^.Instance := Instance;
end;
{$ENDIF}

procedure RaiseAt(Instance: SysException; Address: LongWord);
var
  H: PExceptionFrame;
  Report: TExceptionReportRecord;
  Context: TContextWords;
begin
  H := LandingFrame(Instance);
  Instance.RtlExcptAddr := Address;
  NotifyRaise(Instance);
  { The handler let the raise go on: land without OS/2. }
  FillChar(Report, SizeOf(Report), 0);
  Report.ExceptionAddress := Address;
  FillChar(Context, SizeOf(Context), 0);
  HandleException(@Report, H, @Context);
end;

{ Address 0 stands for the address the call returns to. }
procedure RaiseException(Instance: SysException; Address: LongWord); assembler;
asm
  MOV EAX,[EBP+8]
  CMP EAX,0
  JNE HAVEADDRESS
  MOV EAX,[EBP+4]
HAVEADDRESS:
  PUSH DWORD PTR [EBP+12]
  PUSH EAX
  CALLN32 SYSTEM.RAISEAT
end;

{ Passes an object on to the next frame with its own records; nil and an
  EAbort end here.  An EAbort whose handler part hands over its own slot
  (the end of a FINALLY part or of a constructor's frame) is no longer
  reachable and is freed. }
procedure RaiseExceptionAgain(Instance: SysException);
var
  H: PExceptionFrame;
begin
  if Instance = nil then Exit;
  if Instance.InheritsFrom(EAbort) then begin
    if ReleaseHeld(Instance, LongWord(@Instance), False) then Instance.Free;
    Exit;
  end;
  H := LandingFrame(Instance);
  HandleException(@Instance.ReportRecord, H, @Instance.ContextRecord);
end;

{ The end of a handler part: the object goes unless another handler part
  still holds it.  (Free gives an object raised out of a DLL only its
  destructor: its memory belongs to the DLL's heap.) }
procedure FreeExceptInstance(Instance: SysException);
begin
  if Instance = nil then Exit;
  if not FreeNow(Instance, LongWord(@Instance)) then Exit;
  Instance.Free;
end;

procedure ShowUnhandled(const Text: String);
var
  Box: array[0..256] of Char;
begin
  if ApplicationType = 1 then begin
    Move(Text[1], Box, Length(Text));
    Box[Length(Text)] := #0;
    WinMessageBox(HwndDesktop, HwndDesktop, @Box, 'Exception occured', 0, MbBoxStyle);
  end else if ConsoleReady then begin
    StrWrite(Text, 0);
    WriteLine;
  end else begin
    WriteHandle(StdOutHandle, Text);
    WriteHandle(StdOutHandle, #13#10);
  end;
end;

{ The report of an exception no frame took; the program ends with exit
  code 217.  An object that came from the run-time library is announced
  once more first, and an exception raised by that announcement travels
  on in its place. }
procedure ExcptRunError(E: SysException);
begin
  try
    if E.CameFromRtl and not E.Nested then begin
      E.Nested := True;
      NotifyRaise(E);
    end;
  except
    E.ExcptAddr := E.RtlExcptAddr;
    raise;
  end;
  E.ExcptAddr := E.RtlExcptAddr;
  ShowUnhandled(UnhandledText(E.GetMessage, E.ExcptAddr));
  if RunErrorCode = 0 then RunErrorCode := UnhandledExitCode;
  ExitCode := UnhandledExitCode;
  EndProcess(UnhandledExitCode);
end;


{ ---- the command line ------------------------------------------------------ }

{ host-checked part begins }
function ArgText: PCharArray;
begin
  Result := PCharArray(ArgStart);
end;

{ Index of the first character behind the program name's zero byte. }
function ArgumentStart: LongWord;
var
  I: LongWord;
begin
  I := 0;
  while PCharArray(ArgStart)^[I] <> #0 do Inc(I);
  Result := I + 1;
end;

procedure StripRedirection;
var
  A: PCharArray;
  I, J: LongWord;
  C: Char;
begin
  RedirectionSeen := False;
  if ArgStart = nil then Exit;
  A := ArgText;
  I := ArgumentStart;
  while A^[I] <> #0 do begin
    C := A^[I];
    if (C = ' ') and (A^[I + 1] = #0) then A^[I] := #0
    else if (C = '|') or (C = '>') or (C = '<') then begin
      if C = '>' then OutputRedirected := True;
      if C = '<' then InputRedirected := True;
      SysBeep(1000, 1000);
      RedirectionSeen := True;
      A^[I] := #0;
      J := I;
      while (J > 0) and (A^[J - 1] = ' ') do begin
        Dec(J);
        A^[J] := #0;
      end;
      Exit;
    end;
    Inc(I);
  end;
end;

{ Finds blank-separated word Index (mode 2; other modes count all words).
  Returns its start or nil; Reached is the word number reached. }
function ScanArgument(Mode, Index: Byte; var Reached: Byte): PChar;
var
  A: PCharArray;
  I: LongWord;
  N: Byte;
begin
  Result := nil;
  Reached := 0;
  if ArgStart = nil then Exit;
  A := ArgText;
  if (Mode = 2) and (Index = 0) then begin
    Result := PChar(ArgStart);
    Exit;
  end;
  if Mode <> 2 then Index := 255;
  I := ArgumentStart;
  N := 0;
  while A^[I] = ' ' do Inc(I);
  while A^[I] <> #0 do begin
    if N < 255 then Inc(N);
    if N = Index then begin
      Reached := N;
      Result := PChar(@A^[I]);
      Exit;
    end;
    while (A^[I] <> ' ') and (A^[I] <> #0) do Inc(I);
    while A^[I] = ' ' do Inc(I);
  end;
  Reached := N;
end;

function ParamCount: Byte;
var
  Reached: Byte;
begin
  ScanArgument(1, 0, Reached);
  Result := Reached;
end;

{ A Win32 command line in the form OS/2 hands it over, which the argument
  scanner reads: the program name (its quotes removed), a zero byte, the
  arguments behind it (leading blanks dropped) and two zero bytes.  nil
  when no memory is left. }
function ArgumentBlock(Line: PCharArray): Pointer;
var
  Block: PCharArray;
  Base: Pointer;
  I, J, N: LongWord;
  Quoted: Boolean;
begin
  Result := nil;
  N := 0;
  if Line <> nil then
    while Line^[N] <> #0 do Inc(N);
  if DosAllocMem(Base, N + 3, PagCommitReadWrite) <> 0 then Exit;
  Block := PCharArray(Base);
  I := 0;
  J := 0;
  Quoted := False;
  while (I < N) and (Quoted or (Line^[I] <> ' ')) do begin
    if Line^[I] = '"' then Quoted := not Quoted
    else begin
      Block^[J] := Line^[I];
      Inc(J);
    end;
    Inc(I);
  end;
  Block^[J] := #0;
  Inc(J);
  while (I < N) and (Line^[I] = ' ') do Inc(I);
  while I < N do begin
    Block^[J] := Line^[I];
    Inc(I);
    Inc(J);
  end;
  Block^[J] := #0;
  Block^[J + 1] := #0;
  Result := Base;
end;

{ host-checked part ends }

{ The program's own file name, from its module handle ('' when OS/2 does
  not give it). }
function ModuleFileName: String;
var
{$IFNDEF WIN32}
  Tib: PThreadInfo;
  Pib: PProcessInfo;
{$ENDIF}
  Buf: array[0..259] of Char;
  S: String;
  I: LongInt;
begin
  Result := '';
{$IFDEF WIN32}
  if GetModuleFileNameA(0, @Buf, SizeOf(Buf)) = 0 then Exit;
  Buf[259] := #0;
{$ELSE}
  if DosGetInfoBlocks(Tib, Pib) <> 0 then Exit;
  if Pib = nil then Exit;
  if DosQueryModuleName(Pib^.ModuleHandle, SizeOf(Buf), @Buf) <> 0 then Exit;
{$ENDIF}
  S := '';
  I := 0;
  while (I < 255) and (Buf[I] <> #0) do begin
    AppendChar(S, Buf[I]);
    Inc(I);
  end;
  Result := S;
end;

function ParamStr(Index: Byte): String;
var
  P: PCharArray;
  S, Dir: String;
  I: LongWord;
  Reached: Byte;
begin
  S := '';
  if (Index = 0) and (ArgStart <> nil) then begin
    S := ModuleFileName;
    if Length(S) <> 0 then begin
      Result := S;
      Exit;
    end;
  end;
  P := PCharArray(ScanArgument(2, Index, Reached));
  if P <> nil then begin
    I := 0;
    while (I < 255) and (P^[I] <> ' ') and (P^[I] <> #0) do begin
      AppendChar(S, P^[I]);
      Inc(I);
    end;
  end;
  if (Index = 0) and (P <> nil) then begin
    if CharPos('.', S) = 0 then AppendText(S, '.EXE');
    if CharPos('\', S) = 0 then begin
      GetDir(0, Dir);
      if (Length(Dir) > 0) and (Dir[Length(Dir)] = '\') then Dir := SubStr(Dir, 1, Length(Dir) - 1);
      AppendChar(Dir, '\');
      AppendText(Dir, S);
      S := Dir;
    end;
  end;
  Result := S;
end;

{$IFDEF WIN32}
{ The current directory of the process (Win32 keeps one per process; the
  drive asked for is not consulted). }
procedure GetDir(Drive: Byte; var S: String);
var
  Buf: array[0..260] of Char;
  T: String;
  I, Len: LongWord;
begin
  T := '';
  Len := GetCurrentDirectoryA(SizeOf(Buf), @Buf);
  if Len < SizeOf(Buf) then begin
    I := 0;
    while (I < Len) and (Length(T) < 255) do begin
      T := T + Buf[I];
      Inc(I);
    end;
  end;
  if T = '' then T := 'C:\';
  S := T;
end;
{$ELSE}
procedure GetDir(Drive: Byte; var S: String);
var
  Disk, Map, Len: LongWord;
  Buf: array[0..255] of Char;
  T: String;
  I: LongWord;
begin
  Disk := Drive;
  if Disk = 0 then
    if DosQueryCurrentDisk(Disk, Map) <> 0 then Disk := 3;
  T := 'C:\';
  T[1] := Chr(Disk + 64);

  Len := 250;
  if QueryCurrentDir(Disk, @Buf, Len) = 0 then begin
    I := 0;
    while (I < Len) and (Buf[I] <> #0) and (Length(T) < 255) do begin
      AppendChar(T, Buf[I]);

      Inc(I);
    end;
  end;
  S := T;
end;
{$ENDIF}

{ ---- start-up ----------------------------------------------------------------- }

procedure InitStandardRecord(F: PFileRec; Handle: LongWord);
begin
  FillChar(F^, SizeOf(TFileRec), 0);
  F^.Handle := Handle;
  F^.RecSize := 1;
  F^.Mark := FileAssignedMark;
end;

procedure ResetFpu;
begin
  asm
    FINIT
    FCLEX
    FLDCW FpuControlWord
  end;
end;

procedure SystemInit(HeapSizeKB, AStackSize, ATlsSize: LongWord);
var
  Block: Pointer;
begin
  TlsSize := ATlsSize;
{$IFDEF WIN32}
  { A Win32 library's entry leaves its module handle in AppHandleIntern
    and calls this only at process attach (reason 1); a program's entry
    never sets DllTerminating. }
  if DllTerminating = 1 then DllModule := AppHandleIntern;
  TlsIndex := TlsAlloc;
  if TlsIndex = TlsOutOfIndexes then RunError(RtStartUp);
  if DllModule = 0 then ArgStart := ArgumentBlock(PCharArray(GetCommandLineA));
{$ENDIF}
  Block := nil;
  if ATlsSize > 0 then DosAllocMem(Block, ATlsSize, PagCommitReadWrite);
  SetThreadLocalBlock(0, Block);
  StackSize := AStackSize;
  if DllModule <> 0 then ExitProc := @LibraryExitProc else ExitProc := @ProgramExitProc;
  RedirectionSeen := False;
  OutputRedirected := False;
  InputRedirected := False;
  ResetFpu;
  SetRealMode(1);
{$IFNDEF WIN32}
  { The Win32 command processor takes redirections off the line itself;
    what is left are the program's arguments. }
  StripRedirection;
{$ENDIF}
  FileBufferSize := 32760;
  { (On Win32 too: the services map the numbers 0, 1 and 2 to the standard
    handles, and the file engine knows standard input by its number.) }
  InitStandardRecord(PFileRec(@Input), StdInHandle);
  InitStandardRecord(PFileRec(@Output), StdOutHandle);
  if DosCreateMutexSem(nil, HeapMutex, DcMutexShared, 0) <> 0 then begin
    HeapMutex := 0;
    RunError(RtStartUp);
  end;
  HeapBestFit := False;
  HeapCurrent := 0;
  if not HeapInit(HeapSizeKB * 1024) then RunError(RtStartUp);
  InOutRes := 0;
  FileMode := $42;
  SeekMode := 0;
  if ApplicationType = 1 then begin
    MainAnchorBlock := PMInitialize(0);
    MainMsgQueue := PMCreateMsgQueue(MainAnchorBlock, 0);
  end;
end;

{ ---- KVTIO32 ------------------------------------------------------------------ }

const
  KvtOrdinals: array[0..11] of LongWord = (40, 41, 33, 34, 3, 4, 30, 36, 64, 9, 1, 2);

{ Calls KVTIO32 entry Slot with up to seven 32-bit arguments (C calling
  convention: the last argument is pushed first); Result takes EAX. }
procedure KvtCall(Slot, Count: LongWord; const Args; var Result: LongWord); assembler;
asm
  PUSHAD
  MOV ESI,[EBP+12]
  MOV ECX,[EBP+16]
  MOV EDX,ECX
PUSHNEXT:
  CMP ECX,0
  JE CALLENTRY
  DEC ECX
  PUSH DWORD PTR [ESI+ECX*4]
  JMP PUSHNEXT
CALLENTRY:
  MOV EAX,[EBP+20]
  MOV EBX,OFFSET(KbdVioTable)
  MOV EDI,EDX
  CALLN32 [EBX+EAX*4]
  SHL EDI,2
  ADD ESP,EDI
  MOV EDI,[EBP+8]
  MOV [EDI],EAX
  POPAD
end;

function KvtQuery(Slot: LongWord): LongWord;
var
  Args: array[0..0] of LongWord;
  R: LongWord;
begin
{$IFDEF WIN32}
  Result := StreamQuery(Slot);
  Exit;
{$ENDIF}
  Args[0] := 0;
  KvtCall(Slot, 0, Args, R);
  Result := R;
end;

function CursorColumn: LongWord;
begin
  Result := KvtQuery(KvtWhereXSlot) and $FF;
end;

function CursorRow: LongWord;
begin
  Result := KvtQuery(KvtWhereYSlot) and $FF;
end;

procedure SetCursor(Row, Column: LongWord);
var
  Args: array[0..2] of LongWord;
  R: LongWord;
begin
  Args[0] := Row;
  Args[1] := Column;
  Args[2] := 0;
  KvtCall(KvtSetCurPos, 3, Args, R);
end;

procedure ScrollWindowUp(Lines: LongWord);
var
  Args: array[0..6] of LongWord;
  Cell: array[0..1] of Char;
  R: LongWord;
begin
{$IFDEF WIN32}
  { A stream does not scroll back. }
  Exit;
{$ENDIF}
  Cell[0] := ' ';
  Cell[1] := Chr(TextAttr);
  Args[0] := Hi(WindowMin);
  Args[1] := Lo(WindowMin);
  Args[2] := Hi(WindowMax);
  Args[3] := Lo(WindowMax);
  Args[4] := Lines;
  Args[5] := LongWord(@Cell);
  Args[6] := 0;
  KvtCall(KvtScrollUp, 7, Args, R);
end;

{ The attribute byte of the cell at Row, Column (0-based screen). }
function CellAttribute(Row, Column: LongWord): Byte;
var
  Args: array[0..4] of LongWord;
  Cell: array[0..1] of Char;
  Count: Word;
  R: LongWord;
begin
{$IFDEF WIN32}
  { A stream's cells all carry the text attribute. }
  Result := TextAttr;
  Exit;
{$ENDIF}
  Count := 2;
  Cell[0] := ' ';
  Cell[1] := #7;
  Args[0] := LongWord(@Cell);
  Args[1] := LongWord(@Count);
  Args[2] := Row;
  Args[3] := Column;
  Args[4] := 0;
  KvtCall(KvtReadCellStr, 5, Args, R);
  Result := Ord(Cell[1]);
end;

{ After a line end: column 1 of the next window line, scrolling when the
  cursor went below the window. }
procedure CursorToNextLine;
var
  R: LongWord;
begin
  R := CursorRow;
  if R - 1 > Hi(WindowMax) then begin
    ScrollWindowUp(1);
    Dec(R);
  end;
  ScreenInOut.GotoXY(1, R - Hi(WindowMin));
end;

procedure WriteCRLF;
begin
  WriteHandle(StdOutHandle, #13#10);
end;

procedure TScreenInOutClass.WriteStr(const S: String);
var
  Rest, Part: String;
  P, C, R: LongInt;
begin
  if OutputRedirected then begin
    WriteHandle(StdOutHandle, S);
    Exit;
  end;
  Rest := S;
  P := LineEndPos(Rest);
  while P > 0 do begin
    WriteStr(SubStr(Rest, 1, P - 1));
    WriteCRLF;
    CursorToNextLine;
    Rest := SubStr(Rest, P + 2, 255);
    P := LineEndPos(Rest);
  end;
  C := CursorColumn;
  R := Lo(WindowMax);
  while (Length(Rest) > R - C + 1) and (R - C + 2 > 0) do begin
    Part := SubStr(Rest, 1, R - C + 2);
    WriteHandle(StdOutHandle, Part);
    Rest := SubStr(Rest, R - C + 3, 255);
    if (WindowMin <> ScreenMin) or (WindowMax <> ScreenMax) then WriteLF;
    C := CursorColumn;
  end;
  WriteHandle(StdOutHandle, Rest);
end;

procedure TScreenInOutClass.WriteCStr(P: PChar);
var
  A: PCharArray;
  S: String;
  I: LongWord;
begin
  A := PCharArray(P);
  if A = nil then Exit;
  S := '';
  I := 0;
  while A^[I] <> #0 do begin
    AppendChar(S, A^[I]);

    Inc(I);
    if Length(S) = 255 then begin
      WriteStr(S);
      S := '';
    end;
  end;
  WriteStr(S);
end;

procedure TScreenInOutClass.WriteLF;
begin
  WriteCRLF;
  if not OutputRedirected then CursorToNextLine;
end;

{ One line of standard input (at most 255 characters kept); sets the
  end-of-file flag of the standard input record at Ctrl-Z or at the end of
  the input. }
procedure ReadStdLine(var S: String);
var
  C: Char;
  Actual: LongWord;
  T: String;
  F: PFileRec;
begin
  F := PFileRec(@Input);
  T := '';
  repeat
    if F^.HasLookAhead then begin
      C := F^.LookAhead;
      F^.HasLookAhead := False;
      Actual := 1;
    end else if DosRead(StdInHandle, @C, 1, Actual) <> 0 then Actual := 0;
    if Actual = 0 then begin
      F^.Flags := F^.Flags or 1;
      C := #10;
    end else if C = CtrlZ then begin
      F^.Flags := F^.Flags or 1;
      C := #10;
    end else if C = #13 then begin
      if DosRead(StdInHandle, @C, 1, Actual) = 0 then
        if (Actual = 1) and (C <> #10) then begin
          F^.LookAhead := C;
          F^.HasLookAhead := True;
        end;
      C := #10;
    end else if C <> #10 then AppendChar(T, C);
  until C = #10;
  S := T;
end;

function InputEnded: Boolean;
var
  F: PFileRec;
begin
  F := PFileRec(@Input);
  Result := (F^.Flags and 1) <> 0;
end;

procedure TScreenInOutClass.ReadLF(var S: String);
begin
  ReadStdLine(S);
  if not OutputRedirected then CursorToNextLine;
end;

procedure TScreenInOutClass.GotoXY(X, Y: LongInt);
var
  Column, Row: Byte;
begin
{$IFDEF WIN32}
  { A stream has no cursor to move. }
  Exit;
{$ENDIF}
  Column := Byte(X - 1 + Lo(WindowMin));
  Row := Byte(Y - 1 + Hi(WindowMin));
  if (Column <= Lo(WindowMax)) and (Row <= Hi(WindowMax)) then SetCursor(Row, Column);
end;

{ Fails with run-time error 217 when KVTIO32 or one of its entries is
  missing; the report then goes to standard error. }
{$IFDEF WIN32}
{ The Win32 console is a stream: the screen object writes standard output
  as a redirected OS/2 one does, on a window of 80 by 25 cells. }
procedure InitScreenInOut;
begin
  ScreenInOut := TScreenInOutClass.Create;
  OutputRedirected := True;
  VideoMode := 3;
  WindowMin := 0;
  WindowMax := $184F;
  ScreenMin := WindowMin;
  ScreenMax := WindowMax;
  TextAttr := 7;
  ConsoleReady := True;
end;
{$ELSE}
procedure InitScreenInOut;
var
  Screen: TScreenInOutClass;
  Module, I, R: LongWord;
  Fail: array[0..255] of Char;
  Mode: TVideoModeRec;
  Args: array[0..1] of LongWord;
begin
  Screen := TScreenInOutClass.Create;
  if DosLoadModule(@Fail, SizeOf(Fail), 'KVTIO32', Module) <> 0 then RunError(RtNoConsole);
  for I := 0 to 11 do
    if DosQueryProcAddr(Module, KvtOrdinals[I], nil, KbdVioTable[I]) <> 0 then RunError(RtNoConsole);
  FillChar(Mode, SizeOf(Mode), 0);
  Mode.Length := 34;
  Args[0] := LongWord(@Mode);
  Args[1] := 0;
  KvtCall(KvtGetMode, 2, Args, R);
  if Mode.Columns = 40 then VideoMode := 0 else VideoMode := 2;
  if Mode.TypeFlags and 4 = 0 then Inc(VideoMode);
  if Mode.Colours = 0 then VideoMode := 7;
  if Mode.Rows > 25 then VideoMode := VideoMode + $100;
  WindowMin := 0;
  WindowMax := Word(((Mode.Rows - 1) and $FF) shl 8 + ((Mode.Columns - 1) and $FF));
  ScreenMin := WindowMin;
  ScreenMax := WindowMax;
  TextAttr := CellAttribute(CursorRow - 1, CursorColumn - 1) and $7F;
  ScreenInOut := Screen;
  ConsoleReady := True;
end;
{$ENDIF}

{ ---- the Presentation Manager screen object ----------------------------------- }

procedure TPMScreenInOutClass.Error;
begin
  WinMessageBox(HwndDesktop, HwndDesktop,
    'PM Linker mode does not support text screen IO.'#13'Use the unit WinCrt if you wish to use text'#13 +
    'screen IO inside PM applications.', 'Wrong linker target', 0, MbBoxStyle);
  Halt(RtNoConsole);
end;

procedure TPMScreenInOutClass.WriteStr(const S: String);
begin
  Error;
end;

procedure TPMScreenInOutClass.WriteCStr(P: PChar);
begin
  Error;
end;

procedure TPMScreenInOutClass.WriteLF;
begin
  Error;
end;

procedure TPMScreenInOutClass.ReadLF(var S: String);
begin
  Error;
end;

procedure TPMScreenInOutClass.GotoXY(X, Y: LongInt);
begin
  Error;
end;

procedure InitScreenInOutPM;
begin
  ScreenInOut := TScreenInOutClass(TPMScreenInOutClass.Create);
  ConsoleReady := True;
end;

{ ---- console items -------------------------------------------------------------- }

{ Standard output before the console object exists goes straight to the
  handle. }
procedure ConsoleWrite(const S: String);
begin
  if ConsoleReady then ScreenInOut.WriteStr(S) else WriteHandle(StdOutHandle, S);
end;

procedure StrWrite(const S: String; Width: LongInt);
begin
  if Length(S) + Width > 255 then Width := 255 - Length(S);
  if Width > Length(S) then ConsoleWrite(PadLeft(S, Width)) else ConsoleWrite(S);
end;

procedure LongWordWrite(Value: LongWord; Width: LongInt);
begin
  StrWrite(PadLeft(DecimalText(Value, False), Width), 0);
end;

procedure LongIntWrite(Value: LongInt; Width: LongInt);
begin
  StrWrite(PadLeft(SignedText(Value), Width), 0);
end;

function BooleanText(Value: LongWord): String;
begin
  if Value <> 0 then Result := 'True' else Result := 'False';
end;

procedure BooleanWrite(Value: LongWord; Width: LongInt);
begin
  StrWrite(PadLeft(BooleanText(Value), Width), 0);
end;

procedure CharWrite(Value: LongWord; Width: LongInt);
var
  T: String;
begin
  T := ' ';
  T[1] := Chr(Value and $FF);
  StrWrite(PadLeft(T, Width), 0);
end;


procedure WriteLine;
begin
  if ConsoleReady then ScreenInOut.WriteLF else WriteCRLF;
end;

procedure ConsoleReadLine(var S: String);
begin
  if ConsoleReady then ScreenInOut.ReadLF(S) else ReadStdLine(S);
end;

procedure ReadLine;
var
  S: String;
begin
  ConsoleReadLine(S);
end;

{ host-checked part begins }
function IsBlank(C: Char): Boolean;
begin
  Result := (C = ' ') or (C = #9);
end;

{ An input line as the item readers keep it: at most 254 characters and a
  carriage return that stands for the line end. }
function ItemLine(const S: String): String;
begin
  Result := SubStr(S, 1, 254);
  AppendChar(Result, #13);

end;

procedure ReadItemLine(var Line: String; FromConsole: Boolean);
var
  S: String;
begin
  if FromConsole then ConsoleReadLine(S) else ReadStdLine(S);
  Line := ItemLine(S);
end;

{ The next item of class ItemClass from Line (see ItemLine).  A string
  takes the characters up to the line end, a character the next one (the
  line end gives a carriage return).  A number may stand on a later line:
  further lines come from the console (FromConsole) or straight from
  standard input while the input goes on. }
procedure TakeItem(var Line, Item: String; ItemClass: LongWord; FromConsole: Boolean);
var
  I: LongInt;
begin
  Item := '';
  if ItemClass = 1 then begin
    I := CharPos(#13, Line);
    if I = 0 then I := Length(Line) + 1;
    Item := SubStr(Line, 1, I - 1);
    Line := SubStr(Line, I, 255);
  end else if ItemClass = 2 then begin
    if Length(Line) = 0 then Item := #13
    else begin
      Item := Line[1];
      Line := SubStr(Line, 2, 255);
    end;
  end else begin
    I := 1;
    while (I <= Length(Line)) and (IsBlank(Line[I]) or (Line[I] = #13)) do Inc(I);
    while (I > Length(Line)) and not InputEnded do begin
      ReadItemLine(Line, FromConsole);
      I := 1;
      while (I <= Length(Line)) and (IsBlank(Line[I]) or (Line[I] = #13)) do Inc(I);
    end;
    while (I <= Length(Line)) and not IsBlank(Line[I]) and (Line[I] <> #13) do begin
      AppendChar(Item, Line[I]);

      Inc(I);
    end;
    Line := SubStr(Line, I, 255);
  end;
end;

procedure GetNextStr(var Line: String; var Item: String; ItemClass: LongWord);
begin
  if Length(Line) = 0 then ReadItemLine(Line, True);

  TakeItem(Line, Item, ItemClass, True);
end;

procedure IOError(Code: LongInt);
begin
  InOutRes := Code;
  if RaiseIOError <> 0 then RunError(Code);
end;

function ConvertStr2Long(var Item: String): LongInt;
var
  I, D: LongInt;
  Negative, Hex, Ok: Boolean;
  V: LongWord;
begin
  Result := 0;
  I := 1;
  while (I <= Length(Item)) and IsBlank(Item[I]) do Inc(I);
  Negative := False;
  if (I <= Length(Item)) and ((Item[I] = '-') or (Item[I] = '+')) then begin
    Negative := Item[I] = '-';
    Inc(I);
  end;
  Hex := (I <= Length(Item)) and (Item[I] = '$');
  if Hex then Inc(I);
  Ok := I <= Length(Item);
  V := 0;
  while Ok and (I <= Length(Item)) do begin
    D := -1;
    if (Item[I] >= '0') and (Item[I] <= '9') then D := Ord(Item[I]) - Ord('0')
    else if Hex and (UpCase(Item[I]) >= 'A') and (UpCase(Item[I]) <= 'F') then D := Ord(UpCase(Item[I])) - Ord('A') + 10;
    if D < 0 then Ok := False
    else if Hex then V := V * 16 + LongWord(D)
    else V := V * 10 + LongWord(D);
    Inc(I);
  end;
  if not Ok then begin
    IOError(RtBadNumber);
    Exit;
  end;
  if Negative then Result := -LongInt(V) else Result := LongInt(V);
end;

{ host-checked part ends }

procedure IntegerText(Value, Width: LongInt; Signed: Boolean; var S: String);
begin
  if Signed then S := PadLeft(SignedText(Value), Width)
  else S := PadLeft(DecimalText(LongWord(Value), False), Width);
end;

procedure LongInt2Str(Value, Width: LongInt; var S: String); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+16]
  PUSH DWORD PTR [EBP+12]
  PUSHL 1
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.INTEGERTEXT
  POPAD
end;

procedure LongWord2Str(Value: LongWord; Width: LongInt; var S: String); assembler;
asm
  PUSHAD
  PUSH DWORD PTR [EBP+16]
  PUSH DWORD PTR [EBP+12]
  PUSHL 0
  PUSH DWORD PTR [EBP+8]
  CALLN32 SYSTEM.INTEGERTEXT
  POPAD
end;

{$I SysFiles.inc}
{$I SysThreads.inc}

{ ---- Text variables ------------------------------------------------------------------ }

{ Checks a Text record before an item; False (with InOutRes set) when it
  cannot be used. }
function TextUsable(var F: TFileRec): Boolean;
begin
  Result := FileReady(F, True);
end;

procedure TextWriteStr(var F: TFileRec; const S: String; Width: LongInt);
begin
  if not TextUsable(F) then Exit;
  InOutRes := 0;
  if (F.Handle = StdOutHandle) and (F.Buffer = nil) then StrWrite(S, Width)
  else begin
    if Length(S) + Width > 255 then Width := 255 - Length(S);
    if Width > Length(S) then FileWriteText(F, PadLeft(S, Width)) else FileWriteText(F, S);
  end;
end;

procedure TextWriteLF(var F: TFileRec);
begin
  if not TextUsable(F) then Exit;
  InOutRes := 0;
  if (F.Handle = StdOutHandle) and (F.Buffer = nil) then WriteLine else FileWriteText(F, #13#10);
end;

{ The Text item routines find the Text variable's address above their
  arguments (it stays on the stack for the next item): Distance bytes
  behind the slot of their last argument. }
function TextBelow(LastArgument: Pointer; Distance: LongWord): PFileRec;
begin
  Result := PFileRec(LoadWord(LongWord(LastArgument) + Distance));
end;

procedure StrWriteText(const S: String; Width: LongInt);
begin
  TextWriteStr(TextBelow(@Width, 8)^, S, Width);
end;

procedure WriteLongIntText(Value: LongInt; Width: LongInt);
begin
  TextWriteStr(TextBelow(@Width, 8)^, PadLeft(SignedText(Value), Width), 0);
end;

procedure WriteLongWordText(Value: LongWord; Width: LongInt);
begin
  TextWriteStr(TextBelow(@Width, 8)^, PadLeft(DecimalText(Value, False), Width), 0);
end;

procedure WriteBooleanText(Value: LongWord; Width: LongInt);
begin
  TextWriteStr(TextBelow(@Width, 8)^, PadLeft(BooleanText(Value), Width), 0);
end;

{ Write of a Char item: a one-character string through the string item. }
procedure WriteCharText(Value: LongWord; Width: LongInt);
var
  T: String;
begin
  T := ' ';
  T[1] := Chr(Value and $FF);
  TextWriteStr(TextBelow(@Width, 8)^, PadLeft(T, Width), 0);
end;


procedure WriteText(var F: Text);
begin
end;

procedure WriteLnText(var F: Text);
var
  R: PFileRec;
begin
  R := PFileRec(@F);
  TextWriteLF(R^);
end;

{ Text reads of standard input keep the line they work on until the end
  of a READLN. }
procedure TextReadItem(var F: TFileRec; var Item: String; ItemClass, MaxLength: LongWord);
begin
  Item := '';
  if not TextUsable(F) then Exit;
  InOutRes := 0;
  if (F.Buffer <> nil) or (F.Handle <> StdInHandle) then begin
    FileTextReadItem(F, Item, ItemClass, MaxLength);
    Exit;
  end;
  if not TextLineHeld then begin
    ReadItemLine(TextLine, False);
    TextLineHeld := True;
  end;
  TakeItem(TextLine, Item, ItemClass, False);
  if Length(Item) > MaxLength then Item := SubStr(Item, 1, MaxLength);
end;

procedure TextRead(var Item: String; ItemClass, MaxLength: LongWord);
begin
  TextReadItem(TextBelow(@MaxLength, 12)^, Item, ItemClass, MaxLength);
end;

procedure TextReadLF(var F: Text);
var
  R: PFileRec;
  Rest: String;
begin
  R := PFileRec(@F);
  if not TextUsable(R^) then Exit;
  InOutRes := 0;
  if (R^.Buffer <> nil) or (R^.Handle <> StdInHandle) then FileTextReadLF(R^)
  else if TextLineHeld then TextLineHeld := False
  else if R^.Handle = StdInHandle then ReadStdLine(Rest);
end;

{$I SysResources.inc}

{$I SysShortStr.inc}

{$I SysAnsi.inc}
{$I SysReals.inc}

{ Routines and data reached by their labels alone (most begin with "!"). }
assembler

{ Virtual call: EAX = slot + 5, Self the last argument pushed.  Jumps to
  the method without a frame; EBX and EDI are scratch. }
SYSTEM.!VMTCALL PROC NEAR32
  MOV EBX,[ESP+4]
  MOV EDI,[EBX]
  CMP EDI,0
  JNE HAVEVMT
  MOV EDI,[EBX+4]
  CMP EDI,0
  JNE HAVEVMT
  PUSHL 214
  CALLN32 SYSTEM.RUNERROR
HAVEVMT:
  JMP [EDI+EAX*4]
SYSTEM.!VMTCALL ENDP

{ AL = 1 when the dword argument (a pointer, a procedure or the code part
  of a method pointer) is not NIL; every other register survives. }
SYSTEM.ASSIGNED PROC NEAR32
  CMP DWORD PTR [ESP+4],0
  SETNE AL
  RETN32 4
SYSTEM.ASSIGNED ENDP

SYSTEM.!ABSTRACT PROC NEAR32
  PUSHL 210
  CALLN32 SYSTEM.RUNERROR
SYSTEM.!ABSTRACT ENDP

{ Compares Count bytes of Left and Right; the flags of the first pair that
  differs (unsigned), ZF when all are equal.  ECX, ESI and EDI survive. }
SYSTEM.!COMPAREMEM PROC NEAR32
  PUSH ESI
  PUSH EDI
  PUSH ECX
  MOV ESI,[ESP+24]
  MOV EDI,[ESP+20]
  MOV ECX,[ESP+16]
  CLD
  REPE
  CMPSB
  POP ECX
  POP EDI
  POP ESI
  RETN32 12
SYSTEM.!COMPAREMEM ENDP

{ EAX = address of a thread variable's offset cell; returns EAX = the
  variable's address for the calling thread.  Thread ids beyond the table
  and threads without a block use the first thread's block.  On Win32 the
  block is the value of the run-time's TLS slot, read from the thread's
  slot array (FS:0E10h); slots beyond the first 64 use the first thread's
  block too. }
SYSTEM.!GETTLSVAR PROC NEAR32
  PUSH EDX
  PUSH EBX
  MOV EDX,[EAX]
{$IFDEF WIN32}
  MOV EBX,TlsIndex
  XOR EAX,EAX
  CMP EBX,64
  JAE NOSLOT
  DB 100,139,4,157,16,14,0,0
NOSLOT:
  MOV EBX,ThreadBlockTable
{$ELSE}
  DB 100,161,12,0,0,0
  MOV EAX,[EAX]
  DEC EAX
  CMP EAX,1024
  JB INTABLE
  XOR EAX,EAX
INTABLE:
  MOV EBX,ThreadBlockTable
  MOV EAX,[EBX+EAX*4]
{$ENDIF}
  CMP EAX,0
  JNE HAVEBLOCK
  MOV EAX,[EBX]
HAVEBLOCK:
  ADD EAX,EDX
  POP EBX
  POP EDX
  RETN32
SYSTEM.!GETTLSVAR ENDP

{ SETJMP (buffer): records the caller's frame pointer, the return address,
  the stack pointer as it is once the argument is gone, the chain head and
  the FPU control word; returns 0.  A landing returns here once more. }
SYSTEM.SETJMP PROC NEAR32
  MOV EAX,[ESP+4]
  MOV [EAX],EBP
  MOV EDX,[ESP]
  MOV [EAX+4],EDX
  LEA EDX,[ESP+8]
  MOV [EAX+8],EDX
  DB 100,139,21,0,0,0,0
  MOV [EAX+24],EDX
  FSTCW [EAX+28]
  XOR EAX,EAX
  RETN32 4
SYSTEM.SETJMP ENDP

{ The OS/2 handler of every frame: called with the system convention (the
  caller removes the four arguments; EBX, ESI, EDI and EBP survive). }
SYSTEM.EXCPTHANDLER PROC NEAR32
  PUSH EBP
  MOV EBP,ESP
  PUSH EBX
  PUSH ESI
  PUSH EDI
  CLD
  PUSH DWORD PTR [EBP+8]
  PUSH DWORD PTR [EBP+12]
  PUSH DWORD PTR [EBP+16]
  CALLN32 SYSTEM.HANDLEEXCEPTION
  POP EDI
  POP ESI
  POP EBX
  POP EBP
  RETN32
SYSTEM.EXCPTHANDLER ENDP

{$IFDEF WIN32}
{ NEWEXCEPTIONFILTER (frame): compiled code has put the resume address,
  the handler label and the thread id into the frame; this records the
  caller's frame and stack pointer (as they are once the argument is
  gone) and the FPU control word, clears the object, marks the frame as
  this run-time's and chains its registration record (offset 8, handler
  EXCPTHANDLER) at FS:0.  Every register but EAX survives. }
SYSTEM.NEWEXCEPTIONFILTER PROC NEAR32
  PUSH EDX
  MOV EAX,[ESP+8]
  MOV [EAX+16],EBP
  LEA EDX,[ESP+12]
  MOV [EAX+20],EDX
  MOV DWORD PTR [EAX+28],0
  FSTCW [EAX+32]
  MOV DWORD PTR [EAX+36],$46465654
  MOV EDX,@SYSTEM.EXCPTHANDLER
  MOV [EAX+12],EDX
  DB 100,139,21,0,0,0,0
  MOV [EAX+8],EDX
  LEA EDX,[EAX+8]
  DB 100,137,21,0,0,0,0
  POP EDX
  RETN32 4
SYSTEM.NEWEXCEPTIONFILTER ENDP

{ RELEASEEXCEPTIONFILTER (frame): the frame's registration leaves the
  chain (the frame is the innermost one).  Every register but EAX
  survives. }
SYSTEM.RELEASEEXCEPTIONFILTER PROC NEAR32
  PUSH EDX
  MOV EAX,[ESP+8]
  MOV DWORD PTR [EAX+36],0
  MOV EDX,[EAX+8]
  DB 100,137,21,0,0,0,0
  CMP DWORD PTR StackGuardLost,0
  JE GUARDKEPT
  PUSHAD
  CALLN32 SYSTEM.RESTORESTACKGUARD
  POPAD
GUARDKEPT:
  POP EDX
  RETN32 4
SYSTEM.RELEASEEXCEPTIONFILTER ENDP
{$ENDIF}

{ Short strings: every general register survives. }
SYSTEM.!STRCOPY PROC NEAR32
  PUSHAD
  PUSH DWORD PTR [ESP+44]
  PUSH DWORD PTR [ESP+44]
  PUSH DWORD PTR [ESP+44]
  CALLN32 SYSTEM.SHORTSTRCOPY
  POPAD
  RETN32 12
SYSTEM.!STRCOPY ENDP

SYSTEM.!STRADD PROC NEAR32
  PUSHAD
  PUSH DWORD PTR [ESP+40]
  PUSH DWORD PTR [ESP+40]
  CALLN32 SYSTEM.SHORTSTRADD
  POPAD
  RETN32 8
SYSTEM.!STRADD ENDP

{ ZF set when the strings are equal. }
SYSTEM.!STRINGEQ PROC NEAR32
  PUSHAD
  PUSH DWORD PTR [ESP+40]
  PUSH DWORD PTR [ESP+40]
  CALLN32 SYSTEM.SHORTSTREQUAL
  CMP AL,1
  POPAD
  RETN32 8
SYSTEM.!STRINGEQ ENDP

{ The flags of an unsigned comparison of left with right. }
SYSTEM.!STRINGCMP PROC NEAR32
  PUSHAD
  PUSH DWORD PTR [ESP+40]
  PUSH DWORD PTR [ESP+40]
  CALLN32 SYSTEM.SHORTSTRCOMPARE
  CMP EAX,1
  POPAD
  RETN32 8
SYSTEM.!STRINGCMP ENDP

{$I SysAnsiAsm.inc}

SYSTEM.!SHORTINT_BOUNDS2 PROC NEAR32
  DW -128,127
SYSTEM.!SHORTINT_BOUNDS2 ENDP

SYSTEM.!SHORTINT_BOUNDS4 PROC NEAR32
  DD -128,127
SYSTEM.!SHORTINT_BOUNDS4 ENDP

SYSTEM.!INTEGER_BOUNDS2 PROC NEAR32
  DW -32768,32767
SYSTEM.!INTEGER_BOUNDS2 ENDP

SYSTEM.!INTEGER_BOUNDS4 PROC NEAR32
  DD -32768,32767
SYSTEM.!INTEGER_BOUNDS4 ENDP

SYSTEM.!BYTE_BOUNDS2 PROC NEAR32
  DW 0,255
SYSTEM.!BYTE_BOUNDS2 ENDP

SYSTEM.!BYTE_BOUNDS4 PROC NEAR32
  DD 0,255
SYSTEM.!BYTE_BOUNDS4 ENDP

SYSTEM.!WORD_BOUNDS2 PROC NEAR32
  DW 0,32767
SYSTEM.!WORD_BOUNDS2 ENDP

SYSTEM.!WORD_BOUNDS4 PROC NEAR32
  DD 0,65535
SYSTEM.!WORD_BOUNDS4 ENDP

{$I SysRealsAsm.inc}

end;

{$I SysSets.inc}
{$I SysVariants.inc}

end.
