{ Unit SYSTEM: the run-time library's root unit.  Every other module uses
  it implicitly.  The compiler looks some of these declarations up by
  name: TObject (the root class), TVarRec (the element of ARRAY OF CONST
  parameters) and the AnsiString variants that SETLENGTH, DELETE, INSERT,
  SETSTRING, COPY and POS calls are redirected to. }
unit System;

interface

type
  PChar = ^CString;
  PLongInt = ^LongInt;
  HWND = LongWord;

  TObject = class;
  TClass = class of TObject;

  TObject = class
    constructor Create;
    destructor Destroy; virtual;
    procedure Free;
    class function ClassName: String;
    class function ClassParent: TClass;
    class function InstanceSize: LongInt;
    function ClassType: TClass;
    procedure Dispatch(var Message);
    procedure DefaultHandler(var Message); virtual;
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

var
  ExitProc: Pointer;
  ExitCode: LongInt;
  ErrorAddr: Pointer;
  RaiseIOError: Byte;
  DllModule: LongWord;
  DllTerminating: LongWord;
  DllInitTermResult: LongWord;
  EnvStart: Pointer;
  ArgStart: Pointer;
  ApplicationType: Byte;
  ModuleCount: Byte;

{ AnsiString targets of the redirected standard routines. }
procedure AnsiSetLength(var S: AnsiString; NewLength: LongInt);
procedure AnsiDelete(var S: AnsiString; Index, Count: LongInt);
procedure AnsiSetString(var S: AnsiString; Buffer: PChar; Len: LongInt);
procedure AnsiInsertStr(const Source: AnsiString; var S: AnsiString; Index: LongInt);
function AnsiCopy(const S: AnsiString; Index, Count: LongInt): AnsiString;
function AnsiInsert(const Source: AnsiString; const S: AnsiString; Index: LongInt): AnsiString;
function AnsiPos(const S: AnsiString; const Substr: String): LongInt;
function AnsiPosStr(const Substr: String; const S: AnsiString): LongInt;

implementation

constructor TObject.Create;
begin
end;

destructor TObject.Destroy;
begin
end;

procedure TObject.Free;
begin
  if Self <> nil then Destroy;
end;

class function TObject.ClassName: String;
begin
  Result := '';
end;

class function TObject.ClassParent: TClass;
begin
  Result := nil;
end;

class function TObject.InstanceSize: LongInt;
begin
  Result := 0;
end;

function TObject.ClassType: TClass;
begin
  Result := nil;
end;

procedure TObject.Dispatch(var Message);
begin
  DefaultHandler(Message);
end;

procedure TObject.DefaultHandler(var Message);
begin
end;

procedure AnsiSetLength(var S: AnsiString; NewLength: LongInt);
begin
end;

procedure AnsiDelete(var S: AnsiString; Index, Count: LongInt);
begin
end;

procedure AnsiSetString(var S: AnsiString; Buffer: PChar; Len: LongInt);
begin
end;

procedure AnsiInsertStr(const Source: AnsiString; var S: AnsiString; Index: LongInt);
begin
end;

function AnsiCopy(const S: AnsiString; Index, Count: LongInt): AnsiString;
begin
  Result := '';
end;

function AnsiInsert(const Source: AnsiString; const S: AnsiString; Index: LongInt): AnsiString;
begin
  Result := S;
end;

function AnsiPos(const S: AnsiString; const Substr: String): LongInt;
begin
  Result := 0;
end;

function AnsiPosStr(const Substr: String; const S: AnsiString): LongInt;
begin
  Result := 0;
end;

end.
