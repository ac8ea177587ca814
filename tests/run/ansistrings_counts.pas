{ EXPECT
  output: shared True 2
  output: after store abc aXc False 1 1
  output: value Vbc own True 1 outer 1
  output: const abc own True outer 1
  output: abc+var 1
  output: result shared True 2
  output: discarded global 2
  output: result joined global! 1 True 1
  output: fresh bcd 1
  output: record 3
  output: record copy global global 5
  output: array 8
  output: field 9
  output: released 7
  output: long 700 1400 23 xybc True True
  output: long store n!p nop 1 1
  output: from CString PChar text 10
  output: to CString a longer t 10
  output: to big CString 300
  output: back 300 False
  output: compare True True
  output: length of temporaries 2110 0
  output: live 0
}
program AnsiStringCounts;
{ Reference counts and copy-on-write: sharing by assignment, private
  copies before a character store, value and CONST parameters that get
  their own block, function results handed over as temporaries (also when
  the result is discarded), record, array and class-field owners, strings
  of more than 255 characters, conversions to and from CString buffers;
  every block is given back at the end. }
type
  TRec = record
    A: AnsiString;
    B: array[1..2] of AnsiString;
  end;
  TBox = class
    S: AnsiString;
  end;

var
  G: AnsiString;
  Base: LongInt;

function RefOf(P: Pointer): LongInt;
begin
  if P = nil then Result := -1 else Result := PLongInt(LongWord(P) - 8)^;
end;

function Shared: AnsiString;
begin
  Result := G;
end;

function Fresh(N: LongInt): AnsiString;
var
  I: LongInt;
begin
  Result := '';
  for I := 1 to N do Result := Result + Chr(Ord('a') + I mod 26);
end;

procedure ByValue(S: AnsiString; Outer: Pointer);
begin
  S[1] := 'V';
  WriteLn('value ', S, ' own ', Pointer(S) <> Outer, ' ', RefOf(Pointer(S)), ' outer ', RefOf(Outer));
end;

procedure ByConst(const S: AnsiString; Outer: Pointer);
begin
  WriteLn('const ', S, ' own ', Pointer(S) <> Outer, ' outer ', RefOf(Outer));
end;

procedure ByVar(var S: AnsiString);
begin
  S := S + '+var';
end;

procedure Run;
var
  A, B, L, M: AnsiString;
  R, R2: TRec;
  Arr: array[1..3] of AnsiString;
  Box: TBox;
  Buf: CString[10];
  Big: CString[300];
  I: LongInt;
begin
  A := 'abc';
  B := A;
  WriteLn('shared ', Pointer(A) = Pointer(B), ' ', RefOf(Pointer(A)));
  B[2] := 'X';
  WriteLn('after store ', A, ' ', B, ' ', Pointer(A) = Pointer(B), ' ', RefOf(Pointer(A)), ' ', RefOf(Pointer(B)));
  ByValue(A, Pointer(A));
  ByConst(A, Pointer(A));
  ByVar(A);
  WriteLn(A, ' ', RefOf(Pointer(A)));
  G := 'global';
  A := Shared;
  WriteLn('result shared ', Pointer(A) = Pointer(G), ' ', RefOf(Pointer(G)));
  Shared;
  WriteLn('discarded ', G, ' ', RefOf(Pointer(G)));
  A := Shared + '!';
  WriteLn('result joined ', A, ' ', RefOf(Pointer(G)), ' ', Shared = G, ' ', RefOf(Pointer(G)));
  A := Fresh(3);
  WriteLn('fresh ', A, ' ', RefOf(Pointer(A)));
  Fresh(5);
  R.A := G;
  R.B[2] := G;
  WriteLn('record ', RefOf(Pointer(G)));
  R2 := R;
  WriteLn('record copy ', R2.A, ' ', R2.B[2], ' ', RefOf(Pointer(G)));
  for I := 1 to 3 do Arr[I] := G;
  WriteLn('array ', RefOf(Pointer(G)));
  Box := TBox.Create;
  Box.S := G;
  WriteLn('field ', RefOf(Pointer(G)));
  Box.Free;
  R.A := '';
  WriteLn('released ', RefOf(Pointer(G)));
  L := Fresh(700);
  M := L + L;
  WriteLn('long ', Length(L), ' ', Length(M), ' ', Pos('xyz', M), ' ', Copy(M, 699, 4), ' ', M = L + L, ' ', L < M);
  M[1000] := '!';
  WriteLn('long store ', Copy(M, 999, 3), ' ', Copy(L, 299, 3), ' ', RefOf(Pointer(L)), ' ', RefOf(Pointer(M)));
  Buf := 'PChar text';
  A := Buf;
  WriteLn('from CString ', A, ' ', Length(A));
  A := 'a longer text than ten';
  Buf := A;
  WriteLn('to CString ', Buf, ' ', Length(Buf));
  Big := L;
  WriteLn('to big CString ', Length(Big));
  A := Big;
  WriteLn('back ', Length(A), ' ', A = L);
  WriteLn('compare ', Buf = 'a longer t', ' ', A > Buf);
  I := AnsiBlocksLive;
  WriteLn('length of temporaries ', Length(L + M) + Length(Fresh(4)) + Length(Shared), ' ', AnsiBlocksLive - I);
end;

begin
  Base := AnsiBlocksLive;
  Run;
  G := '';
  WriteLn('live ', AnsiBlocksLive - Base);
end.
