{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  output: one line: label 2 lines high, the label counts 2 once shown, box 105 + label, icon top at text top: yes
  output: two lines: label 3 lines high, the label counts 3 once shown, box 105 + label, icon top at text top: yes
  output: several lines: label 5 lines high, the label counts 5 once shown, box 105 + label, icon top at text top: yes
  output: line break: label 3 lines high, the label counts 3 once shown, box 105 + label, icon top at text top: yes
  pel: 66 488 000080
  pel: 66 471 CCCCCC
  pel: 100 563 808080
  pel: 579 486 000080
  pel: 579 469 CCCCCC
  pel: 100 202 000080
  pel: 66 188 000080
  pel: 66 171 CCCCCC
  pel: 100 314 808080
  pel: 576 188 000080
  pel: 576 171 CCCCCC
}
{ Message boxes are laid out before they show: the message label is as
  high as the lines the text takes at its width (plus the spare line the
  label's count holds), the box grows with it and the icon's top stays
  level with the text's top.  The label's own count, once the box shows,
  agrees.  Four boxes in two rows: a text of one line, one that wraps
  into two, one that wraps into four, and one with a line break in it.
  The picture: in each box the last line of the text in the label's ink
  with the label's spare line empty below it; the top edges of the
  one-line box and the four-line box where their heights put them. }
program MessageBoxLines;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, StdCtrls, Buttons, Dialogs, TestOut;

const
  Count = 4;
  Names: array[1..Count] of String[20] = ('one line', 'two lines', 'several lines', 'line break');

var
  Boxes: array[1..Count] of TMessageBox;
  I: LongInt;

function LabelOf(B: TMessageBox): TLabel;
var
  I: LongInt;
begin
  Result := nil;
  for I := 0 to B.ControlCount - 1 do
    if B.Controls[I] is TLabel then Result := TLabel(B.Controls[I]);
end;

function ImageOf(B: TMessageBox): TControl;
var
  I: LongInt;
begin
  Result := nil;
  for I := 0 to B.ControlCount - 1 do
    if B.Controls[I] is TImage then Result := B.Controls[I];
end;

procedure Report(N: LongInt);
var
  B: TMessageBox;
  L: TLabel;
  Icon: TControl;
begin
  B := Boxes[N];
  L := LabelOf(B);
  Icon := ImageOf(B);
  Say(Names[N] + ': label ' + Num(L.Height div L.Font.Height) + ' lines high, the label counts ' +
    Num(L.GetLineCount) + ' once shown, box ' + Num(B.ClientHeight - L.Height) + ' + label, icon top at text top: ' + Yes(Icon.Bottom + Icon.Height = L.Bottom + L.Height));
end;

begin
  Application := TApplication.Create;
  for I := 1 to Count do begin
    Boxes[I] := TMessageBox.Create(nil);
    Boxes[I].FType := 2;
  end;
  Boxes[1].FMSG := 'Hello';
  Boxes[2].FMSG := 'Installation completed. You must restart your system.';
  Boxes[3].FMSG := 'The archive could not be read. Check that the disk is in its drive and that the file ' +
    'is not damaged, then press Retry to read it again or Cancel to end the installation.';
  Boxes[3].FButtons := mbRetry or mbCancel;
  Boxes[4].FMSG := 'Saved.' + #13#10 + 'Exit now?';
  Boxes[4].FButtons := mbYes or mbNo;
  { Two rows of two (a dialog is centred on the screen unless told otherwise);
    the layout keeps a box's lower left corner. }
  for I := 1 to Count do begin
    Boxes[I].SetXAlign(0);
    Boxes[I].SetYAlign(0);
    Boxes[I].SetWindowPos(10 + ((I - 1) mod 2) * 510, 400 - ((I - 1) div 2) * 300, 200, 200);
    Boxes[I].Show;
  end;
  ProcessMessages;
  for I := 1 to Count do Report(I);
  Quit(Boxes[1].Handle);
  RunLoop;
  for I := 1 to Count do Boxes[I].Free;
  Application.Free;
end.
