{ EXPECT
  output: abx
  output: abxyz
  output: abxyzlitxyz
  output: abxyzlitxyzabxyzlitxyz
  output: abxyzlitxyzabxyzlitxyzQabxyzlitxyzabxyzlitxyz
  output: abcxk 5
  output: 255
  output: 255
  output: 255
  output: rp
  output: vwccwz
  output: vvccvvcz
  output: qwew
  output: hB
  output: recx
  output: abb abc abcde abcd4
  output: abAn abAnq(An) 255
}
{ S := S + X on a ShortString appends to S itself: Chars, constants,
  other strings, S itself, several parts, a string[5] full or nearly so,
  300 appends cut at 255, a target behind a VAR parameter, a local, a
  record field, parts that may share S's storage, and a Char expression
  reading S (Free Pascal's text); AnsiString parts go the general way. }
program ShortStringsAppend;
type TRec = record S: String; end;
var s, t: String; c: Char; s5: String[5]; P: ^String; I: LongInt; R: TRec; A: AnsiString;
procedure AddTo(var x: String; const y: String; ch: Char);
begin
  x := x + y;
  x := x + ch;
  x := x + ch + y + 'z';
end;
procedure Local;
var l: String; k: Char;
begin
  l := 'q'; k := 'w';
  l := l + k + 'e' + k;
  WriteLn(l);
end;
begin
  s := 'ab'; c := 'x'; t := 'yz';
  s := s + c; WriteLn(s);
  s := s + t; WriteLn(s);
  s := s + 'lit' + c + t; WriteLn(s);
  s := s + s; WriteLn(s);
  s := s + 'Q' + s; WriteLn(s);
  s5 := 'abc'; s5 := s5 + c; s5 := s5 + 'k'; s5 := s5 + c; s5 := s5 + t; WriteLn(s5, ' ', Length(s5));
  s := ''; for I := 1 to 300 do s := s + 'a'; WriteLn(Length(s));
  s := ''; for I := 1 to 300 do s := s + c; WriteLn(Length(s));
  s := ''; for I := 1 to 300 do s := s + t; WriteLn(Length(s));
  New(P); P^ := 'p'; s := 'r'; s := s + P^; WriteLn(s); Dispose(P);
  s := 'v'; AddTo(s, 'w', 'c'); WriteLn(s);
  s := 'v'; AddTo(s, s, 'c'); WriteLn(s);
  Local;
  I := 7; s := 'h'; s := s + Chr(65 + I mod 3); WriteLn(s);
  R.S := 'rec'; R.S := R.S + c; WriteLn(R.S);
  s := 'ab'; s := s + s[Length(s)]; Write(s);
  s := 'ab'; s := s + Chr(Ord(s[Length(s)]) + 1); Write(' ', s);
  s5 := 'abcde'; s5 := s5 + Chr(Ord('0') + Length(s5)); Write(' ', s5);
  s5 := 'abcd'; s5 := s5 + Chr(Ord('0') + Length(s5)); WriteLn(' ', s5);
  A := 'An'; s := 'ab'; s := s + A; Write(s);
  s := s + 'q' + '(' + A + ')'; Write(' ', s);
  s := ''; for I := 1 to 200 do s := (s + A); WriteLn(' ', Length(s));
end.
