{ EXPECT
  os2only: the boxes are PMWIN's message boxes, which os2run answers with their default button (under Wine a box would wait for a person)
  output: kind 4 with OK: 0
  output: OK with cancel: 0
  output: yes with cancel (yes, no, cancel): 2
  output: yes and no: 2
  output: yes alone (OK): 0
  output: no alone (OK): 0
  output: cancel alone: 1
  output: abort, retry, ignore: 6
  output: retry and ignore (abort, retry, ignore): 6
  output: nothing (OK): 0
  output: warning, information, message, critical error: 0 0 0 0
  output: error box: 0
}
{ MessageBox and ErrorBox: the answer of each button set's default
  button (the first button of the style each set shows) mapped to the
  results, for each message kind.  A program without a message queue
  gets the default button at once. }
PROGRAM Boxes;
USES SysUtils, Classes;
BEGIN
  WriteLn('kind 4 with OK: ', MessageBox('x', 4, mbOK));
  WriteLn('OK with cancel: ', MessageBox('Save?', mkMessage, mbOK OR mbCancel));
  WriteLn('yes with cancel (yes, no, cancel): ', MessageBox('Save?', mkMessage, mbYes OR mbCancel));
  WriteLn('yes and no: ', MessageBox('Really?', mkMessage, mbYes OR mbNo));
  WriteLn('yes alone (OK): ', MessageBox('Yes?', mkMessage, mbYes));
  WriteLn('no alone (OK): ', MessageBox('No?', mkMessage, mbNo));
  WriteLn('cancel alone: ', MessageBox('Stop', mkWarning, mbCancel));
  WriteLn('abort, retry, ignore: ', MessageBox('Disk', mkError, mbAbort));
  WriteLn('retry and ignore (abort, retry, ignore): ', MessageBox('Disk', mkError, mbRetry OR mbIgnore));
  WriteLn('nothing (OK): ', MessageBox('Note', mkInformation, 0));
  WriteLn('warning, information, message, critical error: ', MessageBox('w', mkWarning, mbOK), ' ',
    MessageBox('i', mkInformation, mbOK), ' ', MessageBox('m', mkMessage, mbOK), ' ',
    MessageBox('c', mkCriticalError, mbOK));
  WriteLn('error box: ', ErrorBox('Something failed'));
END.
