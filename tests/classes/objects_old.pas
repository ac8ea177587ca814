{ EXPECT
  units: old
  os2only: the older build is built for OS/2 only
  output: VMTINDEX: static -1, missing -1, virtual slot holds the method True, the ancestor's slot just before True
  output: METHODNAME: PAINT, empty for nil True
  output: INSTANCESIZE: class 16, instance 16
  output: INITINSTANCE: zeros behind the VMT pointer True, same memory True
}
{ The older build's TObject extras: VMTINDEX (slot + 5 of a published
  virtual method, -1 for a static or unknown one), METHODNAME of a
  published method's address (upper case, as stored), INSTANCESIZE of a class and an instance,
  INITINSTANCE clearing the instance behind its VMT pointer. }
PROGRAM ObjectsOld;

TYPE
  TFirst = CLASS
  PUBLISHED
    PROCEDURE First; VIRTUAL;
  END;

  TShape = CLASS(TFirst)
  PUBLIC
    A, B, C: LongInt;
  PUBLISHED
    PROCEDURE Still;
    PROCEDURE Paint; VIRTUAL;
  END;

  TSlots = ARRAY[0..63] OF Pointer;
  PSlots = ^TSlots;
  TWords = ARRAY[0..3] OF LongWord;
  PWords = ^TWords;
  PPointer = ^Pointer;

PROCEDURE TFirst.First;
BEGIN
END;

PROCEDURE TShape.Still;
BEGIN
END;

PROCEDURE TShape.Paint;
BEGIN
END;

VAR
  S: TShape;
  N: LongInt;
  Vmt: PSlots;
  Words: PWords;
  Zero: Boolean;
  I: LongInt;
  P: Pointer;
BEGIN
  S := TShape.Create;
  Vmt := PPointer(S)^;
  N := TShape.VmtIndex('Paint');
  WriteLn('VMTINDEX: static ', TShape.VmtIndex('Still'), ', missing ', TShape.VmtIndex('Nothing'),
    ', virtual slot holds the method ', Vmt^[N] = TShape.MethodAddress('Paint'), ', the ancestor''s slot just before ',
    TFirst.VmtIndex('First') = N - 1);
  WriteLn('METHODNAME: ', TShape.MethodName(TShape.MethodAddress('Paint')), ', empty for nil ',
    TShape.MethodName(NIL) = '');
  WriteLn('INSTANCESIZE: class ', TShape.InstanceSize, ', instance ', S.InstanceSize);
  S.A := 1;
  S.B := 2;
  S.C := 3;
  P := TShape.InitInstance(S);
  Words := Pointer(S);
  Zero := True;
  FOR I := 1 TO 3 DO
    IF Words^[I] <> 0 THEN Zero := False;
  WriteLn('INITINSTANCE: zeros behind the VMT pointer ', Zero, ', same memory ', P = Pointer(S));
  S.Free;
END.
