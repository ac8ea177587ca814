{ EXPECT
  options: -T1 -M
  units: old
  pmscript: dbalias_delete.pms
  os2only: the older build is an OS/2 build
  output: read: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|Test [ MYDRV.DLL ]|Two [ two.dll ]
  output: box <You cannot delete a default driver>
  output: left: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|Two [ two.dll ]
  output: saved: <; kept|[DRIVERS]|Alias=Two|Driver=two.dll||[OTHER]|x=1|>
}
{ The alias tool's main form over a given alias file: its list shows the
  built-in drivers and then the file's aliases; selecting the alias Test
  and pressing "Delete alias" removes its line, a built-in driver is
  refused, and answering Yes on closing saves the aliases left, with the
  comment and the other section kept. }
program DbAliasDelete;

uses SysUtils, Classes, Forms, AliasFile, DrvU1, DbAliasCheck, TestOut;

begin
  PutFile(FileName, '; kept'#13#10'[DRIVERS]'#13#10'Alias=Test'#13#10'Driver=MYDRV.DLL'#13#10'alias=  Two '#13#10 +
    'driver= two.dll'#13#10#13#10'[OTHER]'#13#10'x=1'#13#10);
  RunTool;
  Say('saved: <' + Lines(GetFile(FileName)) + '>');
end.
