{ EXPECT
  output: file TEST.INI
  output: [12] [none] 12 7 True False
  output: keys [Alpha|Beta|Gamma]
  output: values [Alpha=12|Gamma=x]
  output: erased: [none] keys [Beta|Gamma]
  output: section erased: keys []
  output: reopened: [x] 1 True
  output: ! Cannot open ini-file.
  output: ! Write Error.
}
{ TIniFile over the profile calls (PMSHAPI, or KERNEL32's private
  profiles): strings, numbers and Booleans (written as 1 and 0), the keys
  of a section and their values (empty ones left out), erasing a key and
  a section, the values kept in the file for the next opening, and the
  two failures with their messages. }
PROGRAM IniProfile;
USES SysUtils, Classes, IniFiles;
VAR
  Ini: TIniFile;
  L: TStringList;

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

BEGIN
  L := TStringList.Create;
  Ini := TIniFile.Create('TEST.INI');
  WriteLn('file ', Ini.GetFileName);
  Ini.WriteString('Main', 'Alpha', '12');
  Ini.WriteString('Main', 'Beta', '');
  Ini.WriteString('Main', 'Gamma', 'x');
  Ini.WriteBool('Flags', 'On', True);
  Ini.WriteBool('Flags', 'Off', False);
  WriteLn('[', Ini.ReadString('Main', 'Alpha', 'none'), '] [', Ini.ReadString('Main', 'Delta', 'none'), '] ',
    Ini.ReadInteger('Main', 'Alpha', 7), ' ', Ini.ReadInteger('Main', 'Delta', 7), ' ',
    Ini.ReadBool('Flags', 'On', False), ' ', Ini.ReadBool('Flags', 'Off', True));
  Ini.ReadSection('Main', L);
  WriteLn('keys ', Lines(L));
  L.Clear;
  Ini.ReadSectionValues('Main', L);
  WriteLn('values ', Lines(L));
  Ini.Erase('Main', 'Alpha');
  L.Clear;
  Ini.ReadSection('Main', L);
  WriteLn('erased: [', Ini.ReadString('Main', 'Alpha', 'none'), '] keys ', Lines(L));
  Ini.EraseSection('Flags');
  L.Clear;
  Ini.ReadSection('Flags', L);
  WriteLn('section erased: keys ', Lines(L));
  Ini.WriteInteger('Flags', 'Count', 1);
  Ini.Free;
  Ini := TIniFile.Create('TEST.INI');
  WriteLn('reopened: [', Ini.ReadString('Main', 'Gamma', ''), '] ', Ini.ReadInteger('Flags', 'Count', 0), ' ',
    Ini.ReadBool('Flags', 'Count', False));
  TRY
    TIniFile.Create('NODIR\X.INI');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  TRY
    Ini.WriteString('Main', 'Bad', 'two'#13#10'lines');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  Ini.Free;
  L.Free;
END.
