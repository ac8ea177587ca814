{ The unit of prop_republish: a base class that names its derived class
  among its members (before some of the accessors), and the derived class
  publishing the base class's properties again without a type. }
UNIT Prop_Republish_Part;

INTERFACE

TYPE
  TNotify = PROCEDURE(Sender: TObject) OF OBJECT;
  TPanel = CLASS;
  TPanelForm = CLASS;

  TPanel = CLASS
  PRIVATE
    FOnCommand: TNotify;
    FColor: LongInt;
    FForm: TPanelForm;
    FCaption: String;
    FOnKey: TNotify;
    PROCEDURE SetColor(Value: LongInt);
    FUNCTION GetCaption: String;
    PROCEDURE SetCaption(CONST Value: String);
  PUBLIC
    SetCount: LongInt;
    FUNCTION ParentForm: TPanelForm;
    PROCEDURE SetOnKey(Value: TNotify);
    PROCEDURE Paint; VIRTUAL;
    PROCEDURE Refresh; VIRTUAL;
  PROTECTED
    PROPERTY OnCommand: TNotify READ FOnCommand WRITE FOnCommand;
    PROPERTY Color: LongInt READ FColor WRITE SetColor;
    PROPERTY Caption: String READ GetCaption WRITE SetCaption;
    PROPERTY OnKey: TNotify READ FOnKey WRITE SetOnKey;
  PUBLIC
    PROCEDURE Command;
    PROCEDURE Key;
  END;

  TPanelForm = CLASS(TPanel)
  PUBLISHED
    PROPERTY OnCommand;
    PROPERTY Color;
    PROPERTY Caption;
    PROPERTY OnKey;
  END;

IMPLEMENTATION

PROCEDURE TPanel.SetColor(Value: LongInt);
BEGIN
  FColor := Value;
  Inc(SetCount);
END;

FUNCTION TPanel.GetCaption: String;
BEGIN
  GetCaption := '<' + FCaption + '>';
END;

PROCEDURE TPanel.SetCaption(CONST Value: String);
BEGIN
  FCaption := Value;
  Inc(SetCount);
END;

FUNCTION TPanel.ParentForm: TPanelForm;
BEGIN
  ParentForm := FForm;
END;

PROCEDURE TPanel.SetOnKey(Value: TNotify);
BEGIN
  FOnKey := Value;
  Inc(SetCount);
END;

PROCEDURE TPanel.Paint;
BEGIN
  WriteLn('panel paint');
END;

PROCEDURE TPanel.Refresh;
BEGIN
  WriteLn('panel refresh');
END;

PROCEDURE TPanel.Command;
BEGIN
  IF Assigned(FOnCommand) THEN FOnCommand(Self);
END;

PROCEDURE TPanel.Key;
BEGIN
  IF Assigned(FOnKey) THEN FOnKey(Self);
END;

END.
