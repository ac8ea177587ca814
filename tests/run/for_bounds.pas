{ EXPECT
  output: limit uses control 3
  output: limit changed 2
  output: limit changed downto 3
  output: start uses control 4
  output: calls S L 3
  output: byte 256 shortint 128
  output: empty 0 0
  output: char 26
}
{ A FOR loop evaluates its start and its limit once, the start first,
  both before the control variable is assigned: a limit that reads the
  control variable sees its old value, and a body that changes the
  limit's variable does not move the end. }
program ForBounds;
var
  I, J, N: LongInt;
  B: Byte;
  SI: ShortInt;
  C: Char;
  Trace: String;

function Start: LongInt;
begin
  Trace := Trace + 'S';
  Start := 1;
end;

function Limit: LongInt;
begin
  Trace := Trace + ' L';
  Limit := 3;
end;

begin
  N := 0; I := 10;
  for I := 1 to 13 - I do Inc(N);
  WriteLn('limit uses control ', N);
  N := 0; J := 1;
  for I := 0 to J do begin Inc(N); Dec(J) end;
  WriteLn('limit changed ', N);
  N := 0; J := 3;
  for I := J downto 1 do begin Inc(N); J := 10 end;
  WriteLn('limit changed downto ', N);
  N := 0; I := 3;
  for I := I + 1 to I + 4 do Inc(N);
  WriteLn('start uses control ', N);
  N := 0; Trace := '';
  for I := Start to Limit do Inc(N);
  WriteLn('calls ', Trace, ' ', N);
  N := 0;
  for B := 0 to 255 do Inc(N);
  Write('byte ', N);
  N := 0;
  for SI := 0 to 127 do Inc(N);
  WriteLn(' shortint ', N);
  N := 0; J := 0;
  for I := 5 to J do Inc(N);
  for I := J downto J + 1 do Inc(N);
  WriteLn('empty ', N, ' ', J);
  N := 0;
  for C := 'a' to Chr(Ord('z')) do Inc(N);
  WriteLn('char ', N);
end.
