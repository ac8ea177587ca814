{$M 65535, 8388608}
{ EXPECT
  output: heap size 67108864
  output: allocated True
}
{ A heap setting as large as the palette library's (8388608) gives the
  largest heap, not a product wrapped to 0. }
PROGRAM HeapSetting;
VAR
  P: Pointer;
BEGIN
  WriteLn('heap size ', HeapSize);
  GetMem(P, 100000);
  WriteLn('allocated ', P <> NIL);
  FreeMem(P, 100000);
END.
