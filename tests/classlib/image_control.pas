{ EXPECT
  options: -T1 -M
  resources: image_control.rc
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  pel: 114 114 FFFF00
  pel: 177 114 FF00FF
  pel: 114 177 00FFFF
  pel: 177 177 000000
  pel: 194 114 FFFF00
  pel: 209 114 FF00FF
  pel: 194 129 00FFFF
  pel: 210 114 FFFFFF
  pel: 194 130 FFFFFF
  pel: 271 131 FFFF00
  pel: 285 131 FFFFFF
  pel: 271 145 FFFFFF
  pel: 314 114 FFFF00
  pel: 323 123 000000
  pel: 324 114 808080
  pel: 344 114 FFFF00
  pel: 359 129 000000
  output: picture copied: yes, 16 x 16, caller's bitmap kept: yes
  output: AutoSize takes the picture's size: 16 x 16
  output: inserted image: 16 x 16 picture, parent yes
  output: application icon: TIcon, the same on the second call yes
}
{ The image: a picture given to it is copied (the caller keeps and frees
  its own), AutoSize gives the control the picture's size, InsertImage
  loads the program's bitmap resource; with the bitmap unit's icon class
  registered the application object makes its icon once.  The picture (a 16 x 16 bitmap in
  four quarters: yellow and magenta below, cyan and black above): drawn
  stretched over 64 x 64 pels, at the lower left with the rest in the
  control's colour, centred in a larger control, and at the lower left
  of a control smaller than the bitmap even with Center set. }
program ImageControl;
{$R image_control}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, TestOut;

var
  Form: TForm;
  B: TBitmap;
  Stretched, Plain, Centred, Small, Sized, Inserted: TImage;

function NewImage(L, Bt, W, H: LongInt; DoStretch, DoCenter: Boolean): TImage;
var
  I: TImage;
begin
  I := TImage.Create(Form);
  I.SetWindowPos(L, Bt, W, H);
  I.Stretch := DoStretch;
  I.Center := DoCenter;
  I.Picture := B;
  I.ParentColor := False;
  I.Color := clWhite;
  I.Parent := Form;
  NewImage := I;
end;

begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(100, 100, 400, 150);
  Form.Color := clGray;
  B := TBitmap.Create(nil);
  B.LoadFromResourceId(7);
  Stretched := NewImage(10, 10, 64, 64, True, False);
  Plain := NewImage(90, 10, 40, 40, False, False);
  Centred := NewImage(150, 10, 40, 40, False, True);
  Small := NewImage(210, 10, 10, 10, False, True);
  Say('picture copied: ' + Yes(Stretched.Picture <> B) + ', ' + Num(Stretched.Picture.GetWidth) + ' x ' +
    Num(Stretched.Picture.GetHeight) + ', caller''s bitmap kept: ' + Yes(B.GetWidth = 16));
  Sized := TImage.Create(Form);
  Sized.AutoSize := True;
  Sized.Picture := B;
  Say('AutoSize takes the picture''s size: ' + Num(Sized.Width) + ' x ' + Num(Sized.Height));
  Sized.Free;
  B.Free;
  Inserted := InsertImage(Form, 240, 10, 16, 16, 7);
  Say('inserted image: ' + Num(Inserted.Picture.GetWidth) + ' x ' + Num(Inserted.Picture.GetHeight) +
    ' picture, parent ' + Yes(Inserted.Parent = Form));
  Application := TApplication.Create;
  Say('application icon: ' + Application.GetIcon.ClassName + ', the same on the second call ' +
    Yes(Application.GetIcon = Application.GetIcon));
  Form.Show;
  ProcessMessages;
  Quit(Form.Handle);
  RunLoop;
  Form.Free;
  Application.Free;
end.
