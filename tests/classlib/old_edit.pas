{ EXPECT
  options: -T1 -M
  units: old
  pmscript: old_edit.pms
  os2only: the older build is an OS/2 build
  output: insert 3 X into abcde, max 5: no <abXcd>
  output: insert 8 X into ab: yes <ab     X>
  output: write 2 XYZ over abcd, max 5: yes <aXYZ>
  output: write 4 XYZ over abcd, max 5: no <abcXY>
  output: write 7 Q over ab: yes <ab    Q>
  output: delete 2 0 from abcd: yes <abcd>
  output: delete 9 1 from abcd: yes <abcd>
  output: delete 2 2 from abcd: yes <ad>
  output: read 2 -1 of abcd: <bcd>
  output: read 3 4 of abcd: <cd  >
  output: read 1 2 of abcd: <ab>
  output: typed abcdefg with max 5: <abcdg> cursor 5
  output: overwrite at 2: <aXc> cursor 3
  output: tab pasted: <a       b> selection 1 + 9 cursor 1
  output: read-only: Shift+Right selects <hello world>, Ctrl+Insert copied <hello world>, Delete kept <hello world>
  output: lower case: ab...z (84 94 81), upper case: AB.Z (84)
  output: hidden text: copy left <keep>, cut left <keep> and the text <secret>
  output: backspace at 1 with a selection: <abc> selected no cursor 1
  output: backspace at 3: <ac> cursor 2
  output: right takes the extension: <abc> rest <d> cursor 4
  output: paste longer than max 4: <abcd>
  output: long text scrolled: offset below the left edge yes, cursor inside yes
  output: right aligned: text ends at the right edge yes
  output: keys: <xyQ> selection no
}
{ The self-drawn edit of the older build: its text primitives, typing
  against MAXLENGTH (a failed insert is the case that beeps), tab
  expansion of pasted text, the read-only selection, the character-case
  map, the hidden (password) text that never goes to the clipboard, the
  completion suffix, horizontal scrolling, and keys through PM. }
program OldEdit;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

type
  TEvents = class
    procedure Changed(Sender: TObject);
  end;

var
  Form: TForm;
  E, W: TEdit;
  Events: TEvents;
  Changes: LongInt;
  Shared: Pointer;

function Show(const S: String): String;
begin
  Result := '<' + S + '>';
end;

function Outcome(B: Boolean; const S: String): String;
begin
  Result := Yes(B) + ' ' + Show(S);
end;

function Fresh(const Text: String; Max: LongInt): TEdit;
begin
  Result := TEdit.Create(nil);
  Result.MaxLength := Max;
  Result.WORKLINE := Text;
end;

procedure InsertCase(const Text: String; Max, Pos: LongInt; const S, Name: String);
var
  T: TEdit;
begin
  T := Fresh(Text, Max);
  Say(Name + ': ' + Outcome(T._InsertString(Pos, S), T.WORKLINE));
  T.Free;
end;

procedure WriteCase(const Text: String; Max, Pos: LongInt; const S, Name: String);
var
  T: TEdit;
begin
  T := Fresh(Text, Max);
  Say(Name + ': ' + Outcome(T._WriteString(Pos, S), T.WORKLINE));
  T.Free;
end;

procedure DeleteCase(Pos, Count: LongInt; const Name: String);
var
  T: TEdit;
begin
  T := Fresh('abcd', 255);
  T._DeleteString(Pos, Count);
  Say(Name + ': ' + Outcome(True, T.WORKLINE));
  T.Free;
end;

procedure ReadCase(Start, Count: LongInt; const Name: String);
var
  T: TEdit;
begin
  T := Fresh('abcd', 255);
  Say(Name + ': ' + Show(T._ReadString(Start, Count)));
  T.Free;
end;

procedure Typed(T: TEdit; const S: String);
var
  I: LongInt;
  C: Char;
begin
  for I := 1 to Length(S) do begin
    C := S[I];
    T.CharEvent(C, 1);
  end;
end;

procedure PutText(const S: String);
begin
  AllocSharedMem(Shared, Length(S) + 1);
  if Length(S) > 0 then System.Move(S[1], Shared^, Length(S));
  PChar(Shared)[Length(S)] := #0;
  Clipboard.Open(Form.Handle);
  Clipboard.Empty;
  Clipboard.SetData(LongWord(Shared), 1);
  Clipboard.Close;
end;

function ClipText: String;
var
  P: PChar;
  N: LongInt;
