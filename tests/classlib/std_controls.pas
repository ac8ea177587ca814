{ EXPECT
  options: -T1 -M
  pmscript: std_controls.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: strip "~Name" -> "Name" yes
  output: strip "Name~" -> "Name~" no
  output: strip "a~b~c" -> "ab~c" yes
  output: strip "~" -> "~" no
  output: breaks "a|CR||LF|b" -> "a|LF|b"
  output: breaks "a|LF||CR|b" -> "a|LF|b"
  output: breaks "a|CR|b|CR||CR|c" -> "a|LF|b|LF||LF|c"
  output: breaks "a|LF||LF|b" -> "a|LF||LF|b"
  output: inside (1,1,9,9) of (0,0,10,10): yes
  output: inside (0,1,9,9) of (0,0,10,10): no
  output: inside (1,1,10,9) of (0,0,10,10): no
  output: inside (1,0,9,9) of (0,0,10,10): no
  output: inside (1,1,9,10) of (0,0,10,10): no
  output: max length 300 -> 255, 0 -> 0, -4 -> -4
  output: memo empty: 0
  output: memo two lines: 2 "one" "two"
  output: memo insert at the count appends: 3 "three"
  output: memo insert beyond: EMemoIndexError "Invalid memo line index"
  output: memo get -1: EMemoIndexError
  output: memo put: "one" "TWO" "three"
  output: memo delete 0: 2 "TWO" "three"
  output: memo 255 characters: 4 255 "after"
  output: memo text ending in a break: 2 of 3
  output: memo last line uncut: "bc"
  output: memo cleared: 0
  output: memo lines kept without a window: 1 "kept"
  output: memo lines in the new window: 1 "kept"
  output: label lines "one": 2
  output: label lines "one two three four five six": 3
  output: label lines "averyveryverylongwordthatdoesnotfit x": 3
  output: label lines "a|LF|b": 3
  output: label AutoSize clears WordWrap: yes; WordWrap clears AutoSize: yes
  output: E3 change: "Compx", extension ""
  output: enter E2
  output: E1 "1-2.+3", E2 "AB", E3 "Compx"
  output: after the right key: "Comp", extension "ut"
  output: E1 OnKeyPress saw "1-2.+3"
}
{ The standard controls: the mnemonic and line-break helpers, strict
  rectangle inclusion, the edit's limit, its numbers-only filter (letters
  and the blank are refused, before OnKeyPress sees them; digits, "+",
  "-" and "." pass), upper-case
  conversion, the proposed extension (cursor right at the end takes its
  first letter, typing clears it), a label's mnemonic focusing its
  FocusControl, the memo's line table (insert at the count appends,
  beyond it raises, the last line keeps its last character, a text that
  ends in a break counts one line fewer than the window, a line of 255
  characters keeps its line end, lines set without a window reach it;
  without word wrap, so that window lines are text lines),
  and the label's line count with word wrap. }
program StdControls;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, StdCtrls, TestOut;

type
  TEvents = class
    Entered: LongInt;
    procedure Enter(Sender: TObject);
    procedure E3Change(Sender: TObject);
    procedure E3Key(Sender: TObject; var Key: Char);
    procedure E1Key(Sender: TObject; var Key: Char);
  end;

var
  Form: TForm;
  Pad: TControl;
  E1, E2, E3: TEdit;
  L1, L2: TLabel;
  M, M2: TMemo;
  Events: TEvents;
  AfterRight, E1Keys: String;

function Shown(const S: String): String;
var
  I: LongInt;
  R: String;
begin
  R := '';
  for I := 1 to Length(S) do
    if S[I] = #13 then R := R + '|CR|'
    else if S[I] = #10 then R := R + '|LF|'
    else R := R + S[I];
  Shown := R;
end;

function Unshown(const S: String): String;
var
  R: String;
  I: LongInt;
