{ EXPECT
  options: -T1 -M
  units: old
  pmscript: dbalias_add.pms
  os2only: the older build is an OS/2 build
  output: box <Could not find ULMOR.DBD>
  output: read: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]
  output: box <Alias name empty !>
  output: box <Driver DLL empty !>
  output: box <Duplicate Alias :odbc>
  output: left: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|My [ MYDRV.DLL ]
  output: saved: <[DRIVERS]||Alias=My|Driver=MYDRV.DLL||>
}
{ Adding through the new-alias dialog where there was no alias file: OK
  with an empty name or driver keeps the dialog open with its box, the
  alias My.Base is stored as My, the alias odbc collides with a built-in
  driver, a cancelled dialog adds nothing, and answering Yes creates the
  file with the one alias. }
program DbAliasAdd;

uses SysUtils, Classes, Forms, AliasFile, DrvU1, DbAliasCheck, TestOut;

begin
  RunTool;
  Say('saved: <' + Lines(GetFile(FileName)) + '>');
end.
