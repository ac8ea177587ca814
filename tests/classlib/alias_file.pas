{ EXPECT
  units: old
  os2only: the older build is an OS/2 build
  output: no file: box <Could not find ULMOR.DBD>
  output:   DB2/2 2.1 [ DB2CLI ]
  output:   Sybase SQL Anywhere 5.0 [ WOD502 ]
  output:   ODBC [ ODBC ]
  output: no file after reading: still none yes
  output: saved without aliases: yes <[DRIVERS]||>
  output: plain file:
  output:   DB2/2 2.1 [ DB2CLI ]
  output:   Sybase SQL Anywhere 5.0 [ WOD502 ]
  output:   ODBC [ ODBC ]
  output:   Test [ MYDRV.DLL ]
  output:   Test [ OTHER.DLL ]
  output: saved unchanged: same bytes yes, backup the old bytes yes
  output: mixed file: box <Invalid driver for Alias :Lonely. Alias skipped.>
  output: mixed file: box <Ini file format error>
  output:   DB2/2 2.1 [ DB2CLI ]
  output:   Sybase SQL Anywhere 5.0 [ WOD502 ]
  output:   ODBC [ ODBC ]
  output:   A1 [ d1.dll ]
  output:   B2 [ D2 ]
  output: box <You cannot delete a default driver>
  output: box <Duplicate Alias :odbc>
  output: box <Duplicate Alias :ODBC.dll>
  output: add My.Base: yes, stored as My
  output: box <Duplicate Alias :my>
  output: box <Alias or driver too long (at most 64 characters) :aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa>
  output: saved: yes <; kept|[OTHER]|x=1||[DRIVERS]||Alias=B2|Driver=D2||Alias=My|Driver=c:\drv\my.dll||Alias=Lonely|=odd|[TAIL]|y=2|>
  output: long lines, an LF line end and a last line without one kept byte for byte: yes (591 bytes)
  output: failed write: box <Inifile could not be created>
  output: failed write: saved no, old bytes kept yes, no temporary file yes
}
{ The alias tool's list and file: the built-in drivers first, the file's
  pairs in file order (keys in any case, blanks around values removed,
  repeated aliases kept), a missing file reported but not created,
  adding with the duplicate check on the stored alias (its extension
  dropped) and a refused overlong alias, deleting that spares the
  built-in drivers, saving that keeps every line it does not own, keeps
  the old file as .BAK, and leaves the old file when the write fails. }
program AliasFileTest;

uses SysUtils, Classes, AliasFile;

const
  Name = 'C:\ULMOR.DBD';

var
  Prefix: String;
  L: TAliasList;

procedure Box(const Text: String);
begin
  WriteLn(Prefix, 'box <', Text, '>');
end;

procedure PutFile(const FileName: String; const Text: AnsiString);
var
  F: File;
begin
  Assign(F, FileName);
  Rewrite(F, 1);
  if Length(Text) > 0 then BlockWrite(F, Text[1], Length(Text));
  Close(F);
end;

function GetFile(const FileName: String): AnsiString;
var
  F: File;
  Buf: array[0..1023] of Char;
  Got: LongWord;
  I: LongInt;
begin
  Result := '';
  Assign(F, FileName);
  Reset(F, 1);
  repeat
    BlockRead(F, Buf, SizeOf(Buf), Got);
    for I := 0 to LongInt(Got) - 1 do Result := Result + Buf[I];
  until Got = 0;
  Close(F);
end;

{ CR LF shown as "|". }
function Shown(const Text: AnsiString): String;
var
  I: LongInt;
