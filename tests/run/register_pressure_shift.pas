{ EXPECT
  output: 24
  output: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
}
{ A reduced random program: at -O3 a shift whose value is read through a
  pointer and whose count is a value kept for a later use, with every
  other register held inside CASE arms, loads the value into its own
  address register (No more Registers before). }
program RegisterPressureShift;
type TRec = record a: LongInt; b: Integer; c: Byte; d: ShortInt; e: Word end; PRec = ^TRec;
var
  G0: ShortInt;
  G1: Integer;
  G2: ShortInt;
  A: array[0..15] of LongInt; BA: array[0..15] of Byte; IA: array[0..15] of Integer;
  R: TRec; P: PRec; RA: array[0..3] of TRec; GB, GB2: Boolean; I: Integer;
  V0: LongWord;
  V1: Integer;
  V2: ShortInt;
  V3: LongWord;
  V4: Word;
  L1: LongInt;
  L2: LongInt;
  L3: LongInt;
  L4: LongInt;
  L5: LongInt;
  L6: LongInt;
  L7: LongInt;
  L8: LongInt;
  L9: LongInt;
  L10: LongInt;
  L11: LongInt;
  L12: LongInt;
begin
  V4 := 1; G0 := 3; G2 := 2; P := @RA[2];
  case (14) and 31 of
    30, 24, 10:
      case ((BA[(4) and 15]) - (R.e and G1)) and 31 of
        28, 4, 12..13: ;
      end;
    18, 22..23, 3..6: ;
    14:
      begin
        A[(((G0) shl ((127 + A[(((G2) + (A[(V4) and 15] shr (V4)))) and 15])))) and 15] := (P^.c);
        WriteLn((((G0) shl (((((G2) + (V4))))))));
      end;
  end;
  for I := 0 to 15 do begin Write(A[I]); if I < 15 then Write(' ') end;
  WriteLn;
end.
