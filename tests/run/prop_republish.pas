{ EXPECT
  options: -M
  output: color 7 caption <Main> setters 3
  output: command from TPanelForm
  output: key from TPanelForm
  output: my paint
  output: panel refresh
  output: my extra
}
{ Properties a class of a unit publishes again (without a type) keep both
  accessors, field and method ones, in a program using the unit, also when
  the base class names the derived class before its accessors; a class of
  the program derived from it takes new virtual methods after every slot of
  the base class. }
PROGRAM PropRepublish;
USES Prop_Republish_Part;

TYPE
  THandler = CLASS
    PROCEDURE OnCmd(Sender: TObject);
    PROCEDURE OnKeyDown(Sender: TObject);
  END;

PROCEDURE THandler.OnCmd(Sender: TObject);
BEGIN
  WriteLn('command from ', Sender.ClassName);
END;

PROCEDURE THandler.OnKeyDown(Sender: TObject);
BEGIN
  WriteLn('key from ', Sender.ClassName);
END;

TYPE
  TMyForm = CLASS(TPanelForm)
    PROCEDURE Paint; OVERRIDE;
    PROCEDURE Extra; VIRTUAL;
  END;

PROCEDURE TMyForm.Paint;
BEGIN
  WriteLn('my paint');
END;

PROCEDURE TMyForm.Extra;
BEGIN
  WriteLn('my extra');
END;

VAR
  F: TPanelForm;
  M: TPanel;
  H: THandler;
BEGIN
  H := THandler.Create;
  F := TPanelForm.Create;
  F.Color := 7;
  F.Caption := 'Main';
  F.OnCommand := H.OnCmd;
  F.OnKey := H.OnKeyDown;
  WriteLn('color ', F.Color, ' caption ', F.Caption, ' setters ', F.SetCount);
  IF Assigned(F.OnCommand) THEN F.Command;
  IF Assigned(F.OnKey) THEN F.Key;
  F.Free;
  H.Free;
  M := TMyForm.Create;
  M.Paint;
  M.Refresh;
  TMyForm(M).Extra;
  M.Free;
END.
