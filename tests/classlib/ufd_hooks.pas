{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: tab orders 2 0 1: B C A
  output: the same tab order twice: F E
  output: a tab order outside the list: H
  output: a loaded child went into its container: yes
  output: font written: yes, the block holds "Helv!BOLD!" yes, one directory entry yes
  output: a sub-object writes no font: yes, nothing stored yes
  output: a stream of another kind: refused yes
  output: font read back: Helv bold yes
  output: rnFont without data ignored: yes
}
{ What a control does with form data: after loading, the tab list follows
  the TabOrder values of the loaded children (a later one at the same
  place replaces the earlier, one outside the list goes), and the control
  joins the container it was read in; its font is stored as the named
  block "rnFont" through the writer's resource stream (not for a
  sub-object) and read back from such a block. }
program UfdHooks;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

var
  P, X: TControl;
  Stream: TUFDResourceStream;
  Props: TMemoryStream;
  Bold: TFont;
  Block: Pointer;
  Size: LongInt;
  Text: String;

function Loaded(Parent: TControl; const Name: String; Order: LongInt): TControl;
var
  C: TControl;
begin
  C := TControl.Create(nil);
  C.SetName(Name);
  C.SetParent(Parent);
  C.FComponentState := C.FComponentState or StateLoaded;
  C.FTabOrder := Order;
  Loaded := C;
end;

function TabNames(C: TControl): String;
var
  I: LongInt;
  S: String;
begin
  S := '';
  for I := 0 to C.TabList.Count - 1 do begin
    if S <> '' then S := S + ' ';
    S := S + TControl(C.TabList.List^[I]).GetName;
  end;
  TabNames := S;
end;

function Contains(S: TStream; const Text: String): Boolean;
var
  Data: String;
  N: LongInt;
begin
  N := S.GetSize;
  if N > 255 then N := 255;
  SetLength(Data, N);
  S.SetPosition(0);
  S.ReadBuffer(Data[1], N);
  Contains := Pos(Text, Data) > 0;
end;

begin
  P := TControl.Create(nil);
  Loaded(P, 'A', 2);
  Loaded(P, 'B', 0);
  Loaded(P, 'C', 1);
  P.LoadedFromUFD(nil);
  Say('tab orders 2 0 1: ' + TabNames(P));
  P.Free;

  P := TControl.Create(nil);
  Loaded(P, 'D', 1);
  Loaded(P, 'E', 1);
  Loaded(P, 'F', 0);
  P.LoadedFromUFD(nil);
  Say('the same tab order twice: ' + TabNames(P));
  P.Free;

  P := TControl.Create(nil);
  Loaded(P, 'G', 5);
  Loaded(P, 'H', 0);
  P.LoadedFromUFD(nil);
  Say('a tab order outside the list: ' + TabNames(P));

  X := TControl.Create(nil);
  X.LoadedFromUFD(P);
  Say('a loaded child went into its container: ' + Yes((X.Parent = P) and (P.TabList.IndexOf(X) >= 0)));

  Bold := Screen.GetFontFromPointSize('Helv.Bold', 10);
  X.Font := Bold;
  Stream := TUFDResourceStream.Create;
  Props := TMemoryStream.Create;
  Stream.FPropertyStream := Props;
  Say('font written: ' + Yes(X.WriteUFDResource(Stream)) + ', the block holds "Helv!BOLD!" ' +
    Yes(Contains(Stream, 'Helv!BOLD!')) + ', one directory entry ' + Yes(Props.GetSize = 4));
  Stream.Free;
  Props.Free;

  Stream := TUFDResourceStream.Create;
  Props := TMemoryStream.Create;
  Stream.FPropertyStream := Props;
  X.FComponentState := X.FComponentState or StateSubObject;
  Say('a sub-object writes no font: ' + Yes(X.WriteUFDResource(Stream)) + ', nothing stored ' +
    Yes((Stream.GetSize = 0) and (Props.GetSize = 0)));
  X.FComponentState := X.FComponentState and not StateSubObject;
  Stream.Free;
  Props.Free;
  Props := TMemoryStream.Create;
  Say('a stream of another kind: refused ' + Yes(not X.WriteUFDResource(Props)));
  Props.Free;

  BuildFontResource(Bold, Block, Size);
  X.Font := Screen.GetSystemDefaultFont;
  X.ReadUFDResource('rnFont', Block, Size);
  Text := X.Font.GetName;
  Say('font read back: ' + Text + ' bold ' + Yes(faBold in X.Font.GetAttr));
  X.ReadUFDResource('rnFont', nil, 0);
  Say('rnFont without data ignored: ' + Yes(X.Font.GetName = Text));
  FreeMem(Block, Size);
  P.Free;
end.
