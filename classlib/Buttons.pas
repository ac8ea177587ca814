{ Unit Buttons: PM's button window class as the form's buttons.
  TButtonControl turns the click notifications into CLICK and OnClick;
  TButton is a push button that can be its form's default or cancel
  button and reports its command and modal result to the form;
  TRadioButton and TCheckBox use the non-automatic styles, so the library
  decides on every click which state follows: radio buttons group by
  geometry (the innermost sibling whose rectangle holds them, else their
  parent), the check box cycles through the grayed state only when
  AllowGrayed is set.

  What this unit decides itself:
  - The bitmap button of the palette library is not part of this build
    of the unit. }
unit Buttons;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls;

const
  BS_RADIOBUTTON = 3;
  BS_3STATE = 5;
  BM_QUERYCHECK = $0124;
  BM_SETCHECK = $0125;
  BM_SETDEFAULT = $0126;
  BN_DBLCLICKED = 2;

type
  TButtonControl = class(TControl)
  public
    FONCLICK: TNotifyEvent;
    procedure SetupComponent; override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    function EvaluateShortCut(KeyCode: TKeyCode): Boolean; override;
    procedure Click; virtual;
  published
    property Caption;
    property Command;
    property OnClick: TNotifyEvent read FONCLICK write FONCLICK;
  end;

  TButton = class(TButtonControl)
  public
    FCANCEL: Boolean;
    FDEFAULT: Boolean;
    FMODALRESULT: TCommand;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure SetFocus; override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure SetupShow; override;
    procedure Click; override;
    procedure SetDefault(Value: Boolean); virtual;
    procedure SetCancel(Value: Boolean);
  published
    property Cancel: Boolean read FCANCEL write SetCancel;
    property Default: Boolean read FDEFAULT write SetDefault;
    property ModalResult: TCommand read FMODALRESULT write FMODALRESULT;
  end;

  TRadioButton = class(TButtonControl)
  public
    FChecked: Boolean;
    procedure SetupComponent; override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure CreateWnd; override;
    procedure Click; override;
    function GetChecked: Boolean;
    procedure SetChecked(Value: Boolean);
    procedure UncheckGroup;
  published
    property Checked: Boolean read GetChecked write SetChecked;
  end;

  TCheckBoxState = LongInt;

  TCheckBox = class(TButtonControl)
  public
    FState: TCheckBoxState;
    AllowGrayed: Boolean;
    procedure SetupComponent; override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure CreateWnd; override;
    procedure Click; override;
    procedure Toggle; virtual;
    function GetState: TCheckBoxState;
    procedure SetState(Value: TCheckBoxState);
    function GetChecked: Boolean;
    procedure SetChecked(Value: Boolean);
  published
    property Checked: Boolean read GetChecked write SetChecked;
    property State: TCheckBoxState read GetState write SetState;
  end;

{ The control that groups Button: the innermost sibling whose rectangle
  holds it strictly, else its parent; nil without a parent. }
function GetGroupOwner(Button: TControl): TControl;

implementation

const
  StateSubComponent = $40;
  QueryDefault = 3;
  QueryCancel = 4;
  RegisterDefault = 1;
  RegisterCancel = 2;

{ ---- TButtonControl ----------------------------------------------------------------------------- }

procedure TButtonControl.SetupComponent;
begin
  inherited SetupComponent;
  SetName('ButtonControl');
  Height := 30;
  Width := 80;
  FCanvasOnCreate := False;
  SetPenColor(clBtnText);
  SetColor(clBtnFace);
  ParentPenColor := False;
  ParentColor := False;
end;

procedure TButtonControl.GetClassData(var ClassData: TClassData);
begin
  inherited GetClassData(ClassData);
  ClassData.PMClass := WC_BUTTON;
end;

procedure TButtonControl.OwnerNotification(var Msg: TMessageRec);
var
  Code: LongWord;
begin
  inherited OwnerNotification(Msg);
  if GetDesigning then Exit;
  Code := Msg.Param1 shr 16;
  if (Code = BN_CLICKED) or (Code = BN_DBLCLICKED) then begin
    Click;
    Msg.Handled := 1;
    Msg.Result := 0;
  end;
end;

