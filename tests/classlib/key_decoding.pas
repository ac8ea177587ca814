{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: char "a" repeat 1
  output: char "A" repeat 1
  output: key $0510 kbShiftSpace repeat 1
  output: key $1261 kbCtrlA repeat 1
  output: key $0507 kbShiftTab repeat 1
  output: key $0928 kbAltF9 repeat 1
  output: char "^" repeat 1
  output: char "x" repeat 1
  output: char "e" repeat 1
  output: char "q" repeat 10
  output: char "z" repeat 300
  output: char "b" repeat 1
  output: char "B" repeat 1
  output: changed to "B"
  output: reported EConvertError: no key for Q
  output: the parent saw: nothing
}
{ Key decoding of WM_CHAR: characters and key codes (virtual key + 0x100
  or character + 0x1000, plus Shift 0x400, Ctrl 0x200, Alt 0x800); Shift
  with a virtual key is a key code even when a character comes with it; a
  dead key followed by a key it does not compose with gives the dead key
  first; a key release is ignored; identical messages waiting in the
  queue make one event with their count (also above 255); a handler that
  changes or clears the character; an exception in a handler reaches the
  application's OnException and the message counts as handled. }
program KeyDecoding;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, PMMacroUnit, Forms, TestOut;

type
  TKeyProbe = class(TControl)
    procedure CharEvent(var Key: Char; RepeatCount: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
  end;

  THandlers = class
    procedure Upper(Sender: TObject; var Key: Char);
    procedure Failing(Sender: TObject; var Key: Char);
    procedure Parents(Sender: TObject; var Key: Char);
    procedure Reported(Sender: TObject; E: Exception);
  end;

var
  Probe: TKeyProbe;
  Parent: TControl;
  ParentSaw: String;

function KeyName(Code: TKeyCode): String;
begin
  case Code of
    kbShiftSpace: KeyName := 'kbShiftSpace';
    kbCtrlA: KeyName := 'kbCtrlA';
    kbShiftTab: KeyName := 'kbShiftTab';
    kbAltF9: KeyName := 'kbAltF9';
  else
    KeyName := '?';
  end;
end;

procedure TKeyProbe.CharEvent(var Key: Char; RepeatCount: LongInt);
begin
  Say('char "' + Key + '" repeat ' + Num(RepeatCount));
end;

procedure TKeyProbe.ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt);
begin
  Say('key $' + Copy(Hex(KeyCode), 5, 4) + ' ' + KeyName(KeyCode) + ' repeat ' + Num(RepeatCount));
  KeyCode := kbNull;
end;

procedure THandlers.Upper(Sender: TObject; var Key: Char);
begin
  if Sender = Probe then Key := UpCase(Key);
end;

procedure THandlers.Failing(Sender: TObject; var Key: Char);
begin
  if Sender = Probe then raise EConvertError.Create('no key for ' + UpCase(Key));
end;

procedure THandlers.Parents(Sender: TObject; var Key: Char);
begin
  if Sender = Parent then ParentSaw := 'char ' + Key;
end;

procedure THandlers.Reported(Sender: TObject; E: Exception);
begin
  if Sender = Probe then Say('reported ' + E.ClassName + ': ' + E.GetMessage);
end;

procedure PostChar(Flags: LongWord; Ch: Char; VirtualKey: LongWord);
begin
  WinPostMsg(Probe.Handle, WM_CHAR, Flags, MPFROM2SHORT(Ord(Ch), VirtualKey));
end;

var
  Handlers: THandlers;
  I: LongInt;
  Msg: TMessageRec;
begin
  Handlers := THandlers.Create;
  Parent := TControl.Create(nil);
  Parent.SetWindowPos(100, 100, 200, 100);
  Probe := TKeyProbe.Create(nil);
  Probe.SetWindowPos(10, 10, 50, 20);
  Probe.SetParent(Parent);
  Parent.Show;
  PostChar(KC_CHAR, 'a', 0);
  PostChar(KC_CHAR or KC_SHIFT, 'A', 0);
  PostChar(KC_CHAR or KC_VIRTUALKEY or KC_SHIFT, ' ', VK_SPACE);
  PostChar(KC_CHAR or KC_CTRL, 'a', 0);
  PostChar(KC_VIRTUALKEY or KC_SHIFT, #9, VK_BACKTAB);
  PostChar(KC_VIRTUALKEY or KC_ALT, #0, VK_F1 + 8);
  PostChar(KC_CHAR or KC_DEADKEY, '^', 0);
  PostChar(KC_CHAR or KC_INVALIDCOMP, 'x', 0);
  PostChar(KC_CHAR or KC_KEYUP, 'y', 0);
  PostChar(KC_CHAR or KC_COMPOSITE, 'e', 0);
  for I := 1 to 10 do PostChar(KC_CHAR, 'q', 0);
  for I := 1 to 300 do PostChar(KC_CHAR, 'z', 0);
  PostChar(KC_CHAR, 'b', 0);
  ProcessMessages;

  { A handler changes the character; it goes back into the message. }
  Probe.OnKeyPress := Handlers.Upper;
  Msg.Msg := WM_CHAR;
  Msg.Receiver := Probe;
  Msg.Handle := Probe.Handle;
  Msg.Handled := 0;
  Msg.Param1 := KC_CHAR;
  Msg.Param2 := Ord('b');
  Msg.Result := 0;
  Probe.MessageHandler(Msg);
  Say('changed to "' + Chr(Msg.Param2 and $FF) + '"');

  { An exception of a handler goes to the application's OnException and
    the key does not travel on to the owner. }
  Application := TApplication.Create;
  Application.OnException := Handlers.Reported;
  Probe.OnKeyPress := Handlers.Failing;
  Parent.OnKeyPress := Handlers.Parents;
  ParentSaw := 'nothing';
  PostChar(KC_CHAR, 'q', 0);
  ProcessMessages;
  Say('the parent saw: ' + ParentSaw);
  Application.Free;
  Parent.Free;
  Handlers.Free;
end.
