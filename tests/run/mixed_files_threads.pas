{ EXPECT
  output: file 1: 1 0.500 half-1
  output: file 1: 2 1.000 half-2
  output: file 1: 3 1.500 half-3
  output: file 2: 1 1.000 half-1
  output: file 2: 2 2.000 half-2
  output: file 2: 3 3.000 half-3
  output: file 3: 1 1.500 half-1
  output: file 3: 2 3.000 half-2
  output: file 3: 3 4.500 half-3
  output: sum 18.000 lines 9
  output: real -12.35  1.0E+0003 -1.000E+0003 [    2.50]
  output: typed 0.125 1.250 12.500
}
{ Threads that write text files at once: each its own file of reals and
  strings built in the thread; the main program reads them back with
  Read of reals.  Reals in a text file with width, precision and
  exponent, and Extended values in a typed file. }
PROGRAM MixedFilesThreads;
{$IFDEF FPC} {$MODE DELPHI} USES {$IFDEF UNIX} CThreads, {$ENDIF} SysUtils; {$ENDIF}
VAR
  Done: LongInt;
  I, K, N: LongInt;
  Dummy: {$IFDEF FPC} TThreadID {$ELSE} LongWord {$ENDIF};
  Finished: ARRAY[1..3] OF LongInt;
  T: Text;
  R, Sum: Double;
  W: String;
  E, Big: Extended;
  FE: FILE OF Extended;

{$IFNDEF FPC}
{$IFDEF WIN32}
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
{$ENDIF}
{$ELSE}
procedure DosSleep(Msec: LongWord); begin Sleep(Msec); end;
{$ENDIF}

function FileName(K: LongInt): String;
var S: String;
begin
  Str(K, S);
  FileName := 'OUT' + S + '.TXT';
end;

function Writer(P: Pointer): LongInt;
var
  K, J: LongInt;
  F: Text;
  S, Tail: String;
begin
  K := LongInt(P);
  Assign(F, FileName(K));
  Rewrite(F);
  for J := 1 to 3 do begin
    Str(J, S);
    Tail := 'half-' + S;
    WriteLn(F, J, ' ', J * K * 0.5:0:3, ' ', Tail);
    DosSleep(1);
  end;
  Close(F);
  Finished[K] := 1;
  Result := 0;
end;

BEGIN
  for I := 1 to 3 do Finished[I] := 0;
  for I := 1 to 3 do BeginThread(nil, 16384, @Writer, Pointer(I), 0, Dummy);
  repeat
    DosSleep(1);
    Done := Finished[1] + Finished[2] + Finished[3];
  until Done = 3;
  Sum := 0; N := 0;
  for I := 1 to 3 do begin
    Assign(T, FileName(I));
    Reset(T);
    while not Eof(T) do begin
      Read(T, K, R);
      ReadLn(T, W);
      WriteLn('file ', I, ': ', K, ' ', R:0:3, W);
      Sum := Sum + R;
      Inc(N);
    end;
    Close(T);
    Erase(T);
  end;
  WriteLn('sum ', Sum:0:3, ' lines ', N);

  Assign(T, 'REALS.TXT');
  Rewrite(T);
  Big := 1000;
  WriteLn(T, -12.345:0:2, ' ', Big:8, ' ', -Big:12, ' [', 2.5:8:2, ']');
  Close(T);
  Reset(T);
  ReadLn(T, W);
  Close(T);
  WriteLn('real ', W);

  Assign(FE, 'EXT.DAT');
  Rewrite(FE);
  E := 0.125;
  for I := 1 to 3 do begin Write(FE, E); E := E * 10; end;
  Reset(FE);
  Write('typed');
  while not Eof(FE) do begin Read(FE, E); Write(' ', E:0:3); end;
  WriteLn;
  Close(FE);
END.
