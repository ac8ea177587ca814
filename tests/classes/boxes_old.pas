{ EXPECT
  options: -T1
  units: old
  pmscript: boxes_old.pms
  pmtree: boxes_old.tree
  os2only: a Presentation Manager program of the older build, which is OS/2 only
  output: error box, answered cancel: 1
}
{ The older build's ErrorBox shows its box with the style word $2201:
  OK and Cancel with a Help button, no icon, not movable. }
PROGRAM BoxesOld;
USES ApiUnit1, SysUtils, Classes;

PROCEDURE Say(S: String; Answer: LongInt);
VAR
  Written: LongWord;
BEGIN
  S := S + ': ' + IntToDecStr(Answer) + #13#10;
  DosWrite(1, @S[1], Length(S), Written);
END;

BEGIN
  Say('error box, answered cancel', ErrorBox('Could not open FILE.TXT'));
END.
