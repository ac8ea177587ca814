{ EXPECT
  output: shape 1 area 0
  output: square 2 area 9
  output: cube 3 area 54 volume 27
  output: side 4 area 16
  output: made by reference area 25
  output: message 7 handled 1
  output: message 9 default 9
  output: inherits 1 0
  output: destroyed 4
}
{ Classes: fields, constructors and destructors, virtual and dynamic methods
  with INHERITED, a property with a reader and a writer, class references,
  message dispatch with its default handler, InheritsFrom. }
PROGRAM ClassCore;
TYPE
  TShape = CLASS
    FKind: LongInt;
    CONSTRUCTOR Create(Kind: LongInt); VIRTUAL;
    DESTRUCTOR Destroy; OVERRIDE;
    FUNCTION Area: LongInt; VIRTUAL;
    FUNCTION Sides: LongInt; DYNAMIC;
  END;
  TShapeClass = CLASS OF TShape;
  TSquare = CLASS(TShape)
    FSide: LongInt;
    CONSTRUCTOR Create(Kind: LongInt); OVERRIDE;
    FUNCTION Area: LongInt; OVERRIDE;
    PROCEDURE SetSide(V: LongInt);
    PROPERTY Side: LongInt READ FSide WRITE SetSide;
  END;
  TCube = CLASS(TSquare)
    FUNCTION Area: LongInt; OVERRIDE;
    FUNCTION Sides: LongInt; OVERRIDE;
  END;
  TMsg = RECORD
    Id: LongWord;
    Value: LongInt;
  END;
  THandler = CLASS
    Handled: LongInt;
    PROCEDURE Seven(VAR M: TMsg); MESSAGE 7;
    PROCEDURE DefaultHandler(VAR Message); OVERRIDE;
  END;

VAR
  Destroyed: LongInt;

CONSTRUCTOR TShape.Create(Kind: LongInt);
BEGIN
  FKind := Kind;
END;

DESTRUCTOR TShape.Destroy;
BEGIN
  Inc(Destroyed);
  INHERITED Destroy;
END;

FUNCTION TShape.Area: LongInt;
BEGIN
  Area := 0;
END;

FUNCTION TShape.Sides: LongInt;
BEGIN
  Sides := 0;
END;

CONSTRUCTOR TSquare.Create(Kind: LongInt);
BEGIN
  INHERITED Create(Kind);
  FSide := 3;
END;

FUNCTION TSquare.Area: LongInt;
BEGIN
  Area := FSide * FSide;
END;

PROCEDURE TSquare.SetSide(V: LongInt);
BEGIN
  FSide := V;
END;

FUNCTION TCube.Area: LongInt;
BEGIN
  Area := 6 * INHERITED Area;
END;

FUNCTION TCube.Sides: LongInt;
BEGIN
  Sides := FSide * FSide * FSide;
END;

PROCEDURE THandler.Seven(VAR M: TMsg);
BEGIN
  Handled := 1;
  WriteLn('message ', M.Id, ' handled ', Handled);
END;

PROCEDURE THandler.DefaultHandler(VAR Message);
BEGIN
  WriteLn('message ', TMsg(Message).Id, ' default ', TMsg(Message).Value);
END;

VAR
  S: TShape;
  Q: TSquare;
  C: TShapeClass;
  H: THandler;
  M: TMsg;
BEGIN
  S := TShape.Create(1);
  WriteLn('shape ', S.FKind, ' area ', S.Area);
  S.Free;
  S := TSquare.Create(2);
  WriteLn('square ', S.FKind, ' area ', S.Area);
  S.Free;
  S := TCube.Create(3);
  WriteLn('cube ', S.FKind, ' area ', S.Area, ' volume ', S.Sides);
  Q := TSquare.Create(4);
  Q.Side := 4;
  WriteLn('side ', Q.Side, ' area ', Q.Area);
  C := TSquare;
  S := C.Create(5);
  TSquare(S).Side := 5;
  WriteLn('made by reference area ', S.Area);
  H := THandler.Create;
  M.Id := 7; M.Value := 0;
  H.Dispatch(M);
  M.Id := 9; M.Value := 9;
  H.Dispatch(M);
  WriteLn('inherits ', Ord(TCube.InheritsFrom(TShape)), ' ', Ord(TShape.InheritsFrom(TCube)));
  S.Free;
  Q.Free;
  H.Free;
  WriteLn('destroyed ', Destroyed);
END.
