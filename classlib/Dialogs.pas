{ Unit Dialogs: message boxes built as forms of the class library.
  TDialog is a modal dialog form that reports whether it was accepted;
  TMessageBox lays out a word-wrapped message and a row of buttons at run
  time; MessageDialog creates such a box, runs it modally and maps its
  modal result to a small answer number; ErrorDialog is the error box on
  it.

  What this unit decides itself:
  - The box grows to hold its last button: the button that first passes
    the screen's width less 200 pels ends the row, and the box is made
    wide enough for it.
  - The message's lines are counted on the label's canvas, broken as the
    label breaks them: the box is laid out before it shows, while the
    label's own count is still that of its last drawing.
  - The three icons (bitmaps 25515 to 25517) are the unit's own
    pictures (DialogIcons.rc), which it binds into every program that
    uses it: a question mark, an exclamation mark, an "i". }
unit Dialogs;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, StdCtrls, Buttons;

const
  mbYes = $0001;
  mbNo = $0002;
  mbOk = $0004;
  mbCancel = $0008;
  mbAbort = $0010;
  mbRetry = $0020;
  mbIgnore = $0040;
  mbAll = $0080;
  mbHelp = $0100;

type
  TDialog = class(TForm)
  public
    procedure SetupComponent; override;
    function Execute: Boolean; virtual;
  end;

  TMessageBox = class(TDialog)
  public
    FMSG: String;
    FReserved: LongInt;
    FButtons: LongWord;
    FType: LongInt;
    procedure SetupComponent; override;
    procedure SetupShow; override;
  end;

function MessageDialog(const Text: String; BoxType: LongInt; Buttons: LongWord): LongInt;
function ErrorDialog(const Text: String): LongInt;
{ A bit button of a dialog: placed, a tab stop, with its hint, its kind
  (glyph, caption and modal result of the kind) and then the caption. }
function InsertBitBtn(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt; Kind: TBitBtnKind;
  const ACaption, AHint: String): TBitBtn;
{ The answer of MessageDialog for a modal result. }
function AnswerOf(ModalResult: TCommand): LongInt;

implementation

{$R DialogIcons}

const
  ButtonCount = 9;
  ButtonTexts: array[0..ButtonCount - 1] of Word = (65032, 65034, 65002, 65004, 65036, 65038, 65040, 65028, 65006);
  DefaultCaptions: array[0..ButtonCount - 1] of String[15] = ('~Yes', '~No', '~Ok', '~Cancel', '~Abort',
    '~Retry', '~Ignore', '~All', '~Help');
  ButtonKinds: array[0..ButtonCount - 1] of TBitBtnKind = (bkYes, bkNo, bkOk, bkCancel, bkAbort, bkRetry, bkIgnore,
    bkAll, bkHelp);
  StateDesigning = $1;

var
  ButtonCaptions: array[0..ButtonCount - 1] of String[15];

{ ---- TDialog ---------------------------------------------------------------------------------- }

{$I DialogsBase.inc}

{ ---- TMessageBox ------------------------------------------------------------------------------ }

procedure TMessageBox.SetupComponent;
begin
  inherited SetupComponent;
  FButtons := mbOk;
  FType := 2;
  Caption := '';
end;

function BoxCaption(BoxType: LongInt): String;
begin
  case BoxType of
    0: Result := LoadNLSStr(65052);
    1: Result := LoadNLSStr(65049);
    4: Result := ParamStr(0);
    5: Result := LoadNLSStr(65050);
  else
    Result := LoadNLSStr(65051);
  end;
end;

function IconOf(BoxType: LongInt): LongWord;
begin
  case BoxType of
    0, 1, 5: Result := 25516;
    3: Result := 25515;
  else
    Result := 25517;
  end;
end;

{ The line count of the message label, as TLabel.GetLineCount gives it for
  a label that shows (one more than the lines drawn).  The box is laid out
  before it shows, when the label's own count is still that of its last
  drawing (none), so the lines are counted here on its canvas. }
function MessageLineCount(Text: TLabel): LongInt;
begin
  if (Text.Canvas = nil) or not Text.WordWrap then Result := Text.GetLineCount
  else Result := WrappedLineCount(Text.Canvas, Text.Caption, Text.Width);
