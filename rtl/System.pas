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
    segment-table entry, first or best fit, one lock for all threads
    (a module that takes over another's segment table takes its lock,
    whose address follows the table: HeapShareOwnersLock);
    a start-up heap setting (in KB) too large for the heap gives the
    largest heap (64 MB) rather than a product that wraps;
    Move, FillChar and the compare of fixed-size values;
  - TObject and virtual dispatch;
  - language exceptions: SysException and the exception classes, SETJMP
    and the long jump, RAISEEXCEPTION, RAISEEXCEPTIONAGAIN,
    FREEEXCEPTINSTANCE, the OS/2 handler EXCPTHANDLER and the
    unhandled-exception report EXCPTRUNERROR;
  - the short-string routines !STRCOPY, !STRADD, !STRINGEQ, !STRINGCMP,
    the standard string routines and the PChar workers (sstrings.inc);
  - AnsiStrings: the block layout, reference counts changed with LOCK
    instructions, temporaries and their mark, copy-on-write, the release
    and copy of managed records, arrays, objects and pointer targets, and
    the Ansi* routines the front end redirects to (astrings.inc, whose
    header describes the design; the "!" entries are in ansiasm.inc);
  - reals (reals.inc, its header says what it decides): Str, Val and
    the Write items of reals, Val of integers, Trunc, Round, Frac, the math
    routines and SetRealMode;
  - the console screen object over KVTIO32 (TScreenInOutClass) and the
    one of Presentation Manager programs (TPMScreenInOutClass);
  - Write and Read items of integers, characters, Booleans and short
    strings on standard output and input and on Text files;
  - files (files.inc): the file record with its block buffer, typed,
    untyped and text files, extended attributes, directories, IOResult;
  - threads (threads.inc): BeginThread, ThreadStartup, EndThread,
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
    console starts with an empty line buffer; then a new line is read
    through the screen object, whole, into a line the run-time keeps (the
    buffer only says whether items are left in it).  Class 1 (string)
    takes the rest of the line: its first 255 characters, and an
    AnsiString target (!NEWANSISTR of the item string right after) gets
    all of them; class 2 (Char) takes one character, the carriage return
    at the line end; class 3 (number) skips blanks, tabs and line ends,
    reading further lines while the input has not ended, and takes the
    characters up to the next blank, tab or line end.  A console READ
    therefore consumes its whole line, as READLN does.  A Text read keeps
    255 characters and gives an AnsiString the whole line the same way.
  - CONVERTSTR2LONG (item string): EAX = the value of an optional sign and
    decimal digits, or of "$" and hexadecimal digits; leading blanks are
    skipped.  Any other text, an empty item or a number beyond 32 bits
    (below -2147483648 or above 4294967295) gives 0 and InOutRes := 106;
    with I/O checking on that is run-time error 106.  CONVERTSTR2EXTENDED
    answers a number beyond Extended's range the same way.
  - WRITELONGINTTEXT, WRITELONGWORDTEXT, WRITEBOOLEANTEXT, WRITECHARTEXT,
    STRWRITETEXT: the text of the console item of the same type written to
    the Text variable below the arguments, which stays on the stack;
    WRITETEXT and WRITELNTEXT end the statement (WRITELNTEXT first writes
    CR LF) and remove it; TEXTREAD and TEXTREADLF read items and line
    ends.  A Text variable that stands for standard output is written
    through the screen object, and one for standard input reads as
    GETNEXTSTR does, keeping its current line until a READLN ends it;
    every other record goes through the file engine of files.inc
    (its buffer, or its handle with the look-ahead character).  A record
    that is not assigned gives InOutRes 206, one that is not open 6
    (EInvalidFileName and EInOutError with I/O checking on).
  - FILEWRITE, FILEREAD (item address, size; the typed file below them,
    removed by the generated code after the last item): one record
    written or read; a read behind the end gives 38.
  - Files, directories, IOResult and threads: files.inc and threads.inc,
    whose header comments give the decisions taken there.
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
    object (excheld.inc).  An object whose holders a later landing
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
    218 start-up, 106 bad number, 206 and 6 text records, 219 failed AS;
    203 out of memory and 204 invalid pointer when a heap error meets
    another while it makes its exception object), even when an exit
    procedure changes ExitCode.  Before the console object exists the
    report goes to standard error.
  - Heap errors raise EOutOfMemory, EInvalidPointer and EInvalidHeap (an
    object of the run-time) at the address of the call into the heap.
    They never reset the heap and never write before they have
    validated: FreeMem of a block that is not allocated (a second release,
    a pointer into no heap segment, a size that reaches into free memory)
    changes nothing; a segment in which a node without its tag was met
    is set aside, so that no later request searches it.
  - Emptied heap segments stay allocated for reuse up to 256 KB in all.
  - The heap's lock is taken with a locked instruction; a thread that finds
    it taken waits on an event semaphore.  On OS/2 it is biased to the
    thread that made it: that thread takes it with plain stores until
    another thread wants it (the bias ends then, safely, with that thread
    stopped for a moment).
  - Standard output goes through one buffer per process, which the
    program and its libraries share (stdbuf.inc says when it is sent);
    standard input is read ahead into the same block.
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

  The Win32 platform (the parts of win32/, which a -W32 build reads):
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

  The implementation lists its parts: inc/ portable, i386/ assembler,
  os2/ or win32/ the platform's (rtl/README.md says what is where). }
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
  { TContextWords is the platform's (sysosh.inc), as are the positions of
    EIP and CS in it (contexts.inc): a Win32 context record is longer,
    and its words behind SS are left out.  Everything else copies the
    record as it stands. }
{$I sysosh.inc}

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
  { The event semaphore the heap's lock waits on when another thread holds
    it (the lock itself is locks.inc's). }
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
procedure HeapShareOwnersLock;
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

{$I ansistrh.inc}

{$I varianth.inc}

{ Language exceptions. }
procedure RaiseException(Instance: SysException; Address: LongWord);
procedure RaiseExceptionAgain(Instance: SysException);
procedure FreeExceptInstance(Instance: SysException);
procedure ExcptRunError(E: SysException);
function HexAddrStr(Value: LongWord): String;
{$I realh.inc}

{$I fileh.inc}
{$I resh.inc}

implementation

{ Each part below is a file of inc/ (portable), i386/ (assembler) or the
  platform's folder (os2/ or win32/, chosen by the include folder the
  build passes); a portable part includes the platform's pieces it needs
  where they belong. }
{$I sysbase.inc}      { helpers, constants, records; the system's entries }
{$I texthelp.inc}     { short-string helpers and number texts }
{$I locks.inc}        { the run-time's locks }
{$I stdbuf.inc}       { the buffers of standard output and input }
{$I heap.inc}         { the heap }
{$I heapfast.inc}     { its entries: the common case in assembler }
{$I memory.inc}       { Move and FillChar }
{$I objects.inc}      { TObject, dispatch, IS and AS }
{$I threadblock.inc}  { the blocks of thread variables }
{$I pmhandles.inc}    { anchor blocks and message queues }
{$I exitchain.inc}    { the exit chain, Halt and run-time errors }
{$I exctext.inc}      { exception texts and processor-exception numbers }
{$I strwork.inc}      { the workers of the short-string entries }
{$I except.inc}       { language exceptions: frames, landings, raises }
{$I heaperr.inc}      { the exceptions of heap errors }
{$I cmdline.inc}      { the command line, ParamStr and GetDir }
{$I startup.inc}      { SystemInit }
{$I console.inc}      { the console screen object over KVTIO32 }
{$I pmscreen.inc}     { the screen object of Presentation Manager programs }
{$I conitems.inc}     { console Write and Read items }
{$I files.inc}        { files, directories and IOResult }
{$I threads.inc}      { BeginThread, EndThread, KillThread }
{$I text.inc}         { Write and Read items of Text variables }
{$I resource.inc}     { resource registries }
{$I sstrings.inc}     { short-string standard routines and PChar workers }
{$I astrings.inc}     { AnsiStrings }
{$I reals.inc}        { reals: Str, Val, Write items, math helpers }

{ Routines and data reached by their labels alone (most begin with "!"). }
assembler
{$I sysasm.inc}       { virtual call, Assigned, abstract methods, memory compare }
{$I heapasm.inc}      { the heap's lock and block taking without frames }
{$I tlsvar.inc}       { the address of a thread variable }
{$I setjmp.inc}       { SETJMP and the frame handler }
{$I excfilter.inc}    { the frame registration of Win32 }
{$I sstrasm.inc}      { the short-string entries }
{$I ansiasm.inc}      { the AnsiString and managed-data entries }
{$I bounds.inc}       { the bound pairs of range checks }
{$I realasm.inc}      { the real entries }
end;

{$I sets.inc}         { set operations }
{$I variants.inc}     { Variants }
{$I varasm.inc}       { the Variant entries }

end.
