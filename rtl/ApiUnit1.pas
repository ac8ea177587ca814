{ Unit ApiUnit1: the OS/2 Control Program (DOSCALLS) declarations that the
  run-time and the class library use: files and their extended
  attributes, directories, threads, date and time, and MakeLong. }
unit ApiUnit1;

interface

const
  DC_SEM_SHARED = $01;
  SEM_INDEFINITE_WAIT = $FFFFFFFF;
  NO_ERROR = 0;
  ERROR_FILE_NOT_FOUND = 2;
  ERROR_PATH_NOT_FOUND = 3;
  ERROR_ACCESS_DENIED = 5;
  ERROR_BUSY = 170;

  OPEN_ACTION_FAIL_IF_NEW = $0000;
  OPEN_ACTION_CREATE_IF_NEW = $0010;
  OPEN_ACTION_OPEN_IF_EXISTS = $0001;
  OPEN_ACTION_REPLACE_IF_EXISTS = $0002;
  OPEN_ACCESS_READONLY = $0000;
  OPEN_ACCESS_WRITEONLY = $0001;
  OPEN_ACCESS_READWRITE = $0002;
  OPEN_SHARE_DENYREADWRITE = $0010;
  OPEN_SHARE_DENYWRITE = $0020;
  OPEN_SHARE_DENYREAD = $0030;
  OPEN_SHARE_DENYNONE = $0040;

  FILE_NORMAL = $0000;
  FILE_READONLY = $0001;
  FILE_HIDDEN = $0002;
  FILE_SYSTEM = $0004;
  FILE_DIRECTORY = $0010;
  FILE_ARCHIVED = $0020;

  FILE_BEGIN = 0;
  FILE_CURRENT = 1;
  FILE_END = 2;

  FIL_STANDARD = 1;
  FIL_QUERYEASIZE = 2;
  FIL_QUERYEASFROMLIST = 3;
  ENUMEA_REFTYPE_FHANDLE = 0;
  ENUMEA_REFTYPE_PATH = 1;
  ENUMEA_LEVEL_NO_VALUE = 1;
  DSPI_WRTTHRU = $10;

  EXIT_THREAD = 0;
  EXIT_PROCESS = 1;
  CREATE_READY = 0;
  CREATE_SUSPENDED = 1;
  STACK_SPARSE = 0;
  STACK_COMMITTED = 2;
  DCWW_WAIT = 0;
  DCWW_NOWAIT = 1;

type
  { One attribute of an FEA2 list; the name (cbName characters and a zero)
    and then the value follow the fixed part. }
  PFEA2 = ^FEA2;
  FEA2 = record
    oNextEntryOffset: LongWord;
    fEA: Byte;
    cbName: Byte;
    cbValue: Word;
    szName: array[0..255] of Char;
  end;
  PFEA2LIST = ^FEA2LIST;
  FEA2LIST = record
    cbList: LongWord;
    list: array[0..0] of FEA2;
  end;
  PGEA2 = ^GEA2;
  GEA2 = record
    oNextEntryOffset: LongWord;
    cbName: Byte;
    szName: array[0..255] of Char;
  end;
  PGEA2LIST = ^GEA2LIST;
  GEA2LIST = record
    cbList: LongWord;
    list: array[0..0] of GEA2;
  end;
  PEAOP2 = ^EAOP2;
  EAOP2 = record
    fpGEA2List: PGEA2LIST;
    fpFEA2List: PFEA2LIST;
    oError: LongWord;
  end;
  { The date and time of DosGetDateTime. }
  PDATETIME = ^DATETIME;
  DATETIME = record
    hours: Byte;
    minutes: Byte;
    seconds: Byte;
    hundredths: Byte;
    day: Byte;
    month: Byte;
    year: Word;
    timezone: SmallInt;
    weekday: Byte;
  end;

function MakeLong(Low, High: Word): LongWord;

function DosOpen(FileName: PChar; var Handle, Action: LongWord; Size, Attribute, OpenFlags, OpenMode: LongWord;
  EABuffer: PEAOP2): LongWord; APIENTRY;
