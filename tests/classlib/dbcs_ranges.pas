{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: at start: lead bytes 0, status height 0
  output: six pairs: lead bytes 11, E2 yes, E3 no, status height the title font's + 2: yes
  output: ended early: lead bytes 31, 9F yes, E0 no
  output: no ranges: lead bytes 0, status height 0
}
{ The DBCS lead-byte table: the code page of the session has no ranges;
  up to six (first, last) pairs are read, a (0, 0) pair ends them early;
  with any range the status area is as high as the title font's lines
  plus 2, without one it is 0. }
program DbcsRanges;

uses SysUtils, Classes, Forms, TestOut;

const
  Six: array[0..11] of Byte = ($81, $82, $84, $84, $86, $87, $90, $90, $A0, $A1, $E0, $E2);
  Early: array[0..11] of Byte = ($81, $9F, 0, 0, $E0, $FC, 0, 0, 0, 0, 0, 0);
  None: array[0..11] of Byte = (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

function LeadBytes: String;
var
  I, N: LongInt;
begin
  N := 0;
  for I := 0 to 255 do
    if DbcsLeadBytes[I] <> 0 then Inc(N);
  LeadBytes := 'lead bytes ' + Num(N);
end;

begin
  Say('at start: ' + LeadBytes + ', status height ' + Num(DbcsStatusHeight));
  ReadDbcsRanges(Six, SizeOf(Six));
  Say('six pairs: ' + LeadBytes + ', E2 ' + Yes(DbcsLeadBytes[$E2] <> 0) + ', E3 ' + Yes(DbcsLeadBytes[$E3] <> 0) +
    ', status height the title font''s + 2: ' + Yes(DbcsStatusHeight = Screen.FTITLEFONT.Height + 2));
  ReadDbcsRanges(Early, SizeOf(Early));
  Say('ended early: ' + LeadBytes + ', 9F ' + Yes(DbcsLeadBytes[$9F] <> 0) + ', E0 ' + Yes(DbcsLeadBytes[$E0] <> 0));
  ReadDbcsRanges(None, SizeOf(None));
  Say('no ranges: ' + LeadBytes + ', status height ' + Num(DbcsStatusHeight));
end.
