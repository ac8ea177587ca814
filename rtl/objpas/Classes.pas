{ Unit Classes: the non-visual classes the class library stands on.
  TList (the growable pointer array), TStrings and TStringList (string
  lists with objects, sorting and change events), the streams (TStream,
  TFileStream, TMemoryStream), published property access over the
  compiler's property tables (GetPropInfo, SetPropValue,
  FormatMethodHeader), the message and error boxes, TComponent with
  the class registry and the designer flags, the form data reader
  (ClassesFormData.inc) and the designer's lookups: property and class
  editors and the experts (ClassesDesigner.inc).

  The virtual slots and the field layouts of these classes are fixed:
  the class library, the palette library and outside form data rely on
  them.  The properties over them (Count, Items, Strings, Position ...)
  only read and write those fields and methods.

  What this unit decides itself:
  - PUT on a sorted TStringList refuses with EListError and message
    65126, as INSERT does, instead of putting the list out of order
    (after the CHANGING event, with no CHANGED).
  - TStrings.MOVE clears FINTERNALCALL again when its reinsertion raises.
  - Every file call of a TFileStream runs with I/O checking off and then
    puts the switch back as it found it, so a program compiled with $I-
    keeps its setting.
  - TFileStream.WRITE on a file opened for reading fails at once with the
    write error (the run-time would keep the bytes and fail only at the
    quiet close).
  - TMemoryStream.SEEK from the end (origin 2) moves to the size plus the
    offset, as a file stream does; an origin other than 0, 1 or 2 is the
    seek error.  A write that grows the stream changes its size only
    once the room for it is there.
  - INSERTCOMPONENT takes the component out of its previous owner's list
    first, so that no component is in two lists and freed twice.
  - SetPropValue keeps the stack as it was whatever the setter removes
    from it, so a setter that takes an index argument (a property with
    an INDEX specifier) cannot unbalance it; the index such a setter
    reads is not known here and is 0.
  - FormatMethodHeader answers "?" when the class's name table is not in
    the module: a program leaves out the name tables of its units'
    classes (their address is 0), a library keeps them.
  - MessageBox shows button sets that mix abort, retry or ignore with
    yes, no, OK or cancel by the first rule of its table that applies.
  - The form data reader reads only inside the block its header
    describes: a value that does not fit its property (a string longer
    than its field, an ordinal, set or real of another width, a link to
    a property that is not an object reference) is refused with the
    write failure's text and the next record is read; a record, section
    or list that would leave the block fails the read; nesting is
    followed 24 levels deep.
  - A failed read shows "Illegal UFD format" in a program too (an
    exception other than the reader's own adds its message on a second
    line), and the links pending then are dropped with it.
  - The form itself is finished (LOADEDFROMUFD, COMPONENTLOADED) once,
    at the end of its read, after its own resources.
  - FailureBoxHook, when set, takes the failure texts of the reader and
    of the property editors instead of an error box.
  - CALLPROPERTYEDITOR copies at most 256 bytes of a string editor's
    value in and out whatever length it is given; an editor that raises
    is reported (its message) and answered EditorFailed (-1), not 3.
  - WriteUFDResourceData refuses a name longer than 32 characters;
    TUFDResourceStream frees its directory entries with it.

  The older (console) build (OLDBUILD) differs where its classes differ:
  - TStrings has GETVALUE, SETVALUE and FINDVALUE as virtual slots 4 to 6
    (the other slots follow behind them) and no GetTextStr, SetTextStr
    nor Text property;
  - TStream's slots 4 to 8 are the five error methods READERROR ...
    SEEKERROR, each raising its own class with its text built in; then
    READ, WRITE, SEEK, GETSIZE, READLN and WRITELN (15 slots, ENDOFDATA
    is static); TFileStream's mode 1 creates and mode 2 opens;
    TMemoryStream keeps its position before its capacity and can load
    and save itself (LOADFROMSTREAM, LOADFROMFILE, SAVETOSTREAM,
    SAVETOFILE, SETSIZE);
  - TComponent's constructor does not insert the component into its
    owner (the creator does), GETCHILDREN is a function that calls the
    method for the owned children that are being designed, SETDESIGNERSTATE
    drops bit 0 outside the designer, and its designer state has a sixth
    member, dsAdoptChildren (bit 0x20);
  - ErrorBox shows its box with the style word $2201;
  - the form data reader reads UFD30 records, which name a property's
    write access instead of the property: the published field or method
    of that name, else the write access of the property the name
    without its "F" or "SET" names, else (a field) the stored offset when
    it lies inside the instance; the reader inserts every component it
    makes into the form. }
