{ What the class library's test programs share: lines on standard output
  (handle 1, also in a Presentation Manager program), numbers as text, and
  the message loop. }
unit TestOut;

interface

procedure Say(const S: String);
function Num(N: LongInt): String;
function Hex(N: LongWord): String;
function Yes(B: Boolean): String;
{ Dispatches what is queued, then returns. }
procedure ProcessMessages;
{ Dispatches until WM_QUIT. }
procedure RunLoop;
{ Ends RunLoop through a window of the program. }
procedure Quit(Window: LongWord);

implementation

uses ApiUnit1, ApiUnit10;

procedure Say(const S: String);
var
  T: String;
  Written: LongWord;
begin
  T := S + #13#10;
  DosWrite(1, @T[1], Length(T), Written);
end;

function Num(N: LongInt): String;
var
  S: String;
begin
  Str(N, S);
  Num := S;
end;

function Hex(N: LongWord): String;
const
  Digits: array[0..15] of Char = '0123456789ABCDEF';
var
  S: String;
  I: LongInt;
begin
  S := '';
  for I := 7 downto 0 do S := S + Digits[(N shr (I * 4)) and 15];
  Hex := S;
end;

function Yes(B: Boolean): String;
begin
  if B then Yes := 'yes' else Yes := 'no';
end;

procedure ProcessMessages;
var
  Msg: QMSG;
begin
  while WinPeekMsg(GetThreadAnchorBlock, Msg, 0, 0, 0, PM_REMOVE) <> 0 do
    WinDispatchMsg(GetThreadAnchorBlock, Msg);
end;

procedure RunLoop;
var
  Msg: QMSG;
begin
  while WinGetMsg(GetThreadAnchorBlock, Msg, 0, 0, 0) <> 0 do WinDispatchMsg(GetThreadAnchorBlock, Msg);
end;

procedure Quit(Window: LongWord);
begin
  WinPostMsg(Window, WM_QUIT, 0, 0);
end;

end.
