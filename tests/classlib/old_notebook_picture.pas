{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  pmpicture: desktop
  output: drawn
  pel: 14 100 FFFFFF
  pel: 15 100 CCCCCC
  pel: 312 100 000000
  pel: 311 100 808080
  pel: 214 185 FFFFFF
  pel: 64 185 CCCCCC
  pel: 306 206 000000
  pel: 294 206 808080
}
{ The older build's notebook on the desktop: three pages of which two
  tabs fit, the first active, and the two scroll buttons in the upper
  right corner (left grey, right black), in a form whose frame puts its
  client 4 pels in from the desktop's corner.  The pels check the page
  frame's double border (white and light grey at the left, black and
  grey at the right), its upper edge left open under the active tab,
  and the arrows: black where a page lies behind, grey where none. }
program OldNoteBookPicture;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

var
  Form: TForm;
  N: TNoteBook;
  P: TNoteBookPage;
  I: LongInt;
begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 320, 260);
  Form.Show;
  N := TNoteBook.Create(nil);
  N.SetWindowPos(10, 10, 300, 200);
  for I := 0 to 2 do begin
    P := TNoteBookPage.Create(N);
    P.SetName('Page' + Num(I + 1));
    P.SetCaption(P.GetName);
    N.InsertComponent(P);
  end;
  N.SetParent(Form);
  ProcessMessages;
  Say('drawn');
  Quit(Form.Handle);
  RunLoop;
end.
