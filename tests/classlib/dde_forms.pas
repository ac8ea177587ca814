{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: data block: 06000000 1000 0100 0C00 1200 48656C6C6F00576F726C6400 (24 bytes)
  output: acknowledgement block: 00000000 0100 0100 0C00 0000 48656C6C6F00 (18 bytes)
  output: connected: yes, server conversations 1
  output: request Hello: "World"
  output: poke Hello: yes; poked "Moon"; server item "Moon"
  output: advise Hello: yes
  output: client item changed: "Sun"
  output: execute: yes with "Beep"
  output: request Nope: ""
  output: unadvise: yes, again: no
  output: forged poke: server item "Sun"; answer positive no
  output: unterminated name: server item "Sun"
  output: foreign conversation object ignored: yes
  output: nobody answers: timeout after 200 ms, OnTimeout yes, connected no
  output: disconnected: closed yes, server conversations 0
}
{ DDE between two forms of one program: the blocks' layout; a client
  conversation that the client form opens when its window is made;
  request, poke (OnPokeData), advise with an update reaching the client
  item, execute, a request for an unknown item, unadvise twice; blocks
  whose lengths or names do not fit their memory are refused; a
  conversation object in CM_DDETERMINATED that the program did not make
  is not freed; a wait for an answer that never comes ends after the wait
  limit in milliseconds; disconnecting ends the server's conversation. }
program DdeForms;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  THandlers = class
    Poked, Executed: String;
    Closed, TimedOut, DecoyGone: Boolean;
    procedure Gone(Sender: TObject);
    procedure Poke(Sender: TObject);
    procedure Changed(Sender: TObject);
    procedure Execute(Sender: TObject; Lines: TStrings; var Success: Boolean);
    procedure Close(Sender: TObject);
    procedure Timeout(Sender: TObject);
  end;

var
  H: THandlers;
  ServerForm, ClientForm: TForm;
  Topic: TDdeServerConv;
  Item: TDdeServerItem;
  Conv, Lonely: TDdeClientConv;
  ClientItem: TDdeClientItem;

function Bytes(P: Pointer; Count: LongInt): String;
const
  Digits: array[0..15] of Char = '0123456789ABCDEF';
var
  S: String;
  I: LongInt;
  B: Byte;
begin
  S := '';
  for I := 0 to Count - 1 do begin
    B := PByteArray(P)^[I];
    S := S + Digits[B shr 4] + Digits[B and 15];
    if I in [3, 5, 7, 9, 11] then S := S + ' ';
  end;
  Bytes := S;
end;

function FirstLine(L: TStrings): String;
begin
  if L.Count = 0 then FirstLine := '' else FirstLine := L.Strings[0];
end;

function Trimmed(const S: String): String;
var
  T: String;
begin
  T := S;
  while (Length(T) > 0) and (T[Length(T)] in [#10, #13]) do T := Copy(T, 1, Length(T) - 1);
  Trimmed := T;
end;

procedure THandlers.Poke(Sender: TObject);
begin
  if Sender = Item then Poked := FirstLine(Item.Lines);
end;

procedure THandlers.Changed(Sender: TObject);
begin
  if Sender = ClientItem then Say('client item changed: "' + FirstLine(ClientItem.Lines) + '"');
end;

procedure THandlers.Execute(Sender: TObject; Lines: TStrings; var Success: Boolean);
begin
  Executed := FirstLine(Lines);
  Success := (Sender = Topic) and (Executed = 'Beep');
end;

procedure THandlers.Gone(Sender: TObject);
begin
  DecoyGone := Sender <> nil;
end;

procedure THandlers.Close(Sender: TObject);
begin
  Closed := Sender = Conv;
end;

procedure THandlers.Timeout(Sender: TObject);
begin
  TimedOut := Sender = Lonely;
end;

function ServerWindows: LongInt;
begin
  if DdeMgr.FServerWindows = nil then ServerWindows := 0 else ServerWindows := DdeMgr.FServerWindows.Count;
end;

{ A block with the given header and bytes, posted to the server's
  conversation window as if from the client. }
procedure ForgedPoke(CbData: LongWord; const Content: String);
var
  P: Pointer;
  I: LongInt;
  W: TDdeObjectWindow;
begin
  DosAllocSharedMem(P, nil, 4096, $213);
  FillChar(P^, 4096, Ord('x'));
  PLongWord(P)^ := CbData;
  PByteArray(P)^[4] := 0;
  PByteArray(P)^[5] := 0;
  PByteArray(P)^[6] := 1;
  PByteArray(P)^[7] := 0;
  PByteArray(P)^[8] := 12;
  PByteArray(P)^[9] := 0;
  PByteArray(P)^[10] := 18;
  PByteArray(P)^[11] := 0;
  for I := 1 to Length(Content) do PByteArray(P)^[11 + I] := Ord(Content[I]);
  W := TDdeObjectWindow(DdeMgr.FServerWindows.List^[0]);
  WinDdePostMsg(W.Handle, W.FDDECLIENT, WM_DDE_POKE, P, DDEPM_RETRY);
end;

var
  P: Pointer;
  Name, App: String;
  Z: array[0..7] of Char;
  Start: LongWord;
  Decoy: TComponent;
begin
  Application := TApplication.Create;
  H := THandlers.Create;
  Z := 'World'#0#0#0;
  P := MakeDdeStruct(1, 'Hello', DDE_FRESPONSE, DDEFMT_TEXT, @Z, 6);
  Say('data block: ' + Bytes(P, 24) + ' (' + Num(12 + 6 + PLongWord(P)^) + ' bytes)');
  DosFreeMem(P);
  P := MakeDdeStruct(1, 'Hello', DDE_FACK, DDEFMT_TEXT, nil, 0);
  Say('acknowledgement block: ' + Bytes(P, 18) + ' (' + Num(12 + 6 + PLongWord(P)^) + ' bytes)');
  DosFreeMem(P);

  ServerForm := TForm.Create(nil);
  ServerForm.Caption := 'Server';
  ServerForm.SetWindowPos(100, 400, 200, 100);
  Topic := TDdeServerConv.Create(ServerForm);
  Topic.TopicName := 'Topic1';
  Topic.OnExecute := H.Execute;
  Item := TDdeServerItem.Create(ServerForm);
  Item.ItemName := 'Hello';
  Item.Lines.Add('World');
  Item.ServerConv := Topic;
  Item.OnPokeData := H.Poke;
  ServerForm.Show;

  Name := UpperCase(ParamStr(0));
  while Pos('\', Name) > 0 do Name := Copy(Name, Pos('\', Name) + 1, 255);
  App := Copy(Name, 1, Pos('.', Name) - 1);
  ClientForm := TForm.Create(nil);
  ClientForm.Caption := 'Client';
  ClientForm.SetWindowPos(400, 400, 200, 100);
  Conv := TDdeClientConv.Create(ClientForm);
  Conv.ApplicationName := App;
  Conv.Topic := 'Topic1';
  Conv.OnClose := H.Close;
  ClientItem := TDdeClientItem.Create(nil);
  ClientItem.ItemName := 'Hello';
  ClientItem.Conv := Conv;
  ClientItem.OnChange := H.Changed;
  ClientForm.Show;
  Say('connected: ' + Yes(Conv.Connected) + ', server conversations ' + Num(ServerWindows));

  Say('request Hello: "' + Trimmed(Conv.RequestData('Hello')) + '"');
  Say('poke Hello: ' + Yes(Conv.PokeData('Hello', 'Moon')) + '; poked "' + H.Poked + '"; server item "' +
    FirstLine(Item.Lines) + '"');
  Say('advise Hello: ' + Yes(Conv.StartAdvise('Hello')));
  Item.SetText('Sun');
  Say('execute: ' + Yes(Conv.ExecuteMacro('Beep')) + ' with "' + H.Executed + '"');
  Say('request Nope: "' + Conv.RequestData('Nope') + '"');
  Say('unadvise: ' + Yes(Conv.StopAdvise('Hello')) + ', again: ' + Yes(Conv.StopAdvise('Hello')));

  { Data length past the block's memory: refused, answered negatively. }
  ForgedPoke(5000, 'Hello'#0'Evil'#0);
  Conv.FAcknowledged := False;
  Conv.FLastStatus := 0;
  Conv.DdeClientWait;
  Say('forged poke: server item "' + FirstLine(Item.Lines) + '"; answer positive ' +
    Yes((Conv.FLastStatus and DDE_FACK) <> 0));
  { An item name without its zero anywhere in the block's memory. }
  ForgedPoke(0, 'Hello');
  Conv.FAcknowledged := False;
  Conv.DdeClientWait;
  Say('unterminated name: server item "' + FirstLine(Item.Lines) + '"');

  Decoy := TComponent.Create(nil);
  Decoy.OnDestroy := H.Gone;
  ServerForm.Perform(CM_DDETERMINATED, LongWord(Decoy), 0);
  Say('foreign conversation object ignored: ' + Yes(not H.DecoyGone));
  Decoy.OnDestroy := nil;
  Decoy.Free;

  Lonely := TDdeClientConv.Create(nil);
  Lonely.ApplicationName := 'NOBODY';
  Lonely.Topic := 'None';
  Lonely.WaitLimit := 200;
  Lonely.OnTimeout := H.Timeout;
  Start := WinGetCurrentTime(GetThreadAnchorBlock);
  Lonely.DdeClientOpen;
  Say('nobody answers: timeout after ' + Num(WinGetCurrentTime(GetThreadAnchorBlock) - Start) + ' ms, OnTimeout ' +
    Yes(H.TimedOut) + ', connected ' + Yes(Lonely.Connected));
  Lonely.Free;

  Conv.DdeClientDisconnect;
  ProcessMessages;
  Say('disconnected: closed ' + Yes(H.Closed) + ', server conversations ' + Num(ServerWindows));
  ClientItem.Free;
  ClientForm.Free;
  ServerForm.Free;
  H.Free;
  Application.Free;
end.
