{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  output: ok: caption "~Ok" command 8032 modal 8032 default yes cancel no glyph 16 x 16
  output: cancel: caption "~Cancel" command 8033 modal 8033 default no cancel yes
  output: close: caption "Cl~ose" command 0000 modal 0000
  output: spacing -1 kept: 4
  output: glyph set: kind is custom: yes, caption "~Ok"
  output: text "Ok": 20 x 17
  output: left -1: glyph 30,6 caption 50,6
  output: left 5: glyph 5,6 caption 25,6
  output: right -1: glyph 54,6 caption 30,6
  output: right 5: glyph 79,6 caption 55,6
  output: top -1: glyph 42,18 caption 40,-3
  output: top 5: glyph 42,9 caption 40,-12
  output: bottom -1: glyph 42,-3 caption 40,17
  output: bottom 5: glyph 42,5 caption 40,25
  output: registered default: B2, B1 default no
  output: registered cancel: B3
  output: the windows after B1 became the default: B1 yes, B2 no
  output: B1 freed: default none
  output: click B3: command 8033 sent to the form, its modal result 8033, OnClick B3
  output: close button: the form asked to close 1 time, command sent no, OnClick no
  output: help without context: command 9001 sent to the form, OnClick B4
  output: short cut Alt+c: yes, OnClick B3
  output: short cut Alt+x: no
  pel: 270 23 008000
  pel: 277 32 008000
  pel: 234 14 000000
  pel: 235 43 000000
  pel: 236 16 FFFFFF
  pel: 237 16 808080
  pel: 254 29 CCCCCC
  pel: 290 22 000000
  pel: 285 29 000000
}
{ Push buttons and bitmap buttons: the predefined kinds give caption,
  command, modal result and default or cancel role; a negative Spacing is
  ignored; setting a glyph makes the kind custom and keeps the caption;
  glyph and caption are laid out for each Layout, centred (Margin -1) or
  at the margin; a form registers one default and one cancel button and
  a newly registered one resets the previous; a freed button leaves the
  form; a click sends the button's command and modal result to its form,
  a help button without help context too; a close button asks its form
  to close and does nothing else; "~" makes Alt with the next character
  a short cut.  The picture is the bkOk button, drawn by the library
  (frame, stock glyph, caption). }
program ButtonKinds;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, TestOut;

type
  TEvents = class
    Clicked: String;
    procedure Click(Sender: TObject);
    procedure Closing(Sender: TObject; var Action: TCloseAction);
    procedure Command(Sender: TObject; var Command: TCommand);
  end;

var
  LastCommand: LongInt;
  Closes: LongInt;

procedure TEvents.Closing(Sender: TObject; var Action: TCloseAction);
begin
  if Sender <> nil then Inc(Closes);
  Action := caNone;
end;

procedure TEvents.Click(Sender: TObject);
begin
  Clicked := TComponent(Sender).GetName;
end;

procedure TEvents.Command(Sender: TObject; var Command: TCommand);
begin
  if Sender <> nil then LastCommand := Command;
end;

var
  Form: TForm;
  Events: TEvents;

function Hex4(N: LongInt): String;
begin
  Hex4 := Copy(Hex(N), 5, 4);
end;

{ BM_SETDEFAULT reached the window: its style has BS_DEFAULT. }
function DefaultStyle(B: TButton): Boolean;
begin
  DefaultStyle := WinQueryWindowULong(B.Handle, -2) and $400 <> 0;
end;

function NameOf(O: TObject): String;
begin
  if O = nil then NameOf := 'none' else NameOf := TComponent(O).GetName;
end;

function Button(const Name: String; L: LongInt): TBitBtn;
var
  B: TBitBtn;
begin
  B := TBitBtn.Create(nil);
  B.SetName(Name);
  B.SetWindowPos(L, 10, 100, 30);
  B.OnClick := Events.Click;
  B.SetParent(Form);
  Button := B;
end;

const
  LayoutNames: array[TButtonLayout] of String[6] = ('left', 'right', 'top', 'bottom');

var
  B1, B2, B3, B4: TBitBtn;
  Custom: TBitmap;
  L: TButtonLayout;
  M: LongInt;
  W, H: LongInt;
begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 500, 120);
  B1 := Button('B1', 10);
  B2 := Button('B2', 120);
  B3 := Button('B3', 230);
  B4 := Button('B4', 340);
  Form.OnCommand := Events.Command;
  Form.OnClose := Events.Closing;
  Form.Show;

  B1.Kind := bkOk;
  Say('ok: caption "' + B1.Caption + '" command ' + Hex4(B1.Command) + ' modal ' + Hex4(B1.ModalResult) +
    ' default ' + Yes(B1.Default) + ' cancel ' + Yes(B1.Cancel) + ' glyph ' + Num(GetStockGlyph(bkOk).Width) +
    ' x ' + Num(GetStockGlyph(bkOk).Height));
  B3.Kind := bkCancel;
  Say('cancel: caption "' + B3.Caption + '" command ' + Hex4(B3.Command) + ' modal ' + Hex4(B3.ModalResult) +
    ' default ' + Yes(B3.Default) + ' cancel ' + Yes(B3.Cancel));
  B4.Kind := bkClose;
  Say('close: caption "' + B4.Caption + '" command ' + Hex4(B4.Command) + ' modal ' + Hex4(B4.ModalResult));
  B4.Spacing := -1;
  Say('spacing -1 kept: ' + Num(B4.Spacing));

  { B2: a custom 16 x 16 glyph and the caption "~Ok". }
  B2.Caption := '~Ok';
  Custom := TBitmap.Create(nil);
  Custom.CreateNew(16, 16, 16);
  B2.Glyph := Custom;
  Say('glyph set: kind is custom: ' + Yes(B2.Kind = bkCustom) + ', caption "' + B2.Caption + '"');
  B2.Canvas.GetTextExtent('Ok', W, H);
  Say('text "Ok": ' + Num(W) + ' x ' + Num(H));
  for L := blGlyphLeft to blGlyphBottom do begin
    M := -1;
    while M <= 5 do begin
      B2.Layout := L;
      B2.Margin := M;
      B2.CalcSizes;
      Say(LayoutNames[L] + ' ' + Num(M) + ': glyph ' + Num(B2.BMP.X) + ',' + Num(B2.BMP.Y) + ' caption ' +
        Num(B2.TXT.X) + ',' + Num(B2.TXT.Y));
      M := M + 6;
    end;
  end;

  B2.Default := True;
  Say('registered default: ' + NameOf(Form.DEFAULTBUTTON) + ', B1 default ' + Yes(B1.Default));
  Say('registered cancel: ' + NameOf(Form.CANCELBUTTON));
  B1.Default := True;
  Say('the windows after B1 became the default: B1 ' + Yes(DefaultStyle(B1)) + ', B2 ' + Yes(DefaultStyle(B2)));
  B2.Free;
  B1.Free;
  Say('B1 freed: default ' + NameOf(Form.DEFAULTBUTTON));

  B3.Click;
  Say('click B3: command ' + Hex4(LastCommand) + ' sent to the form, its modal result ' +
    Hex4(Form.ModalResult) + ', OnClick ' + Events.Clicked);
  B4.Kind := bkClose;
  LastCommand := -1;
  Events.Clicked := '';
  B4.Click;
  Say('close button: the form asked to close ' + Num(Closes) + ' time, command sent ' + Yes(LastCommand <> -1) +
    ', OnClick ' + Yes(Events.Clicked <> ''));
  B4.Kind := bkHelp;
  B4.Command := $9001;
  LastCommand := -1;
  B4.Click;
  Say('help without context: command ' + Hex4(LastCommand) + ' sent to the form, OnClick ' + Events.Clicked);
  Events.Clicked := '';
  Say('short cut Alt+c: ' + Yes(B3.EvaluateShortCut(Ord('c') + $1800)) + ', OnClick ' + Events.Clicked);
  Say('short cut Alt+x: ' + Yes(B3.EvaluateShortCut(Ord('x') + $1800)));

  B3.Kind := bkOk;
  B3.Redraw(B3.ClientRect);
  ProcessMessages;
  Quit(Form.Handle);
  RunLoop;
  Custom.Free;
  Form.Free;
  Events.Free;
end.
