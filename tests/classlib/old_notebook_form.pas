{ EXPECT
  options: -T1 -M
  forms: OLD_NOTEBOOK_FORM.UFD old_notebook_form.ufdtypes old_notebook_form.form -30
  units: old
  os2only: the older build is an OS/2 build
  output: pages First Second, owned by the notebook yes yes
  output: First owns Label1 Button1, Second owns Label1b
  output: parents: the notebook yes yes yes
  output: page fields: LABEL1 yes BUTTON1 yes; form field BOOK yes
  output: shown: Label1 yes Button1 yes Label1b no
  output: second page: Label1 no Button1 no Label1b yes
}
{ A notebook of the older build read from form data: its pages are its
  own again, in their order, each page owns the controls nested in it
  (which the notebook shows), the page's published fields named like
  them point to them, and only the active page's controls show. }
program Old_NoteBook_Form;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Buttons, StdCtrls, TestOut;

type
  TBookPage = class(TNoteBookPage)
  published
    LABEL1: TLabel;
    BUTTON1: TBitBtn;
  end;

  TBookForm = class(TForm)
  published
    BOOK: TNoteBook;
  end;

{$R *.UFD}

function Names(C: TComponent): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to C.GetComponentCount - 1 do begin
    if I > 0 then Result := Result + ' ';
    Result := Result + C.GetComponent(I).GetName;
  end;
end;

function Shown(C: TControl): String;
begin
  Result := C.GetName + ' ' + Yes((C.Handle <> 0) and (WinIsWindowVisible(C.Handle) <> 0));
end;

var
  Form: TBookForm;
  B: TNoteBook;
  P1, P2: TBookPage;
begin
  RegisterClasses([TBookForm, TNoteBook, TBookPage, TLabel, TBitBtn]);
  Application := TApplication.Create;
  Form := TBookForm.Create(nil);
  B := Form.BOOK;
  P1 := TBookPage(B.Pages[0]);
  P2 := TBookPage(B.Pages[1]);
  Say('pages ' + P1.GetName + ' ' + P2.GetName + ', owned by the notebook ' + Yes(P1.FOwner = B) + ' ' +
    Yes(P2.FOwner = B));
  Say(P1.GetName + ' owns ' + Names(P1) + ', ' + P2.GetName + ' owns ' + Names(P2));
  Say('parents: the notebook ' + Yes(P1.LABEL1.FParent = B) + ' ' + Yes(P1.BUTTON1.FParent = B) + ' ' +
    Yes(TControl(P2.GetComponent(0)).FParent = B));
  Say('page fields: LABEL1 ' + Yes(P1.LABEL1 = P1.GetComponent(0)) + ' BUTTON1 ' +
    Yes(P1.BUTTON1 = P1.GetComponent(1)) + '; form field BOOK ' + Yes(Form.BOOK <> nil));
  Form.Show;
  ProcessMessages;
  Say('shown: ' + Shown(P1.LABEL1) + ' ' + Shown(P1.BUTTON1) + ' ' + Shown(TControl(P2.GetComponent(0))));
  B.ActivePage := P2;
  ProcessMessages;
  Say('second page: ' + Shown(P1.LABEL1) + ' ' + Shown(P1.BUTTON1) + ' ' + Shown(TControl(P2.GetComponent(0))));
  Form.Free;
  Application.Free;
end.
