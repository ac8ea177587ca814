{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: no match: 18, handle 0
  output: all of C:\T: A a.pas b.txt c.txt D
  output: ChDir C:\T -> C:\T (0)
  output: ChDir A\ -> C:\T\A (0)
  output: ChDir B -> C:\T\A\B (0)
  output: ChDir C: -> C:\T\A\B (0)
  output: ChDir C:\ -> C:\ (0)
  output: ChDir C:\T\D -> C:\T\D (0)
  output: ChDir NOPE -> C:\T\D (3)
  output: files of C:\T\: directory C:\T, a.pas|b.txt|c.txt
  output: mask *.txt: b.txt|c.txt
  output: empty mask: *.* a.pas|b.txt|c.txt
  output: files of a missing directory: none
  output: directories of C:\: directory C:, T
  output: directories of C:\T: ..|A|D
  output: .. from C:\T -> C:
  output: .. from C:\T\A\B -> C:\T\A
  output: B from C:\T\A -> C:\T\A\B, chosen 1
  output: shown directory first: C:\T\A\B|..
  output: drives: C: is there yes, text starts with C yes
  output: unknown drive Q keeps C
  output: label asked once: yes
}
{ The older build's file system lists and the routines under them:
  FindFirst without a match, ChDir by drive, root, relative path with a
  closing backslash and a missing directory, the file list (no
  directories, a mask, the empty mask), the directory list (C:\ is C:
  without "..", ".." going up, entering a subdirectory, the directory
  shown first) and the drive combo. }
program OldFiles;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

type
  TEvents = class
    Chosen: LongInt;
    procedure Selected(Sender: TObject; Index: LongInt);
  end;

var
  Form: TForm;
  FL: TFileListBox;
  DL: TDirectoryListBox;
  DC: TDriveCombo;
  Events: TEvents;

procedure TEvents.Selected(Sender: TObject; Index: LongInt);
begin
  if Sender = DL then Chosen := Index;
end;

procedure MakeFile(const Name: String);
var
  F: File;
begin
  Assign(F, Name);
  Rewrite(F, 1);
  Close(F);
end;

function Texts(S: TStrings): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to S.Count - 1 do begin
    if I > 0 then Result := Result + '|';
    Result := Result + S.Get(I);
  end;
  if Result = '' then Result := 'none';
end;

procedure Change(const Path: String);
var
  S: String;
  Code: LongInt;
begin
{$I-}
  ChDir(Path);
{$I+}
  Code := IOResult;
  GetDir(0, S);
  Say('ChDir ' + Path + ' -> ' + S + ' (' + Num(Code) + ')');
end;

procedure ChooseItem(const Item: String);
begin
  DL.ItemSelected(DL.Items.IndexOf(Item));
end;

var
  R: TSearchRec;
  Code: LongWord;
  Names: TStringList;
  S: String;
  I: LongInt;
begin
  Events := TEvents.Create;
  MkDir('C:\T');
  MkDir('C:\T\A');
  MkDir('C:\T\A\B');
  MkDir('C:\T\D');
  MakeFile('C:\T\b.txt');
  MakeFile('C:\T\a.pas');
  MakeFile('C:\T\c.txt');

  Code := FindFirst('C:\T\*.zzz', $27, R);
  Say('no match: ' + Num(Code) + ', handle ' + Num(R.Handle));
  Names := TStringList.Create;
  Names.FSorted := True;
  Code := FindFirst('C:\T\*.*', $37, R);
  while Code = 0 do begin
    if (R.Name <> '.') and (R.Name <> '..') then Names.Add(R.Name);
    Code := FindNext(R);
  end;
  S := '';
  for I := 0 to Names.Count - 1 do S := S + ' ' + Names.Get(I);
  Say('all of C:\T:' + S);

  Change('C:\T');
  Change('A\');
  Change('B');
  Change('C:');
  Change('C:\');
  Change('C:\T\D');
  Change('NOPE');
  ChDir('C:\');

  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 500, 400);
  Form.Show;
  FL := TFileListBox.Create(nil);
  FL.SetWindowPos(10, 10, 200, 150);
  FL.SetParent(Form);
  FL.Directory := 'C:\T\';
  Say('files of C:\T\: directory ' + FL.Directory + ', ' + Texts(FL.Items));
  FL.Wildcards := '*.txt';
  Say('mask *.txt: ' + Texts(FL.Items));
  FL.Wildcards := '';
  Say('empty mask: ' + FL.Wildcards + ' ' + Texts(FL.Items));
  FL.Directory := 'C:\T\MISSING';
  Say('files of a missing directory: ' + Texts(FL.Items));

  DL := TDirectoryListBox.Create(nil);
  DL.SetWindowPos(250, 10, 200, 150);
  DL.SetParent(Form);
  DL.OnItemSelected := Events.Selected;
  DL.Directory := 'C:\';
  Say('directories of C:\: directory ' + DL.Directory + ', ' + Texts(DL.Items));
  DL.Directory := 'C:\T';
  Say('directories of C:\T: ' + Texts(DL.Items));
  ChooseItem('..');
  Say('.. from C:\T -> ' + DL.Directory);
  DL.Directory := 'C:\T\A\B';
  ChooseItem('..');
  Say('.. from C:\T\A\B -> ' + DL.Directory);
  Events.Chosen := -1;
  ChooseItem('B');
  Say('B from C:\T\A -> ' + DL.Directory + ', chosen ' + Num(Events.Chosen));
  DL.ShowDirectory := True;
  Say('shown directory first: ' + Texts(DL.Items));

  DC := TDriveCombo.Create(nil);
  DC.SetWindowPos(10, 300, 150, 120);
  DC.Style := 2;
  DC.SetParent(Form);
  Say('drives: C: is there ' + Yes(DC.Items.IndexOf('C:') >= 0) + ', text starts with C ' +
    Yes(Copy(DC.Caption, 1, 1) = 'C'));
  DC.Drive := 'q';
  Say('unknown drive Q keeps ' + DC.Drive);
  DC.Drive := 'C';
  S := DC.Caption;
  DC.Drive := 'c';
  Say('label asked once: ' + Yes((DC.Caption = S) and (Pos('[', Copy(S, Pos('[', S) + 1, 255)) = 0)));
  Form.Free;
  Names.Free;
  Events.Free;
end.
