{ EXPECT
  output: part example ok
  output: second run ok
  output: case and blanks ok
  output: indented ok
  output: set with two blanks and tab ok
  output: rem line ok
  output: second libpath ok
  output: behind ctrl-z ok
  output: value with ; present ok
  output: value without ; at the end ok
  output: trailing backslash ok
  output: missing set help ok
  output: no final line end ok
  output: longer key ok
  output: root target ok
  output: appended value ok
  output: appended after ; ok
  output: missing file False ok
  output: read-only file False ok
  output: earlier backup kept ok
  output: blocked temporary file False ok
  output: dotted directory ok
}
{ CONFIG.SYS update: each case writes a CONFIG.SYS into a folder of its
  own, runs the update for the target C:\X and compares the result (and
  the backup) with the expected bytes. }
PROGRAM ConfigSys;
USES ConfigSysUnit, ApiUnit1;

CONST
  NL = #13#10;

VAR
  Counter: LongInt;

function Shown(const S: String): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 1 to Length(S) do
    if S[I] = #13 then Result := Result + '<CR>'
    else if S[I] = #10 then Result := Result + '<LF>'
    else if S[I] = #26 then Result := Result + '<^Z>'
    else if S[I] = #9 then Result := Result + '<TAB>'
    else Result := Result + S[I];
end;

procedure WriteFileText(const Path, S: String);
var
  F: File;
begin
  Assign(F, Path);
  Rewrite(F, 1);
  if Length(S) > 0 then BlockWrite(F, S[1], Length(S));
  Close(F);
end;

function ReadFileText(const Path: String): String;
var
  F: File;
  Size: LongInt;
begin
  Result := '';
  Assign(F, Path);
  FileMode := $20;
  {$I-} Reset(F, 1); {$I+}
  FileMode := $42;
  if IOResult <> 0 then begin
    Result := '<missing>';
    Exit;
  end;
  Size := FileSize(F);
  if Size > 255 then Size := 255;
  Result[0] := Chr(Size);
  if Size > 0 then BlockRead(F, Result[1], Size);
  Close(F);
end;

function NewFolder: String;
var
  N: String;
begin
  Inc(Counter);
  Str(Counter, N);
  Result := 'C:\CASE' + N;
  MkDir(Result);
end;

procedure Report(const Name, Got, Want: String);
begin
  if Got = Want then WriteLn(Name, ' ok')
  else WriteLn(Name, ' got ', Shown(Got), ' want ', Shown(Want));
end;

{ Updates a CONFIG.SYS holding Input for Target and reports its new text. }
procedure Check(const Name, Input, Target, Want: String);
var
  Dir: String;
  Done: Boolean;
begin
  Dir := NewFolder;
  WriteFileText(Dir + '\CONFIG.SYS', Input);
  Done := UpdateConfigSys(Dir + '\CONFIG.SYS', Target, True);
  if not Done then WriteLn(Name, ' returned False')
  else if ReadFileText(Dir + '\CONFIG.BAK') <> Input then WriteLn(Name, ' backup differs')
  else Report(Name, ReadFileText(Dir + '\CONFIG.SYS'), Want);
end;

procedure CheckTwice;
var
  Dir, First: String;
begin
  Dir := NewFolder;
  WriteFileText(Dir + '\CONFIG.SYS', 'LIBPATH=.;' + NL + 'SET PATH=C:\OS2;' + NL + 'SET HELP=C:\OS2\HELP;' + NL);
  UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True);
  First := ReadFileText(Dir + '\CONFIG.SYS');
  if not UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True) then WriteLn('second run returned False')
  else if ReadFileText(Dir + '\CONFIG.001') <> First then WriteLn('second run backup differs')
  else Report('second run', ReadFileText(Dir + '\CONFIG.SYS'), First);
end;

procedure CheckAppend(const Name, Input, Want: String);
var
  Buffer: array[0..299] of Char;
  N: LongInt;
  Got: String;
begin
  Move(Input[1], Buffer, Length(Input));
  N := Length(Input) + InsertConfigValue('C:\X\BIN;', 'libpath', Buffer, Length(Input), False);
  Got[0] := Chr(N);
  Move(Buffer, Got[1], N);
  Report(Name, Got, Want);
