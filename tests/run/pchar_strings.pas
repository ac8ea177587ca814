{ EXPECT
  output: hello 5 5
  output: hello5
  output: ansi text
  output: ansi text
  output: hello world
  output: hell 4
  output: True True True
  output: ansi text
  output: xy
  output: [   abc][   xy][  xy]
  output: [  abc][abcd][xy]
  output: joins cut 300 9
}
{ CString buffers and PChar: writes through the pointer, Length through
  P^, conversions to and from AnsiStrings and short strings, a CString
  copy cut to a small buffer that stays terminated, joins and
  comparisons. }
program PCharStrings;
var
  P: PChar;
  Buf: CString[40];
  Small: CString[4];
  A: AnsiString;
  S: String;
  Big: CString[300];
  I: LongInt;
begin
  Buf := 'hello';
  P := @Buf;
  WriteLn(P, ' ', Length(Buf), ' ', Length(P^));
  A := P^;
  WriteLn(A, Length(A));
  A := 'ansi text';
  P := PChar(A);
  WriteLn(P);
  S := P^;
  WriteLn(S);
  Buf := Buf + ' world';
  WriteLn(Buf);
  Small := Buf;
  WriteLn(Small, ' ', Length(Small));
  WriteLn(Buf = 'hello world', ' ', Buf < 'help', ' ', Small = 'hell');
  Buf := S;
  WriteLn(Buf);
  Small := 'xy';
  Buf := Small;
  WriteLn(Buf);
  A := 'abc';
  P := @Buf;
  WriteLn('[', A:6, '][', Buf:5, '][', P:4, ']');
  WriteLn(Output, '[', A:5, '][', A + 'd', '][', Buf, ']');
  Big := '';
  for I := 1 to 40 do Big := Big + '0123456789';
  WriteLn('joins cut ', Length(Big), ' ', Big[299]);
end.
