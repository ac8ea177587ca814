{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: area 0 0 391 271
  output: inserted with no size: 0 0 391 271
  output: tile 1 mode 0: 0 0 391 271
  output: tile 1 mode 1: 0 0 391 271
  output: tile 2: C1 0 136 391 135 | C2 0 1 391 135
  output: tile 3: C1 0 0 130 271 | C2 130 0 130 271 | C3 260 0 130 271
  output: tile 5: C1 0 136 195 135 | C2 195 136 195 135 | C3 0 1 130 135 | C4 130 1 130 135 | C5 260 1 130 135
  output: tile 5 mode 0: C1 0 0 391 54 | C2 0 54 391 54 | C3 0 108 391 54 | C4 0 162 391 54 | C5 0 216 391 55
  output: active child placed last: C3 last yes
  output: cascade: C1 0 0 391 271 | C2 24 0 367 247 | C4 48 0 343 223 | C5 72 0 319 199 | C3 96 0 295 175
  output: a minimized child is restored: yes
  output: next after the last: C1
  output: previous before the first: C3
  output: close all: minimized 5
  output: one child: next keeps C1
  output: activation: deactivate C1, activate C2
}
{ Multiple-document forms: children go to the MDI form's own list and
  one inserted without size covers the client area; tiling in the grid
  (default), horizontal and vertical modes, with the active child placed
  last; cascading keeps every bottom edge; a minimized child is restored
  first; cycling wraps at both ends and needs two children; closing all
  minimizes each (the default action of a child); a child's activation
  tells the MDI form. }
program MdiForms;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  THandlers = class
    Log: String;
    procedure Activated(Sender: TObject; Child: TForm);
    procedure Deactivated(Sender: TObject; Child: TForm);
  end;

var
  Main: TForm;
  Kids: array[1..5] of TForm;
  H: THandlers;

procedure THandlers.Activated(Sender: TObject; Child: TForm);
begin
  if Sender = Main then Log := Log + ', activate ' + Child.Name;
end;

procedure THandlers.Deactivated(Sender: TObject; Child: TForm);
begin
  if Sender = Main then Log := Log + 'deactivate ' + Child.Name;
end;

function Geometry(F: TForm): String;
begin
  Geometry := Num(F.Left) + ' ' + Num(F.Bottom) + ' ' + Num(F.Width) + ' ' + Num(F.Height);
end;

function Layout: String;
var
  I: LongInt;
  S: String;
begin
  S := '';
  for I := 0 to Main.MDIChildCount - 1 do begin
    if I > 0 then S := S + ' | ';
    S := S + Main.MDIChildren[I].Name + ' ' + Geometry(Main.MDIChildren[I]);
  end;
  Layout := S;
end;

procedure AddChildren(N: LongInt);
var
  I: LongInt;
begin
  for I := 1 to N do begin
    Kids[I] := TForm.Create(nil);
    Kids[I].Name := 'C' + Num(I);
    Kids[I].FormStyle := fsMDIChild;
    Kids[I].SetWindowPos(10, 10, 100, 80);
    Kids[I].SetParent(Main);
  end;
end;

procedure FreeChildren;
begin
  while Main.MDIChildCount > 0 do Main.MDIChildren[0].Free;
end;

var
  R: TRect;
  I, Minimized: LongInt;
begin
  Application := TApplication.Create;
  H := THandlers.Create;
  Main := TForm.Create(nil);
  Main.FormStyle := fsMDIForm;
  Main.SetWindowPos(100, 100, 400, 300);
  Main.Show;
  R := Main.GetTileCascadeRect;
  Say('area ' + Num(R.Left) + ' ' + Num(R.Bottom) + ' ' + Num(R.Right) + ' ' + Num(R.Top));

  Kids[1] := TForm.Create(nil);
  Kids[1].Name := 'C1';
  Kids[1].FormStyle := fsMDIChild;
  Kids[1].SetParent(Main);
  Say('inserted with no size: ' + Geometry(Kids[1]));
  Kids[1].SetWindowPos(10, 10, 50, 50);
  Main.TileMode := 0;
  Main.TileMDIChildren;
  Say('tile 1 mode 0: ' + Geometry(Kids[1]));
  Kids[1].SetWindowPos(10, 10, 50, 50);
  Main.TileMode := 1;
  Main.TileMDIChildren;
  Say('tile 1 mode 1: ' + Geometry(Kids[1]));
  FreeChildren;

  Main.TileMode := 2;
  AddChildren(2);
  Main.TileMDIChildren;
  Say('tile 2: ' + Layout);
  FreeChildren;
  AddChildren(3);
  Main.TileMDIChildren;
  Say('tile 3: ' + Layout);
  FreeChildren;
  AddChildren(5);
  Main.TileMDIChildren;
  Say('tile 5: ' + Layout);
  Main.TileMode := 0;
  Main.TileMDIChildren;
  Say('tile 5 mode 0: ' + Layout);

  Main.FTOPMDICHILD := Kids[3];
  Main.TileMDIChildren;
  Say('active child placed last: C3 last ' + Yes(Main.MDIChildren[4] = Kids[3]));
  Main.CascadeMDIChildren;
  Say('cascade: ' + Layout);
  Kids[2].WindowState := wsMinimized;
  Main.TileMDIChildren;
  Say('a minimized child is restored: ' + Yes(Kids[2].WindowState = wsNormal));

  Main.NextMDIChild;
  Say('next after the last: ' + Main.ActiveMDIChild.Name);
  Main.PreviousMDIChild;
  Say('previous before the first: ' + Main.ActiveMDIChild.Name);

  Main.CloseMDIChildren;
  Minimized := 0;
  for I := 0 to Main.MDIChildCount - 1 do
    if Main.MDIChildren[I].WindowState = wsMinimized then Inc(Minimized);
  Say('close all: minimized ' + Num(Minimized));
  FreeChildren;

  AddChildren(1);
  Main.NextMDIChild;
  Say('one child: next keeps ' + Main.ActiveMDIChild.Name);
  FreeChildren;

  AddChildren(2);
  Main.OnMDIActivate := H.Activated;
  Main.OnMDIDeactivate := H.Deactivated;
  Main.FTOPMDICHILD := Kids[1];
  H.Log := '';
  Kids[2].ToTop;
  ProcessMessages;
  Say('activation: ' + H.Log);
  FreeChildren;
  Main.Free;
  H.Free;
  Application.Free;
end.
