{ EXPECT
  output: top [1] z1 [one two] z2 [] z0 [again]
  output: a1 [x=y] long [not read] a2 2 a1 as number -1
  output: bools True False True False True
  output: keys [a1|a2|b|c|d|dup|dup] dup [first]
  output: values [z0=again|z1=one two|z2=]
  output: no section: [default] []
  output: only read: unchanged True
  output: |; preamble comment
  output: |top=1
  output: |
  output: |# hash comment
  output: |[Alpha]
  output: |
  output: |% percent
  output: |a1=x=y
  output: |a2=2
  output: |a3=new
  output: |(305 characters)
  output: |b=true
  output: |c=FALSE
  output: |d=yes
  output: |dup=first
  output: |dup=second
  output: |flag=True
  output: |n=-5
  output: |
  output: |[Zeta]
  output: |
  output: |z0=again
  output: |; about z1
  output: |z1=one two
  output: |;tail
  output: |
  output: written again: the same True
  output: the write failed
  output: the old file stays True
  output: ! Cannot open ini-file.
  output: new file: left on disk False, I/O checking kept True
  output: |[S]
  output: |
  output: |k=v
  output: |
  output: |[Zed]
  output: |
  output: |y=1
  output: |x=2
  output: |a=0
  output: |
  output: |[Ant]
  output: |
  output: |k=3
  output: |
  output: |[Bee]
  output: |
  output: |b=4
  output: |
}
{ TAsciiIniFile over a text file: keys before the first header, comments,
  empty lines, a line longer than 255 characters, a repeated header,
  duplicate keys, a key without "=", Booleans; a file only read is not
  written; a changed file is written sorted, keeping its comments, empty
  lines and the long line in place, and reading and writing it again
  gives the same file; a write that fails leaves the old file; a file
  that cannot be opened; a file that does not exist; the INITINIFILE hook
  of an unsorted descendant. }
PROGRAM IniText;
USES SysUtils, Classes, IniFiles;
TYPE
  TUnsorted = CLASS(TAsciiIniFile)
    PROCEDURE InitIniFile; OVERRIDE;
  END;
VAR
  Ini: TAsciiIniFile;
  L: TStringList;
  F: Text;
  Long, Before, After: AnsiString;
  I: LongInt;
  Kept: Boolean;

PROCEDURE TUnsorted.InitIniFile;
BEGIN
  FSectionSort := False;
  FIdentSort := False;
END;

FUNCTION Lines(List: TStrings): String;
VAR
  J: LongInt;
  R: String;
BEGIN
  R := '[';
  FOR J := 0 TO List.GetCount - 1 DO BEGIN
    IF J > 0 THEN R := R + '|';
    R := R + List.Get(J);
  END;
  Lines := R + ']';
END;

{ The whole file as it is on disk (read by bytes, so long lines stay). }
FUNCTION FileText(const Name: String): AnsiString;
VAR
  G: File;
  A: AnsiString;
  Got: LongWord;
BEGIN
  Assign(G, Name);
  Reset(G, 1);
  SetLength(A, FileSize(G));
  IF Length(A) > 0 THEN BlockRead(G, Pointer(A)^, Length(A), Got);
  Close(G);
  FileText := A;
END;

{ Each line behind "|"; a line longer than 255 characters by its length. }
PROCEDURE ShowFile(const Name: String);
VAR
  A: AnsiString;
  At, First: LongInt;
