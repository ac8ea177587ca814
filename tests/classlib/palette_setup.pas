{ EXPECT
  options: -T1 -M
  library: palhost.pas
  os2only: the class library runs on os2run's Presentation Manager
  output: before the set-up: the library's own screen yes, its own is-test no
  output: hook called: 0
  output: screen, application and empty string are the program's: yes yes yes
  output: designer flags: yes
  output: the library's object is a TShared here: yes, mark 7
  output: the program's TShared is one in the library: yes, a TComponent is not: no
  output: freed here what the library allocated, and the reverse: yes
  output: a block the program freed is the library's next: yes
  output: both modules allocating at once on two threads: heap intact yes
}
{ The palette library's set-up: the host hands its heap, screen,
  application, clipboard and empty string to the library through
  SETUPTVPAL.  Afterwards objects and blocks that either module allocated
  are freed by the other, an object of a class that both modules define
  (each with its own class record) passes the other's `is` test, and the
  library answers with the program's objects (and, before the set-up,
  with its own, and its `is` test tells the classes apart); the library
  takes the host's heap lock, so a thread allocating through the library
  and one allocating in the program at the same time keep the heap
  whole. }
program PaletteSetup;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TShared = class(TComponent)
    Mark: LongInt;
  end;

procedure LibSetup(var Setup: TPaletteSetupRecord); external 'PALHOST' index 1;
function LibMake: TObject; external 'PALHOST' name 'LIBMAKE';
function LibIsShared(Obj: TObject): Boolean; external 'PALHOST' name 'LIBISSHARED';
function LibGetMem(Size: LongWord): Pointer; external 'PALHOST' name 'LIBGETMEM';
procedure LibFreeMem(P: Pointer; Size: LongWord); external 'PALHOST' name 'LIBFREEMEM';
function LibScreen: TScreen; external 'PALHOST' name 'LIBSCREEN';
function LibApplication: TApplication; external 'PALHOST' name 'LIBAPPLICATION';
function LibEmpty: PString; external 'PALHOST' name 'LIBEMPTY';
function LibDesigner: Boolean; external 'PALHOST' name 'LIBDESIGNER';

const
  Rounds = 20000;

var
  Setup: TPaletteSetupRecord;
  Tid, Started: LongWord;
  Broken: Boolean;
  Mine: TShared;
  Plain: TComponent;
  Theirs: TObject;
  P, Q: Pointer;

{ Allocates through the library: blocks of several sizes, each filled
  with a mark and checked before it goes back. }
function Churn(Parameter: Pointer): LongInt;
var
  I, K, Size: LongInt;
  B: PByteArray;
begin
  for I := 1 to Rounds do begin
    Size := 16 + (I mod 7) * 40;
    B := LibGetMem(Size);
    for K := 0 to Size - 1 do B^[K] := $5A;
    for K := 0 to Size - 1 do
      if B^[K] <> $5A then Broken := True;
    LibFreeMem(B, Size);
  end;
  Churn := LongInt(Parameter);
end;

procedure ChurnHere;
var
  I, K, Size: LongInt;
  B: PByteArray;
begin
  for I := 1 to Rounds do begin
    Size := 24 + (I mod 5) * 56;
    GetMem(B, Size);
    for K := 0 to Size - 1 do B^[K] := $A5;
    for K := 0 to Size - 1 do
      if B^[K] <> $A5 then Broken := True;
    FreeMem(B, Size);
  end;
end;

begin
  Application := TApplication.Create;
  Mine := TShared.Create(nil);
  Plain := TComponent.Create(nil);
  Say('before the set-up: the library''s own screen ' + Yes((LibScreen <> nil) and (LibScreen <> Screen)) +
    ', its own is-test ' + Yes(LibIsShared(Mine)));
  FillPaletteSetup(Setup);
  Setup.HookCalled := 5;
  LibSetup(Setup);
  Say('hook called: ' + Num(Setup.HookCalled));
  Say('screen, application and empty string are the program''s: ' + Yes(LibScreen = Screen) + ' ' +
    Yes(LibApplication = Application) + ' ' + Yes(LibEmpty = NewStr('')));
  Say('designer flags: ' + Yes(LibDesigner));

  { The set-up switches the library to class identity by name; the host
    compares by name itself (its own run-time's switch). }
  ClassIdentityByName := True;
  Theirs := LibMake;
  Say('the library''s object is a TShared here: ' + Yes(Theirs is TShared) + ', mark ' +
    Num(TShared(Theirs).Mark));
  Say('the program''s TShared is one in the library: ' + Yes(LibIsShared(Mine)) + ', a TComponent is not: ' +
    Yes(LibIsShared(Plain)));

  P := LibGetMem(1000);
  GetMem(Q, 3000);
  FreeMem(P, 1000);
  LibFreeMem(Q, 3000);
  Theirs.Free;
  Say('freed here what the library allocated, and the reverse: yes');
  { One heap: the space one module gives back is what the other takes
    next. }
  GetMem(P, 2000);
  FreeMem(P, 2000);
  Q := LibGetMem(2000);
  Say('a block the program freed is the library''s next: ' + Yes(Q = P));
  LibFreeMem(Q, 2000);
  Broken := False;
  Tid := BeginThread(nil, 65536, @Churn, nil, 0, Started);
  ChurnHere;
  DosWaitThread(Tid, 0);
  Say('both modules allocating at once on two threads: heap intact ' + Yes(not Broken));
  Mine.Free;
  Plain.Free;
  Application.Free;
end.
