{ EXPECT
  output: Copy(abc,0,2)=[ab]
  output: Copy(abc,4,1)=[]
  output: Copy(abc,2,100)=[bc]
  output: Copy(abc,1,0)=[]
  output: Copy(abc,-5,2)=[ab]
  output: Copy(,1,1)=[]
  output: Copy(abc,3,1)=[c]
  output: Copy(abcdef,2,-1)=[]
  output: Delete 0,2=[abcdef]
  output: Delete 2,0=[abcdef]
  output: Delete 2,2=[adef]
  output: Delete 5,100=[abcd]
  output: Delete 7,1=[abcdef]
  output: Delete 1,6=[]
  output: Pos 0 3 0 2 1 0
  output: Insert0 XYabc
  output: Insert100 abcXY
  output: Insert2 aXYbc
  output: InsertEmpty XY
  output: InsertNothing abc
  output: InsertCut 255 09w t
  output: AddCut 255 sbd
  output: ConcatCut 204 abcdbc
  output: ConcatChar zabz
  output: ConcatEmptyFirst 202 xb
  output: S5 abcde 5
  output: S5big bcdef 5
  output: S1 x 1
  output: S5sum abcde
  output: SetLength hel 3
  output: Upcase HELLO, WORLD 1!
  output: Compare True True True True
  output: InsertSmall a0123 5 g
  output: InsertIntoEmpty bcdef g
  output: SetLengthSmall 5 g
}
program ShortStringRoutines;
{$IFDEF FPC}{$H-}{$ENDIF}
{ Copy, Pos, Delete, Insert, Concat, SetLength and string[n] truncation
  at their edges; Insert and SetLength on a string[5] stay within its
  five characters and leave the variable behind it alone. }
type
  TCase = record
    S: String[20];
    I, N: Integer;
  end;
const
  CopyCases: array[1..8] of TCase = (
    (S: 'abc'; I: 0; N: 2), (S: 'abc'; I: 4; N: 1), (S: 'abc'; I: 2; N: 100),
    (S: 'abc'; I: 1; N: 0), (S: 'abc'; I: -5; N: 2), (S: ''; I: 1; N: 1),
    (S: 'abc'; I: 3; N: 1), (S: 'abcdef'; I: 2; N: -1));
  DeleteCases: array[1..6] of TCase = (
    (S: 'abcdef'; I: 0; N: 2), (S: 'abcdef'; I: 2; N: 0), (S: 'abcdef'; I: 2; N: 2),
    (S: 'abcdef'; I: 5; N: 100), (S: 'abcdef'; I: 7; N: 1), (S: 'abcdef'; I: 1; N: 6));
var
  S, T, Big: String;
  S5: String[5];
  S1: String[1];
  I: Integer;
  C: Char;
begin
  for I := 1 to 8 do
    with CopyCases[I] do WriteLn('Copy(', S, ',', I, ',', N, ')=[', Copy(S, I, N), ']');
  for I := 1 to 6 do begin
    T := DeleteCases[I].S;
    Delete(T, DeleteCases[I].I, DeleteCases[I].N);
    WriteLn('Delete ', DeleteCases[I].I, ',', DeleteCases[I].N, '=[', T, ']');
  end;
  WriteLn('Pos ', Pos('', 'abc'), ' ', Pos('c', 'abc'), ' ', Pos('abcd', 'abc'), ' ', Pos('bc', 'abcbc'),
    ' ', Pos('abc', 'abc'), ' ', Pos('x', ''));
  S := 'abc';
  Insert('XY', S, 0);
  WriteLn('Insert0 ', S);
  S := 'abc';
  Insert('XY', S, 100);
  WriteLn('Insert100 ', S);
  S := 'abc';
  Insert('XY', S, 2);
  WriteLn('Insert2 ', S);
  S := '';
  Insert('XY', S, 5);
  WriteLn('InsertEmpty ', S);
  S := 'abc';
  Insert('', S, 2);
  WriteLn('InsertNothing ', S);
  Big := '';
  for I := 1 to 200 do Big := Big + Chr(Ord('a') + I mod 26);
  S := Big + Copy(Big, 1, 50);
  Insert('0123456789', S, 100);
  WriteLn('InsertCut ', Length(S), ' ', S[100], S[109], S[110], ' ', S[255]);
  T := Big + Big;
  WriteLn('AddCut ', Length(T), ' ', T[200], T[201], T[255]);
  T := Concat('ab', 'cd', Big);
  WriteLn('ConcatCut ', Length(T), ' ', Copy(T, 1, 6));
  C := 'z';
  T := Concat(C, 'ab', C);
  WriteLn('ConcatChar ', T);
  T := Concat(S5, 'x', Big, 'y');
  WriteLn('ConcatEmptyFirst ', Length(T), ' ', T[1], T[2]);
  S5 := 'abcdefgh';
  WriteLn('S5 ', S5, ' ', Length(S5));
  S5 := Big;
  WriteLn('S5big ', S5, ' ', Length(S5));
  S1 := 'xyz';
  WriteLn('S1 ', S1, ' ', Length(S1));
  S5 := 'ab' + 'cd' + 'efg';
  WriteLn('S5sum ', S5);
  S := 'hello';
  SetLength(S, 3);
  WriteLn('SetLength ', S, ' ', Length(S));
  S := 'Hello, World 1!';
  UpcaseStr(S);
  WriteLn('Upcase ', S);
  WriteLn('Compare ', 'abc' < 'abd', ' ', 'ab' < 'abc', ' ', S5 = 'abcde', ' ', '' = '');
  S5 := 'abc';
  S1 := 'g';
  Insert('0123456789', S5, 2);
  WriteLn('InsertSmall ', S5, ' ', Length(S5), ' ', S1);
  S5 := '';
  Insert(Big, S5, 1);
  WriteLn('InsertIntoEmpty ', S5, ' ', S1);
  SetLength(S5, 200);
  WriteLn('SetLengthSmall ', Length(S5), ' ', S1);
end.
