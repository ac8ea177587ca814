{ EXPECT
  output: 2.500 -7.500 42.0
  output: 1.5000
}
{ Reals written to a Text file with and without a format (Double, Comp,
  Currency) and read back with ReadLn. }
PROGRAM RealsFiles;
VAR f: Text; x, y: Double; e: Extended; k: Comp; c: Currency;
BEGIN
  Assign(f, 'realsfil.txt'); Rewrite(f);
  x := 2.5; k := 42; c := 1.25;
  WriteLn(f, x:0:3, ' ', -x * 3:10:2, ' ', k:0:0, ' ', c:0:2);
  Write(f, 1.5); WriteLn(f);
  Close(f);
  Reset(f);
  ReadLn(f, x, y, e);
  WriteLn(x:0:3, ' ', y:0:3, ' ', e:0:1);
  ReadLn(f, e); WriteLn(e:0:4);
  Close(f);
  Erase(f);
END.
