{ Unit DbAliasCheck: what the alias tool's tests share: the alias file
  put beside the program (its folder made first), the tool run with its boxes printed, the list
  printed after reading and after the run, and the file's lines after. }
unit DbAliasCheck;

interface

uses SysUtils, Classes, Forms, StdCtrls, AliasFile, DrvU1, TestOut;

procedure PutFile(const Name: String; const Text: AnsiString);
function GetFile(const Name: String): AnsiString;
function ListText: String;
function Lines(const Text: AnsiString): String;
procedure RunTool;

implementation

{ The program's folder as drive C: shows it: os2run names the program by
  its host path on drive C:, which is the run's scratch folder, where
  that path is made first. }
procedure MakeProgramFolder;
var
  I: LongInt;
begin
  for I := 4 to Length(FileName) do
    if FileName[I] = '\' then begin
      {$I-}
      MkDir(Copy(FileName, 1, I - 1));
      {$I+}
      if IOResult <> 0 then ;
    end;
end;

procedure PutFile(const Name: String; const Text: AnsiString);
var
  F: File;
begin
  MakeProgramFolder;
  Assign(F, Name);
  Rewrite(F, 1);
  if Length(Text) > 0 then BlockWrite(F, Text[1], Length(Text));
  Close(F);
end;

function GetFile(const Name: String): AnsiString;
var
  F: File;
  C: Char;
begin
  Result := '';
  Assign(F, Name);
  Reset(F, 1);
  while not Eof(F) do begin
    BlockRead(F, C, 1);
    Result := Result + C;
  end;
  Close(F);
end;

{ The file's text with its line ends shown as bars. }
function Lines(const Text: AnsiString): String;
var
  I: LongInt;
begin
  Result := '';
  I := 1;
  while I <= Length(Text) do begin
    if (Text[I] = #13) and (I < Length(Text)) and (Text[I + 1] = #10) then begin
      Result := Result + '|';
      Inc(I);
    end else
      Result := Result + Text[I];
    Inc(I);
  end;
end;

function ListText: String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to Form1.DBALIAS.DRVALIASES.LISTBOX1.Items.Count - 1 do begin
    if I > 0 then Result := Result + '|';
    Result := Result + Form1.DBALIAS.DRVALIASES.LISTBOX1.Items.Get(I);
  end;
end;

procedure PrintBox(const Text: String);
begin
  Say('box <' + Text + '>');
  ShowErrorBox(Text);
end;

procedure RunTool;
begin
  MakeProgramFolder;
  Report := PrintBox;
  Application := TApplication.Create;
  Application.CreateForm(TForm1, Form1);
  Say('read: ' + ListText);
  Application.Run;
  Say('left: ' + ListText);
  Application.Free;
end;

end.
