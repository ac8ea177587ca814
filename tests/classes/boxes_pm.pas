{ EXPECT
  options: -T1
  pmscript: boxes_pm.pms
  pmtree: boxes_pm.tree
  os2only: a Presentation Manager program runs under os2run's window system
  output: warning, yes and no, answered no: 3
  output: message, yes no cancel, answered cancel: 1
  output: error, abort retry ignore, answered retry: 5
  output: answered ignore: 4
  output: information, OK and cancel, answered 9 (no known answer): 1
  output: critical error, answered OK: 0
  output: error box, answered OK: 0
}
{ MessageBox and ErrorBox in a Presentation Manager program: each box is
  a window of os2run's window system, whose dumps (boxes_pm.tree) show the
  caption of the message kind, its icon, the text and the buttons of the
  button set with the default one; the input script answers each box,
  and the program says what MessageBox returned. }
PROGRAM BoxesPM;
USES ApiUnit1, SysUtils, Classes;

{ Standard output is handle 1 also in a PM program. }
PROCEDURE Say(S: String; Answer: LongInt);
VAR
  Written: LongWord;
BEGIN
  S := S + ': ' + IntToDecStr(Answer) + #13#10;
  DosWrite(1, @S[1], Length(S), Written);
END;

BEGIN
  Say('warning, yes and no, answered no', MessageBox('Overwrite the file?', mkWarning, mbYes OR mbNo));
  Say('message, yes no cancel, answered cancel', MessageBox('Save the changes?', mkMessage, mbYes OR mbCancel));
  Say('error, abort retry ignore, answered retry', MessageBox('Drive A: is not ready.', mkError, mbRetry));
  Say('answered ignore', MessageBox('Drive A: is not ready.', mkError, mbAbort OR mbIgnore));
  Say('information, OK and cancel, answered 9 (no known answer)',
    MessageBox('Copied 3 files.', mkInformation, mbOK OR mbCancel));
  Say('critical error, answered OK', MessageBox('Out of memory.', mkCriticalError, mbOK));
  Say('error box, answered OK', ErrorBox('Could not open FILE.TXT'));
END.
