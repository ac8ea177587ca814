{ EXPECT
  options: -T1 -M
  units: old
  pmscript: dbalias_picture.pms
  os2only: the older build is an OS/2 build
  pmpicture: desktop
  exit: 248
  pel: 400 295 808080
  pel: 400 217 FFFFCC
  pel: 160 362 000000
  pel: 153 410 000000
  output: read: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|Test [ MYDRV.DLL ]
}
{ The alias tool's main form as a person sees it, the alias Test
  selected: the picture is taken when the input script has run out and
  the form still waits for input (os2run's exit code 248).  The pels:
  the grey frame, the list's background, the crossbar of the label's
  "A" above the list and the "D" of the notebook's one tab "Driver
  aliases". }
program DbAliasPicture;

uses SysUtils, Classes, Forms, AliasFile, DrvU1, DbAliasCheck, TestOut;

begin
  PutFile(FileName, '[DRIVERS]'#13#10'Alias=Test'#13#10'Driver=MYDRV.DLL'#13#10);
  RunTool;
end.