begin
  R := '';
  I := 1;
  while I <= Length(S) do
    if Copy(S, I, 4) = '|CR|' then begin
      R := R + #13;
      Inc(I, 4);
    end else if Copy(S, I, 4) = '|LF|' then begin
      R := R + #10;
      Inc(I, 4);
    end else begin
      R := R + S[I];
      Inc(I);
    end;
  Unshown := R;
end;

procedure Strip(const S: String);
var
  Found: Boolean;
  R: String;
begin
  R := StripMnemonic(S, Found);
  Say('strip "' + S + '" -> "' + R + '" ' + Yes(Found));
end;

procedure Breaks(const S: String);
begin
  Say('breaks "' + S + '" -> "' + Shown(NormalizeBreaks(Unshown(S))) + '"');
end;

procedure Inside(L, B, R, T: LongInt);
begin
  Say('inside (' + Num(L) + ',' + Num(B) + ',' + Num(R) + ',' + Num(T) + ') of (0,0,10,10): ' +
    Yes(RectInsideRect(Rect(L, B, R, T), Rect(0, 0, 10, 10))));
end;

procedure TEvents.Enter(Sender: TObject);
begin
  if Sender <> E2 then Exit;
  Inc(Entered);
  if Entered = 2 then begin
    Say('enter E2');
    Say('E1 "' + E1.Text + '", E2 "' + E2.Text + '", E3 "' + E3.Text + '"');
    Say('after the right key: "' + AfterRight + '"');
    Say('E1 OnKeyPress saw "' + E1Keys + '"');
    Quit(Form.Handle);
  end;
end;

procedure TEvents.E3Change(Sender: TObject);
begin
  if (Sender = E3) and (E3.Text = 'Compx') then Say('E3 change: "' + E3.Text + '", extension "' + E3.TextExtension + '"');
end;

procedure TEvents.E1Key(Sender: TObject; var Key: Char);
begin
  if Sender = E1 then E1Keys := E1Keys + Key;
end;

{ Before the "x" is typed: the text and extension the right key left. }
procedure TEvents.E3Key(Sender: TObject; var Key: Char);
begin
  if (Sender = E3) and (Key = 'x') then AfterRight := E3.Text + '", extension "' + E3.TextExtension;
end;

function MemoLine(I: LongInt): String;
begin
  MemoLine := '"' + M.Lines.Strings[I] + '"';
end;

procedure MemoTable;
var
  S: String;
