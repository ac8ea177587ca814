{ EXPECT
  output: empty  type 0
  output: const 42 type 9
  output: longint -7 type 4
  output: smallint -300 type 3
  output: shortint -5 type 2
  output: byte 200 type 9
  output: word 65535 type 10
  output: longword 4000000000 type 11
  output: boolean True type 8
  output: char q type 12
  output: add 13 type 4
  output: sub 7 type 4
  output: mul 30 type 4
  output: div 3 type 4
  output: mod 1 type 4
  output: and 2 type 4
  output: or 11 type 4
  output: xor 9 type 4
  output: shl 80 type 4
  output: shr 5 type 4
  output: neg -10 type 4
  output: not -11 type 4
  output: expr 25 type 4
  output: band False type 8
  output: bor True type 8
  output: bnot True type 8
  output: cmp False True True False True True
  output: back 10 3 10 True 10
  output: lw 4000000000
  output: str 4000000000
  output: neg lw 4294967295
  output: copy -1 type 2
}
{ Variants of every ordinal kind, Boolean and Char: the type code each
  assignment stores, the integer operators (a LongInt result), AND, OR
  and NOT of Booleans (a Boolean result), comparisons with Variants and
  typed values, and conversion back to each kind. }
PROGRAM V1;
VAR
  V, W, X: Variant;
  I: LongInt;
  Sm: SmallInt;
  Si: ShortInt;
  B: Byte;
  Wd: Word;
  Lw: LongWord;
  Bo: Boolean;
  Ch: Char;
  S: String;

PROCEDURE Show(CONST Name: String; CONST A: Variant);
BEGIN
  WriteLn(Name, ' ', A, ' type ', VarType(A));
END;

BEGIN
  Show('empty', V);
  V := 42; Show('const', V);
  I := -7; V := I; Show('longint', V);
  Sm := -300; V := Sm; Show('smallint', V);
  Si := -5; V := Si; Show('shortint', V);
  B := 200; V := B; Show('byte', V);
  Wd := 65535; V := Wd; Show('word', V);
  Lw := 4000000000; V := Lw; Show('longword', V);
  Bo := True; V := Bo; Show('boolean', V);
  Ch := 'q'; V := Ch; Show('char', V);
  V := 10; W := 3;
  X := V + W; Show('add', X);
  X := V - W; Show('sub', X);
  X := V * W; Show('mul', X);
  X := V DIV W; Show('div', X);
  X := V MOD W; Show('mod', X);
  X := V AND W; Show('and', X);
  X := V OR W; Show('or', X);
  X := V XOR W; Show('xor', X);
  X := V SHL W; Show('shl', X);
  X := V SHR 1; Show('shr', X);
  X := -V; Show('neg', X);
  X := NOT V; Show('not', X);
  X := V + 5 * W; Show('expr', X);
  V := True; W := False;
  X := V AND W; Show('band', X);
  X := V OR W; Show('bor', X);
  X := NOT W; Show('bnot', X);
  V := 10; W := 3;
  WriteLn('cmp ', V = W, ' ', V <> W, ' ', V > W, ' ', V < W, ' ', V >= 10, ' ', W <= V);
  I := V; Sm := W; B := V; Bo := V; Ch := V;
  WriteLn('back ', I, ' ', Sm, ' ', B, ' ', Bo, ' ', Ord(Ch));
  V := Lw; Lw := V; WriteLn('lw ', Lw);
  S := V; WriteLn('str ', S);
  V := -1; Lw := V; WriteLn('neg lw ', Lw);
  W := V; V := 5; Show('copy', W);
END.
