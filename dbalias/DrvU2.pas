{ Unit DrvU2: the alias tool's new-alias dialog.  OK ends it only when
  both the alias name and the driver are given; the duplicate check and
  the storing are the caller's.  "~Locate" picks the driver library with
  the file-open dialog.  Its boxes go the tool's one way, Report. }
unit DrvU2;

{ Event handlers take parameters they need not use. }
{$W6-}

interface

uses SysUtils, Classes, Forms, Buttons, StdCtrls, StdDlgs, AliasFile;

type
  TNewDrvAlias = class(TForm)
  public
    constructor Create(AOwner: TComponent); override;
  published
    LABEL1: TLabel;
    ALIASNAME: TEdit;
    LABEL2: TLabel;
    DRVDLL: TEdit;
    OKBTN: TBitBtn;
    CANCELBTN: TBitBtn;
    BITBTN3: TBitBtn;
    procedure LOCATEDRIVER(Sender: TObject);
    procedure BITBTN2ONCLICK(Sender: TObject);
    procedure BITBTN1ONCLICK(Sender: TObject);
  end;

implementation

{$R *.UFD}

constructor TNewDrvAlias.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  SetColor(clDlgWindow);
  BorderStyle := fbsDialog;
  OKBTN.OnClick := BITBTN1ONCLICK;
  CANCELBTN.OnClick := BITBTN2ONCLICK;
  BITBTN3.OnClick := LOCATEDRIVER;
end;

{ The driver library as the file dialog names it, with its folder; a
  cancelled dialog leaves the field. }
procedure TNewDrvAlias.LOCATEDRIVER(Sender: TObject);
var
  Dialog: TFileOpenDialog;
begin
  Dialog := TFileOpenDialog.Create(nil);
  try
    Dialog.AddFileType('*.DLL', 'DLL files');
    Dialog.Wildcards := '*.DLL';
    if Dialog.Execute then DRVDLL.Text := Dialog.FileName;
  finally
    Dialog.Free;
  end;
end;

procedure TNewDrvAlias.BITBTN2ONCLICK(Sender: TObject);
begin
  DismissDlg(cmCancel);
end;

procedure TNewDrvAlias.BITBTN1ONCLICK(Sender: TObject);
begin
  if ALIASNAME.Text = '' then
    Report('Alias name empty !')
  else if DRVDLL.Text = '' then
    Report('Driver DLL empty !')
  else
    DismissDlg(cmOk);
end;

initialization
  RegisterClasses([TNewDrvAlias, TLabel, TEdit, TBitBtn]);
end.
