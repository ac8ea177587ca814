{ DBALIAS: the alias setup tool.  It lists the built-in database drivers
  and the driver aliases of ULMOR.DBD beside the program, adds and deletes
  aliases and, when its main form closes, offers to save them. }
program DbAlias;

{ The tool's stack and heap settings (the compiler raises each to its
  least size). }
{$M $FFFF, $2000}

uses SysUtils, Classes, Forms, Graphics, Buttons, StdCtrls, StdDlgs, SqlCli, AliasFile, DrvU2, DrvU1;

begin
  Application := TApplication.Create;
  Application.CreateForm(TForm1, Form1);
  Application.Run;
  Application.Free;
end.
