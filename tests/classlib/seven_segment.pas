{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: registered: TSevenSegDisplay, name SevenSegDisplay, 16 x 24
  output: digit 10 refused: 3
  output: painted
  pel: 5 22 FF0000
  pel: 13 15 FF0000
  pel: 13 5 FF0000
  pel: 5 1 800000
  pel: 5 12 800000
  pel: 0 0 000000
  pel: 47 30 FF0000
  pel: 46 26 FF0000
  pel: 45 30 000000
  pel: 30 44 800000
  pel: 47 10 FF0000
  pel: 65 12 FF0000
  pel: 61 15 800000
  pel: 65 1 FF0000
}
{ Seven-segment displays: the named digit bitmaps are found (names
  without regard to case); digit 8 set to 7 after the first paint
  repaints with segments a, b and c lit (red) and the others dark; a
  32 x 48 display shows the 16 x 24 picture of 1 doubled; setting Digit
  to 10 leaves 3 shown. }
program SevenSegment;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Seven, TestOut;

type
  TWatch = class(TSevenSegDisplay)
    procedure Redraw(const Rect: TRect); override;
  end;

var
  Painted: LongInt;

procedure TWatch.Redraw(const Rect: TRect);
begin
  inherited Redraw(Rect);
  Inc(Painted);
end;

function Display(Parent: TControl; L, W, H: LongInt; D: Byte): TSevenSegDisplay;
var
  S: TSevenSegDisplay;
begin
  S := TWatch.Create(nil);
  S.SetWindowPos(L, 0, W, H);
  S.Digit := D;
  S.SetParent(Parent);
  Display := S;
end;

var
  Parent: TControl;
  A, C: TSevenSegDisplay;
begin
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(50, 50, 100, 60);
  Parent.Color := clBlack;
  A := Display(Parent, 0, 16, 24, 8);
  Say('registered: ' + SearchClassByName('TSevenSegDisplay').ClassName + ', name ' + A.GetName + ', ' +
    Num(A.Width) + ' x ' + Num(A.Height));
  Display(Parent, 20, 32, 48, 1);
  C := Display(Parent, 60, 16, 24, 3);
  C.Digit := 10;
  Say('digit 10 refused: ' + Num(C.Digit));
  Parent.Show;
  ProcessMessages;
  A.Digit := 7;
  ProcessMessages;
  if Painted >= 4 then Say('painted');
  Quit(Parent.Handle);
  RunLoop;
  Parent.Free;
end.
