{ EXPECT
  output: Copy 0,2=[ab]
  output: Copy 4,1=[]
  output: Copy 2,100=[bc]
  output: Copy 1,0=[]
  output: Copy -5,2=[ab]
  output: Copy 3,1=[c]
  output: Copy 2,-1=[]
  output: Delete 0,2=[abcdef]
  output: Delete 4,1=[abcef]
  output: Delete 2,100=[a]
  output: Delete 1,0=[abcdef]
  output: Delete -5,2=[abcdef]
  output: Delete 3,1=[abdef]
  output: Delete 2,-1=[abcdef]
  output: Pos 301 0 0 0
  output: PosShort 301 0
  output: CopyLong efghijklmnoneedlebcd 606
  output: DeleteLong 600 True
  output: Insert0 XYabc
  output: Insert100 abcXY
  output: InsertEmpty XY
  output: InsertLong 612 200
  output: InsertAnsi ab12cdef 1ab12cdef!2
  output: SetLength hel 3
  output: SetLengthLonger 5 hel
  output: SetLengthShared sh shared
  output: SetString pqr 3
  output: SetStringEmpty []
  output: Compare False False True
}
program AnsiStringRoutines;
{$IFDEF FPC}{$H+}{$ENDIF}
{ The AnsiString forms of Copy, Pos, Delete, Insert, SetLength and
  SetString at their edges, on strings shorter and longer than 255
  characters. }
type
  TCase = record
    I, N: LongInt;
  end;
const
  Cases: array[1..7] of TCase = (
    (I: 0; N: 2), (I: 4; N: 1), (I: 2; N: 100), (I: 1; N: 0), (I: -5; N: 2), (I: 3; N: 1), (I: 2; N: -1));
var
  S, T, Long: AnsiString;
  Short: String[20];
  Buf: array[0..9] of Char;
  I: LongInt;
begin
  S := 'abc';
  for I := 1 to 7 do WriteLn('Copy ', Cases[I].I, ',', Cases[I].N, '=[', Copy(S, Cases[I].I, Cases[I].N), ']');
  for I := 1 to 7 do begin
    T := 'abcdef';
    Delete(T, Cases[I].I, Cases[I].N);
    WriteLn('Delete ', Cases[I].I, ',', Cases[I].N, '=[', T, ']');
  end;
  Long := '';
  for I := 1 to 300 do Long := Long + Chr(Ord('a') + I mod 26);
  Long := Long + 'needle' + Long;
  WriteLn('Pos ', Pos('needle', Long), ' ', Pos('', Long), ' ', Pos('zz', Long), ' ', Pos(Long, 'short'));
  Short := 'needle';
  WriteLn('PosShort ', Pos(Short, Long), ' ', Pos(Long, Short));
  T := Copy(Long, 290, 20);
  WriteLn('CopyLong ', T, ' ', Length(Copy(Long, 1, 1000)));
  T := Long;
  Delete(T, 301, 6);
  WriteLn('DeleteLong ', Length(T), ' ', T = Copy(Long, 1, 300) + Copy(Long, 307, 300));
  T := 'abc';
  Insert('XY', T, 0);
  WriteLn('Insert0 ', T);
  T := 'abc';
  Insert('XY', T, 100);
  WriteLn('Insert100 ', T);
  T := '';
  Insert('XY', T, 3);
  WriteLn('InsertEmpty ', T);
  T := Long;
  Insert(Short, T, 200);
  WriteLn('InsertLong ', Length(T), ' ', Pos('needle', T));
  S := 'abcdef';
  T := '12';
  Insert(T, S, 3);
  Insert(S + '!', T, 2);
  WriteLn('InsertAnsi ', S, ' ', T);
  T := 'hello';
  SetLength(T, 3);
  WriteLn('SetLength ', T, ' ', Length(T));
  SetLength(T, 5);
  WriteLn('SetLengthLonger ', Length(T), ' ', Copy(T, 1, 3));
  T := 'shared';
  S := T;
  SetLength(S, 2);
  WriteLn('SetLengthShared ', S, ' ', T);
  Buf[0] := 'p'; Buf[1] := 'q'; Buf[2] := 'r';
  SetString(T, @Buf, 3);
  WriteLn('SetString ', T, ' ', Length(T));
  SetString(T, @Buf, 0);
  WriteLn('SetStringEmpty [', T, ']');
  T := 'a' + Long + 'b';
  WriteLn('Compare ', T > Long, ' ', Long < T, ' ', Copy(T, 2, 606) = Long);
end.
