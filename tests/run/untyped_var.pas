{ EXPECT
  output: 9 5
}
{ A typecast of an untyped VAR parameter reaches the variable the argument
  names. }
PROGRAM UntypedVar;
type TMsg = record Id: LongWord; Value: LongInt; end;
var M: TMsg;
procedure Show(var X);
begin
  WriteLn(TMsg(X).Id, ' ', TMsg(X).Value);
end;
begin
  M.Id := 9; M.Value := 5;
  Show(M);
end.
