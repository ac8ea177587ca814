{ EXPECT
  output: caught 247
  output: caught 251
  output: caught 255
  output: caught 259
  output: still running
}
{ Runaway recursions whose frames differ by a few words: each overflow is
  caught by the frame below it and the program goes on, whatever place
  in a page the overflowing frame reaches. }
PROGRAM StackSizes;

FUNCTION Run247(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..247] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Run247(N + 1) + Pad[0];
END;

FUNCTION Run251(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..251] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Run251(N + 1) + Pad[0];
END;

FUNCTION Run255(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..255] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Run255(N + 1) + Pad[0];
END;

FUNCTION Run259(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..259] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Run259(N + 1) + Pad[0];
END;

BEGIN
  TRY Run247(0); EXCEPT ON E: SysException DO WriteLn('caught 247'); END;
  TRY Run251(0); EXCEPT ON E: SysException DO WriteLn('caught 251'); END;
  TRY Run255(0); EXCEPT ON E: SysException DO WriteLn('caught 255'); END;
  TRY Run259(0); EXCEPT ON E: SysException DO WriteLn('caught 259'); END;
  WriteLn('still running');
END.
