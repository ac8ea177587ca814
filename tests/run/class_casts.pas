{ EXPECT
  output: get 1 0
  output: free 0
  output: free 1
  output: made TSub 8 TField 9 TSub 10
  output: free 10
  output: free 9
  output: free 8
  output: free 7
}
{ Casts to a class of a function result as a statement's start
  (TField(List.Get(I)).Free, "Invalid variable reference" before), and
  constructors called through a class reference that is a cast, a call
  or a variable (a cast stopped with internal error GenLValue1 Error);
  the constructor is virtual, so the instance's class is made. }
PROGRAM ClassCasts;
TYPE
  TField = CLASS
    N: LongInt;
    CONSTRUCTOR Create; VIRTUAL;
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  TSub = CLASS(TField)
    CONSTRUCTOR Create; OVERRIDE;
  END;
  TFieldClass = CLASS OF TField;
  TList = CLASS
    Items: ARRAY[0..3] OF Pointer;
    FUNCTION Get(I: LongInt): Pointer;
  END;

CONSTRUCTOR TField.Create;
BEGIN
  N := -1;
END;

CONSTRUCTOR TSub.Create;
BEGIN
  INHERITED Create;
  N := -2;
END;

DESTRUCTOR TField.Destroy;
BEGIN
  WriteLn('free ', N);
  INHERITED Destroy;
END;

FUNCTION TList.Get(I: LongInt): Pointer;
BEGIN
  Get := Items[I];
END;

FUNCTION Kind(Sub: Boolean): TFieldClass;
BEGIN
  IF Sub THEN Kind := TSub ELSE Kind := TField;
END;

VAR
  List: TList;
  F, G, H, J: TField;
  C: TFieldClass;
  I: LongInt;
BEGIN
  List := TList.Create;
  FOR I := 0 TO 1 DO
  BEGIN
    F := TField.Create; F.N := I; List.Items[I] := F;
  END;
  WriteLn('get ', TField(List.Get(1)).N, ' ', TField(List.Get(0)).N);
  FOR I := 0 TO 1 DO TField(List.Get(I)).Free;
  List.Free;
  F := TSub.Create; F.N := 7;
  G := TFieldClass(F.ClassType).Create;
  G.N := 8;
  H := Kind(False).Create;
  H.N := 9;
  C := TSub;
  J := C.Create;
  J.N := 10;
  WriteLn('made ', G.ClassName, ' ', G.N, ' ', H.ClassName, ' ', H.N, ' ', J.ClassName, ' ', J.N);
  J.Free; H.Free; G.Free; F.Free;
END.
