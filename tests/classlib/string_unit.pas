{ EXPECT
  options: -T1 -M
  os2only: AnsiUpperCase asks os2run's Presentation Manager
  output: LowerCase "@AZ[`az{ 09" -> "@az[`az{ 09"
  output: LowerCase "<8E><9A><C7>" -> "<8E><9A><C7>"
  output: AnsiUpperCase "@az{ 09" -> "@AZ{ 09"
  output: AnsiUpperCase "<84><81><87>" -> "<8E><9A><80>"
  output: AnsiUpperCase of 255 characters: 255, last "Z"
  output: StrPas nil: ""
  output: StrPas "two"#0"more": "two"
  output: StrPas of 300 characters: 255
}
{ The string unit: LowerCase turns only "A" to "Z" (the neighbours "@"
  and "[" and characters above $7F stay), AnsiUpperCase follows the code
  page (850 here) and keeps a string of 255 characters whole, StrPas stops
  at the zero byte, at 255 characters and gives nothing for nil. }
program StringUnitTest;

uses StringUnit, TestOut;

function Shown(const S: String): String;
var
  I: LongInt;
  T: String;
begin
  T := '';
  for I := 1 to Length(S) do
    if (S[I] < ' ') or (S[I] > '~') then T := T + '<' + Copy(Hex(Ord(S[I])), 7, 2) + '>'
    else T := T + S[I];
  Shown := '"' + T + '"';
end;

const
  Cases: array[0..3] of record
    Upper: Boolean;
    Text: String[16];
  end = ((Upper: False; Text: '@AZ[`az{ 09'), (Upper: False; Text: #$8E#$9A#$C7), (Upper: True; Text: '@az{ 09'),
    (Upper: True; Text: #$84#$81#$87));

var
  I: LongInt;
  S, R: String;
  Z: array[0..299] of Char;
begin
  for I := 0 to 3 do
    if Cases[I].Upper then
      Say('AnsiUpperCase ' + Shown(Cases[I].Text) + ' -> ' + Shown(AnsiUpperCase(Cases[I].Text)))
    else Say('LowerCase ' + Shown(Cases[I].Text) + ' -> ' + Shown(LowerCase(Cases[I].Text)));
  S := '';
  for I := 1 to 255 do S := S + 'z';
  R := AnsiUpperCase(S);
  Say('AnsiUpperCase of 255 characters: ' + Num(Length(R)) + ', last "' + R[255] + '"');
  Say('StrPas nil: "' + StrPas(nil) + '"');
  Z[0] := 't';
  Z[1] := 'w';
  Z[2] := 'o';
  Z[3] := #0;
  Z[4] := 'm';
  Z[5] := #0;
  Say('StrPas "two"#0"more": "' + StrPas(@Z[0]) + '"');
  for I := 0 to 298 do Z[I] := 'x';
  Z[299] := #0;
  Say('StrPas of 300 characters: ' + Num(Length(StrPas(@Z[0]))));
end.
