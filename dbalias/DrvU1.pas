{ Unit DrvU1: the alias tool's main form.  Its notebook DbAlias has one
  page, DrvAliases, that lists the built-in drivers and the aliases of
  ULMOR.DBD beside the program, one line per entry (a line's index is
  its entry's index), deletes the selected alias and adds one through
  the new-alias dialog (unit DrvU2); the form offers to save when it
  closes: any answer but Yes leaves the file as it was.  The file work is
  unit AliasFile's.  The notebook reads the file once its page and the
  page's controls are loaded from the form data. }
unit DrvU1;

{ Event handlers take parameters they need not use. }
{$W6-}

interface

uses SysUtils, Classes, Forms, Buttons, StdCtrls, AliasFile, DrvU2;

type
  TDrvAliases = class(TNoteBookPage)
  published
    LABEL1: TLabel;
    LISTBOX1: TListBox;
    BITBTN1: TBitBtn;
    BITBTN2: TBitBtn;
    BITBTN3: TBitBtn;
    procedure EDITDRVALIAS(Sender: TObject);
    procedure DELETEDRVALIAS(Sender: TObject);
    procedure NEWDRVALIAS(Sender: TObject);
  end;

  TDbAlias = class(TNoteBook)
  public
    destructor Destroy; override;
    procedure LoadedFromUFD(Parent: TComponent); override;
    procedure FillList;
  published
    DRVALIASES: TDrvAliases;
    DRVLIST: TAliasList;
    procedure NOTEBOOK1ONCREATE(Sender: TObject);
  end;

  TForm1 = class(TForm)
  public
    constructor Create(AOwner: TComponent); override;
  published
    DBALIAS: TDbAlias;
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

{ ---- The page ------------------------------------------------------------------ }

function AliasesOf(Page: TDrvAliases): TAliasList;
begin
  Result := TDbAlias(Page.NoteBook).DRVLIST;
end;

{ The dialog's texts are taken when it ends with OK; AliasFile checks
  for a duplicate and drops the alias's extension. }
procedure TDrvAliases.NEWDRVALIAS(Sender: TObject);
var
  Dialog: TNewDrvAlias;
  Alias, Driver: String;
  Ok: Boolean;
  Aliases: TAliasList;
begin
  Aliases := AliasesOf(Self);
  Dialog := TNewDrvAlias.Create(GetParentForm);
  Ok := Dialog.ShowModal = cmOk;
  Alias := Dialog.ALIASNAME.Text;
  Driver := Dialog.DRVDLL.Text;
  Dialog.Free;
  if Ok and Aliases.Add(Alias, Driver) then LISTBOX1.Items.Add(Aliases.LineText(Aliases.Count - 1));
end;

procedure TDrvAliases.DELETEDRVALIAS(Sender: TObject);
var
  Index: LongInt;
  Aliases: TAliasList;
begin
  Aliases := AliasesOf(Self);
  Index := LISTBOX1.ItemIndex;
  if (Index < 0) or (Index >= Aliases.Count) then Exit;
  if Aliases.Delete(Index) then LISTBOX1.Items.Delete(Index);
end;

{ Editing an alias is not offered: the button stays disabled. }
procedure TDrvAliases.EDITDRVALIAS(Sender: TObject);
begin
end;

{ ---- The notebook -------------------------------------------------------------- }

{ The page and its controls are the notebook's once it is loaded; then
  its events are set and the file is read. }
procedure TDbAlias.LoadedFromUFD(Parent: TComponent);
begin
  inherited LoadedFromUFD(Parent);
  SetAlign(alClient);
  if DRVALIASES = nil then Exit;
  DRVALIASES.BITBTN1.OnClick := DRVALIASES.NEWDRVALIAS;
  DRVALIASES.BITBTN2.OnClick := DRVALIASES.DELETEDRVALIAS;
  DRVALIASES.BITBTN3.OnClick := DRVALIASES.EDITDRVALIAS;
  DRVALIASES.BITBTN3.Enabled := False;
  NOTEBOOK1ONCREATE(Self);
end;

destructor TDbAlias.Destroy;
begin
  DRVLIST.Free;
  DRVLIST := nil;
  inherited Destroy;
end;

procedure TDbAlias.NOTEBOOK1ONCREATE(Sender: TObject);
begin
  DRVLIST := TAliasList.Create;
  DRVLIST.AddDefaults;
  DRVLIST.ReadFile(FileName);
  FillList;
end;

procedure TDbAlias.FillList;
var
  I: LongInt;
begin
  DRVALIASES.LISTBOX1.Items.Clear;
  for I := 0 to DRVLIST.Count - 1 do DRVALIASES.LISTBOX1.Items.Add(DRVLIST.LineText(I));
end;

{ ---- The form ------------------------------------------------------------------ }

constructor TForm1.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  SetColor($CCCCCC);
  BorderStyle := fbsDialog;
  OnClose := FORM1ONCLOSE;
end;

procedure TForm1.FORM1ONCLOSE(Sender: TObject; var Action: TCloseAction);
begin
  if MessageBox('Should the ULMOR.DBF file be updated ?', mkMessage, mbYes or mbNo) <> mrYes then Exit;
  DBALIAS.DRVLIST.Save(FileName);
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
  RegisterClasses([TForm1, TDbAlias, TDrvAliases, TLabel, TListBox, TBitBtn]);
end.