function DosClose(Handle: LongWord): LongWord; APIENTRY;
function DosRead(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord; APIENTRY;
function DosWrite(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord; APIENTRY;
function DosSetFilePtr(Handle: LongWord; Distance: LongInt; Method: LongWord; var NewPos: LongWord): LongWord;
  APIENTRY;
function DosSetFileSize(Handle, Size: LongWord): LongWord; APIENTRY;
function DosDelete(FileName: PChar): LongWord; APIENTRY;
function DosMove(OldName, NewName: PChar): LongWord; APIENTRY;
function DosCreateDir(DirName: PChar; EABuffer: PEAOP2): LongWord; APIENTRY;
function DosDeleteDir(DirName: PChar): LongWord; APIENTRY;
function DosSetCurrentDir(DirName: PChar): LongWord; APIENTRY;
function DosQueryCurrentDir(Disk: LongWord; Buffer: PChar; var Length: LongWord): LongWord; APIENTRY;
function DosQueryCurrentDisk(var Disk, Map: LongWord): LongWord; APIENTRY;
function DosSetDefaultDisk(Disk: LongWord): LongWord; APIENTRY;
function DosQueryFileInfo(Handle, Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
function DosSetFileInfo(Handle, Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
function DosQueryPathInfo(PathName: PChar; Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
function DosSetPathInfo(PathName: PChar; Level: LongWord; Buffer: Pointer; Size, Options: LongWord): LongWord;
  APIENTRY;
function DosEnumAttribute(RefType: LongWord; FileRef: Pointer; Entry: LongWord; Buffer: Pointer; Size: LongWord;
  var Count: LongWord; Level: LongWord): LongWord; APIENTRY;
function DosCreateThread(var Tid: LongWord; Start: Pointer; Parameter: Pointer; Flags, StackSize: LongWord): LongWord;
  APIENTRY;
function DosKillThread(Tid: LongWord): LongWord; APIENTRY;
function DosWaitThread(var Tid: LongWord; Option: LongWord): LongWord; APIENTRY;
function DosSleep(Msec: LongWord): LongWord; APIENTRY;
procedure DosExit(Action, Result: LongWord); APIENTRY;
function DosGetDateTime(var Value: DATETIME): LongWord; APIENTRY;
function DosBeep(Frequency, Duration: LongWord): LongWord; APIENTRY;
function DosCreateMutexSem(Name: PChar; var Handle: LongWord; Attributes, State: LongWord): LongWord; APIENTRY;
function DosRequestMutexSem(Handle, Timeout: LongWord): LongWord; APIENTRY;
function DosReleaseMutexSem(Handle: LongWord): LongWord; APIENTRY;
function DosCloseMutexSem(Handle: LongWord): LongWord; APIENTRY;
function DosLoadModule(FailName: PChar; FailSize: LongWord; Name: PChar; var Module: LongWord): LongWord; APIENTRY;
function DosQueryProcAddr(Module, Ordinal: LongWord; Name: PChar; var Address: Pointer): LongWord; APIENTRY;
function DosFreeModule(Module: LongWord): LongWord; APIENTRY;
function DosGetResource(Module, ResType, ResName: LongWord; var Data: Pointer): LongWord; APIENTRY;
function DosFreeResource(Data: Pointer): LongWord; APIENTRY;
function DosQueryResourceSize(Module, ResType, ResName: LongWord; var Size: LongWord): LongWord; APIENTRY;
function DosQueryDBCSEnv(Size: LongWord; Country: Pointer; Buffer: Pointer): LongWord; APIENTRY;

function DosAllocSharedMem(var Block: Pointer; Name: PChar; Size, Flags: LongWord): LongWord; APIENTRY;
function DosGiveSharedMem(Block: Pointer; Pid, Flags: LongWord): LongWord; APIENTRY;
function DosFreeMem(Block: Pointer): LongWord; APIENTRY;
function DosQueryMem(Block: Pointer; var Size, Flags: LongWord): LongWord; APIENTRY;

implementation

function MakeLong(Low, High: Word): LongWord;
begin
  Result := LongWord(Low) + LongWord(High) * 65536;
end;

function DosOpen(FileName: PChar; var Handle, Action: LongWord; Size, Attribute, OpenFlags, OpenMode: LongWord;
  EABuffer: PEAOP2): LongWord; APIENTRY; external 'DOSCALLS' index 273;
function DosClose(Handle: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 257;
function DosRead(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 281;
function DosWrite(Handle: LongWord; Buffer: Pointer; Count: LongWord; var Actual: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 282;
function DosSetFilePtr(Handle: LongWord; Distance: LongInt; Method: LongWord; var NewPos: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 256;
function DosSetFileSize(Handle, Size: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 272;
function DosDelete(FileName: PChar): LongWord; APIENTRY; external 'DOSCALLS' index 259;
function DosMove(OldName, NewName: PChar): LongWord; APIENTRY; external 'DOSCALLS' index 271;
function DosCreateDir(DirName: PChar; EABuffer: PEAOP2): LongWord; APIENTRY; external 'DOSCALLS' index 270;
function DosDeleteDir(DirName: PChar): LongWord; APIENTRY; external 'DOSCALLS' index 226;
function DosSetCurrentDir(DirName: PChar): LongWord; APIENTRY; external 'DOSCALLS' index 255;
function DosQueryCurrentDir(Disk: LongWord; Buffer: PChar; var Length: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 274;
function DosQueryCurrentDisk(var Disk, Map: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 275;
function DosSetDefaultDisk(Disk: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 220;
function DosQueryFileInfo(Handle, Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 279;
function DosSetFileInfo(Handle, Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 218;
function DosQueryPathInfo(PathName: PChar; Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 223;
function DosSetPathInfo(PathName: PChar; Level: LongWord; Buffer: Pointer; Size, Options: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 219;
function DosEnumAttribute(RefType: LongWord; FileRef: Pointer; Entry: LongWord; Buffer: Pointer; Size: LongWord;
  var Count: LongWord; Level: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 372;
function DosCreateThread(var Tid: LongWord; Start: Pointer; Parameter: Pointer; Flags, StackSize: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 311;
function DosKillThread(Tid: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 111;
function DosWaitThread(var Tid: LongWord; Option: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 349;
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
procedure DosExit(Action, Result: LongWord); APIENTRY; external 'DOSCALLS' index 234;
function DosGetDateTime(var Value: DATETIME): LongWord; APIENTRY; external 'DOSCALLS' index 230;
function DosBeep(Frequency, Duration: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 286;
function DosCreateMutexSem(Name: PChar; var Handle: LongWord; Attributes, State: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 331;
function DosRequestMutexSem(Handle, Timeout: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 334;
function DosReleaseMutexSem(Handle: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 335;
function DosCloseMutexSem(Handle: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 333;
function DosLoadModule(FailName: PChar; FailSize: LongWord; Name: PChar; var Module: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 318;
function DosQueryProcAddr(Module, Ordinal: LongWord; Name: PChar; var Address: Pointer): LongWord; APIENTRY;
  external 'DOSCALLS' index 321;
function DosFreeModule(Module: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 322;
function DosGetResource(Module, ResType, ResName: LongWord; var Data: Pointer): LongWord; APIENTRY;
  external 'DOSCALLS' index 352;
function DosFreeResource(Data: Pointer): LongWord; APIENTRY; external 'DOSCALLS' index 353;
function DosQueryResourceSize(Module, ResType, ResName: LongWord; var Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 572;
function DosQueryDBCSEnv(Size: LongWord; Country: Pointer; Buffer: Pointer): LongWord; APIENTRY;
  external 'NLS' index 6;

function DosAllocSharedMem(var Block: Pointer; Name: PChar; Size, Flags: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 300;
function DosGiveSharedMem(Block: Pointer; Pid, Flags: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 303;
function DosFreeMem(Block: Pointer): LongWord; APIENTRY; external 'DOSCALLS' index 304;
function DosQueryMem(Block: Pointer; var Size, Flags: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 306;

initialization
end.
