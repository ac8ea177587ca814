{ EXPECT
  options: -T1 -M
  resources: image_control.rc
  os2only: the class library runs on os2run's Presentation Manager
  output: no editor registered: asked 0, picture none, size 40 x 30
  output: editor loads a picture: asked 1, picture 16 x 16, size 16 x 16
  output: its window made again without a picture: asked 0 more
  output: editor leaves it empty: asked 1, picture none, size 40 x 30
  output: editor puts another bitmap: asked 1, picture 16 x 16, size 16 x 16
  output: editor answers 3: asked 1, picture none, size 40 x 30
  output: loaded from form data: asked 0, picture none, size 40 x 30
  output: a sub-object: asked 0, picture none, size 40 x 30
  output: not being designed: asked 0, picture none, size 40 x 30
  output: has a picture: asked 0, picture 16 x 16, size 40 x 30
}
{ An image being designed without a picture asks the class editor of
  bitmaps for one when its window is first made, and takes the picture's
  size; an editor that fails (answers 3, or leaves no pels) leaves the
  image without a picture at its size; a bitmap the editor puts in place
  of the picture is taken.  Images loaded from form data, sub-objects,
  images not being designed and images with a picture are not asked, nor
  is an image whose window is made a second time.  The editor stands for
  the designer's: it loads the program's bitmap resource (16 x 16). }
program ImagePictureEditor;
{$R image_control}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, TestOut;

type
  TEditorMode = (emLoad, emEmpty, emReplace, emRefuse);

  { A class editor of the designer: slot 22 takes the object variable. }
  TPictureEditor = class(TPropertyEditor)
    function ExecuteValue(var Obj: TObject): LongInt; virtual;
  end;

var
  Mode: TEditorMode;
  Asked: LongInt;

function TPictureEditor.ExecuteValue(var Obj: TObject): LongInt;
var
  B: TBitmap;
begin
  Inc(Asked);
  Result := 1;
  case Mode of
    emLoad: TBitmap(Obj).LoadFromResourceId(7);
    emReplace: begin
      B := TBitmap.Create(nil);
      B.LoadFromResourceId(7);
      Obj := B;
    end;
    emRefuse: begin
      TBitmap(Obj).LoadFromResourceId(7);
      Result := 3;
    end;
  end;
end;

var
  Form: TForm;
  Registered: Boolean;

procedure Check(const Name: String; AMode: TEditorMode; Designing: Boolean; State: LongWord; WithPicture: Boolean);
var
  I: TImage;
  B: TBitmap;
  Pic: String;
begin
  if not Registered and (Name <> 'no editor registered') then begin
    RegisterClassEditor(TGraphic, TPictureEditor);
    Registered := True;
  end;
  Mode := AMode;
  Asked := 0;
  I := TImage.Create(Form);
  if Designing then I.SetDesigning(True);
  I.FComponentState := I.FComponentState or State;
  I.SetWindowPos(10, 10, 40, 30);
  if WithPicture then begin
    B := TBitmap.Create(nil);
    B.LoadFromResourceId(7);
    I.Picture := B;
    B.Free;
  end;
  I.Parent := Form;
  I.Show;
  if (I.FBITMAP = nil) or I.FBITMAP.Empty then Pic := 'none'
  else Pic := Num(I.FBITMAP.GetWidth) + ' x ' + Num(I.FBITMAP.GetHeight);
  Say(Name + ': asked ' + Num(Asked) + ', picture ' + Pic + ', size ' + Num(I.Width) + ' x ' + Num(I.Height));
  if Name = 'editor loads a picture' then begin
    Asked := 0;
    I.Picture := nil;
    I.RecreateWnd;
    Say('its window made again without a picture: asked ' + Num(Asked) + ' more');
  end;
  I.Free;
end;

begin
  Application := TApplication.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(100, 100, 300, 200);
  Form.Show;
  Check('no editor registered', emLoad, True, 0, False);
  Check('editor loads a picture', emLoad, True, 0, False);
  Check('editor leaves it empty', emEmpty, True, 0, False);
  Check('editor puts another bitmap', emReplace, True, 0, False);
  Check('editor answers 3', emRefuse, True, 0, False);
  Check('loaded from form data', emLoad, True, $10, False);
  Check('a sub-object', emLoad, True, $40, False);
  Check('not being designed', emLoad, False, 0, False);
  Check('has a picture', emLoad, True, 0, True);
  Form.Free;
  Application.Free;
end.
