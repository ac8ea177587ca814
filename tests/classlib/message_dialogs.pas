{ EXPECT
  options: -T1 -M
  pmscript: message_dialogs.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: box "Information": text at 52, icon at 10 32x32, ~Ok at 10
  output: answer 0
  output: box "Question": text at 52, icon at 10 32x32, ~Yes at 10, ~No at 110, ~Cancel at 210; wide enough: yes
  output: answer 3
  output: box "Information": text at 52, icon at 10 32x32, ~Yes at 10, ~No at 110, ~Ok at 210, ~Cancel at 310, ~Abort at 410, ~Retry at 510, ~Ignore at 610, ~All at 710, ~Help at 810; wide enough: yes
  output: answer 6
  output: answers: ok 0 cancel 1 yes 2 no 3 ignore 4 retry 5 abort 6 help 1 none 1
}
{ Message dialogs: the text 52 pels from the left beside the 32 x 32 icon;
  the information box with its Ok button (Enter presses it, answer 0); Yes, No and Cancel from the left, 100 pels apart, in a
  box at least 385 pels wide, a caption set by the program kept; nine
  buttons, which pass the screen's width less 200 at the last one: the
  row keeps it and the box grows to hold it.  The answer of each modal
  result. }
program MessageDialogs;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, StdCtrls, Buttons, Dialogs, TestOut;

type
  TWatcher = class
    Seen: TForm;
    procedure Idle(Sender: TObject; var Done: Boolean);
  end;

var
  W: TWatcher;
  Main: TForm;
  CaptionToSet: String;

{ Once per box: its caption and buttons, while it runs. }
procedure TWatcher.Idle(Sender: TObject; var Done: Boolean);
var
  F: TForm;
  I: LongInt;
  S: String;
  C: TControl;
  Right: LongInt;
begin
  if Sender <> Application then Exit;
  Done := True;
  F := Screen.ActiveForm;
  if (F = nil) or not (F is TMessageBox) or (F = Seen) then Exit;
  Seen := F;
  S := 'box "' + F.Caption + '":';
  Right := 0;
  for I := 0 to F.ControlCount - 1 do begin
    C := F.Controls[I];
    if C is TImage then S := S + ' icon at ' + Num(C.Left) + ' ' + Num(C.Width) + 'x' + Num(C.Height) + ',';
    if C is TLabel then S := S + ' text at ' + Num(C.Left) + ',';
    if C is TBitBtn then begin
      if Right > 0 then S := S + ',';
      S := S + ' ' + C.Caption + ' at ' + Num(C.Left);
      if C.Left + C.Width > Right then Right := C.Left + C.Width;
    end;
  end;
  if TMessageBox(F).FButtons <> mbOk then S := S + '; wide enough: ' + Yes((F.ClientWidth >= Right) and (F.ClientWidth >= 385));
  Say(S);
end;

procedure Box(const Text, Title: String; BoxType: LongInt; Buttons: LongWord);
var
  B: TMessageBox;
begin
  B := TMessageBox.Create(nil);
  B.FMSG := Text;
  B.FType := BoxType;
  B.FButtons := Buttons;
  if Title <> '' then B.Caption := Title;
  W.Seen := nil;
  B.Execute;
  Say('answer ' + Num(AnswerOf(B.FMODALRESULT)));
  B.Free;
end;

begin
  W := TWatcher.Create;
  Application := TApplication.Create;
  Application.OnIdle := W.Idle;
  Main := TForm.Create(nil);
  Main.SetWindowPos(10, 10, 200, 100);
  Main.Show;
  Say('answer ' + Num(MessageDialog('Hello', 2, mbOk)));
  Box('Save the changes?', 'Question', 3, mbYes or mbNo or mbCancel);
  Box('Every button', '', 2, $1FF);
  Say('answers: ok ' + Num(AnswerOf(cmOk)) + ' cancel ' + Num(AnswerOf(cmCancel)) + ' yes ' + Num(AnswerOf(cmYes)) +
    ' no ' + Num(AnswerOf(cmNo)) + ' ignore ' + Num(AnswerOf($803A)) + ' retry ' + Num(AnswerOf($8039)) +
    ' abort ' + Num(AnswerOf(cmAbort)) + ' help ' + Num(AnswerOf(cmHelp)) + ' none ' + Num(AnswerOf(cmNull)));
  Main.Free;
  Application.Free;
  W.Free;
end.
