{ Unit Classes: the lists of the class library: TList, the abstract
  string list TStrings and the string list TStringList, with the
  Name=Value operations and the sorting and case setters.  TStream is
  declared with its slots (all abstract here) so that the string lists
  can load and save their lines through streams; the stream classes
  themselves fill them in.

  What this unit decides itself:
  - PUT on a sorted TStringList refuses with EListError and message
    65126, as INSERT does, instead of putting the list out of order
    (after the CHANGING event, with no CHANGED).
  - MOVE clears FINTERNALCALL again when its reinsertion raises.

  Name=Value operations: in the older (console) build (OLDBUILD) they are
  TStrings' virtual slots 4 to 6 (GETVALUE, SETVALUE, FINDVALUE) and the
  other slots follow behind them; that build has no GetTextStr and
  SetTextStr.  In this build they are static methods, so the slot
  numbers of the other operations stay as the class library expects. }
unit Classes;

interface

uses SysUtils;

type
  EListError = class(Exception);
  EStringListError = class(Exception);

  TNotifyEvent = procedure(Sender: TObject) of object;
  TFreeItemEvent = procedure(Sender: TObject; Item: Pointer) of object;

  TPointerArray = array[0..$1FFFFFFE] of Pointer;
  PPointerArray = ^TPointerArray;

  TList = class(TObject)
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
    property Count: LongInt read FCount;
    property Capacity: LongInt read FCapacity;
  end;

  { The stream slots the string lists use; the stream classes give them
    their bodies. }
  TStream = class(TObject)
{$IFDEF OLDBUILD}
    procedure ReadError; virtual; abstract;
    procedure WriteError; virtual; abstract;
    procedure CreateError; virtual; abstract;
    procedure OpenError; virtual; abstract;
    procedure SeekError; virtual; abstract;
{$ENDIF}
    function GetSize: LongInt; virtual; abstract;
{$IFNDEF OLDBUILD}
    procedure Error(Id: Word); virtual; abstract;
{$ENDIF}
    function Read(var Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Write(const Buffer; Count: LongInt): LongInt; virtual; abstract;
    function Seek(Offset: LongInt; Origin: Word): LongInt; virtual; abstract;
    function EndOfData: Boolean; virtual; abstract;
    function ReadLn: String; virtual; abstract;
    procedure WriteLn(const S: String); virtual; abstract;
  end;

  TStrings = class(TObject)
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
  end;

  TDuplicates = (dupIgnore, dupAccept, dupError);

  TStringList = class(TStrings)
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
    procedure InsertItem(Index: LongInt; const S: String);
    function Compare(const S1, S2: String): LongInt;
    function ItemAt(K: LongInt): String;
    procedure Sift(K, N: LongInt);
    procedure SetCaseSensitive(Value: Boolean);
    property Sorted: Boolean read FSorted write SetSorted;
    property CaseSensitive: Boolean read FCaseSensitive write SetCaseSensitive;
    property Duplicates: TDuplicates read FDuplicates write FDuplicates;
  end;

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

end.
