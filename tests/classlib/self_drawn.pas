{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  pel: 160 173 808080
  pel: 114 140 808080
  pel: 224 130 808080
  pel: 294 130 808080
  pel: 225 130 CCCCCC
  pel: 295 130 CCCCCC
  pel: 250 153 808080
  pel: 320 153 808080
  pel: 250 152 CCCCCC
  pel: 320 152 CCCCCC
  pel: 364 114 FF0000
  pel: 443 153 FF0000
  pel: 444 153 FFFFFF
  output: frame style 0: 0 0 99 59, style 1: 2 2 97 57
  output: border width -5 stores 0
  output: label rows: 3
}
{ The self-drawn controls: Draw3DFrame with style 0 leaves the rectangle
  as it is and with style 1 shrinks it by 2; SETBORDERWIDTH stores a
  negative width as 0; a word-wrapped label draws its lines from the top.
  The picture: a group box without a caption has its frame's top on its
  client rectangle's top; bevels of the sunken-frame shape look the same
  in both styles; a panel without bevels and border paints only its
  interior. }
program SelfDrawn;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, StdCtrls, TestOut;

var
  Form: TForm;
  G: TGroupBox;
  B1, B2: TBevel;
  P: TPanel;
  L: TLabel;
  R0, R1: TRect;

function RectText(const R: TRect): String;
begin
  RectText := Num(R.Left) + ' ' + Num(R.Bottom) + ' ' + Num(R.Right) + ' ' + Num(R.Top);
end;

begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(100, 100, 400, 200);
  Form.Color := clWhite;
  G := TGroupBox.Create(Form);
  G.SetWindowPos(10, 10, 100, 60);
  G.Caption := '';
  G.Parent := Form;
  B1 := TBevel.Create(Form);
  B1.SetWindowPos(120, 10, 60, 40);
  B1.Shape := bsSunkenFrame;
  B1.Style := bsLowered;
  B1.Parent := Form;
  B2 := TBevel.Create(Form);
  B2.SetWindowPos(190, 10, 60, 40);
  B2.Shape := bsSunkenFrame;
  B2.Style := bsRaised;
  B2.Parent := Form;
  P := TPanel.Create(Form);
  P.SetWindowPos(260, 10, 80, 40);
  P.BevelOuter := bvNone;
  P.BevelInner := bvNone;
  P.Caption := '';
  P.ParentColor := False;
  P.Color := clRed;
  P.Parent := Form;
  P.BorderWidth := -5;
  L := InsertLabel(Form, 10, 80, 60, 60, 'one two three four');
  L.WordWrap := True;
  Form.Show;
  ProcessMessages;
  R0 := G.ClientRect;
  Draw3DFrame(G.Canvas, G, R0, 0);
  R1 := G.ClientRect;
  Draw3DFrame(G.Canvas, G, R1, 1);
  Say('frame style 0: ' + RectText(R0) + ', style 1: ' + RectText(R1));
  Say('border width -5 stores ' + Num(P.BorderWidth));
  Say('label rows: ' + Num(L.Rows));
  G.Invalidate;
  ProcessMessages;
  Quit(Form.Handle);
  RunLoop;
  Form.Free;
end.
