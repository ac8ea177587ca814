{ EXPECT
  options: -T1 -M
  forms: PUBLISHED_FORM.UFD published_form.ufdtypes published_form.form
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  pel: 200 384 00FF00
  pel: 400 384 0000FF
  pel: 300 300 FFFFFF
  output: form: caption "From form text", colour 00FFFFFF
  output: notebook: colour 0000FF00, parent colour no, pages 2: Alpha Beta
  output: memo: colour 000000FF
  output: check box: enabled no, grayed allowed yes
  output: bit button: enabled no
  output: shown: OnShow yes, title "From form text"
  output: windows: check box enabled no, bit button enabled no
}
{ Form data sets what the form and the standard controls publish again
  of their base control: the form's caption and colour and its OnShow
  event, a notebook's colour and ParentColor, its pages' captions, a
  memo's colour, and Enabled of a check box and a bit button (also their
  windows come up disabled), with the check box's AllowGrayed.  The
  picture: the white form titled "From form text" with the green notebook
  (its page takes the notebook's colour), the blue memo, and the check
  box and bit button drawn disabled. }
program Published_Form;
{$R *.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, StdCtrls, TabCtrls, TestOut;

type
  TPropsForm = class(TForm)
    Shown: Boolean;
    procedure FormShow(Sender: TObject);
  end;

procedure TPropsForm.FormShow(Sender: TObject);
begin
  Shown := Sender = Self;
end;

function Find(Owner: TComponent; const Name: String): TComponent;
var
  I: LongInt;
begin
  Find := nil;
  for I := 0 to Owner.ComponentCount - 1 do
    if Owner.Components[I].Name = Name then Find := Owner.Components[I];
end;

var
  F: TPropsForm;
  Book: TNoteBook;
  Notes: TMemo;
  Agree: TCheckBox;
  Go: TBitBtn;
  I, N: LongInt;
  S: String;
  Title: array[0..63] of Char;
  T: String;
begin
  RegisterClasses([TPropsForm, TNoteBook, TPage, TMemo, TCheckBox, TBitBtn]);
  Application := TApplication.Create;
  F := TPropsForm.Create(nil);
  Book := TNoteBook(Find(F, 'Book'));
  Notes := TMemo(Find(F, 'Notes'));
  Agree := TCheckBox(Find(F, 'Agree'));
  Go := TBitBtn(Find(F, 'Go'));
  if (Book = nil) or (Notes = nil) or (Agree = nil) or (Go = nil) then begin
    Say('components missing');
    Halt(1);
  end;
  Say('form: caption "' + F.Caption + '", colour ' + Hex(F.Color));
  S := '';
  for I := 0 to Book.Pages.Count - 1 do S := S + ' ' + Book.Pages[I];
  Say('notebook: colour ' + Hex(Book.Color) + ', parent colour ' + Yes(Book.ParentColor) + ', pages ' +
    Num(Book.Pages.Count) + ':' + S);
  Say('memo: colour ' + Hex(Notes.Color));
  Say('check box: enabled ' + Yes(Agree.Enabled) + ', grayed allowed ' + Yes(Agree.AllowGrayed));
  Say('bit button: enabled ' + Yes(Go.Enabled));
  F.Show;
  N := WinQueryWindowText(F.FrameControl.Handle, SizeOf(Title), @Title[0]);
  T := '';
  for I := 0 to N - 1 do T := T + Title[I];
  Say('shown: OnShow ' + Yes(F.Shown) + ', title "' + T + '"');
  Say('windows: check box enabled ' + Yes(WinIsWindowEnabled(Agree.Handle) <> 0) + ', bit button enabled ' +
    Yes(WinIsWindowEnabled(Go.Handle) <> 0));
  ProcessMessages;
  Quit(F.Handle);
  RunLoop;
  F.Free;
  Application.Free;
end.
