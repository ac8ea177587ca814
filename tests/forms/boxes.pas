{ EXPECT
  options: -T1
  forms: BOXES.UFD boxes.ufdtypes boxes.form
  pmscript: boxes.pms
  pmtree: boxes.tree
  os2only: a Presentation Manager program runs under os2run's window system
  output: read: Part1 tag 1, Part2 tag 2, 2 components
}
{ Without FailureBoxHook the reader's failures are error boxes: in a
  Presentation Manager program each is a window of os2run's window
  system (boxes.tree shows the caption, the error icon, the text and the
  OK button), answered by the input script; the read goes on after each. }
PROGRAM Boxes;
{$R *.UFD}

USES ApiUnit1, SysUtils, Classes;

TYPE
  TPart = CLASS(TComponent);

  TFormB = CLASS(TComponent)
    CONSTRUCTOR Create(AOwner: TComponent); OVERRIDE;
  END;

CONSTRUCTOR TFormB.Create(AOwner: TComponent);
BEGIN
  FComponentState := FComponentState OR StateFormDataRoot;
  INHERITED Create(AOwner);
  InitComponentFromUFD(Self);
END;

{ Standard output is handle 1 also in a PM program. }
PROCEDURE Say(S: String);
VAR
  Written: LongWord;
BEGIN
  S := S + #13#10;
  DosWrite(1, @S[1], Length(S), Written);
END;

VAR
  F: TFormB;
BEGIN
  RegisterClasses([TPart]);
  F := TFormB.Create(NIL);
  Say('read: ' + F.GetComponent(0).GetName + ' tag ' + IntToDecStr(F.GetComponent(0).Tag) + ', ' +
    F.GetComponent(1).GetName + ' tag ' + IntToDecStr(F.GetComponent(1).Tag) + ', ' +
    IntToDecStr(F.GetComponentCount) + ' components');
  F.Free;
END.
