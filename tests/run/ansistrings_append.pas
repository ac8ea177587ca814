{ EXPECT
  output: S+S abcabc 1
  output: S+S+S abcabcabcabc 1
  output: S+lit+S abcxyabc 1
  output: S+G+S abc,abc 1
  output: nil+S abc 2
  output: S+nil abc 1
  output: S+S[2] abcb 1
  output: S+Copy(S) abcbc 1
  output: S+F abcabc! 1
  output: S+(S+S) abcabcabc 1
  output: shared abc abcdef 1 1
  output: shared chain abc abcd+ef 1 1
  output: shared twice abc abcx abcx 2
  output: var alias abcabc abcabc
  output: var alias chain abc-abc abc-abc
  output: const alias abcabc abc
  output: short var alias xy!xy xy!xy
  output: long 20000 2000 True True
  output: mixed a1bZc+d 7 9 1
  output: live 0
}
{ S := S + X appends to S's own block: S's own characters (itself, a
  copy, a join or a character of it) as the part, several parts,
  S empty or the part empty, S shared with another variable (which keeps
  its text), S a VAR parameter naming the variable a part reads, a long
  string grown a piece at a time with copies taken on the way; every
  block is given back at the end. }
program AnsiAppend;
var
  G, Comma: AnsiString;
  GS: String;
  BaseLive: LongInt;

{ (A CONST or value parameter gets a block of its own: the count is read
  through the pointer.) }
function RefOf(P: Pointer): LongInt;
begin
  if P = nil then Result := -1 else Result := PLongInt(LongWord(P) - 8)^;
end;

function F: AnsiString;
begin
  Result := G + '!';
end;

procedure Aliases;
var
  S, T: AnsiString;
begin
  S := 'abc'; S := S + S; WriteLn('S+S ', S, ' ', RefOf(Pointer(S)));
  S := 'abc'; S := S + S; S := S + S + S; S := Copy(S, 1, 12); WriteLn('S+S+S ', S, ' ', RefOf(Pointer(S)));
  S := 'abc'; S := S + 'xy' + S; WriteLn('S+lit+S ', S, ' ', RefOf(Pointer(S)));
  S := 'abc'; S := S + Comma + S; WriteLn('S+G+S ', S, ' ', RefOf(Pointer(S)));
  S := ''; T := 'abc'; S := S + T; WriteLn('nil+S ', S, ' ', RefOf(Pointer(S)));
  T := '';
  S := 'abc'; S := S + T; WriteLn('S+nil ', S, ' ', RefOf(Pointer(S)));
  S := 'abc'; S := S + S[2]; WriteLn('S+S[2] ', S, ' ', RefOf(Pointer(S)));
  S := 'abc'; S := S + Copy(S, 2, 2); WriteLn('S+Copy(S) ', S, ' ', RefOf(Pointer(S)));
  G := 'abc'; G := G + F; WriteLn('S+F ', G, ' ', RefOf(Pointer(G)));
  S := 'abc'; S := S + (S + S); WriteLn('S+(S+S) ', S, ' ', RefOf(Pointer(S)));
end;

procedure Sharing;
var
  S, T, U: AnsiString;
begin
  S := 'ab';
  S := S + 'c';
  T := S;
  S := S + 'def';
  WriteLn('shared ', T, ' ', S, ' ', RefOf(Pointer(T)), ' ', RefOf(Pointer(S)));
  S := T;
  S := S + 'd' + '+' + 'ef';
  WriteLn('shared chain ', T, ' ', S, ' ', RefOf(Pointer(T)), ' ', RefOf(Pointer(S)));
  S := T;
  S := S + 'x';
  U := S;
  S := S + '';
  WriteLn('shared twice ', T, ' ', S, ' ', U, ' ', RefOf(Pointer(S)));
end;

procedure Twice(var A: AnsiString; const B: AnsiString);
begin
  A := A + B;
end;

procedure TwiceChain(var A: AnsiString);
begin
  A := A + '-' + G;
end;

procedure ConstAlias(const B: AnsiString);
begin
  G := G + B;
  WriteLn('const alias ', G, ' ', B);
end;

procedure ShortChain(var A: String);
begin
  A := A + '!' + GS;
end;

procedure Parameters;
var
  S: AnsiString;
begin
  G := 'abc'; Twice(G, G); WriteLn('var alias ', G, ' ', G);
  G := 'abc'; TwiceChain(G); S := G; WriteLn('var alias chain ', G, ' ', S);
  G := 'abc'; ConstAlias(G);
  GS := 'xy'; ShortChain(GS); WriteLn('short var alias ', GS, ' ', GS);
end;

procedure Long;
var
  S, Snap: AnsiString;
  I, Sum, Want: LongInt;
  SnapsKept: Boolean;
  Piece: String;
begin
  S := '';
  SnapsKept := True;
  Want := 0;
  for I := 1 to 2000 do begin
    Str(I mod 10, Piece);
    S := S + Piece + 'abcdefghi';
    Want := Want + Ord(Piece[1]) + 909;
    if I = 500 then Snap := S;
    if (I > 500) and (Length(Snap) <> 5000) then SnapsKept := False;
  end;
  Sum := 0;
  for I := 1 to Length(S) do Sum := Sum + Ord(S[I]);
  WriteLn('long ', Length(S), ' ', Length(S) div 10, ' ', Sum = Want, ' ', SnapsKept and (Copy(S, 1, 5000) = Snap));
end;

procedure Mixed;
var
  S: AnsiString;
  C: Char;
  Short: String;
  Buf: CString[10];
  I: LongInt;
begin
  S := '';
  C := 'b';
  Short := 'c+';
  Buf := 'd';
  I := 24;
  S := S + 'a';
  S := S + Chr(Ord('0') + 1);
  S := S + C;
  S := S + Chr(Ord('A') + I + 1);
  S := S + Short;
  S := S + Buf;
  WriteLn('mixed ', S, ' ', Length(S), ' ', Length(S + S[1] + 'x'), ' ', RefOf(Pointer(S)));
end;

begin
  Comma := ',';
  BaseLive := AnsiBlocksLive;
  Aliases;
  Sharing;
  Parameters;
  Long;
  Mixed;
  G := '';
  WriteLn('live ', AnsiBlocksLive - BaseLive);
end.