unit Classes;

interface

uses SysUtils;

type
  EListError = class(Exception);
  EStringListError = class(Exception);
  { Raised by the form data reader when a section or list cannot be read. }
  EUFDError = class(Exception);
{$IFDEF OLDBUILD}
  EStreamReadError = class(Exception);
  EStreamWriteError = class(Exception);
  EStreamCreateError = class(Exception);
  EStreamOpenError = class(Exception);
  EStreamSeekError = class(Exception);
{$ELSE}
  EStreamError = class(Exception);
{$ENDIF}

  TNotifyEvent = procedure(Sender: TObject) of object;
  TFreeItemEvent = procedure(Sender: TObject; Item: Pointer) of object;
  TProcedure = procedure;

  TPointerArray = array[0..$1FFFFFFE] of Pointer;
  PPointerArray = ^TPointerArray;

  { A growable array of untyped pointers; every item that leaves the list
    goes through FREEITEM. }
  TList = class(TObject)
  public
    FList: PPointerArray;
    FCount: LongInt;
    FCapacity: LongInt;
    FGrowth: LongInt;
    FOnFreeItem: TFreeItemEvent;
    destructor Destroy; override;
    procedure Error; virtual;
    procedure Grow; virtual;
    procedure SetCapacity(NewCapacity: LongInt); virtual;
    procedure FreeItem(Item: Pointer); virtual;
    procedure Clear; virtual;
    function Get(Index: LongInt): Pointer;
    procedure Put(Index: LongInt; Item: Pointer);
    function Add(Item: Pointer): LongInt;
    procedure Insert(Index: LongInt; Item: Pointer);
    procedure Delete(Index: LongInt);
    function Remove(Item: Pointer): LongInt;
    function IndexOf(Item: Pointer): LongInt;
    procedure Exchange(Index1, Index2: LongInt);
    procedure Move(CurIndex, NewIndex: LongInt);
    function First: Pointer;
    function Last: Pointer;
    procedure Pack;
    procedure SetCount(NewCount: LongInt);
    property Count: LongInt read FCount write SetCount;
    property Capacity: LongInt read FCapacity write SetCapacity;
    property Growth: LongInt read FGrowth write FGrowth;
    property Items[Index: LongInt]: Pointer read Get write Put; default;
    property List: PPointerArray read FList;
    property OnFreeItem: TFreeItemEvent read FOnFreeItem write FOnFreeItem;
  end;

  { A sequence of bytes with a position: sizing, positioning, whole-buffer
    transfers and text lines over the READ, WRITE and SEEK of a
    descendant.  SEEK's origin: 0 the start, 1 the position, 2 the end. }
  TStream = class(TObject)
  public
{$IFDEF OLDBUILD}
    procedure ReadError; virtual;
    procedure WriteError; virtual;
    procedure CreateError; virtual;
    procedure OpenError; virtual;
    procedure SeekError; virtual;
    function Read(var Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Write(const Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Seek(Offset: LongInt; Origin: LongInt): LongInt; virtual; abstract;
    function GetSize: LongInt; virtual;
    function ReadLn: String; virtual;
    procedure WriteLn(const S: String); virtual;
    function EndOfData: Boolean;
{$ELSE}
    function GetSize: LongInt; virtual;
    procedure Error(Id: Word); virtual;
    function Read(var Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Write(const Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Seek(Offset: LongInt; Origin: LongInt): LongInt; virtual; abstract;
    function EndOfData: Boolean; virtual;
    function ReadLn: String; virtual;
    procedure WriteLn(const S: String); virtual;
{$ENDIF}
    function GetPosition: LongInt;
    procedure SetPosition(Pos: LongInt);
    procedure ReadBuffer(var Buffer; Count: LongInt);
    procedure WriteBuffer(const Buffer; Count: LongInt);
    property Position: LongInt read GetPosition write SetPosition;
    property Size: LongInt read GetSize;
  end;

  { A disk file as a stream of bytes (record size 1). }
  TFileStream = class(TStream)
  public
    PStreamFile: File;
    constructor Create(const FileName: String; Mode: LongWord);
    destructor Destroy; override;
    function Read(var Buffer; Count: LongInt): LongInt; override;
    function Write(const Buffer; Count: LongInt): LongInt; override;
    function Seek(Offset: LongInt; Origin: LongInt): LongInt; override;
  end;

  { A stream in one heap block that grows in steps of 8192 bytes. }
  TMemoryStream = class(TStream)
  public
    PBuffer: Pointer;
    PSize: LongInt;
{$IFDEF OLDBUILD}
    PPosition: LongInt;
    PCapacity: LongInt;
{$ELSE}
    PCapacity: LongInt;
    PPosition: LongInt;
{$ENDIF}
    destructor Destroy; override;
    function Read(var Buffer; Count: LongInt): LongInt; override;
    function Write(const Buffer; Count: LongInt): LongInt; override;
    function Seek(Offset: LongInt; Origin: LongInt): LongInt; override;
    procedure Clear;
    procedure SetCapacity(NewCapacity: LongInt);
{$IFDEF OLDBUILD}
    procedure SetSize(NewSize: LongInt);
    procedure LoadFromStream(Stream: TStream);
    procedure LoadFromFile(const FileName: String);
    procedure SaveToStream(Stream: TStream);
    function SaveToFile(const FileName: String): Boolean;
{$ENDIF}
    property Memory: Pointer read PBuffer;
    property Capacity: LongInt read PCapacity write SetCapacity;
  end;

  { The abstract list of short strings, each with an object. }
  TStrings = class(TObject)
  public
    FUpdateSemaphore: LongInt;
    FInternalCall: Boolean;
{$IFDEF OLDBUILD}
    function GetValue(const Name: String): String; virtual;
    procedure SetValue(const Name, Value: String); virtual;
    function FindValue(const Name: String; var Value: String): LongInt; virtual;
{$ENDIF}
    function Get(Index: LongInt): String; virtual; abstract;
    function GetCount: LongInt; virtual; abstract;
    function GetObject(Index: LongInt): TObject; virtual;
    procedure Put(Index: LongInt; const S: String); virtual;
    procedure PutObject(Index: LongInt; AObject: TObject); virtual;
    procedure SetUpdateState(Updating: Boolean); virtual;
{$IFNDEF OLDBUILD}
    function GetTextStr: AnsiString; virtual;
    procedure SetTextStr(const Value: AnsiString); virtual;
{$ENDIF}
    function Add(const S: String): LongInt; virtual;
    function AddObject(const S: String; AObject: TObject): LongInt; virtual;
    procedure AddStrings(Strings: TStrings); virtual;
    procedure Assign(Source: TStrings); virtual;
    procedure Clear; virtual; abstract;
    procedure Delete(Index: LongInt); virtual; abstract;
    procedure Exchange(Index1, Index2: LongInt); virtual;
    function GetText: PChar; virtual;
    function IndexOf(const S: String): LongInt; virtual;
    procedure Insert(Index: LongInt; const S: String); virtual; abstract;
    procedure InsertObject(Index: LongInt; const S: String; AObject: TObject); virtual;
    procedure SetText(Text: PChar); virtual;
    procedure LoadFromStream(Stream: TStream); virtual;
    procedure Move(CurIndex, NewIndex: LongInt); virtual;
    procedure SaveToStream(Stream: TStream); virtual;
{$IFNDEF OLDBUILD}
    function GetValue(const Name: String): String;
    procedure SetValue(const Name, Value: String);
    function FindValue(const Name: String; var Value: String): LongInt;
{$ENDIF}
    procedure BeginUpdate;
    procedure EndUpdate;
    function Equals(Strings: TStrings): Boolean;
    property Count: LongInt read GetCount;
    property Strings[Index: LongInt]: String read Get write Put; default;
    property Objects[Index: LongInt]: TObject read GetObject write PutObject;
    property Values[const Name: String]: String read GetValue write SetValue;
{$IFNDEF OLDBUILD}
    property Text: AnsiString read GetTextStr write SetTextStr;
{$ENDIF}
  end;

  TDuplicates = (dupIgnore, dupAccept, dupError);

  { The string list kept in memory: item records in a TList, optional
    sorting, a duplicates policy and change events. }
  TStringList = class(TStrings)
  public
    FList: TList;
    FSorted: Boolean;
    FDuplicates: TDuplicates;
    FCaseSensitive: Boolean;
    FOnChange: TNotifyEvent;
    FOnChanging: TNotifyEvent;
    FOnFreeItem: TFreeItemEvent;
    FClearing: Boolean;
    constructor Create;
    destructor Destroy; override;
    function Get(Index: LongInt): String; override;
    function GetCount: LongInt; override;
    function GetObject(Index: LongInt): TObject; override;
    procedure Put(Index: LongInt; const S: String); override;
    procedure PutObject(Index: LongInt; AObject: TObject); override;
    procedure SetUpdateState(Updating: Boolean); override;
    function Add(const S: String): LongInt; override;
    procedure Clear; override;
    procedure Delete(Index: LongInt); override;
    procedure Exchange(Index1, Index2: LongInt); override;
    function IndexOf(const S: String): LongInt; override;
    procedure Insert(Index: LongInt; const S: String); override;
    procedure Changed; virtual;
    procedure Changing; virtual;
    procedure FreeItem(AObject: TObject); virtual;
    function Find(const S: String; var Index: LongInt): Boolean; virtual;
    procedure Sort; virtual;
    procedure BottomUpHeapSort;
    procedure SetSorted(Value: Boolean);
    procedure SetCaseSensitive(Value: Boolean);
    procedure InsertItem(Index: LongInt; const S: String);
    function Compare(const S1, S2: String): LongInt;
    function CompareItems(I, J: LongInt; InPlace: Boolean): LongInt;
    procedure Sift(K, N: LongInt; InPlace: Boolean);
    property Sorted: Boolean read FSorted write SetSorted;
    property CaseSensitive: Boolean read FCaseSensitive write SetCaseSensitive;
    property Duplicates: TDuplicates read FDuplicates write FDuplicates;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
    property OnChanging: TNotifyEvent read FOnChanging write FOnChanging;
    property OnFreeItem: TFreeItemEvent read FOnFreeItem write FOnFreeItem;
  end;

  { The decoded entry of a published property (GetPropInfo). }
  TPublishedPropertyInfo = record
    TypeCode: Byte;
    Size: LongInt;
    Entry: Pointer;
    NamePool: Pointer;
    TypeData: Pointer;
    Flags: Byte;
    ReadKind: Byte;
    ReadValue: LongWord;
    WriteKind: Byte;
    WriteValue: LongWord;
  end;

  TComponent = class;
  TComponentClass = class of TComponent;
  TGetChildProc = procedure(Child: TComponent) of object;
  TOperation = (NotifyInsert, NotifyRemove);
{$IFDEF OLDBUILD}
  TDesignerStateItem = (dsFormVisible, dsNoRealSizing, dsNoSourceCode, dsStored, dsAutoCreate,
    dsAdoptChildren);
{$ELSE}
  TDesignerStateItem = (dsFormVisible, dsNoRealSizing, dsNoSourceCode, dsStored, dsAutoCreate);
{$ENDIF}
  TDesignerState = set of TDesignerStateItem;

  { What can be owned, named, designed and read from form data.  The
    state word's bits are the State* constants below. }
  TComponent = class(TObject)
  public
    IDEUFD_Data: Pointer;
    FName: PString;
    FUnitName: PString;
    FTypeName: PString;
    FOwner: TComponent;
    FComponentState: LongWord;
    FDesignerState: TDesignerState;
    FReadingChildren: Boolean;
    FComponents: TList;
    FLinkList: TList;
    FEventMethods: Pointer;
    FTag: LongInt;
    FOnCreate: TNotifyEvent;
    FOnDestroy: TNotifyEvent;
    FReference: TComponent;
{$IFDEF OLDBUILD}
    { While its children are written as UFD30 records: the data and
      resource streams and whether a child failed. }
    UFDSTREAM: TStream;
    UFDRESSTREAM: TStream;
    UFDWRITEERROR: Boolean;
    { The component may be the target of another's reference property. }
    CANHANDLELINKS: Boolean;
{$ENDIF}
    destructor Destroy; override;
    procedure SetupComponent; virtual;
    procedure ComponentLoaded; virtual;
    procedure LoadedFromUFD(Parent: TComponent); virtual;
    procedure LoadingFromUFD(Parent: TComponent); virtual;
{$IFDEF OLDBUILD}
    function GetChildren(Proc: TGetChildProc): LongInt; virtual;
{$ELSE}
    procedure GetChildren(Proc: TGetChildProc); virtual;
{$ENDIF}
    function HasParent: Boolean; virtual;
    procedure ReservedMethod10(Arg1, Arg2: LongInt); virtual;
    constructor Create(AOwner: TComponent); virtual;
    procedure InsertComponent(AComponent: TComponent); virtual;
    procedure RemoveComponent(AComponent: TComponent); virtual;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); virtual;
    function WriteUFDResource(ResourceStream: TStream): Boolean; virtual;
    procedure Notification(Operation: TOperation; AComponent: TComponent); virtual;
    procedure LinkTo(AComponent: TComponent); virtual;
    procedure SetDesigning(Value: Boolean); virtual;
    procedure AddDesignVerbs(Verbs: TStrings); virtual;
    procedure ExecuteDesignVerb(Verb: LongInt); virtual;
    function GetComponentCount: LongInt;
    function GetComponent(Index: LongInt): TComponent;
    function IndexOfComponent(AComponent: TComponent): LongInt;
    function GetName: String;
    procedure SetName(const Value: String);
    procedure SetTypeName(const Value: String);
    function GetDesigned: Boolean;
    procedure DestroyComponents;
    { The form data reader (on the form being read and its components). }
    procedure SetupUFD(FirstBlock: Pointer);
    function ReadPropertiesUFD(NameTable, ResourceArea: Pointer; var P: Pointer): Boolean;
    function ReadComponentsUFD(NameTable, ResourceArea: Pointer; var P: Pointer): Boolean;
    procedure ReadResourceUFD(ResourceArea: Pointer; var P: Pointer);
{$IFDEF OLDBUILD}
    procedure SetDesignerState(Value: TDesignerState);
    { The owner, or while the component is being set up the owner it is
      made for (the older constructor does not insert it). }
    function CreationOwner: TComponent;
    procedure WriteComponent(Child: TComponent);
{$ENDIF}
    property Owner: TComponent read FOwner;
    property ComponentCount: LongInt read GetComponentCount;
    property Components[Index: LongInt]: TComponent read GetComponent;
    property ComponentState: LongWord read FComponentState;
  published
{$IFDEF OLDBUILD}
    property DesignerState: TDesignerState read FDesignerState write SetDesignerState;
{$ELSE}
    property DesignerState: TDesignerState read FDesignerState write FDesignerState;
{$ENDIF}
    property Name: String read GetName write SetName;
    property Tag: LongInt read FTag write FTag;
    property OnCreate: TNotifyEvent read FOnCreate write FOnCreate;
    property OnDestroy: TNotifyEvent read FOnDestroy write FOnDestroy;
  end;

  TSearchClassHook = function(const Name: String): TComponentClass;

  { The stream the environment's writer hands each component while it
    writes form data: the data part being built, the offset the next new
    directory entry will have, the directory entries, and the stream the
    component's resource list goes to. }
  TUFDResourceStream = class(TMemoryStream)
  public
    FNextDirOffset: LongInt;
    FDirList: TList;
    FPropertyStream: TStream;
    destructor Destroy; override;
    function WriteUFDResourceData(const ResourceName: String; Data: Pointer; DataLength: LongInt): Boolean;
  end;

  { A property or class editor of the designer: made, run and freed for
    one call; Execute (slot 21) and the descendants' ExecuteValue (slot
    22) are what a usable editor overrides. }
  TPropertyEditor = class(TComponent)
  public
    PropertyName: String;
    List: TStringList;
    function Execute(var Value; ValueLength: LongInt): LongInt; virtual; abstract;
  end;
  TPropertyEditorClass = class of TPropertyEditor;

  TStringPropertyEditor = class(TPropertyEditor)
  public
    function ExecuteValue(var Value: String; ValueLength: LongInt): LongInt; virtual; abstract;
  end;

  TShortIntPropertyEditor = class(TPropertyEditor)
  public
    function ExecuteValue(var Value: ShortInt): LongInt; virtual; abstract;
  end;

  TIntegerPropertyEditor = class(TPropertyEditor)
  public
    function ExecuteValue(var Value: Integer): LongInt; virtual; abstract;
  end;

  TLongIntPropertyEditor = class(TPropertyEditor)
  public
    function ExecuteValue(var Value: LongInt): LongInt; virtual; abstract;
  end;

  { An entry of EditorRegistry. }
  PEditorEntry = ^TEditorEntry;
  TEditorEntry = record
    EntryClass: TClass;
    EntryPropertyName: String[64];
    ClassEditor: TPropertyEditorClass;
    PropertyEditor: TPropertyEditorClass;
  end;

  TFailureBoxHook = procedure(const Text: String);
  TPropertyEditorHook = function(Component: TComponent; const PropertyName: String; Value: Pointer;
    ValueLength: LongInt; ListVar: Pointer): LongInt;
  TClassEditorHook = function(ObjVar: Pointer): LongInt;

const
  { Component state bits (TComponent.FComponentState); 8, $40, $200 and
    $400 belong to the visual class library. }
  StateDesigning = $1;
  StateReading = $2;
  StateDefaultInstance = $4;
  StateLoaded = $10;
  StateFormDataRoot = $20;
  StateDeferLinks = $80;
  StateDesignOnly = $100;
  StateHasMenuLink = $800;

  { Message kinds of MessageBox. }
  mkWarning = 0;
  mkError = 1;
  mkInformation = 2;
  mkMessage = 3;
  mkCriticalError = 5;

  { The button set of MessageBox. }
  mbYes = $01;
  mbNo = $02;
  mbOK = $04;
  mbCancel = $08;
  mbAbort = $10;
  mbRetry = $20;
  mbIgnore = $40;
  mbAll = $80;
  mbHelp = $100;

  { The answers of MessageBox. }
  mrOk = 0;
  mrCancel = 1;
  mrYes = 2;
  mrNo = 3;
  mrIgnore = 4;
  mrRetry = 5;
  mrAbort = 6;

type
  EThread = class(Exception);
  TThreadMethod = procedure of object;

  { A thread that runs Execute (Synchronize, WaitFor, FreeOnTerminate,
    priorities 0 idle ... 3 regular ... 6 time-critical). }
  TThread = class(TObject)
  public
    FOnTerminate: TNotifyEvent;
    FHandle: LongWord;
    FPriority: LongInt;
    FFreeOnTerminate: Boolean;
    FTerminated: Boolean;
    FReturnValue: LongInt;
    FSuspended: Boolean;
    FFinished: Boolean;
    FThreadID: LongWord;
    FParameter: Pointer;
    FSyncMethod: TThreadMethod;
    destructor Destroy; override;
    procedure DoTerminate; virtual;
    procedure Execute; virtual; abstract;
    constructor Create(CreateSuspended: Boolean);
    constructor CreateEx(CreateSuspended: Boolean; StackSize: LongWord; Priority: LongInt; Parameter: Pointer);
    procedure Terminate;
    function WaitFor: LongInt;
    procedure Synchronize(Method: TThreadMethod);
    procedure SetPriority(Value: LongInt);
    procedure CallOnTerminate;
    procedure StartThread(CreateSuspended: Boolean; StackSize: LongWord; Priority: LongInt; Parameter: Pointer);
    property Terminated: Boolean read FTerminated;
    property ReturnValue: LongInt read FReturnValue write FReturnValue;
    property FreeOnTerminate: Boolean read FFreeOnTerminate write FFreeOnTerminate;
    property Handle: LongWord read FHandle;
    property ThreadID: LongWord read FThreadID;
    property Priority: LongInt read FPriority write SetPriority;
    property Suspended: Boolean read FSuspended;
    property Finished: Boolean read FFinished;
    property Parameter: Pointer read FParameter;
    property OnTerminate: TNotifyEvent read FOnTerminate write FOnTerminate;
  end;

var
  { Component classes the form data reader may make by name. }
  ClassRegistry: TList;
  { Property and class editor entries, and the experts for the host. }
  EditorRegistry: TList;
  ExpertList: TList;
  { Set by the palette library's set-up: inside the designer. }
  DesignerMode: Boolean;
  PaletteLibraryMode: Boolean;
  { While true every new component is a default instance. }
  CreatingDefaultInstance: Boolean;
{$IFDEF OLDBUILD}
threadvar
  { The owner of the component whose set-up runs (older build). }
  CreatingOwner: TComponent;
var
{$ENDIF}
  DesignerStyleRead: Boolean;
  { Let a waiting thread process messages (the application sets them). }
  ThreadProcessMessagesHook: TProcedure;
  ThreadIdleHook: TProcedure;
  { Asked by SearchClassByName for a name the registry does not hold. }
  SearchClassHook: TSearchClassHook;
  { Asked by CallPropertyEditor and CallClassPropertyEditor for what the
    registry does not hold. }
  PropertyEditorHook: TPropertyEditorHook;
  ClassEditorHook: TClassEditorHook;
  { The form data reader: the component being read (the owner of every
    component it makes) and the links of the current level. }
  FormDataRoot: TComponent;
  PendingLinks: Pointer;
  { When set, the failure texts of the form data reader and of the
    property editors go to it instead of a message box. }
  FailureBoxHook: TFailureBoxHook;

function GetPropInfo(Instance: TObject; const Name: String; var Info: TPublishedPropertyInfo): Boolean;
{$IFDEF OLDBUILD}
{ The writer of UFD30 component records (ClassesUfdWriter.inc): the names
  it writes are offsets into UfdNamePool (heap copies of the names, in
  order), which the caller creates, writes behind its block and empties. }
var
  UfdNamePool: TList;
function UfdNameIndex(const Name: String): LongWord;
procedure UfdClearNames;
function UfdWriteChildren(Component: TComponent; ResourceStream, Stream: TStream): Boolean;
function UfdWriteProperties(Stream: TStream; Table: Pointer; Component: TComponent; ParentClass: TClass): Boolean;
function FindPublishedFieldByOffset(Offset: LongWord; Component: TComponent): PString;
{$ENDIF}
function SetPropValue(Instance: TObject; Access: LongWord; TypeCode: Byte; Size: LongInt;
  Value: Pointer): Boolean;
function FormatMethodHeader(Instance: TObject; const PropName: String): String;

function MessageBox(const Text: String; Kind: LongInt; Buttons: LongWord): LongInt;
function ErrorBox(const Text: String): LongInt;
function SameBytes(P1, P2: Pointer; Count: LongWord): Boolean;

procedure RegisterClasses(const AClasses: array of TComponentClass);
function SearchClassByName(const Name: String): TComponentClass;
function InDesigner: Boolean;

const
  { CallPropertyEditor's answer when the editor raised an exception. }
  EditorFailed = -1;

procedure InitComponentFromUFD(Component: TComponent);
procedure SetupUFDGuarded(Component: TComponent);
procedure BindUFDLinks(Component: TComponent);
function FindUFDClassEntry(First: Pointer; const ClassName: String; N: LongInt; const UnitName: String): Pointer;
function GetStrAtOffset(NameTable: Pointer; Offset: LongWord): String;
function FindLoadingOwner(C: TComponent): TComponent;
function FindOwnerOfClass(C: TComponent; const ClassName: String): TComponent;
procedure AddUFDLink(Owner, C: TComponent; const Method, Decl, Prop: String);
function GetPropValue(Instance: TObject; ReadValue: LongWord; TypeCode: Byte; Size: LongInt;
  Buffer: Pointer): Boolean;

procedure RegisterPropertyEditor(AClass: TClass; const PropertyName: String; Editor: TPropertyEditorClass);
procedure RegisterClassEditor(AClass: TClass; Editor: TPropertyEditorClass);
function CallPropertyEditor(Component: TComponent; const PropertyName: String; Value: Pointer;
  ValueLength: LongInt; ListVar: Pointer): LongInt;
function CallClassPropertyEditor(ObjVar: Pointer): LongInt;
function GetExperts: TList;

implementation

const
  MsgListError = 65123;
  MsgDupeError = 65125;
  MsgSortedInsert = 65126;
  ListLimit = $1FFFFFFF;

{ ---- TList -------------------------------------------------------------------- }

destructor TList.Destroy;
begin
  Clear;
  inherited Destroy;
end;

procedure TList.Error;
begin
  raise EListError.Create(LoadNLSStr(MsgListError));
end;

procedure TList.Grow;
var
  Step: LongInt;
begin
  Step := FGrowth;
  if Step <= 0 then
    if FCapacity < 128 then Step := 16 else Step := FCapacity shr 3;
  SetCapacity(FCapacity + Step);
end;

procedure TList.SetCapacity(NewCapacity: LongInt);
var
  NewList: PPointerArray;
begin
  if (NewCapacity > ListLimit) or (NewCapacity < FCount) then begin
    Error;
    Exit;
  end;
  if NewCapacity = FCapacity then Exit;
  NewList := nil;
  if NewCapacity > 0 then begin
    GetMem(NewList, NewCapacity * 4);
    if FCount > 0 then System.Move(FList^, NewList^, FCount * 4);
  end;
  if FList <> nil then FreeMem(FList, FCapacity * 4);
  FCapacity := NewCapacity;
  FList := NewList;
end;

procedure TList.FreeItem(Item: Pointer);
begin
  if Assigned(FOnFreeItem) then FOnFreeItem(Self, Item);
end;

procedure TList.Clear;
begin
  SetCount(0);
  SetCapacity(0);
end;

function TList.Get(Index: LongInt): Pointer;
begin
  Result := nil;
  if (Index < 0) or (Index >= FCount) then Error
  else Result := FList^[Index];
end;

procedure TList.Put(Index: LongInt; Item: Pointer);
begin
  if (Index < 0) or (Index >= FCount) then Error
  else FList^[Index] := Item;
end;

function TList.Add(Item: Pointer): LongInt;
begin
  if FCount = FCapacity then Grow;
  Result := -1;
  if FCount = FCapacity then Exit;
  FList^[FCount] := Item;
  Inc(FCount);
  Result := FCount - 1;
end;

procedure TList.Insert(Index: LongInt; Item: Pointer);
begin
  if (Index < 0) or (Index > FCount) then begin
    Error;
    Exit;
  end;
  if FCount = FCapacity then Grow;
  if FCount = FCapacity then Exit;
  if Index <> FCount then System.Move(FList^[Index], FList^[Index + 1], (FCount - Index) * 4);
  FList^[Index] := Item;
  Inc(FCount);
end;

procedure TList.Delete(Index: LongInt);
begin
  if (Index < 0) or (Index >= FCount) then begin
    Error;
    Exit;
  end;
  FreeItem(FList^[Index]);
  Dec(FCount);
  if Index <> FCount then System.Move(FList^[Index + 1], FList^[Index], (FCount - Index) * 4);
end;

function TList.Remove(Item: Pointer): LongInt;
begin
  Result := IndexOf(Item);
  if Result >= 0 then Delete(Result);
end;

function TList.IndexOf(Item: Pointer): LongInt;
var
  I: LongInt;
begin
  Result := -1;
  for I := 0 to FCount - 1 do
    if FList^[I] = Item then begin
      Result := I;
      Exit;
    end;
end;

procedure TList.Exchange(Index1, Index2: LongInt);
var
  T: Pointer;
begin
  T := Get(Index1);
  Put(Index1, Get(Index2));
  Put(Index2, T);
end;

procedure TList.Move(CurIndex, NewIndex: LongInt);
var
  Item: Pointer;
begin
  if (CurIndex < 0) or (CurIndex >= FCount) or (NewIndex < 0) or (NewIndex >= FCount) then begin
    Error;
    Exit;
  end;
  if CurIndex = NewIndex then Exit;
  Item := FList^[CurIndex];
  if CurIndex < NewIndex then System.Move(FList^[CurIndex + 1], FList^[CurIndex], (NewIndex - CurIndex) * 4)
  else System.Move(FList^[NewIndex], FList^[NewIndex + 1], (CurIndex - NewIndex) * 4);
  FList^[NewIndex] := Item;
end;

function TList.First: Pointer;
begin
  Result := Get(0);
end;

function TList.Last: Pointer;
begin
  Result := Get(FCount - 1);
end;

procedure TList.Pack;
var
  I: LongInt;
begin
  for I := FCount - 1 downto 0 do
    if FList^[I] = nil then Delete(I);
end;

procedure TList.SetCount(NewCount: LongInt);
var
  I: LongInt;
begin
  if NewCount = FCount then Exit;
  if (NewCount > ListLimit) or (NewCount < 0) then begin
    Error;
    Exit;
  end;
  if NewCount > FCapacity then begin
    SetCapacity(NewCount);
    if NewCount > FCapacity then Exit;
  end;
  if NewCount < FCount then
    for I := NewCount to FCount - 1 do FreeItem(FList^[I])
  else
    for I := FCount to NewCount - 1 do FList^[I] := nil;
  FCount := NewCount;
end;

{$I ClassesStrings.inc}
{$I ClassesStreams.inc}
{$I ClassesProps.inc}
{$I ClassesBoxes.inc}
{$I ClassesComponents.inc}
{$I ClassesFormData.inc}
{$I ClassesDesigner.inc}
{$I classthreads.inc}
{$I ClassesThreads.inc}
{$IFDEF OLDBUILD}
{$I ClassesUfdWriter.inc}
{$ENDIF}

begin
  ThreadProcessMessagesHook := nil;
  ThreadIdleHook := nil;
  SearchClassHook := nil;
  PaletteLibraryMode := False;
  CreatingDefaultInstance := False;
  DesignerMode := False;
  DesignerStyleRead := False;
  ClassRegistry := TList.Create;
  EditorRegistry := TList.Create;
  ExpertList := TList.Create;
end.
