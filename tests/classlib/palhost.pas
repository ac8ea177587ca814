{ The library of palette_setup: the class library's set-up export, a class
  that the program defines as well, and what the program asks of the
  library's state. }
library PalHost;

uses SysUtils, Classes, Forms;

type
  TShared = class(TComponent)
    Mark: LongInt;
  end;

function LibMake: TObject;
var
  S: TShared;
begin
  S := TShared.Create(nil);
  S.Mark := 7;
  LibMake := S;
end;

function LibIsShared(Obj: TObject): Boolean;
begin
  LibIsShared := Obj is TShared;
end;

function LibGetMem(Size: LongWord): Pointer;
var
  P: Pointer;
begin
  GetMem(P, Size);
  LibGetMem := P;
end;

procedure LibFreeMem(P: Pointer; Size: LongWord);
begin
  FreeMem(P, Size);
end;

function LibScreen: TScreen;
begin
  LibScreen := Screen;
end;

function LibApplication: TApplication;
begin
  LibApplication := Application;
end;

function LibEmpty: PString;
begin
  LibEmpty := NewStr('');
end;

function LibDesigner: Boolean;
begin
  LibDesigner := InDesigner and DesignerFallback and ClassIdentityByName;
end;

exports
  SetupTVPal index 1,
  LibMake name 'LIBMAKE',
  LibIsShared name 'LIBISSHARED',
  LibGetMem name 'LIBGETMEM',
  LibFreeMem name 'LIBFREEMEM',
  LibScreen name 'LIBSCREEN',
  LibApplication name 'LIBAPPLICATION',
  LibEmpty name 'LIBEMPTY',
  LibDesigner name 'LIBDESIGNER';

begin
end.