BEGIN
  A := FileText(Name);
  At := 1;
  WHILE At <= Length(A) DO BEGIN
    First := At;
    WHILE (At <= Length(A)) AND (A[At] <> #13) DO Inc(At);
    IF At - First > 255 THEN WriteLn('|(', At - First, ' characters)')
    ELSE WriteLn('|', AnsiCopy(A, First, At - First));
    At := At + 2;
  END;
END;

FUNCTION Exists(const Name: String): Boolean;
VAR
  G: Text;
  Found: Boolean;
BEGIN
  Assign(G, Name);
  {$I-}
  Reset(G);
  {$I+}
  Found := IOResult = 0;
  IF Found THEN Close(G);
  Exists := Found;
END;

BEGIN
  Long := 'long=';
  FOR I := 1 TO 300 DO Long := Long + 'x';
  Assign(F, 'TEST.INI');
  Rewrite(F);
  WriteLn(F, '; preamble comment');
  WriteLn(F, 'top=1');
  WriteLn(F);
  WriteLn(F, '[Zeta]');
  WriteLn(F, '; about z1');
  WriteLn(F, 'z1 = one two ');
  WriteLn(F, 'z2');
  WriteLn(F);
  WriteLn(F, '# hash comment');
  WriteLn(F, '[Alpha] trailing text');
  WriteLn(F, 'a2=2');
  WriteLn(F, '% percent');
  WriteLn(F, 'a1=x=y');
  WriteLn(F, Long);
  WriteLn(F, 'b=true');
  WriteLn(F, 'c=FALSE');
  WriteLn(F, 'd=yes');
  WriteLn(F, 'dup=first');
  WriteLn(F, 'dup=second');
  WriteLn(F, '[Zeta]');
  WriteLn(F, 'z0=again');
  WriteLn(F, ';tail');
  Close(F);
  Before := FileText('TEST.INI');

  L := TStringList.Create;
  Ini := TAsciiIniFile.Create('TEST.INI');
  WriteLn('top [', Ini.ReadString('', 'top', '?'), '] z1 [', Ini.ReadString('zeta', 'Z1', '?'), '] z2 [',
    Ini.ReadString('Zeta', 'z2', '?'), '] z0 [', Ini.ReadString('Zeta', 'z0', '?'), ']');
  WriteLn('a1 [', Ini.ReadString('Alpha', 'a1', '?'), '] long [', Ini.ReadString('Alpha', 'long', 'not read'),
    '] a2 ', Ini.ReadInteger('Alpha', 'a2', 0), ' a1 as number ', Ini.ReadInteger('Alpha', 'a1', -1));
  WriteLn('bools ', Ini.ReadBool('Alpha', 'b', False), ' ', Ini.ReadBool('Alpha', 'c', True), ' ',
    Ini.ReadBool('Alpha', 'd', True), ' ', Ini.ReadBool('Alpha', 'd', False), ' ', Ini.ReadBool('Nowhere', 'b', True));
  Ini.ReadSection('Alpha', L);
  WriteLn('keys ', Lines(L), ' dup [', Ini.ReadString('Alpha', 'dup', '?'), ']');
  L.Clear;
  Ini.ReadSectionValues('Zeta', L);
  WriteLn('values ', Lines(L));
  L.Clear;
  Ini.ReadSection('None', L);
  WriteLn('no section: [', Ini.ReadString('None', 'k', 'default'), '] ', Lines(L));
  Ini.Free;
  WriteLn('only read: unchanged ', FileText('TEST.INI') = Before);

  Ini := TAsciiIniFile.Create('TEST.INI');
  Ini.WriteString('Alpha', 'a3', 'new');
  Ini.Erase('Zeta', 'z2');
  Ini.WriteString('Beta', 'k', 'v');
  Ini.EraseSection('Beta');
  Ini.WriteBool('Alpha', 'flag', True);
  Ini.WriteInteger('Alpha', 'n', -5);
  Ini.Free;
  ShowFile('TEST.INI');
  Before := FileText('TEST.INI');
  Ini := TAsciiIniFile.Create('TEST.INI');
  Ini.WriteString('Alpha', 'a3', 'new');
  Ini.Free;
  WriteLn('written again: the same ', FileText('TEST.INI') = Before);

  Ini := TAsciiIniFile.Create('TEST.INI');
  Ini.WriteString('Alpha', 'a3', 'changed');
  MkDir('TEST.INI.$$$');
  TRY
    Ini.Free;
  EXCEPT
    ON E: EInOutError DO WriteLn('the write failed');
  END;
  RmDir('TEST.INI.$$$');
  WriteLn('the old file stays ', FileText('TEST.INI') = Before);

  TRY
    TAsciiIniFile.Create('NODIR\X.INI');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  RaiseIOError := 0;
  Ini := TAsciiIniFile.Create('NEW.INI');
  Kept := RaiseIOError = 0;
  RaiseIOError := 1;
  WriteLn('new file: left on disk ', Exists('NEW.INI'), ', I/O checking kept ', Kept);
  Ini.WriteString('S', 'k', 'v');
  Ini.Free;
  ShowFile('NEW.INI');
  Ini := TAsciiIniFile.Create('');
  Ini.WriteString('S', 'k', 'v');
  Ini.Free;

  Assign(F, 'ORDER.INI');
  Rewrite(F);
  WriteLn(F, '[Zed]');
  WriteLn(F, 'y=1');
  WriteLn(F, 'x=2');
  WriteLn(F, '[Ant]');
  WriteLn(F, 'k=3');
  Close(F);
  Ini := TUnsorted.Create('ORDER.INI');
  Ini.WriteString('Zed', 'a', '0');
  Ini.WriteString('Bee', 'b', '4');
  Ini.Free;
  ShowFile('ORDER.INI');
  L.Free;
END.