end;

procedure CheckMissing;
var
  Dir: String;
begin
  Dir := NewFolder;
  if UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True) then WriteLn('missing file True')
  else Report('missing file False', ReadFileText(Dir + '\CONFIG.BAK'), '<missing>');
end;

procedure CheckReadOnly;
var
  Dir, Path: String;
  Name: array[0..255] of Char;
  Status: array[0..5] of LongWord;
begin
  Dir := NewFolder;
  Path := Dir + '\CONFIG.SYS';
  WriteFileText(Path, 'LIBPATH=.;' + NL);
  Move(Path[1], Name, Length(Path));
  Name[Length(Path)] := #0;
  DosQueryPathInfo(@Name, FIL_STANDARD, @Status, 24);
  Status[5] := FILE_READONLY;
  DosSetPathInfo(@Name, FIL_STANDARD, @Status, 24, 0);
  if UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True) then WriteLn('read-only file True')
  else if ReadFileText(Dir + '\CONFIG.SYS') <> 'LIBPATH=.;' + NL then WriteLn('read-only file changed')
  else Report('read-only file False', ReadFileText(Dir + '\CONFIG.BAK'), '<missing>');
end;

procedure CheckEarlierBackup;
var
  Dir: String;
begin
  Dir := NewFolder;
  WriteFileText(Dir + '\CONFIG.SYS', 'LIBPATH=.;' + NL);
  WriteFileText(Dir + '\CONFIG.BAK', 'the first backup');
  WriteFileText(Dir + '\CONFIG.001', 'the second backup');
  if not UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True) then WriteLn('earlier backup returned False')
  else if ReadFileText(Dir + '\CONFIG.BAK') <> 'the first backup' then WriteLn('earlier backup overwritten')
  else if ReadFileText(Dir + '\CONFIG.001') <> 'the second backup' then WriteLn('second backup overwritten')
  else Report('earlier backup kept', ReadFileText(Dir + '\CONFIG.002'), 'LIBPATH=.;' + NL);
end;

{ A directory in the place of the temporary file makes writing the new
  text fail. }
procedure CheckBlockedTemporary;
var
  Dir: String;
begin
  Dir := NewFolder;
  WriteFileText(Dir + '\CONFIG.SYS', 'LIBPATH=.;' + NL);
  MkDir(Dir + '\CONFIG.$$$');
  if UpdateConfigSys(Dir + '\CONFIG.SYS', 'C:\X', True) then WriteLn('blocked temporary file True')
  else Report('blocked temporary file False', ReadFileText(Dir + '\CONFIG.SYS'), 'LIBPATH=.;' + NL);
end;

procedure CheckDottedDirectory;
begin
  MkDir('C:\MY.DIR');
  WriteFileText('C:\MY.DIR\CONFIG.SYS', 'LIBPATH=.;' + NL);
  if not UpdateConfigSys('C:\MY.DIR\CONFIG.SYS', 'C:\X', True) then WriteLn('dotted directory returned False')
  else Report('dotted directory', ReadFileText('C:\MY.DIR\CONFIG.BAK'), 'LIBPATH=.;' + NL);
end;

