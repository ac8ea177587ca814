{ Timed by rtl/tests/classes_bench.py: MODE COUNT does one kind of work
  (words: COUNT pseudo-random words made; add: each also added to an
  unsorted TStringList; sort: the same, then sorted; stream: COUNT writes
  of 16 bytes to a TMemoryStream, which goes back to its start after each
  megabyte).  The same source builds
  with Free Pascal, whose Classes does the same work. }
program ClassesBench;
{$IFDEF FPC}
{$MODE DELPHI}
{$H-}
{$ENDIF}
uses SysUtils, Classes;
var
  Mode: String;
  N, I, Total: LongInt;
  Seed: LongWord;
  L: TStringList;
  M: TMemoryStream;
  Block: array[0..15] of Byte;

function Number(const Text: String): LongInt;
var
  J, R: LongInt;
begin
  R := 0;
  for J := 1 to Length(Text) do R := R * 10 + Ord(Text[J]) - Ord('0');
  Number := R;
end;

{ 6 to 13 pseudo-random lower-case letters. }
function NextWord: String;
var
  R: String;
  J, Len: LongInt;
begin
  Seed := Seed * 1103515245 + 12345;
  Len := 6 + LongInt((Seed shr 16) and 7);
  R := '';
  for J := 1 to Len do begin
    Seed := Seed * 1103515245 + 12345;
    R := R + Chr(Ord('a') + LongInt((Seed shr 16) mod 26));
  end;
  NextWord := R;
end;

begin
  Mode := ParamStr(1);
  N := Number(ParamStr(2));
  Seed := 1;
  Total := 0;
  if Mode = 'stream' then begin
    M := TMemoryStream.Create;
    for I := 0 to 15 do Block[I] := I;
    for I := 1 to N do begin
      M.Write(Block, 16);
      if M.Position >= 1048576 then M.Position := 0;
    end;
    Total := M.Size;
    M.Free;
  end else if Mode = 'words' then
    for I := 1 to N do Total := Total + Length(NextWord)
  else begin
    L := TStringList.Create;
    for I := 1 to N do L.Add(NextWord);
    if Mode = 'sort' then L.Sort;
    if N > 0 then Total := Length(L[0]);
    L.Free;
  end;
  if Total < 0 then WriteLn(Total);
end.
