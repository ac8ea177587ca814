{ Unit DrvU2: the alias tool's new-alias dialog.  OK ends it only when
  both the alias name and the driver are given; the duplicate check and
  the storing are the caller's.  Its boxes go the tool's one way, Report. }
unit DrvU2;

{ Event handlers take parameters they need not use. }
{$W6-}

interface

uses SysUtils, Classes, Forms, Buttons, StdCtrls, AliasFile;

type
  TNewDrvAlias = class(TForm)
  public
    constructor Create(AOwner: TComponent); override;
  published
    ALIASNAME: TEdit;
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
  OKBTN.OnClick := BITBTN1ONCLICK;
  CANCELBTN.OnClick := BITBTN2ONCLICK;
  BITBTN3.OnClick := LOCATEDRIVER;
end;

{ Picking the driver with a file dialog is not offered yet: the driver is
  typed. }
procedure TNewDrvAlias.LOCATEDRIVER(Sender: TObject);
begin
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
  RegisterClasses([TNewDrvAlias, TEdit, TBitBtn]);
end.
