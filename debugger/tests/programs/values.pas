{ The debugger's tests read and change these variables: one of each kind
  of value the evaluator shows. }
PROGRAM Values;
TYPE
  TColor = (Red, Green, Blue);
  TBig = (B00, B01, B02, B03, B04, B05, B06, B07, B08, B09, B10, B11, B12, B13,
    B14, B15, B16, B17, B18, B19, B20, B21, B22, B23, B24, B25, B26, B27, B28,
    B29, B30, B31, B32, B33, B34, B35, B36, B37, B38, B39);
  TColors = SET OF TColor;
  TBigSet = SET OF TBig;
  TChars = SET OF Char;
  TPoint = RECORD
    X, Y: LongInt;
  END;
  TShape = OBJECT
    Kind: LongInt;
    Origin: TPoint;
    PROCEDURE Move(DX: LongInt);
  END;
  TAnimal = CLASS
    Legs: LongInt;
    Name: STRING[20];
    FUNCTION Describe: LongInt; VIRTUAL;
  END;
  TDog = CLASS(TAnimal)
    Tail: Boolean;
    FUNCTION Describe: LongInt; OVERRIDE;
  END;
  PLong = ^LongInt;
VAR
  Count: LongInt;
  Small: ShortInt;
  Word1: Word;
  Flag: Boolean;
  Letter: Char;
  Ratio: Double;
  Wide: Extended;
  Single1: Single;
  Title: STRING;
  Long: AnsiString;
  Color: TColor;
  Colors: TColors;
  Bigs: TBigSet;
  Chars: TChars;
  Point: TPoint;
  Shape: TShape;
  Pet: TAnimal;
  Numbers: ARRAY[1..5] OF LongInt;
  Points: ARRAY[0..1] OF TPoint;
  Ptr: PLong;
  Nothing: PLong;

PROCEDURE TShape.Move(DX: LongInt);
BEGIN
  Origin.X := Origin.X + DX;
END;

FUNCTION TAnimal.Describe: LongInt;
BEGIN
  Describe := Legs;
END;

FUNCTION TDog.Describe: LongInt;
BEGIN
  Describe := Legs * 10;
END;

PROCEDURE Bump(VAR V: LongInt; Step: LongInt);
VAR
  Old: LongInt;
BEGIN
  Old := V;
  V := Old + Step;
END;

BEGIN
  Count := 42;
  Small := -5;
  Word1 := 65000;
  Flag := True;
  Letter := 'q';
  Ratio := 1.5;
  Wide := -2.25;
  Single1 := 0.5;
  Title := 'hello';
  Long := 'long ' + Title;
  Color := Blue;
  Colors := [Red, Blue];
  Bigs := [B01, B33, B39];
  Chars := ['a', 'z'];
  Point.X := 3;
  Point.Y := 4;
  Shape.Kind := 7;
  Shape.Origin := Point;
  Pet := TDog.Create;
  Pet.Legs := 4;
  Pet.Name := 'Rex';
  Numbers[1] := 10;
  Numbers[5] := 50;
  Points[1].Y := 9;
  Ptr := @Numbers[5];
  Nothing := NIL;
  Shape.Move(2);
  Bump(Count, 8);
  WriteLn('count ', Count, ' describe ', Pet.Describe);
  WriteLn('count ', Count);
END.
