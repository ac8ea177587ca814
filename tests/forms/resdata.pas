{ EXPECT
  output: first: True, offset 8, data 4
  output: same name, same bytes: True, offset 8, data 4
  output: same name, other bytes: True, offset 49, data 8
  output: other name, same bytes: True, offset 90, data 12
  output: empty: False, data 12, references 16
  output: name of 33 characters: False
  output: directory: rnGlyph@0/4 rnGlyph@4/4 rnOther@8/4
}
program RESDATA;
{ A component stores its named data blocks while form data is written:
  a block with the name and bytes of one stored before is kept once and
  its directory offset written again. }

uses SysUtils, Classes;

type
  PEntry = ^TEntry;
  TEntry = record
    Name: String[32];
    DataOffset, Size: LongWord;
  end;

var
  W: TUFDResourceStream;
  Refs: TMemoryStream;
  A, B: array[0..3] of Byte;

procedure Store(const Title, Name: String; Data: Pointer; Len: LongInt);
var
  Ok: Boolean;
begin
  Ok := W.WriteUFDResourceData(Name, Data, Len);
  Write(Title, ': ', Ok);
  if Ok then Write(', offset ', PLongWord(LongWord(Refs.Memory) + Refs.Size - 4)^);
  WriteLn(', data ', W.Size);
end;

var
  I: LongInt;
  E: PEntry;
begin
  A[0] := 1; A[1] := 2; A[2] := 3; A[3] := 4;
  B := A;
  B[3] := 5;
  W := TUFDResourceStream.Create;
  Refs := TMemoryStream.Create;
  W.FNextDirOffset := 8;
  W.FPropertyStream := Refs;
  Store('first', 'rnGlyph', @A, 4);
  Store('same name, same bytes', 'rnGlyph', @A, 4);
  Store('same name, other bytes', 'rnGlyph', @B, 4);
  Store('other name, same bytes', 'rnOther', @A, 4);
  WriteLn('empty: ', W.WriteUFDResourceData('rnGlyph', @A, 0), ', data ', W.Size, ', references ', Refs.Size);
  WriteLn('name of 33 characters: ', W.WriteUFDResourceData('rnXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX', @A, 4));
  Write('directory:');
  for I := 0 to W.FDirList.Count - 1 do begin
    E := W.FDirList.Items[I];
    Write(' ', E^.Name, '@', E^.DataOffset, '/', E^.Size);
  end;
  WriteLn;
  Refs.Free;
  W.Free;
end.