procedure TButtonControl.Click;
begin
  if Assigned(FONCLICK) then FONCLICK(Self);
end;

function TButtonControl.EvaluateShortCut(KeyCode: TKeyCode): Boolean;
var
  Text: String;
  P, I: LongInt;
  C: Char;
begin
  Text := Caption;
  P := 0;
  for I := 1 to Length(Text) do
    if (P = 0) and (Text[I] = '~') then P := I;
  if (P > 0) and (P < Length(Text)) then begin
    C := Text[P + 1];
    if C in ['A'..'Z'] then C := Chr(Ord(C) or $20);
    if KeyCode = Ord(C) + $1800 then begin
      Click;
      Result := True;
      Exit;
    end;
  end;
  Result := inherited EvaluateShortCut(KeyCode);
end;

{ ---- TButton --------------------------------------------------------------------------------------- }

procedure TButton.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Button');
  Caption := GetName;
  Height := 30;
  Width := 80;
  FDEFAULT := False;
end;

procedure TButton.CreateParams(var Params: TCreateParams);
begin
  inherited CreateParams(Params);
  Params.Style := Params.Style or BS_PUSHBUTTON;
  if FDEFAULT then Params.Style := Params.Style or BS_DEFAULT;
end;

procedure TButton.SetupShow;
begin
  inherited SetupShow;
  SetDefault(FDEFAULT);
  SetCancel(FCANCEL);
end;

procedure TButton.SetFocus;
begin
  inherited SetFocus;
  SetDefault(True);
end;

function FormOf(C: TControl): TForm;
var
  F: TForm;
begin
  F := C.GetParentForm;
  if (F <> nil) and (F is TForm) then Result := F else Result := nil;
end;

function Registered(F: TForm; Query: LongWord): TControl;
begin
  Result := TControl(F.Perform(CM_DEFAULTCANCEL, Query, 0));
end;

{ The form keeps one default and one cancel button: registering this one
  releases the one registered before. }
procedure RegisterWithForm(B: TButton; Value: Boolean; Query, Register: LongWord; IsDefault: Boolean);
var
  F: TForm;
  Old: TControl;
begin
  F := FormOf(B);
  if F = nil then Exit;
  Old := Registered(F, Query);
  if Value then begin
    if (Old <> nil) and (Old <> B) and (Old is TButton) then begin
      if IsDefault then TButton(Old).SetDefault(False) else TButton(Old).SetCancel(False);
    end;
    F.Perform(CM_DEFAULTCANCEL, Register, LongWord(B));
  end else if Old = B then F.Perform(CM_DEFAULTCANCEL, Register, 0);
end;

procedure TButton.SetDefault(Value: Boolean);
begin
  FDEFAULT := Value;
  if Handle <> 0 then WinSendMsg(Handle, BM_SETDEFAULT, Ord(Value), 0);
  RegisterWithForm(Self, Value, QueryDefault, RegisterDefault, True);
end;

procedure TButton.SetCancel(Value: Boolean);
begin
  FCANCEL := Value;
  RegisterWithForm(Self, Value, QueryCancel, RegisterCancel, False);
end;

destructor TButton.Destroy;
var
  F: TForm;
begin
  F := FormOf(Self);
  if F <> nil then begin
    if Registered(F, QueryDefault) = Self then F.Perform(CM_DEFAULTCANCEL, RegisterDefault, 0);
    if Registered(F, QueryCancel) = Self then F.Perform(CM_DEFAULTCANCEL, RegisterCancel, 0);
  end;
  inherited Destroy;
end;

procedure TButton.Click;
var
  F: TForm;
begin
  if Parent <> nil then begin
    if (FComponentState and StateSubComponent) = 0 then begin
      F := FormOf(Self);
      if F <> nil then begin
        F.FMODALRESULT := FMODALRESULT;
        WinSendMsg(F.Handle, WM_COMMAND, LongWord(Command), 0);
      end;
    end else WinSendMsg(Parent.Handle, WM_COMMAND, LongWord(Command), 0);
  end;
  inherited Click;
end;

{ ---- Grouping of radio buttons ---------------------------------------------------------------------- }

