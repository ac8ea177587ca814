{ EXPECT
  units: old
  os2only: the older build of the run-time units is built for OS/2 only
  output: new file left on disk True
  output: sections [|Alpha|Beta]
  output: erased [none] [2]
  output: ! Cannot open ini-file.
  output: ! Cannot open ini-file.
  output: ! Error during write.
  output: profile [v]
  output: values [X=2] [2]
}
{ The INI files of the older build: a text file that did not exist is
  created empty and stays, READSECTIONS, erasing a key (its value freed
  by DELETE), the fixed error texts; TStrings' Name=Value slots. }
PROGRAM IniOld;
USES SysUtils, Classes, IniFiles;
VAR
  Ini: TAsciiIniFile;
  Prf: TIniFile;
  L: TStringList;
  F: Text;
  I: LongInt;
  S: String;
BEGIN
  Ini := TAsciiIniFile.Create('NEW.INI');
  Assign(F, 'NEW.INI');
  {$I-}
  Reset(F);
  {$I+}
  WriteLn('new file left on disk ', IOResult = 0);
  Close(F);
  Ini.WriteString('', 'top', '0');
  Ini.WriteString('Beta', 'b', '1');
  Ini.WriteString('Alpha', 'a', '1');
  Ini.WriteString('Alpha', 'c', '2');
  L := TStringList.Create;
  Ini.ReadSections(L);
  S := '[';
  FOR I := 0 TO L.GetCount - 1 DO BEGIN
    IF I > 0 THEN S := S + '|';
    S := S + L.Get(I);
  END;
  WriteLn('sections ', S, ']');
  Ini.Erase('Alpha', 'a');
  WriteLn('erased [', Ini.ReadString('Alpha', 'a', 'none'), '] [', Ini.ReadString('Alpha', 'c', 'none'), ']');
  Ini.Free;
  TRY
    TAsciiIniFile.Create('NODIR\X.INI');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  TRY
    TIniFile.Create('NODIR\X.INI');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  Prf := TIniFile.Create('PRF.INI');
  TRY
    Prf.WriteString('S', 'k', 'a'#10'b');
  EXCEPT
    ON E: EIniFileError DO WriteLn('! ', E.GetMessage);
  END;
  Prf.WriteString('S', 'k', 'v');
  WriteLn('profile [', Prf.ReadString('S', 'k', ''), ']');
  Prf.Free;
  L.Clear;
  L.SetValue('x', '1');
  L.SetValue('X', '2');
  WriteLn('values [', L.Get(0), '] [', L.GetValue('x'), ']');
  L.Free;
END.
