{ EXPECT
  options: -T1 -M
  units: old
  pmscript: dbalias_no.pms
  os2only: the older build is an OS/2 build
  output: read: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|Test [ MYDRV.DLL ]
  output: left: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]
  output: file unchanged: yes
}
{ Deleting an alias and then answering No on closing leaves the alias
  file byte for byte as it was (an LF line end and a last line without
  one included). }
program DbAliasNo;

uses SysUtils, Classes, Forms, AliasFile, DrvU1, DbAliasCheck, TestOut;

const
  Text = '[DRIVERS]'#10'alias=Test'#13#10'DRIVER=MYDRV.DLL'#13#10'[OTHER]'#13#10'x=1';

begin
  PutFile(FileName, Text);
  RunTool;
  Say('file unchanged: ' + Yes(GetFile(FileName) = Text));
end.
