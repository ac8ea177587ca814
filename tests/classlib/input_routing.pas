{ EXPECT
  options: -T1 -M
  pmscript: input_routing.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: colours: red child FF0000 parent flag yes, own child 00FF00
  output: the child's own colour: 0000FF, parent flag no; the parent's next colour reaches it: no
  output: colour parameters set from outside: Color 123456, PenColor 654321
  output: font parameter 10.Helv: Helv 10 points, the screen's yes
  output: font parameter without a point: unchanged yes
  output: command 300: OnCommand cleared it, CommandEvent no, to the default no
  output: command 301: CommandEvent 301, to the default yes
  output: down in the container at 30,25 from Container
  output: down in the container at 180,80 from Container
}
{ Input and its routing: a parent's colour reaches the children whose
  ParentColor is set, and a child that sets its own colour leaves them; a
  colour presentation parameter set on the window from outside becomes
  the control's colour; a font presentation parameter with a point size
  gives the screen's font, one without a point is ignored; WM_COMMAND goes
  to OnCommand and, while not cleared, to COMMANDEVENT, and reaches the
  default handling only when not cleared; a press on a sub-object without
  a handler reaches its container in the container's co-ordinates, a press
  on a plain child does not. }
program InputRouting;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TCommander = class(TControl)
    Seen: TCommand;
    Defaulted: Boolean;
    procedure CommandEvent(var Command: TCommand); override;
    procedure DefaultHandler(var Message); override;
  end;

  TEvents = class
    Presses: LongInt;
    procedure Down(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X: LongInt; Y: LongInt);
    procedure Command(Sender: TObject; var Command: TCommand);
  end;

var
  Container: TCommander;
  Sub, Plain, RedChild, OwnChild: TControl;
  Events: TEvents;
  Text: String;
  Before: TFont;
  Rgb: LongWord;

procedure TCommander.CommandEvent(var Command: TCommand);
begin
  Seen := Command;
end;

procedure TCommander.DefaultHandler(var Message);
begin
  if TMessageRec(Message).Msg = WM_COMMAND then Defaulted := True;
  inherited DefaultHandler(Message);
end;

procedure TEvents.Down(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X: LongInt; Y: LongInt);
begin
  Inc(Presses);
  if (Button = mbLeft) and not (ssShift in Shift) then
    Say('down in the container at ' + Num(X) + ',' + Num(Y) + ' from ' + TComponent(Sender).GetName);
  if Presses = 2 then Quit(Container.Handle);
end;

procedure TEvents.Command(Sender: TObject; var Command: TCommand);
begin
  if (Sender = Container) and (Command = 300) then Command := 0;
end;

function Child(const Name: String; L, B: LongInt): TControl;
var
  C: TControl;
begin
  C := TControl.Create(nil);
  C.SetName(Name);
  C.SetWindowPos(L, B, 50, 30);
  C.SetParent(Container);
  Child := C;
end;

procedure SetFontText(C: TControl; const S: String);
var
  Z: array[0..31] of Char;
  I: LongInt;
begin
  for I := 1 to Length(S) do Z[I - 1] := S[I];
  Z[Length(S)] := #0;
  WinSetPresParam(C.Handle, PP_FONTNAMESIZE, Length(S) + 1, @Z[0]);
end;

begin
  Events := TEvents.Create;
  Container := TCommander.Create(nil);
  Container.SetName('Container');
  Container.SetWindowPos(100, 100, 200, 100);
  Container.OnMouseDown := Events.Down;
  Container.OnCommand := Events.Command;
  Sub := Child('Sub', 20, 20);
  Sub.FComponentState := Sub.FComponentState or StateSubObject;
  Plain := Child('Plain', 120, 20);
  RedChild := Child('RedChild', 20, 60);
  RedChild.ParentColor := True;
  OwnChild := Child('OwnChild', 120, 60);
  OwnChild.Color := clLime;
  Container.Show;

  Container.Color := clRed;
  Say('colours: red child ' + Copy(Hex(RedChild.Color), 3, 6) + ' parent flag ' + Yes(RedChild.ParentColor) +
    ', own child ' + Copy(Hex(OwnChild.Color), 3, 6));
  RedChild.Color := clBlue;
  Container.Color := clYellow;
  Text := 'the child''s own colour: ' + Copy(Hex(RedChild.Color), 3, 6) + ', parent flag ' +
    Yes(RedChild.ParentColor);
  Say(Text + '; the parent''s next colour reaches it: ' + Yes(RedChild.Color = clYellow));

  Rgb := $123456;
  WinSetPresParam(OwnChild.Handle, PP_BACKGROUNDCOLOR, 4, @Rgb);
  Rgb := $654321;
  WinSetPresParam(OwnChild.Handle, PP_FOREGROUNDCOLOR, 4, @Rgb);
  Say('colour parameters set from outside: Color ' + Copy(Hex(OwnChild.Color), 3, 6) + ', PenColor ' +
    Copy(Hex(OwnChild.PenColor), 3, 6));
  SetFontText(Plain, '10.Helv');
  Say('font parameter 10.Helv: ' + Plain.Font.GetName + ' ' + Num(Plain.Font.PointSize) + ' points, the screen''s ' +
    Yes(Plain.Font = Screen.GetFontFromPointSize('Helv', 10)));
  Before := Plain.Font;
  SetFontText(Plain, 'Courier');
  Say('font parameter without a point: unchanged ' + Yes(Plain.Font = Before));

  { (Source 0: neither a push button nor a menu.) }
  WinSendMsg(Container.Handle, WM_COMMAND, 300, 0);
  Say('command 300: OnCommand cleared it, CommandEvent ' + Yes(Container.Seen <> 0) + ', to the default ' +
    Yes(Container.Defaulted));
  WinSendMsg(Container.Handle, WM_COMMAND, 301, 0);
  Say('command 301: CommandEvent ' + Num(Container.Seen) + ', to the default ' + Yes(Container.Defaulted));
  RunLoop;
  Container.Free;
  Events.Free;
end.