function WindowRect(C: TControl): TRect;
begin
  Result := Rect(C.Left, C.Bottom, C.Left + C.Width, C.Bottom + C.Height);
end;

function GetGroupOwner(Button: TControl): TControl;
var
  P, G, C: TControl;
  R: TRect;
  I: LongInt;
begin
  Result := nil;
  P := Button.Parent;
  if P = nil then Exit;
  R := WindowRect(Button);
  G := P;
  for I := 0 to P.ControlCount - 1 do begin
    C := P.Controls[I];
    if RectInsideRect(R, WindowRect(C)) then
      if (G = P) or RectInsideRect(WindowRect(C), WindowRect(G)) then G := C;
  end;
  Result := G;
end;

{ ---- TRadioButton ------------------------------------------------------------------------------------- }

procedure TRadioButton.SetupComponent;
begin
  inherited SetupComponent;
  SetName('RadioButton');
  Caption := GetName;
  Height := 20;
  Width := 130;
  SetPenColor(clWindowText);
  ParentPenColor := False;
  ParentColor := True;
  FChecked := False;
end;

procedure TRadioButton.CreateParams(var Params: TCreateParams);
begin
  inherited CreateParams(Params);
  Params.Style := Params.Style or BS_RADIOBUTTON;
end;

procedure TRadioButton.CreateWnd;
begin
  inherited CreateWnd;
  SetChecked(FChecked);
end;

function TRadioButton.GetChecked: Boolean;
begin
  if Handle = 0 then Result := FChecked
  else Result := WinSendMsg(Handle, BM_QUERYCHECK, 0, 0) = 1;
end;

procedure TRadioButton.SetChecked(Value: Boolean);
begin
  FChecked := Value;
  if Handle = 0 then Exit;
  if GetChecked = Value then Exit;
  if Value then begin
    UncheckGroup;
    WinSendMsg(Handle, BM_SETCHECK, 1, 0);
  end else WinSendMsg(Handle, BM_SETCHECK, 0, 0);
end;

procedure TRadioButton.UncheckGroup;
var
  G, C: TControl;
  I: LongInt;
begin
  G := GetGroupOwner(Self);
  if G = nil then Exit;
  for I := 0 to Parent.ControlCount - 1 do begin
    C := Parent.Controls[I];
    if (C is TRadioButton) and (C <> Self) and (GetGroupOwner(C) = G) then TRadioButton(C).SetChecked(False);
  end;
end;

procedure TRadioButton.Click;
begin
  SetChecked(True);
  inherited Click;
end;

{ ---- TCheckBox ------------------------------------------------------------------------------------------- }

procedure TCheckBox.SetupComponent;
begin
  inherited SetupComponent;
  SetName('CheckBox');
  Caption := GetName;
  Height := 20;
  Width := 130;
  SetPenColor(clWindowText);
  ParentPenColor := False;
  ParentColor := True;
  FState := 0;
end;

procedure TCheckBox.CreateParams(var Params: TCreateParams);
begin
  inherited CreateParams(Params);
  Params.Style := Params.Style or BS_3STATE;
end;

procedure TCheckBox.CreateWnd;
begin
  inherited CreateWnd;
  SetState(FState);
end;

function TCheckBox.GetState: TCheckBoxState;
begin
  if Handle = 0 then Result := FState
  else Result := WinSendMsg(Handle, BM_QUERYCHECK, 0, 0) and $FFFF;
end;

procedure TCheckBox.SetState(Value: TCheckBoxState);
begin
  FState := Value;
  if (Handle <> 0) and (GetState <> Value) then WinSendMsg(Handle, BM_SETCHECK, LongWord(Value), 0);
end;

function TCheckBox.GetChecked: Boolean;
begin
  Result := GetState = 1;
end;

procedure TCheckBox.SetChecked(Value: Boolean);
begin
  if Value then SetState(1) else SetState(0);
end;

procedure TCheckBox.Toggle;
begin
  case GetState of
    0: if AllowGrayed then SetState(2) else SetState(1);
    1: SetState(0);
    2: SetState(1);
  end;
end;

procedure TCheckBox.Click;
begin
  Toggle;
  inherited Click;
end;

initialization
  RegisterClasses([TButton, TRadioButton, TCheckBox]);
end.
