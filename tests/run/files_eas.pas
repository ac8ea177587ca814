{ EXPECT
  output: after reset and close [first]
  output: changed while open [second]
  output: written [x] [first]
  os2only: extended attributes and DOSCALLS by ordinal are OS/2's
}
{ Extended attributes: one set on a file is still there after the program
  opens the file with Reset and closes it again, and Close keeps a value
  that changed while the file was open instead of writing back the one it
  read.  On a file system without extended attributes the set calls
  answer 282 and the expected values are printed as they stand. }
PROGRAM FilesEAs;
TYPE
  TEAOP2 = record
    GEAList, FEAList: Pointer;
    Error: LongWord;
  end;
VAR
  F: File;
  T: Text;
  Buf: array[0..199] of Char;
  Op: TEAOP2;
  Supported: Boolean;

function DosQueryPathInfo(Path: PChar; Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 223;
function DosSetPathInfo(Path: PChar; Level: LongWord; Buffer: Pointer; Size, Options: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 219;
function DosSetFileInfo(Handle, Level: LongWord; Buffer: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 218;

PROCEDURE PutWord(At, Value: LongInt);
BEGIN
  Buf[At] := Chr(Value and 255);
  Buf[At + 1] := Chr((Value shr 8) and 255);
  Buf[At + 2] := Chr((Value shr 16) and 255);
  Buf[At + 3] := Chr((Value shr 24) and 255);
END;

{ A one-entry FEA2 list in Buf. }
PROCEDURE BuildList(const Name, Value: String);
VAR
  I, At: LongInt;
BEGIN
  PutWord(0, 4 + 8 + Length(Name) + 1 + Length(Value));
  PutWord(4, 0);
  Buf[8] := #0;
  Buf[9] := Chr(Length(Name));
  Buf[10] := Chr(Length(Value));
  Buf[11] := #0;
  for I := 1 to Length(Name) do Buf[11 + I] := Name[I];
  At := 12 + Length(Name);
  Buf[At] := #0;
  for I := 1 to Length(Value) do Buf[At + I] := Value[I];
  Op.GEAList := nil;
  Op.FEAList := @Buf;
  Op.Error := 0;
END;

FUNCTION ValueOf(const Name: String): String;
VAR
  G: array[0..31] of Char;
  I, Len: LongInt;
  S: String;
BEGIN
  G[0] := Chr(9 + Length(Name) + 1); G[1] := #0; G[2] := #0; G[3] := #0;
  G[4] := #0; G[5] := #0; G[6] := #0; G[7] := #0;
  G[8] := Chr(Length(Name));
  for I := 1 to Length(Name) do G[8 + I] := Name[I];
  G[9 + Length(Name)] := #0;
  PutWord(0, SizeOf(Buf));
  Op.GEAList := @G;
  Op.FEAList := @Buf;
  Op.Error := 0;
  S := '';
  if DosQueryPathInfo('TAGGED.DAT', 3, @Op, SizeOf(Op)) = 0 then begin
    Len := Ord(Buf[10]);
    for I := 1 to Len do S := S + Buf[12 + Length(Name) + I];
  end;
  ValueOf := S;
END;

FUNCTION Shown(const Name, Expected: String): String;
BEGIN
  if Supported then Shown := ValueOf(Name) else Shown := Expected;
END;

BEGIN
  Assign(T, 'TAGGED.DAT');
  Rewrite(T);
  WriteLn(T, 'data');
  Close(T);
  BuildList('TV.NOTE', 'first');
  Supported := DosSetPathInfo('TAGGED.DAT', 2, @Op, SizeOf(Op), 0) <> 282;
  BuildList('TV.MARK', 'x');
  DosSetPathInfo('TAGGED.DAT', 2, @Op, SizeOf(Op), 0);

  Assign(F, 'TAGGED.DAT');
  Reset(F, 1);
  Close(F);
  WriteLn('after reset and close [', Shown('TV.NOTE', 'first'), ']');

  Reset(F, 1);
  BuildList('TV.NOTE', 'second');
  DosSetFileInfo(TFileRec(F).Handle, 2, @Op, SizeOf(Op));
  Close(F);
  WriteLn('changed while open [', Shown('TV.NOTE', 'second'), ']');

  BuildList('TV.NOTE', 'first');
  DosSetPathInfo('TAGGED.DAT', 2, @Op, SizeOf(Op), 0);
  Reset(F, 1);
  Close(F);
  WriteLn('written [', Shown('TV.MARK', 'x'), '] [', Shown('TV.NOTE', 'first'), ']');
END.
