{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: cursor before the window: created yes size 3x12, PM cursor none
  output: cursor with the window: at 0,0 size 3x12
  output: moved: at 5,6 size 3x12
  output: removed: created no, PM cursor none
  output: no window: move and remove only change the fields: at 9,9 created no
  output: flags: CF_TEXT 400, CF_BITMAP 200, CF_PALETTE 200, registered 400
  output: formats 4, the first after 0 is 1, ends with 0
  output: names: CF_TEXT <#1>, registered <Torva.Test>, unknown <>
  output: owner after empty: the opener yes
  output: viewer: yes
  output: emptied: no formats 0, CF_TEXT absent yes
}
{ The older build's text cursor and clipboard over PM: the cursor keeps
  its size and position in fields until its control has a window; the
  clipboard chooses the format-information flag by format, names formats
  through the system atom table, and makes the window that opened it the
  owner of what is put on it. }
program OldClipboard;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TCursorInfo = record
    hwnd: LongWord;
    x, y, cx, cy: LongInt;
    fs: LongWord;
    Clip: RECTL;
  end;

function WinQueryCursorInfo(Desktop: LongWord; var Info: TCursorInfo): LongWord; APIENTRY;
  external 'PMWIN' index 812;
function WinQueryClipbrdFmtInfo(Hab, Format: LongWord; var Info: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 807;

var
  Form: TForm;
  C, Plain: TControl;
  Info: TCursorInfo;
  P: Pointer;
  Fmt, F, Flags: LongWord;
  S: String;
  N: LongInt;

function PMCursor: String;
begin
  if WinQueryCursorInfo(HWND_DESKTOP, Info) = 0 then Result := 'none'
  else Result := 'at ' + Num(Info.x) + ',' + Num(Info.y) + ' size ' + Num(Info.cx) + 'x' + Num(Info.cy);
end;

function SharedText(const T: String): LongWord;
begin
  AllocSharedMem(P, Length(T) + 1);
  if Length(T) > 0 then System.Move(T[1], P^, Length(T));
  PChar(P)[Length(T)] := #0;
  Result := LongWord(P);
end;

function FlagOf(Format: LongWord): String;
begin
  Flags := 0;
  WinQueryClipbrdFmtInfo(GetThreadAnchorBlock, Format, Flags);
  Result := Hex(Flags);
  while (Length(Result) > 1) and (Result[1] = '0') do Result := Copy(Result, 2, 255);
end;

begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 300, 200);
  C := TControl.Create(nil);
  C.SetWindowPos(10, 10, 100, 40);
  C.GetCursor.SetSize(3, 12);
  Say('cursor before the window: created ' + Yes(C.GetCursor.Created) + ' size ' + Num(C.GetCursor.Width) + 'x' +
    Num(C.GetCursor.Height) + ', PM cursor ' + PMCursor);
  C.SetParent(Form);
  Form.Show;
  C.GetCursor.SetSize(3, 12);
  Say('cursor with the window: ' + PMCursor);
  C.GetCursor.SetPos(5, 6);
  Say('moved: ' + PMCursor);
  C.GetCursor.Remove;
  Say('removed: created ' + Yes(C.GetCursor.Created) + ', PM cursor ' + PMCursor);
  Plain := TControl.Create(nil);
  Plain.GetCursor.SetSize(2, 2);
  Plain.GetCursor.SetPos(9, 9);
  Plain.GetCursor.Remove;
  Say('no window: move and remove only change the fields: at ' + Num(Plain.GetCursor.Left) + ',' +
    Num(Plain.GetCursor.Bottom) + ' created ' + Yes(Plain.GetCursor.Created));

  Fmt := Clipboard.RegisterFormat('Torva.Test');
  Clipboard.Open(C.Handle);
  Clipboard.Empty;
  Clipboard.SetData(SharedText('text'), 1);
  Clipboard.SetData(77, 2);
  Clipboard.SetData(78, 9);
  Clipboard.SetData(SharedText('own'), Fmt);
  Say('flags: CF_TEXT ' + FlagOf(1) + ', CF_BITMAP ' + FlagOf(2) + ', CF_PALETTE ' + FlagOf(9) + ', registered ' +
    FlagOf(Fmt));
  N := Clipboard.CountFormats;
  F := Clipboard.EnumFormats(0);
  S := 'formats ' + Num(N) + ', the first after 0 is ' + Num(F);
  while F <> 0 do F := Clipboard.EnumFormats(F);
  Say(S + ', ends with ' + Num(F));
  Say('names: CF_TEXT <' + Clipboard.GetFormatName(1) + '>, registered <' + Clipboard.GetFormatName(Fmt) +
    '>, unknown <' + Clipboard.GetFormatName($CFFF) + '>');
  Say('owner after empty: the opener ' + Yes(Clipboard.GetOwner = C.Handle));
  Clipboard.SetViewer(Form.Handle);
  Say('viewer: ' + Yes(Clipboard.GetViewer = Form.Handle));
  Clipboard.SetViewer(0);
  Clipboard.Empty;
  Say('emptied: no formats ' + Num(Clipboard.CountFormats) + ', CF_TEXT absent ' +
    Yes(not Clipboard.IsFormatAvailable(1)));
  Clipboard.Close;
  Plain.Free;
  Form.Free;
end.
