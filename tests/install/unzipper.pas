{ Extraction driver of the archive tests (tests/install/zip_check.py):
  reads lines "archive|target directory" from the file named by its
  first argument and extracts each archive, printing one line per
  archive: "ok <files extracted>" or "fatal <text>" (a fatal error of
  the extraction), or "crash <class> <message>" (any other exception).
  Options after the first argument: "-v" also prints every status
  report and, at the end, the collected project files; "-m<n>" takes
  heap memory until about n bytes are left before the first archive. }
PROGRAM Unzipper;
USES ZipUnit;
VAR
  Jobs: Text;
  Line, Archive, Target: String;
  Verbose: Boolean;
  Bar, I, Code: LongInt;
  Left: LongWord;
  Option: String;
  Hog: Pointer;

procedure ConsoleNotify(Msg, Param1, Param2: LongWord);
begin
  if not Verbose then Exit;
  if Msg = WM_INSTALLSTATUS then WriteLn('status ', InstallStatus, ' [', InstallFileProgress, ']')
  else if Msg = WM_INSTALLERROR then WriteLn('error ', Param1, ' ', Param2, ' ', InstallErrorText);
end;

{ Takes heap blocks until about Left bytes of the heap's budget remain. }
procedure SqueezeHeap(Left: LongWord);
begin
  while HeapFreeBytes > Left + 65536 + 64 do GetMem(Hog, 65536);
  while HeapFreeBytes > Left + 1024 + 64 do GetMem(Hog, 1024);
end;

BEGIN
  Verbose := False;
  for I := 2 to ParamCount do begin
    Option := ParamStr(I);
    if Option = '-v' then Verbose := True
    else if Copy(Option, 1, 2) = '-m' then begin
      Val(Copy(Option, 3, 255), Left, Code);
      SqueezeHeap(Left);
    end;
  end;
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
