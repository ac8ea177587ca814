{ Extraction driver of the archive tests (tests/install/zip_check.py):
  reads lines "archive|target directory" from the file named by its
  first argument and extracts each archive, printing one line per
  archive: "ok <files extracted>" or "fatal <text>" (a fatal error of
  the extraction), "cancelled" (a cancellation), or "crash <class>
  <message>" (any other exception).
  Options after the first argument: "-v" also prints every status
  report and, at the end, the collected project files; "-c" asks for a
  cancellation at the first status report; "-m<n>" takes
  heap memory until about n bytes are left before the first archive
  (after the list file's buffer came from the heap). }
PROGRAM Unzipper;
USES ZipUnit;
VAR
  Jobs: Text;
  Line, Archive, Target: String;
  Verbose, CancelEarly: Boolean;
  Bar, I: LongInt;
  Code: Integer;
  Left: LongInt;
  Option: String;
  Hog: Pointer;

{ Control characters (an entry name may hold them) shown as "?", so that
  every result stays one line. }
function Printable(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if Result[I] < ' ' then Result[I] := '?';
end;

procedure ConsoleNotify(Msg, Param1, Param2: LongWord);
begin
  if CancelEarly and (Msg = WM_INSTALLSTATUS) then ZipCancelRequested := True;
  if not Verbose then Exit;
  if Msg = WM_INSTALLSTATUS then WriteLn('status ', InstallStatus, ' [', InstallFileProgress, ']')
  else if Msg = WM_INSTALLERROR then WriteLn('error ', Param1, ' ', Param2, ' ', Printable(InstallErrorText));
end;

{ Takes heap blocks until about Left bytes of the heap's budget remain. }
procedure SqueezeHeap(Left: LongWord);
begin
  while HeapFreeBytes > Left + 65536 + 64 do GetMem(Hog, 65536);
  while HeapFreeBytes > Left + 1024 + 64 do GetMem(Hog, 1024);
end;

BEGIN
  Verbose := False;
  CancelEarly := False;
  Assign(Jobs, ParamStr(1));
  Reset(Jobs);
  for I := 2 to ParamCount do begin
    Option := ParamStr(I);
    if Option = '-v' then Verbose := True
    else if Option = '-c' then CancelEarly := True
    else if Copy(Option, 1, 2) = '-m' then begin
      Val(Copy(Option, 3, 255), Left, Code);
      SqueezeHeap(LongWord(Left));
    end;
  end;
  InstallNotify := ConsoleNotify;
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
        on E: EZipCancelled do WriteLn('cancelled');
        on E: EZipFatal do WriteLn('fatal ', Printable(E.GetMessage));
        on E: SysException do WriteLn('crash ', E.ClassName, ' ', Printable(E.GetMessage));
      end;
    end;
  end;
  Close(Jobs);
  if Verbose then
    for I := 0 to ProjectList.Count - 1 do WriteLn('project ', ProjectList.Get(I));
END.