end;

procedure TMessageBox.SetupShow;
var
  Kinds: array[0..ButtonCount - 1] of LongInt;
  Row, I, Used, BoxWidth, L, X: LongInt;
  Text: TLabel;
  B, First: TBitBtn;
  FontHeight: LongInt;
begin
  inherited SetupShow;
  for I := 0 to ButtonCount - 1 do begin
    ButtonCaptions[I] := LoadNLSStr(ButtonTexts[I]);
    if ButtonCaptions[I] = '' then ButtonCaptions[I] := DefaultCaptions[I];
  end;
  BoxWidth := 340;
  Used := 0;
  Row := 0;
  for I := 0 to ButtonCount - 1 do
    if (FButtons and (LongWord(1) shl I)) <> 0 then begin
      Kinds[Row] := I;
      Inc(Row);
      Used := Used + 100;
      if Used > BoxWidth then begin
        BoxWidth := Used;
        if Used > Screen.GetWidth - 200 then Break;
      end;
    end;
  L := 20;
  if FType <> 4 then L := L + 32;
  Text := InsertLabel(Self, L, 60, BoxWidth, 20, FMSG);
  Text.WordWrap := True;
  if Text.Font <> nil then FontHeight := Text.Font.Height else FontHeight := 16;
  Text.Height := FontHeight * MessageLineCount(Text);
  ClientWidth := L + BoxWidth + 25;
  ClientHeight := Text.Height + 105;
  Text.SetWindowPos(L, 60, BoxWidth, Text.Height);
  if FType <> 4 then InsertImage(Self, 10, 60 + Text.Height - 32, 32, 32, IconOf(FType));
  if Caption = '' then Caption := BoxCaption(FType);
  First := nil;
  X := 10;
  for I := 0 to Row - 1 do begin
    B := InsertBitBtn(Self, X, 10, 90, 30, ButtonKinds[Kinds[I]], ButtonCaptions[Kinds[I]], '');
    if First = nil then First := B;
    X := X + 100;
  end;
  if First <> nil then First.Focus;
end;

{ ---- The one-call interface --------------------------------------------------------------------- }

function InsertBitBtn(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt; Kind: TBitBtnKind;
  const ACaption, AHint: String): TBitBtn;
var
  B: TBitBtn;
begin
  B := TBitBtn.Create(Parent);
  B.SetWindowPos(ALeft, ABottom, AWidth, AHeight);
  B.TabStop := True;
  B.Hint := AHint;
  B.Parent := Parent;
  B.Kind := Kind;
  B.Caption := ACaption;
  Result := B;
end;

function AnswerOf(ModalResult: TCommand): LongInt;
begin
  case ModalResult of
    cmOk: Result := 0;
    cmCancel: Result := 1;
    cmYes: Result := 2;
    cmNo: Result := 3;
    $803A: Result := 4;
    cmRetry: Result := 5;
    cmAbort: Result := 6;
  else
    Result := 1;
  end;
end;

function MessageDialog(const Text: String; BoxType: LongInt; Buttons: LongWord): LongInt;
var
  Owner: TForm;
  WasDesigning: Boolean;
  Box: TMessageBox;
begin
  Owner := nil;
  if Screen <> nil then Owner := Screen.ActiveForm;
  WasDesigning := (Owner <> nil) and ((Owner.FComponentState and StateDesigning) <> 0);
  if WasDesigning then Owner.FComponentState := Owner.FComponentState and not LongWord(StateDesigning);
  try
    Box := TMessageBox.Create(Owner);
  finally
    if WasDesigning then Owner.FComponentState := Owner.FComponentState or StateDesigning;
  end;
  Box.SetWindowPos(Box.Left, Box.Bottom, 200, 200);
  Box.FButtons := Buttons;
  Box.FType := BoxType;
  Box.FMSG := Text;
  Box.Execute;
  Result := AnswerOf(Box.FMODALRESULT);
  Box.Free;
end;

function ErrorDialog(const Text: String): LongInt;
begin
  DosBeep(1000, 200);
  Result := MessageDialog(Text, 1, mbOk);
end;

end.
