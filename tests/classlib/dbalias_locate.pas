{ EXPECT
  options: -T1 -M
  units: old
  pmscript: dbalias_locate.pms
  os2only: the older build is an OS/2 build
  output: box <Could not find ULMOR.DBD>
  output: read: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]
  output: left: DB2/2 2.1 [ DB2CLI ]|Sybase SQL Anywhere 5.0 [ WOD502 ]|ODBC [ ODBC ]|Mine [ C:\DRV\MYDRV.DLL ]
  output: saved: <[DRIVERS]||Alias=Mine|Driver=C:\DRV\MYDRV.DLL||>
}
{ The new-alias dialog's "~Locate": the file-open dialog lists the .DLL
  files of the current folder, a double click on one puts its full name
  into the driver field; a second Locate that is cancelled leaves the
  field as it was; the alias is stored with the driver's folder and
  extension unchanged. }
program DbAliasLocate;

uses SysUtils, Classes, Forms, AliasFile, DrvU1, DbAliasCheck, TestOut;

begin
  MkDir('C:\DRV');
  PutFile('C:\DRV\MYDRV.DLL', '');
  PutFile('C:\DRV\README.TXT', '');
  PutFile('C:\DRV\ZZ.DLL', '');
  ChDir('C:\DRV');
  RunTool;
  Say('saved: <' + Lines(GetFile(FileName)) + '>');
end.