begin
  Result := '';
  I := 1;
  while I <= Length(Text) do begin
    if (Text[I] = #13) and (I < Length(Text)) and (Text[I + 1] = #10) then begin
      Result := Result + '|';
      Inc(I);
    end else Result := Result + Text[I];
    Inc(I);
  end;
end;

procedure Load(const Title: String);
var
  I: LongInt;
begin
  L.Clear;
  L.AddDefaults;
  Prefix := Title + ': ';
  L.ReadFile(Name);
  Prefix := '';
  if Title = 'plain file' then WriteLn('plain file:');
  for I := 0 to L.Count - 1 do WriteLn('  ', L.LineText(I));
end;

function Yes(B: Boolean): String;
begin
  if B then Yes := 'yes' else Yes := 'no';
end;

const
  Plain = '[DRIVERS]'#13#10#13#10'Alias=Test'#13#10'Driver=MYDRV.DLL'#13#10#13#10 +
    'Alias=Test'#13#10'Driver=OTHER.DLL'#13#10#13#10;
  Mixed = '; kept'#13#10'[OTHER]'#13#10'x=1'#13#10#13#10'[DRIVERS]'#13#10#13#10 +
    'alias=  A1  '#13#10'DRIVER=d1.dll'#13#10#13#10'Alias=Lonely'#13#10'=odd'#13#10 +
    'Alias=B2'#13#10'Driver=D2'#13#10#13#10'[TAIL]'#13#10'y=2'#13#10;

var
  Old, Head: AnsiString;
  Long: String;
  I: LongInt;
  OK: Boolean;
begin
  Report := Box;
  L := TAliasList.Create;
  Load('no file');
  WriteLn('no file after reading: still none ', Yes(not FileThere(Name)));
  OK := L.Save(Name);
  WriteLn('saved without aliases: ', Yes(OK), ' <', Shown(GetFile(Name)), '>');

  PutFile(Name, Plain);
  Load('plain file');
  OK := L.Save(Name);
  WriteLn('saved unchanged: same bytes ', Yes(OK and (GetFile(Name) = Plain)), ', backup the old bytes ',
    Yes(GetFile('C:\ULMOR.BAK') = Plain));

  PutFile(Name, Mixed);
  Load('mixed file');
  L.Delete(0);
  L.Delete(-1);
  L.Delete(3);
  L.Add('odbc', 'x.dll');
  L.Add('ODBC.dll', 'x.dll');
  OK := L.Add('My.Base', 'c:\drv\my.dll');
  WriteLn('add My.Base: ', Yes(OK), ', stored as ', L.Entry(L.Count - 1)^.Alias);
  L.Add('my', 'y.dll');
  Long := '';
  for I := 1 to 65 do Long := Long + 'a';
  L.Add(Long, 'z.dll');
  OK := L.Save(Name);
  WriteLn('saved: ', Yes(OK), ' <', Shown(GetFile(Name)), '>');

  Long := '';
  for I := 1 to 250 do Long := Long + 'c';
  Head := '[OTHER]'#13#10;
  Head := Head + ';';
  Head := Head + Long;
  Head := Head + Long;
  Head := Head + #13#10'lf=1'#10'[DRIVERS]'#13#10#13#10'Alias=Q'#13#10'Driver=q.dll'#13#10#13#10;
  Old := Head + '[TAIL]'#13#10'y=2';
  PutFile(Name, Old);
  Prefix := 'long lines: ';
  L.Clear;
  L.AddDefaults;
  L.ReadFile(Name);
  L.Add('R', 'r.dll');
  L.Save(Name);
  Old := Head + 'Alias=R'#13#10'Driver=r.dll'#13#10#13#10;
  Old := Old + '[TAIL]'#13#10'y=2';
  WriteLn('long lines, an LF line end and a last line without one kept byte for byte: ', Yes(GetFile(Name) = Old),
    ' (', Length(Old), ' bytes)');

  Old := GetFile(Name);
  MkDir('C:\ULMOR.$$$');
  Prefix := 'failed write: ';
  OK := L.Save(Name);
  WriteLn('failed write: saved ', Yes(OK), ', old bytes kept ', Yes(GetFile(Name) = Old), ', no temporary file ',
    Yes(not FileThere('C:\ULMOR.$$$')));
  L.Free;
end.
