{ EXPECT
  output: 1 44
  output: object Form1: TForm1|  Caption = 'Demo'|end|
}
{ Form data bound from a .DFM file is registered at start-up with its
  size, its bytes as the file holds them. }
program FormDfmData;
{$R form_dfm_data.dfm}
var
  N: PDfmNode;
  Count: LongInt;
  I: LongWord;
  P: PChar;
begin
  Count := 0;
  N := DfmDataList;
  while N <> nil do begin
    Inc(Count);
    if N^.Next = nil then begin
      Write(Count, ' ', N^.Size);
      WriteLn;
      P := N^.Block;
      for I := 0 to N^.Size - 1 do
        if P[I] = #13 then
        else if P[I] = #10 then Write('|')
        else Write(P[I]);
      WriteLn;
    end;
    N := N^.Next;
  end;
end.
