{ Extraction driver of the archive tests (tests/install/zip_check.py):
  reads lines "archive|target directory" from the file named by its
  first argument and extracts each archive, printing one line per
  archive: "ok <files extracted>" or "fatal <text>" (a fatal error of
  the extraction), or "crash <class> <message>" (any other exception).
  With a second argument "-v" it also prints every status report, and
  at the end the collected project files. }
PROGRAM Unzipper;
USES ZipUnit;
VAR
  Jobs: Text;
  Line, Archive, Target: String;
  Verbose: Boolean;
  Bar, I: LongInt;

procedure ConsoleNotify(Msg, Param1, Param2: LongWord);
begin
  if not Verbose then Exit;
  if Msg = WM_INSTALLSTATUS then WriteLn('status ', InstallStatus, ' [', InstallFileProgress, ']')
  else if Msg = WM_INSTALLERROR then WriteLn('error ', Param1, ' ', InstallErrorText);
end;

BEGIN
  Verbose := ParamStr(2) = '-v';
  InstallNotify := ConsoleNotify;
  Assign(Jobs, ParamStr(1));
  Reset(Jobs);
  while not Eof(Jobs) do begin
    ReadLn(Jobs, Line);
    Bar := Pos('|', Line);
    if Bar > 0 then begin
      Archive := Copy(Line, 1, Bar - 1);
      Target := Copy(Line, Bar + 1, 255);
      FilesExtracted := 0;
      try
        UnzipArchive(Archive, Target);
        WriteLn('ok ', FilesExtracted);
      except
        on E: EZipFatal do WriteLn('fatal ', E.GetMessage);
        on E: SysException do WriteLn('crash ', E.ClassName, ' ', E.GetMessage);
      end;
    end;
  end;
  Close(Jobs);
  if Verbose then
    for I := 0 to ProjectList.Count - 1 do WriteLn('project ', ProjectList.Get(I));
END.
