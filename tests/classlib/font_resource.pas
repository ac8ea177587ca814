{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: bold Helv 10: 10 "Helv!BOLD!" kind 1 size bytes 10 0
  output: read back: 10 points, bold yes
  output: bold Helv 300: 10 "Helv!BOLD!" kind 1 size bytes 44 1
  output: read back: 300 points, bold yes
  output: Helv Bold, bold: 9 "Helv Bold" kind 1 size bytes 12 0
  output: italic underscored Tms Rmn: 27 "Tms Rmn!ITALIC!!UNDERSCORE!" kind 1 size bytes 8 0
  output: Courier cell 9 x 15: 7 "Courier" kind 0 size bytes 9 15
  output: read back: cell 9 x 15, the pool's font: yes
  output: cell 400 high written: no
  output: System Default Font!BOLD! gives the system default font: yes
  output: Helv!Odd is looked up whole: nil
}
{ The "rnFont" block: the face name, the markers of the attributes that
  the name does not carry itself, the kind and two size bytes; a point
  size above 255 is kept whole in both bytes (low byte first) and reads
  back as it was written; a cell too large for its bytes is refused; the
  system default font's name is recognised before the markers are
  applied, and a "!" without a marker belongs to the face name. }
program FontResource;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

var
  Helv, Courier, F, R: TFont;
  I: LongInt;

function Block(const Title: String; Font: TFont): Pointer;
var
  P: Pointer;
  B: PByteArray;
  Size, N: LongInt;
  Text: String;
begin
  Block := nil;
  if not BuildFontResource(Font, P, Size) then begin
    Say(Title + ' written: no');
    Exit;
  end;
  B := P;
  N := B^[0];
  SetLength(Text, N);
  System.Move(B^[1], Text[1], N);
  Say(Title + ': ' + Num(N) + ' "' + Text + '" kind ' + Num(B^[N + 1]) + ' size bytes ' + Num(B^[N + 2]) + ' ' +
    Num(B^[N + 3]));
  Block := P;
end;

function Copy(Font: TFont; const Face: String; Points: LongInt; A: TFontAttributes): TFont;
var
  C: TFont;
  K: LongInt;
begin
  C := Screen.CreateCompatibleFont(Font);
  for K := 1 to Length(Face) do C.FFONTINFO.szFacename[K - 1] := Face[K];
  C.FFONTINFO.szFacename[Length(Face)] := #0;
  C.FINTERNALPOINTSIZE := Points;
  C.SetAttr(A);
  Copy := C;
end;

function FontBlock(const Text: String; Kind, B2, B3: Byte): Pointer;
var
  B: PByteArray;
begin
  GetMem(B, Length(Text) + 4);
  B^[0] := Length(Text);
  System.Move(Text[1], B^[1], Length(Text));
  B^[Length(Text) + 1] := Kind;
  B^[Length(Text) + 2] := B2;
  B^[Length(Text) + 3] := B3;
  FontBlock := B;
end;

procedure ReadBack(P: Pointer);
begin
  R := ReadFontResource(P, PByteArray(P)^[0] + 4);
  if R = nil then Say('read back: nil')
  else Say('read back: ' + Num(R.PointSize) + ' points, bold ' + Yes(faBold in R.GetAttr));
end;

begin
  Helv := nil;
  Courier := nil;
  for I := 0 to Screen.FontCount - 1 do begin
    F := Screen.Fonts[I];
    if (Helv = nil) and (F.GetName = 'Helv') then Helv := F;
    if (F.GetName = 'Courier') and (F.Height = 15) then Courier := F;
  end;
  ReadBack(Block('bold Helv 10', Copy(Helv, 'Helv', 10, [faBold])));
  ReadBack(Block('bold Helv 300', Copy(Helv, 'Helv', 300, [faBold])));
  Block('Helv Bold, bold', Copy(Helv, 'Helv Bold', 12, [faBold]));
  Block('italic underscored Tms Rmn', Copy(Helv, 'Tms Rmn', 8, [faItalic, faUnderscore]));
  R := ReadFontResource(Block('Courier cell 9 x 15', Copy(Courier, 'Courier', 0, [])), 11);
  Say('read back: cell ' + Num(R.Width) + ' x ' + Num(R.Height) + ', the pool''s font: ' + Yes(R = Courier));
  F := Copy(Courier, 'Courier', 0, []);
  F.FFONTINFO.lMaxBaselineExt := 400;
  Block('cell 400 high', F);
  Say('System Default Font!BOLD! gives the system default font: ' +
    Yes(ReadFontResource(FontBlock('System Default Font!BOLD!', 1, 10, 0), 29) = Screen.GetSystemDefaultFont));
  R := ReadFontResource(FontBlock('Helv!Odd', 1, 10, 0), 12);
  if R = nil then Say('Helv!Odd is looked up whole: nil') else Say('Helv!Odd gave ' + R.GetName);
end.
