{ Driver of the installation steps after extraction (steps_check.py):
  reads lines from the file named by its argument and runs each:
  "config|<CONFIG.SYS path>|<target>" updates CONFIG.SYS and prints
  "config True" or "config False" ("boot" for the path: the CONFIG.SYS of
  the boot drive); "project|<path>" rewrites a project file;
  "desktop|<target>" creates the desktop objects. }
PROGRAM Steps;
USES ConfigSysUnit, DesktopUnit;
VAR
  Commands: Text;
  Line, Verb, Rest, First: String;

procedure Split(const S: String; var Head, Tail: String);
var
  P: LongInt;
begin
  P := Pos('|', S);
  if P = 0 then P := Length(S) + 1;
  Head := Copy(S, 1, P - 1);
  Tail := Copy(S, P + 1, 255);
end;

BEGIN
  Assign(Commands, ParamStr(1));
  Reset(Commands);
  while not Eof(Commands) do begin
    ReadLn(Commands, Line);
    Split(Line, Verb, Rest);
    if Verb = 'config' then begin
      Split(Rest, First, Rest);
      if First = 'boot' then First := BootConfigPath;
      WriteLn('config ', UpdateConfigSys(First, Rest, True));
    end else if Verb = 'project' then RewriteProjectFile(Rest, '')
    else if Verb = 'desktop' then CreateDesktopObjects(Rest);
  end;
  Close(Commands);
END.
