{ EXPECT
  options: -M
  output: 42 7 1
  output: 9 3
  output: 197121 3
  output: 1027
  output: 66 66
  output: 99 99
  output: 8 8
}
{ An ABSOLUTE variable over a part of another (a field path, an index)
  lies at that part's offset, in the program, in a routine, in a unit's
  interface and for the inline assembler; one over a field of a method's
  object lies in the object. }
PROGRAM AbsoluteParts;
USES Absolute_Parts_Unit;
TYPE
  TH = RECORD
    Magic: LongInt;
    Size: LongInt;
  END;
  TObj = OBJECT
    Buf: ARRAY[0..3] OF Byte;
    PROCEDURE Show;
    PROCEDURE Store(V: LongInt);
  END;
VAR
  H: TH;
  HSize: LongInt ABSOLUTE H.Size;
  A: ARRAY[1..4] OF Word;
  A3: Word ABSOLUTE A[3];
  O: TObj;

PROCEDURE TObj.Show;
VAR
  Alias: LongInt ABSOLUTE Buf;
  High: Word ABSOLUTE Buf[2];
BEGIN
  WriteLn(Alias, ' ', High);
END;

PROCEDURE TObj.Store(V: LongInt);
VAR
  Alias: LongInt ABSOLUTE Buf;
BEGIN
  Alias := V;
END;

PROCEDURE Local;
VAR
  R: TH;
  RSize: LongInt ABSOLUTE R.Size;
  Again: LongInt ABSOLUTE RSize;
BEGIN
  R.Size := 66;
  WriteLn(RSize, ' ', Again);
END;

PROCEDURE ThroughAssembler;
VAR
  R: TH;
  RSize: LongInt ABSOLUTE R.Size;
  Got: LongInt;
BEGIN
  R.Magic := 1;
  R.Size := 8;
  ASM
    MOV EAX, RSize
    MOV Got, EAX
  END;
  WriteLn(Got, ' ', RSize);
END;

BEGIN
  H.Magic := 1;
  H.Size := 42;
  WriteLn(HSize, ' ', 7, ' ', H.Magic);
  HSize := 9;
  A[3] := 3;
  WriteLn(H.Size, ' ', A3);
  O.Buf[0] := 1; O.Buf[1] := 2; O.Buf[2] := 3; O.Buf[3] := 0;
  O.Show;
  O.Store(1027);
  WriteLn(O.Buf[0] + O.Buf[1] * 256);
  Local;
  Header.Magic := 5;
  Header.Size := 99;
  WriteLn(HeaderSize, ' ', Header.Size);
  ThroughAssembler;
END.