begin
  Result := '';
  Clipboard.Open(Form.Handle);
  P := PChar(Clipboard.GetData(1));
  if P <> nil then begin
    N := 0;
    while (P[N] <> #0) and (N < 255) do Inc(N);
    SetLength(Result, N);
    if N > 0 then System.Move(P^, Result[1], N);
  end;
  Clipboard.Close;
end;

function Codes(const S: String): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 1 to Length(S) do
    if S[I] >= #$80 then Result := Result + '.' else Result := Result + S[I];
end;

function HighCodes(const S: String): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 1 to Length(S) do
    if S[I] >= #$80 then begin
      if Result <> '' then Result := Result + ' ';
      Result := Result + Copy(Hex(Ord(S[I])), 7, 2);
    end;
end;

procedure TEvents.Changed(Sender: TObject);
begin
  Inc(Changes);
  if (Sender = W) and (W.Caption = 'xyQ') then begin
    Say('keys: ' + Show(W.Caption) + ' selection ' + Yes(W.GetSelLength <> 0));
    Quit(Form.Handle);
  end;
end;

var
  T: TEdit;
  S, Low, Up: String;
  TW, TH: LongInt;
begin
  Events := TEvents.Create;
  InsertCase('abcde', 5, 3, 'X', 'insert 3 X into abcde, max 5');
  InsertCase('ab', 255, 8, 'X', 'insert 8 X into ab');
  WriteCase('abcd', 5, 2, 'XYZ', 'write 2 XYZ over abcd, max 5');
  WriteCase('abcd', 5, 4, 'XYZ', 'write 4 XYZ over abcd, max 5');
  WriteCase('ab', 255, 7, 'Q', 'write 7 Q over ab');
  DeleteCase(2, 0, 'delete 2 0 from abcd');
  DeleteCase(9, 1, 'delete 9 1 from abcd');
  DeleteCase(2, 2, 'delete 2 2 from abcd');
  ReadCase(2, -1, 'read 2 -1 of abcd');
  ReadCase(3, 4, 'read 3 4 of abcd');
  ReadCase(1, 2, 'read 1 2 of abcd');

  T := Fresh('', 5);
  Typed(T, 'abcdefg');
  Say('typed abcdefg with max 5: ' + Show(T.Caption) + ' cursor ' + Num(T.FileCursor));
  T.Caption := 'abc';
  T.FileCursor := 2;
  T.ToggleInputMode;
  Typed(T, 'X');
  Say('overwrite at 2: ' + Show(T.Caption) + ' cursor ' + Num(T.FileCursor));
  T.Free;

  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 400, 200);
  Form.Show;

  T := Fresh('', 255);
  S := 'a'#9'b';
  T._InsertText(@S[1], 3);
  Say('tab pasted: ' + Show(T.Caption) + ' selection ' + Num(T.SelStart) + ' + ' + Num(T.SelLength) + ' cursor ' +
    Num(T.FileCursor));
  T.Free;

  T := Fresh('', 255);
  T.Caption := 'hello world';
  T.ReadOnly := True;
  T.FileCursor := 3;
  T.IcbExtRight;
  S := 'read-only: Shift+Right selects ' + Show(T.SelText);
  PutText('before');
  T.CopyToClipboard;
  S := S + ', Ctrl+Insert copied ' + Show(ClipText);
  T.DeleteChar;
  Say(S + ', Delete kept ' + Show(T.Caption));
  T.Free;

  T := Fresh('', 255);
  T.WORKLINE := 'Ab'#$8E#$99#$9A'z';
  T.CharCase := 2;
  Low := T.Caption;
  T.CharCase := 0;
  T.Caption := 'ab'#$84'z';
  T.CharCase := 1;
  Up := T.Caption;
  Say('lower case: ' + Codes(Low) + ' (' + HighCodes(Low) + '), upper case: ' + Codes(Up) + ' (' +
    HighCodes(Up) + ')');
  T.Free;

  T := Fresh('', 255);
  T.Caption := 'secret';
  T.Unreadable := True;
  T.SelectAll;
  PutText('keep');
  T.CopyToClipboard;
  S := 'hidden text: copy left ' + Show(ClipText);
  T.CutToClipboard;
  Say(S + ', cut left ' + Show(ClipText) + ' and the text ' + Show(T.Caption));
  T.Free;

  T := Fresh('', 255);
  T.Caption := 'abc';
  T.SetSelStart(1);
  T.SetSelLength(2);
  T.BackSpace;
  Say('backspace at 1 with a selection: ' + Show(T.Caption) + ' selected ' + Yes(T.SelLength <> 0) + ' cursor ' +
    Num(T.FileCursor));
  T.FileCursor := 3;
  T.BackSpace;
  Say('backspace at 3: ' + Show(T.Caption) + ' cursor ' + Num(T.FileCursor));
  T.Caption := 'ab';
  T.Extension := 'cd';
  T.FileCursor := 3;
  T.CursorRight;
  Say('right takes the extension: ' + Show(T.Caption) + ' rest ' + Show(T.Extension) + ' cursor ' +
    Num(T.FileCursor));
  T.Free;

  T := Fresh('', 4);
  PutText('abcdefgh');
  T.PasteFromClipboard;
  Say('paste longer than max 4: ' + Show(T.Caption));
  T.Free;

  E := TEdit.Create(nil);
  E.SetWindowPos(10, 100, 60, 24);
  E.SetParent(Form);
  E.Caption := 'a rather long line of text that cannot fit';
  E.CursorEnd;
  Say('long text scrolled: offset below the left edge ' + Yes(E.STROFFSET < E.FVISIBLERECT.Left) +
    ', cursor inside ' + Yes((E.STROFFSET + E.CURSOROFFSET >= E.FVISIBLERECT.Left) and
    (E.STROFFSET + E.CURSOROFFSET <= E.FVISIBLERECT.Right)));
  E.Caption := 'ab';
  E.Alignment := 1;
  E.InvalidateLine(True);
  E.Canvas.GetTextExtent('ab', TW, TH);
  Say('right aligned: text ends at the right edge ' + Yes(E.STROFFSET + TW = E.FVISIBLERECT.Right));

  W := TEdit.Create(nil);
  W.SetWindowPos(10, 40, 200, 24);
  W.SetParent(Form);
  W.OnChange := Events.Changed;
  W.Focus;
  RunLoop;
  Form.Free;
  Events.Free;
end.
