{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: in D1: main locked yes client on no frame on no; other locked yes; D1 locked no
  output: in D2: D1 locked yes client on no; main locked yes
  output: D2 gave 00008035
  output: after D2: D1 locked no client on yes; main locked yes
  output: D1 gave 00008032
  output: after D1: main locked no client on yes frame on yes; other stays off yes
  output: quit seen inside the loop: yes
  output: after quit: 00008032 terminated yes
  output: freed by its own handler: 00008033
  output: after freeing: main locked no client on yes
  output: level 50 reached; one more: EModalDepth
  output: unwound to 00008032; main locked no
  output: ids 00009000 00009001 reused 00009000
  output: last id 0000FFFF; next: EOutOfWindowIds
}
{ Modal loops: every other form is disabled and locked while a modal form
  runs; a nested form disables the outer one, and ending it enables only
  that one, the outermost level enabling every form that was enabled
  before (a form disabled before stays off); a WM_QUIT inside the loop
  does not end it but marks the application terminated; a modal form
  freed by a handler of its own window ends its loop with cmCancel and
  the other forms come back; nesting beyond the modal stack is refused
  with an exception and the nested loops still unwind; window ids of
  destroyed controls are given out again and none past $FFFF. }
program ModalForms;

{ Fifty nested modal loops need more than the default stack. }
{$M 1048576}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TStepper = class(TControl)
    procedure WMUser(var Msg: TMessageRec); virtual WM_USER + 7;
  end;

  { A form that frees itself when its window gets WM_USER + 9 (and leaves
    the message unhandled, so that the default handling would follow). }
  TSelfFreeing = class(TForm)
    procedure WMUser9(var Msg: TMessageRec); virtual WM_USER + 9;
  end;

var
  Main, Other, D1, D2: TForm;
  Stepper: TStepper;
  Nested: array[1..50] of TForm;
  NestedResult: TCommand;

procedure Step(N, Arg: LongWord);
begin
  WinPostMsg(Stepper.Handle, WM_USER + 7, N, Arg);
end;

function ClientOn(F: TForm): Boolean;
begin
  ClientOn := WinIsWindowEnabled(F.Handle) <> 0;
end;

function FrameOn(F: TForm): Boolean;
begin
  FrameOn := WinIsWindowEnabled(F.FrameControl.Handle) <> 0;
end;

procedure TSelfFreeing.WMUser9(var Msg: TMessageRec);
begin
  Msg.Handled := 0;
  Free;
end;

procedure Nest(Level: LongInt);
var
  F: TForm;
begin
  F := TForm.Create(nil);
  Nested[Level] := F;
  Step(10, Level + 1);
  NestedResult := F.ShowModal;
  Nested[Level] := nil;
  F.Free;
  if Level > 1 then Nested[Level - 1].DismissDlg(cmOk);
end;

procedure TStepper.WMUser(var Msg: TMessageRec);
var
  R: TCommand;
  G: TForm;
begin
  Msg.Handled := 1;
  case Msg.Param1 of
    1: begin
        Say('in D1: main locked ' + Yes(Main.Locked) + ' client on ' + Yes(ClientOn(Main)) + ' frame on ' +
          Yes(FrameOn(Main)) + '; other locked ' + Yes(Other.Locked) + '; D1 locked ' + Yes(D1.Locked));
        Step(2, 0);
        R := D2.ShowModal;
        Say('D2 gave ' + Hex(R));
        Say('after D2: D1 locked ' + Yes(D1.Locked) + ' client on ' + Yes(ClientOn(D1)) + '; main locked ' +
          Yes(Main.Locked));
        D1.DismissDlg(cmOk);
      end;
    2: begin
        Say('in D2: D1 locked ' + Yes(D1.Locked) + ' client on ' + Yes(ClientOn(D1)) + '; main locked ' +
          Yes(Main.Locked));
        D2.DismissDlg(cmYes);
      end;
    3: begin
        WinPostMsg(Main.Handle, WM_QUIT, 0, 0);
        Step(4, 0);
      end;
    4: begin
        Say('quit seen inside the loop: ' + Yes(Application.FTERMINATED));
        D1.DismissDlg(cmOk);
      end;
    10: if Msg.Param2 <= 50 then Nest(Msg.Param2)
      else begin
        G := TForm.Create(nil);
        try
          G.ShowModal;
          Say('no exception');
        except
          on E: Exception do Say('level 50 reached; one more: ' + E.ClassName);
        end;
        G.Free;
        Nested[50].DismissDlg(cmOk);
      end;
  end;
end;

var
  R: TCommand;
  S: TSelfFreeing;
  Host: TForm;
  C1, C2, C3, C4, C5: TControl;
begin
  Application := TApplication.Create;
  Main := TForm.Create(nil);
  Main.SetWindowPos(10, 400, 300, 200);
  Main.Caption := 'Main';
  Application.FMAINFORM := Main;
  Main.Show;
  Other := TForm.Create(nil);
  Other.SetWindowPos(400, 400, 200, 150);
  Other.Show;
  Other.Enabled := False;
  Stepper := TStepper.Create(nil);
  Stepper.SetWindowPos(0, 0, 1, 1);
  Stepper.Show;
  D1 := TForm.Create(nil);
  D1.SetWindowPos(50, 100, 250, 150);
  D2 := TForm.Create(nil);
  D2.SetWindowPos(80, 80, 200, 120);

  Step(1, 0);
  R := D1.ShowModal;
  Say('D1 gave ' + Hex(R));
  Say('after D1: main locked ' + Yes(Main.Locked) + ' client on ' + Yes(ClientOn(Main)) + ' frame on ' +
    Yes(FrameOn(Main)) + '; other stays off ' + Yes(not ClientOn(Other)));

  Step(3, 0);
  R := D1.ShowModal;
  Say('after quit: ' + Hex(R) + ' terminated ' + Yes(Application.FTERMINATED));
  Application.FTERMINATED := False;

  S := TSelfFreeing.Create(nil);
  S.SetWindowPos(60, 60, 200, 100);
  S.Show;
  WinPostMsg(S.Handle, WM_USER + 9, 0, 0);
  R := S.ShowModal;
  Say('freed by its own handler: ' + Hex(R));
  Say('after freeing: main locked ' + Yes(Main.Locked) + ' client on ' + Yes(ClientOn(Main)));

  Nest(1);
  Say('unwound to ' + Hex(NestedResult) + '; main locked ' + Yes(Main.Locked));

  { Window ids: a destroyed control's id comes back; none past $FFFF. }
  Host := TForm.Create(nil);
  Host.SetWindowPos(500, 100, 200, 100);
  C1 := TControl.Create(nil);
  C1.SetParent(Host);
  C2 := TControl.Create(nil);
  C2.SetParent(Host);
  Host.Show;
  R := C1.WindowId;
  C1.Free;
  C3 := TControl.Create(nil);
  C3.SetParent(Host);
  C3.Show;
  Say('ids ' + Hex(R) + ' ' + Hex(C2.WindowId) + ' reused ' + Hex(C3.WindowId));
  Host.FNEXTWINDOWID := $FFFF;
  C4 := TControl.Create(nil);
  C4.SetParent(Host);
  C4.Show;
  C5 := TControl.Create(nil);
  try
    C5.SetParent(Host);
    C5.Show;
    Say('last id ' + Hex(C4.WindowId) + '; next: none');
  except
    on E: Exception do Say('last id ' + Hex(C4.WindowId) + '; next: ' + E.ClassName);
  end;
  Host.Free;
  Stepper.Free;
  D1.Free;
  D2.Free;
  Other.Free;
  Main.Free;
  Application.Free;
end.
