{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  output: registered: TCustomHint TBalloonHint
  output: custom hint: CustomHint, shadow 10, max width 200, outlined yes
  output: the application measures and draws with the hint: yes yes
  output: shadow 60 refused: 10; shadow 0 taken: 0
  output: max width below the font's width + 20 refused: yes; at it taken: yes
  output: custom hint adds 26 x 20 to the text
  output: balloon: BalloonHint, hint style 0, rounded yes, events its own: yes
  output: balloon adds 34 x 35 to the text
  output: a balloon made in the designer leaves the application alone: yes
  output: one word wider than 190: wrapped in 2 lines, each narrower than 190: yes
  output: a sentence: lines end at break characters: yes
  output: a wrapped hint is 190 + 26 wide
  pel: 190 150 FFFF00
  pel: 100 100 CCCCCC
  pel: 293 150 0000FF
  pel: 150 118 0000FF
  pel: 290 198 CCCCCC
}
{ Hints: a custom hint hooks the application's hint measuring and
  drawing; the shadow accepts 0 to 50 only and MaxWidth at least the
  font's width + 20; the bubble adds the shadow and 16 x 10 to the text,
  a balloon a further 8 x 15 (so a 50 x 12 text makes an 84 x 47
  balloon); made in the designer a hint leaves the application's events
  and hint style alone; a text wider than MaxWidth - ShadowSize wraps into lines
  narrower than that, at break characters where there are some.  The
  picture: a rounded balloon in yellow with its red outline and a solid
  blue shadow at the right and below, on the desktop. }
program HintBalloon;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Hints, TestOut;

function Measured(H: TCustomHint; const Text: String): String;
var
  T: String;
  W, Ht, TW, TH: LongInt;
  Saved: TFont;
begin
  T := Text;
  H.CalcHintRect(nil, T, W, Ht);
  Saved := Screen.Canvas.FFONT;
  Screen.Canvas.SetFont(H.Font);
  Screen.Canvas.GetTextExtent(Text, TW, TH);
  Screen.Canvas.SetFont(Saved);
  Measured := Num(W - TW) + ' x ' + Num(Ht - TH);
end;

function BreaksOnly(Lines: TStrings): Boolean;
var
  I: LongInt;
  S: String;
begin
  BreaksOnly := True;
  for I := 0 to Lines.GetCount - 2 do begin
    S := Lines.Get(I);
    if Pos(S[Length(S)], ' !),.:;?]') = 0 then BreaksOnly := False;
  end;
end;

function Narrow(H: TCustomHint; Lines: TStrings; Limit: LongInt): Boolean;
var
  I: LongInt;
begin
  Narrow := True;
  for I := 0 to Lines.GetCount - 1 do
    if H.TextWidth(Lines.Get(I)) >= Limit then Narrow := False;
end;

var
  App: TApplication;
  H: TCustomHint;
  B, Designed: TBalloonHint;
  Designer: TComponent;
  Lines: TStringList;
  W, Ht: LongInt;
  Word, Sentence, T: String;
  R: TRect;
begin
  App := TApplication.Create;
  Say('registered: ' + SearchClassByName('TCustomHint').ClassName + ' ' +
    SearchClassByName('TBalloonHint').ClassName);
  H := TCustomHint.Create(nil);
  Say('custom hint: ' + H.GetName + ', shadow ' + Num(H.ShadowSize) + ', max width ' + Num(H.MaxWidth) +
    ', outlined ' + Yes(H.Outlined));
  Say('the application measures and draws with the hint: ' + Yes(App.FONHINTSIZE.Data = Pointer(H)) + ' ' +
    Yes(App.FONHINTDRAW.Data = Pointer(H)));
  H.ShadowSize := 60;
  T := Num(H.ShadowSize);
  H.ShadowSize := 0;
  Say('shadow 60 refused: ' + T + '; shadow 0 taken: ' + Num(H.ShadowSize));
  H.ShadowSize := 10;
  H.MaxWidth := H.Font.Width + 19;
  T := Yes(H.MaxWidth = 200);
  H.MaxWidth := H.Font.Width + 20;
  Say('max width below the font''s width + 20 refused: ' + T + '; at it taken: ' +
    Yes(H.MaxWidth = H.Font.Width + 20));
  H.MaxWidth := 200;
  Say('custom hint adds ' + Measured(H, 'Hint') + ' to the text');

  B := TBalloonHint.Create(nil);
  Say('balloon: ' + B.GetName + ', hint style ' + Num(App.FHINTSTYLE) + ', rounded ' +
    Yes(B.BalloonShape = basRounded) + ', events its own: ' + Yes(App.FONHINTSIZE.Data = Pointer(B)));
  Say('balloon adds ' + Measured(B, 'Hint') + ' to the text');
  Designer := TComponent.Create(nil);
  Designer.SetDesigning(True);
  App.FHINTSTYLE := 1;
  Designed := TBalloonHint.Create(Designer);
  Say('a balloon made in the designer leaves the application alone: ' +
    Yes((App.FONHINTSIZE.Data = Pointer(B)) and (App.FONHINTDRAW.Data = Pointer(B)) and (App.FHINTSTYLE = 1)));
  Designer.Free;

  Word := '';
  while H.TextWidth(Word) < 300 do Word := Word + 'abcdefghij';
  Lines := TStringList.Create;
  H.WrapText(Word, Lines, W, Ht);
  Say('one word wider than 190: wrapped in ' + Num(Lines.GetCount) + ' lines, each narrower than 190: ' +
    Yes(Narrow(H, Lines, 190)));
  Lines.Clear;
  Sentence := 'Press this button to open the file, or hold Shift; the list [of recent files] shows up.';
  H.WrapText(Sentence, Lines, W, Ht);
  Say('a sentence: lines end at break characters: ' + Yes(BreaksOnly(Lines) and (Lines.GetCount > 1) and
    Narrow(H, Lines, 190)));
  Lines.Free;
  T := Sentence;
  H.CalcHintRect(nil, T, W, Ht);
  Say('a wrapped hint is 190 + ' + Num(W - 190) + ' wide');

  B.HintColor := clYellow;
  B.OutlineColor := clRed;
  B.ShadowStyle := shsSolid;
  B.ShadowColor := clBlue;
  B.HintPenColor := clBlack;
  R := Rect(100, 100, 300, 200);
  T := 'A balloon';
  B.DrawHint(nil, T, R);
  B.Free;
  H.Free;
end.
