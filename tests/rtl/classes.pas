{ EXPECT
  output: sq square area 9 class TSquare
  output: property 0
  output: property 5 sq
  output: is square
  output: is not cube
  output: as 25
  output: dispatched 7 -1
  output: default handler 7
  output: cube square in 3d area 24 parent TSquare
  output: cube is shape
  output: class inherits
  output: virtual 1
  output: virtual 6
  output: nil is nothing
  output: destroyed 4
}
{ Classes: fields, constructors and destructors, virtual, dynamic and
  abstract methods, INHERITED, properties, IS and AS, class references
  and message dispatch. }
{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
PROGRAM Classes;
TYPE
  TMsg = RECORD Id: LongInt; Value: LongInt; END;
  TShape = CLASS
    FName: String;
    FSize: LongInt;
    CONSTRUCTOR Create(const AName: String; ASize: LongInt);
    DESTRUCTOR Destroy; OVERRIDE;
    FUNCTION Area: LongInt; VIRTUAL; ABSTRACT;
    FUNCTION Describe: String; VIRTUAL;
    FUNCTION Kind: String; DYNAMIC;
    PROCEDURE SetSize(V: LongInt);
    PROCEDURE Grow(VAR M: TMsg); MESSAGE 100;
    PROCEDURE DefaultHandler(VAR Message); OVERRIDE;
    PROPERTY Size: LongInt READ FSize WRITE SetSize;
    PROPERTY Name: String READ FName;
  END;
  TSquare = CLASS(TShape)
    FUNCTION Area: LongInt; OVERRIDE;
    FUNCTION Kind: String; OVERRIDE;
  END;
  TCube = CLASS(TSquare)
    FUNCTION Area: LongInt; OVERRIDE;
    FUNCTION Describe: String; OVERRIDE;
  END;
  TShapeClass = CLASS OF TShape;

VAR
  Freed: Integer;

CONSTRUCTOR TShape.Create(const AName: String; ASize: LongInt);
BEGIN
  INHERITED Create;
  FName := AName;
  FSize := ASize;
END;

DESTRUCTOR TShape.Destroy;
BEGIN
  Inc(Freed);
  INHERITED Destroy;
END;

FUNCTION TShape.Describe: String;
BEGIN
  Describe := FName + ' ' + Kind;
END;

FUNCTION TShape.Kind: String;
BEGIN
  Kind := 'shape';
END;

PROCEDURE TShape.SetSize(V: LongInt);
BEGIN
  IF V < 0 THEN V := 0;
  FSize := V;
END;

PROCEDURE TShape.Grow(VAR M: TMsg);
BEGIN
  FSize := FSize + M.Value;
  M.Value := -1;
END;

PROCEDURE TShape.DefaultHandler(VAR Message);
BEGIN
  WriteLn('default handler ', TMsg(Message).Id);
END;

FUNCTION TSquare.Area: LongInt;
BEGIN
  Area := FSize * FSize;
END;

FUNCTION TSquare.Kind: String;
BEGIN
  Kind := 'square';
END;

FUNCTION TCube.Area: LongInt;
BEGIN
  Area := 6 * INHERITED Area;
END;

FUNCTION TCube.Describe: String;
BEGIN
  Describe := INHERITED Describe + ' in 3d';
END;

VAR
  S: TShape;
  C: TShapeClass;
  M: TMsg;
  K: Integer;
  Shapes: ARRAY[1..2] OF TShape;
BEGIN
  Freed := 0;
  S := TSquare.Create('sq', 3);
  WriteLn(S.Describe, ' area ', S.Area, ' class ', S.ClassName);
  S.Size := -4; WriteLn('property ', S.Size);
  S.Size := 5; WriteLn('property ', S.Size, ' ', S.Name);
  IF S IS TSquare THEN WriteLn('is square');
  IF NOT (S IS TCube) THEN WriteLn('is not cube');
  WriteLn('as ', (S AS TSquare).Area);
  M.Id := 100; M.Value := 2;
  S.Dispatch(M);
  WriteLn('dispatched ', S.Size, ' ', M.Value);
  M.Id := 7;
  S.Dispatch(M);
  S.Free;
  C := TCube;
  S := C.Create('cube', 2);
  WriteLn(S.Describe, ' area ', S.Area, ' parent ', S.ClassParent.ClassName);
  IF S IS TShape THEN WriteLn('cube is shape');
  IF C.InheritsFrom(TSquare) THEN WriteLn('class inherits');
  S.Free;
  Shapes[1] := TSquare.Create('a', 1);
  Shapes[2] := TCube.Create('b', 1);
  FOR K := 1 TO 2 DO WriteLn('virtual ', Shapes[K].Area);
  FOR K := 1 TO 2 DO Shapes[K].Free;
  S := NIL;
  S.Free;
  IF NOT (S IS TShape) THEN WriteLn('nil is nothing');
  WriteLn('destroyed ', Freed);
END.
