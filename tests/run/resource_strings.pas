{ EXPECT
  resources: resource_strings.rc
  resources: resource_strings2.rc
  output: Hello from the table
  output: one
  output: []
  output: [five hundred twelve]
  output: [three hundred]
  output: [five]
  output: []
  output: [seven hundred]
  output: []
  output: []
  output: [a]
  output: [newer two]
  output: [older one]
  output: [newer three]
  output: []
  output: found
  output: []
}
program RESSTR;
{$R resource_strings}
{$R RESOURCE_STRINGS2}
var
  Size: LongWord;
begin
  WriteLn(LoadTableString('GREETINGS', 2));
  { the name is found whatever its case }
  WriteLn(LoadTableString('greetings', 1));
  WriteLn('[', LoadTableString('Greetings', 3), ']');
  { a later lookup below a bucket seen before }
  WriteLn('[', LoadTableString('BUCKETS', 512), ']');
  WriteLn('[', LoadTableString('BUCKETS', 300), ']');
  WriteLn('[', LoadTableString('BUCKETS', 5), ']');
  { an empty text, an id between records, below and above the range }
  WriteLn('[', LoadTableString('BUCKETS', 600), ']');
  WriteLn('[', LoadTableString('BUCKETS', 700), ']');
  WriteLn('[', LoadTableString('BUCKETS', 301), ']');
  WriteLn('[', LoadTableString('BUCKETS', 4), ']');
  { a record in the table's last four bytes }
  WriteLn('[', LoadTableString('EDGE', 1), ']');
  { the table read last is searched first, the older one after it }
  WriteLn('[', LoadTableString('Layered', 2), ']');
  WriteLn('[', LoadTableString('Layered', 1), ']');
  WriteLn('[', LoadTableString('Layered', 3), ']');
  WriteLn('[', LoadTableString('NOSUCH', 1), ']');
  if FindStringTableRes('edge', Size) <> nil then WriteLn('found');
  WriteLn('[', LoadTableString('BUCKETS', 65535), ']');
end.