BEGIN
  Counter := 0;
  Check('part example', 'LIBPATH=.;C:\OS2\DLL;' + NL + 'SET HELP=C:\OS2\HELP' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;.;C:\OS2\DLL;' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;C:\OS2\HELP' + NL + NL +
    'SET PATH=C:\X\BIN;');
  CheckTwice;
  Check('case and blanks', 'libpath = A;' + NL + 'Set Path =B' + NL + 'set help= C' + NL, 'C:\X',
    'libpath = C:\X\BIN;A;' + NL + 'Set Path =C:\X\BIN;B' + NL + 'set help= C:\X\DOC;C:\X\BIN;C' + NL);
  Check('indented', #9'LIBPATH=A;' + NL + '  SET PATH=B;' + NL + #9' SET HELP=C;' + NL, 'C:\X',
    #9'LIBPATH=C:\X\BIN;A;' + NL + '  SET PATH=C:\X\BIN;B;' + NL + #9' SET HELP=C:\X\DOC;C:\X\BIN;C;' + NL);
  Check('set with two blanks and tab', 'LIBPATH=A;' + NL + 'SET  PATH=B;' + NL + 'SET'#9'HELP=C;' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A;' + NL + 'SET  PATH=C:\X\BIN;B;' + NL + 'SET'#9'HELP=C:\X\DOC;C:\X\BIN;C;' + NL);
  Check('rem line', 'REM LIBPATH=A;' + NL + 'LIBPATH=B;' + NL + 'SET PATH=P' + NL + 'SET HELP=H' + NL, 'C:\X',
    'REM LIBPATH=A;' + NL + 'LIBPATH=C:\X\BIN;B;' + NL + 'SET PATH=C:\X\BIN;P' + NL +
    'SET HELP=C:\X\DOC;C:\X\BIN;H' + NL);
  Check('second libpath', 'LIBPATH=A;' + NL + 'LIBPATH=B;' + NL + 'SET PATH=P' + NL + 'SET HELP=H' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A;' + NL + 'LIBPATH=B;' + NL + 'SET PATH=C:\X\BIN;P' + NL +
    'SET HELP=C:\X\DOC;C:\X\BIN;H' + NL);
  Check('behind ctrl-z', 'LIBPATH=A;' + NL + #26'SET PATH=B' + NL + 'SET HELP=C' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A;' + NL + NL + 'SET PATH=C:\X\BIN;' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;' +
    #26'SET PATH=B' + NL + 'SET HELP=C' + NL);
  Check('value with ; present', 'LIBPATH=C:\X\BIN;A' + NL + 'SET PATH=a;c:\x\bin;' + NL +
    'SET HELP=C:\X\DOC;C:\X\BIN;' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A' + NL + 'SET PATH=a;c:\x\bin;' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;' + NL);
  Check('value without ; at the end', 'LIBPATH=A;C:\X\BIN' + NL + 'SET PATH=P' + NL + 'SET HELP=H' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A;C:\X\BIN' + NL + 'SET PATH=C:\X\BIN;P' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;H' + NL);
  Check('trailing backslash', 'LIBPATH=.;C:\OS2\DLL;' + NL + 'SET HELP=C:\OS2\HELP' + NL, 'C:\X\',
    'LIBPATH=C:\X\BIN;.;C:\OS2\DLL;' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;C:\OS2\HELP' + NL + NL +
    'SET PATH=C:\X\BIN;');
  Check('missing set help', 'LIBPATH=A' + NL + 'SET PATH=B' + NL, 'C:\X',
    'LIBPATH=C:\X\BIN;A' + NL + 'SET PATH=C:\X\BIN;B' + NL + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;');
  Check('no final line end', 'LIBPATH=A', 'C:\X',
    'LIBPATH=C:\X\BIN;A' + NL + 'SET PATH=C:\X\BIN;' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;');
  Check('longer key', 'LIBPATHS=A' + NL + 'SET PATHX=B' + NL + 'SET HELP=C' + NL, 'C:\X',
    'LIBPATHS=A' + NL + 'SET PATHX=B' + NL + 'SET HELP=C:\X\DOC;C:\X\BIN;C' + NL + NL + 'LIBPATH=C:\X\BIN;' + NL +
    'SET PATH=C:\X\BIN;');
  Check('root target', 'LIBPATH=A' + NL + 'SET PATH=B' + NL + 'SET HELP=C' + NL, 'C:\',
    'LIBPATH=C:\BIN;A' + NL + 'SET PATH=C:\BIN;B' + NL + 'SET HELP=C:\DOC;C:\BIN;C' + NL);
  CheckAppend('appended value', 'LIBPATH=A' + NL + 'X=1', 'LIBPATH=A;C:\X\BIN;' + NL + 'X=1');
  CheckAppend('appended after ;', 'LIBPATH=A;', 'LIBPATH=A;C:\X\BIN;');
  CheckMissing;
  CheckReadOnly;
  CheckEarlierBackup;
  CheckBlockedTemporary;
  CheckDottedDirectory;
END.
