{ Unit StdDlgs of the older build: what the file-open dialog decides.

  CombinePath makes a typed name absolute against the dialog's current
  folder ("/" counts as "\"); ChooseFileName decides what the dialog's
  Open does with the typed name: nothing (an empty name), accept a file
  name, change into a folder, or take the name as a new mask.

  What this unit decides itself:
  - A name with a wildcard ("*" or "?") anywhere in its last part
    ("FOO.*", "A?.DLL", "*.TXT") is always a new mask, never a file name
    to accept; a folder in front of it that exists becomes the current
    folder.
  - The accepted name is the combined one, so a relative name with a
    folder ("SUB\A.TXT") is taken relative to the dialog's current
    folder, not to the process's.
  - ".." strips the last part of the folder and never the drive.
  - A name with an extension is accepted (the file need not exist); one
    without is a folder to change into when it names one. }
unit StdDlgs;

interface

type
  TFileChoiceKind = (fcStay, fcAccept, fcChangeDir, fcNewMask);
  TFileChoice = record
    Kind: TFileChoiceKind;
    FileName: String;
    Directory: String;
    Mask: String;
  end;

function CombinePath(const Name, Base: String): String;
function HasWildcard(const Name: String): Boolean;
function IsFolder(const Path: String): Boolean;
procedure ChooseFileName(const Typed, CurDir: String; var Choice: TFileChoice);

implementation

function IsSeparator(C: Char): Boolean;
begin
  Result := (C = '\') or (C = '/');
end;

{ "\.." or "\." at the start of Name, followed by its end or a separator. }
function StartsWithDots(const Name: String; Dots: LongInt): Boolean;
var
  I: LongInt;
begin
  Result := False;
  if (Length(Name) < Dots + 1) or not IsSeparator(Name[1]) then Exit;
  for I := 2 to Dots + 1 do
    if Name[I] <> '.' then Exit;
  Result := (Length(Name) = Dots + 1) or IsSeparator(Name[Dots + 2]);
end;

{ The last part of Base goes with the separator before it; the drive
  stays. }
procedure StripLastPart(var Base: String);
begin
  while (Length(Base) > 0) and not IsSeparator(Base[Length(Base)]) and (Base[Length(Base)] <> ':') do
    Base := Copy(Base, 1, Length(Base) - 1);
  if (Length(Base) > 0) and IsSeparator(Base[Length(Base)]) then Base := Copy(Base, 1, Length(Base) - 1);
end;

function CombinePath(const Name, Base: String): String;
var
  N, B: String;
  I: LongInt;
begin
  N := Name;
  B := Base;
  if (Length(B) = 3) and (B[2] = ':') and IsSeparator(B[3]) then B := Copy(B, 1, 2);
  if (Length(N) > 0) and IsSeparator(N[1]) then N := Copy(B, 1, 2) + N;
  if (Length(N) >= 2) and (N[2] = ':') then begin
    B := Copy(N, 1, 2);
    N := Copy(N, 3, 255);
  end;
  if (Length(N) = 0) or not IsSeparator(N[1]) then N := '\' + N;
  while N <> '' do begin
    if StartsWithDots(N, 2) then begin
      N := Copy(N, 4, 255);
      StripLastPart(B);
    end else if StartsWithDots(N, 1) then
      N := Copy(N, 3, 255)
    else if IsSeparator(N[1]) then begin
      N := Copy(N, 2, 255);
      B := B + '\';
    end else begin
      I := 1;
      while (I <= Length(N)) and not IsSeparator(N[I]) do Inc(I);
      B := B + Copy(N, 1, I - 1);
      N := Copy(N, I, 255);
    end;
  end;
  if Length(B) = 2 then B := B + '\';
  Result := B;
end;

function HasWildcard(const Name: String): Boolean;
begin
  Result := (Pos('*', Name) > 0) or (Pos('?', Name) > 0);
end;

{ A folder as the dialog keeps it: without one closing separator (the
  root C:\ is C:). }
function WithoutSeparator(const Path: String): String;
begin
  Result := Path;
  if (Length(Result) > 0) and IsSeparator(Result[Length(Result)]) then Result := Copy(Result, 1, Length(Result) - 1);
end;

{ An existing folder or a drive's root. }
function IsFolder(const Path: String): Boolean;
var
  F: TSearchRec;
  P: String;
begin
  P := WithoutSeparator(Path);
  Result := (Length(P) = 2) and (P[2] = ':');
  if Result or (P = '') then Exit;
  if FindFirst(P, $10, F) = 0 then begin
    Result := (F.Attr and $10) <> 0;
    FindClose(F);
  end;
end;

{ Splits at the last separator: the folder with it, and the last part. }
procedure SplitLast(const Path: String; var Dir, Last: String);
var
  I: LongInt;
begin
  I := Length(Path);
  while (I > 0) and not IsSeparator(Path[I]) and (Path[I] <> ':') do Dec(I);
  Dir := Copy(Path, 1, I);
  Last := Copy(Path, I + 1, 255);
end;

procedure ChooseFileName(const Typed, CurDir: String; var Choice: TFileChoice);
var
  Name, Full, Dir, Last: String;
begin
  Choice.Kind := fcStay;
  Choice.FileName := '';
  Choice.Directory := CurDir;
  Choice.Mask := '';
  Name := Typed;
  while (Length(Name) > 0) and (Name[Length(Name)] = ' ') do Name := Copy(Name, 1, Length(Name) - 1);
  if Name = '' then Exit;
  Full := CombinePath(Name, CurDir);
  SplitLast(Full, Dir, Last);
  if HasWildcard(Last) then begin
    Choice.Kind := fcNewMask;
    Choice.Mask := Last;
    if IsFolder(Dir) then Choice.Directory := WithoutSeparator(Dir);
    Exit;
  end;
  if Pos('.', Last) > 0 then begin
    Choice.Kind := fcAccept;
    Choice.FileName := Full;
    Exit;
  end;
  if IsFolder(Full) then begin
    Choice.Kind := fcChangeDir;
    Choice.Directory := WithoutSeparator(Full);
    Exit;
  end;
  Choice.Kind := fcAccept;
  Choice.FileName := Full;
end;

end.