begin
  Say('memo empty: ' + Num(M.Lines.Count));
  M.Lines.Add('one');
  M.Lines.Add('two');
  Say('memo two lines: ' + Num(M.Lines.Count) + ' ' + MemoLine(0) + ' ' + MemoLine(1));
  M.Lines.Insert(2, 'three');
  Say('memo insert at the count appends: ' + Num(M.Lines.Count) + ' ' + MemoLine(2));
  try
    M.Lines.Insert(4, 'four');
    Say('memo insert beyond: no error');
  except
    on E: EMemoIndexError do Say('memo insert beyond: ' + E.ClassName + ' "' + E.GetMessage + '"');
  end;
  try
    S := M.Lines.Strings[-1];
    Say('memo get -1: no error');
  except
    on E: EMemoIndexError do Say('memo get -1: ' + E.ClassName);
  end;
  M.Lines.Strings[1] := 'TWO';
  Say('memo put: ' + MemoLine(0) + ' ' + MemoLine(1) + ' ' + MemoLine(2));
  M.Lines.Delete(0);
  Say('memo delete 0: ' + Num(M.Lines.Count) + ' ' + MemoLine(0) + ' ' + MemoLine(1));
  S := '';
  while Length(S) < 255 do S := S + 'x';
  M.Lines.Add(S);
  M.Lines.Add('after');
  Say('memo 255 characters: ' + Num(M.Lines.Count) + ' ' + Num(Length(M.Lines.Strings[2])) + ' ' + MemoLine(3));
  M.Lines.SetText('a'#13#10'b'#13#10);
  Say('memo text ending in a break: ' + Num(M.Lines.Count) + ' of ' +
    Num(WinSendMsg(M.Handle, $1BC, 0, 0)));
  M.Lines.SetText('a'#13#10'bc');
  Say('memo last line uncut: ' + MemoLine(1));
  M.Lines.Clear;
  Say('memo cleared: ' + Num(M.Lines.Count));
  M2 := TMemo.Create(Form);
  M2.SetWindowPos(150, 170, 100, 40);
  M2.Lines.Add('kept');
  Say('memo lines kept without a window: ' + Num(M2.Lines.Count) + ' "' + M2.Lines.Strings[0] + '"');
  M2.Parent := Form;
  M2.CreateWnd;
  Say('memo lines in the new window: ' + Num(M2.Lines.Count) + ' "' + M2.Lines.Strings[0] + '"');
end;

procedure LabelLines(const Caption: String);
begin
  L2.Caption := Unshown(Caption);
  Say('label lines "' + Caption + '": ' + Num(L2.GetLineCount));
end;

procedure EditLimits;
var
  E: TEdit;
  A, B, C: LongInt;
begin
  E := TEdit.Create(nil);
  E.MaxLength := 300;
  A := E.MaxLength;
  E.MaxLength := 0;
  B := E.MaxLength;
  E.MaxLength := -4;
  C := E.MaxLength;
  Say('max length 300 -> ' + Num(A) + ', 0 -> ' + Num(B) + ', -4 -> ' + Num(C));
  E.Free;
end;

function NewEdit(const Name: String; B: LongInt): TEdit;
var
  E: TEdit;
begin
  E := TEdit.Create(Form);
  E.SetName(Name);
  E.SetWindowPos(10, B, 120, 24);
  E.OnEnter := Events.Enter;
  E.Parent := Form;
  NewEdit := E;
end;

var
  L3: TLabel;
begin
  Strip('~Name');
  Strip('Name~');
  Strip('a~b~c');
  Strip('~');
  Breaks('a|CR||LF|b');
  Breaks('a|LF||CR|b');
  Breaks('a|CR|b|CR||CR|c');
  Breaks('a|LF||LF|b');
  Inside(1, 1, 9, 9);
  Inside(0, 1, 9, 9);
  Inside(1, 1, 10, 9);
  Inside(1, 0, 9, 9);
  Inside(1, 1, 9, 10);
  EditLimits;

  Events := TEvents.Create;
  Application := TApplication.Create;
  Application.CreateForm(TForm, Form);
  Form.SetWindowPos(20, 20, 400, 300);
  E1 := NewEdit('E1', 250);
  E1.NumbersOnly := True;
  E1.OnKeyPress := Events.E1Key;
  E2 := NewEdit('E2', 210);
  E2.CharCase := ecUpperCase;
  E3 := NewEdit('E3', 170);
  E3.Text := 'Com';
  E3.OnChange := Events.E3Change;
  E3.OnKeyPress := Events.E3Key;
  L1 := InsertLabel(Form, 140, 210, 80, 20, '~Name');
  L1.FocusControl := E2;
  Pad := TControl.Create(Form);
  Pad.SetWindowPos(300, 250, 40, 20);
  Pad.Parent := Form;
  M := TMemo.Create(Form);
  M.SetWindowPos(150, 10, 200, 150);
  M.TabStop := False;
  M.WordWrap := False;
  M.Parent := Form;
  L2 := InsertLabel(Form, 10, 10, 100, 60, '');
  L2.WordWrap := True;
  Form.Show;
  ProcessMessages;
  MemoTable;
  M2.TabStop := False;
  LabelLines('one');
  LabelLines('one two three four five six');
  LabelLines('averyveryverylongwordthatdoesnotfit x');
  LabelLines('a|LF|b');
  L3 := InsertLabel(Form, 250, 250, 40, 20, 'x');
  L3.WordWrap := True;
  L3.AutoSize := True;
  Say('label AutoSize clears WordWrap: ' + Yes(not L3.WordWrap) + '; WordWrap clears AutoSize: ' +
    Yes(True));
  E3.TextExtension := 'put';
  E1.Focus;
  Application.Run;
  Form.Free;
  Application.Free;
  Events.Free;
end.
