{ Unit DrvU1: the alias tool's main form.  It lists the built-in drivers
  and the aliases of ULMOR.DBD beside the program, one line per entry
  (a line's index is its entry's index), deletes the selected alias and
  adds one through the new-alias dialog (unit DrvU2) and
  offers to save when the form closes: any answer but Yes leaves the
  file as it was.  The file work is unit AliasFile's. }
unit DrvU1;

{ Event handlers take parameters they need not use. }
{$W6-}

interface

uses SysUtils, Classes, Forms, Buttons, StdCtrls, AliasFile, DrvU2;

type
  TForm1 = class(TForm)
  public
    Aliases: TAliasList;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure FillList;
  published
    LISTBOX1: TListBox;
    BITBTN1: TBitBtn;
    BITBTN2: TBitBtn;
    BITBTN3: TBitBtn;
    procedure NEWDRVALIAS(Sender: TObject);
    procedure DELETEDRVALIAS(Sender: TObject);
    procedure EDITDRVALIAS(Sender: TObject);
    procedure FORM1ONCLOSE(Sender: TObject; var Action: TCloseAction);
  end;

var
  FileName: String;
  Form1: TForm1;

procedure ShowErrorBox(const Text: String);

implementation

{$R *.UFD}

procedure ShowErrorBox(const Text: String);
begin
  ErrorBox(Text);
end;

constructor TForm1.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  OnClose := FORM1ONCLOSE;
  BITBTN1.OnClick := NEWDRVALIAS;
  BITBTN2.OnClick := DELETEDRVALIAS;
  BITBTN3.OnClick := EDITDRVALIAS;
  BITBTN3.Enabled := False;
  Aliases := TAliasList.Create;
  Aliases.AddDefaults;
  Aliases.ReadFile(FileName);
  FillList;
end;

destructor TForm1.Destroy;
begin
  Aliases.Free;
  inherited Destroy;
end;

procedure TForm1.FillList;
var
  I: LongInt;
begin
  LISTBOX1.Items.Clear;
  for I := 0 to Aliases.Count - 1 do LISTBOX1.Items.Add(Aliases.LineText(I));
end;

{ The dialog's texts are taken when it ends with OK; AliasFile checks
  for a duplicate and drops the alias's extension. }
procedure TForm1.NEWDRVALIAS(Sender: TObject);
var
  Dialog: TNewDrvAlias;
  Alias, Driver: String;
  Ok: Boolean;
begin
  Dialog := TNewDrvAlias.Create(Self);
  Ok := Dialog.ShowModal = cmOk;
  Alias := Dialog.ALIASNAME.Text;
  Driver := Dialog.DRVDLL.Text;
  Dialog.Free;
  if Ok and Aliases.Add(Alias, Driver) then LISTBOX1.Items.Add(Aliases.LineText(Aliases.Count - 1));
end;

procedure TForm1.DELETEDRVALIAS(Sender: TObject);
var
  Index: LongInt;
begin
  Index := LISTBOX1.ItemIndex;
  if (Index < 0) or (Index >= Aliases.Count) then Exit;
  if Aliases.Delete(Index) then LISTBOX1.Items.Delete(Index);
end;

{ Editing an alias is not offered: the button stays disabled. }
procedure TForm1.EDITDRVALIAS(Sender: TObject);
begin
end;

procedure TForm1.FORM1ONCLOSE(Sender: TObject; var Action: TCloseAction);
begin
  if MessageBox('Should the ULMOR.DBF file be updated ?', mkMessage, mbYes or mbNo) <> mrYes then Exit;
  Aliases.Save(FileName);
end;

function ProgramDirectory: String;
var
  I: LongInt;
begin
  Result := ParamStr(0);
  I := Length(Result);
  while (I > 0) and not (Result[I] in ['\', '/', ':']) do Dec(I);
  Result := Copy(Result, 1, I);
end;

initialization
  FileName := ProgramDirectory + 'ULMOR.DBD';
  Report := ShowErrorBox;
  RegisterClasses([TForm1, TListBox, TBitBtn]);
end.
