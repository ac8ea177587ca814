{ EXPECT
  output: wrote 3 lines
  output: line [alpha 1.25]
  output: line [beta 2.50]
  output: line [gamma 3.75]
  output: missing: caught 1 text kept
  output: thread: caught 1 in thread
  output: method: caught 1 via method
  output: live 0
}
{ File errors that become exceptions meet AnsiStrings: lines built from
  AnsiStrings and reals written to a text file and read back into
  AnsiStrings; a Reset of a missing file under I/O checking raised while
  AnsiStrings are alive, in the main program, in a thread and through a
  method pointer, each handler finding its strings intact and the block
  count coming back. }
PROGRAM MixedIoExceptions;
{$IFDEF FPC} {$MODE DELPHI} {$H+} USES {$IFDEF UNIX} CThreads, {$ENDIF} SysUtils; {$ENDIF}
{$I+}
TYPE
  {$IFDEF FPC} SysException = Exception; {$ENDIF}
  TOpener = CLASS
    Tag: AnsiString;
    FUNCTION Open(CONST Name: String): Integer;
  END;
  TOpen = FUNCTION(CONST Name: String): Integer OF OBJECT;
VAR
  Base: LongInt;
  T: Text;
  Names: ARRAY[1..3] OF AnsiString;
  Line, Keep: AnsiString;
  I: Integer;
  Done: LongInt;
  Dummy: {$IFDEF FPC} TThreadID {$ELSE} LongWord {$ENDIF};
  O: TOpener;
  Open: TOpen;

{$IFNDEF FPC}
{$IFDEF WIN32}
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
{$ENDIF}
{$ELSE}
procedure DosSleep(Msec: LongWord); begin Sleep(Msec); end;
{$ENDIF}

FUNCTION Live: LongInt;
BEGIN
  {$IFDEF FPC} Live := 0; {$ELSE} Live := AnsiBlocksLive; {$ENDIF}
END;

FUNCTION CodeOf(E: SysException): Integer;
BEGIN
  CodeOf := Ord(E IS EInOutError);
END;

FUNCTION TryMissing: Integer;
VAR F: Text;
BEGIN
  Assign(F, 'NOSUCH.TXT');
  Reset(F);
  TryMissing := 0;
END;

FUNCTION TOpener.Open(CONST Name: String): Integer;
VAR F: Text;
BEGIN
  Assign(F, Name);
  Reset(F);
  Open := 0;
END;

FUNCTION Worker(P: Pointer): LongInt;
VAR Mine: AnsiString;
BEGIN
  Result := 0;
  IF P <> NIL THEN Exit;
  Mine := 'in ';
  Mine := Mine + 'thread';
  TRY
    TryMissing;
  EXCEPT
    ON E: SysException DO WriteLn('thread: caught ', CodeOf(E), ' ', Mine);
  END;
  Mine := '';
  Done := 1;
  Result := 0;
END;

BEGIN
  Base := Live;
  Names[1] := 'alpha'; Names[2] := 'be'; Names[2] := Names[2] + 'ta'; Names[3] := 'gam' + Names[1][5] + Names[1][5];
  Names[3][4] := 'm';
  Assign(T, 'LINES.TXT');
  Rewrite(T);
  FOR I := 1 TO 3 DO WriteLn(T, Names[I], ' ', I * 1.25:0:2);
  Close(T);
  WriteLn('wrote 3 lines');
  Reset(T);
  WHILE NOT Eof(T) DO BEGIN
    ReadLn(T, Line);
    WriteLn('line [', Line, ']');
  END;
  Close(T);
  Erase(T);

  Keep := 'text '; Keep := Keep + 'kept';
  TRY
    TryMissing;
  EXCEPT
    ON E: SysException DO WriteLn('missing: caught ', CodeOf(E), ' ', Keep);
  END;

  Done := 0;
  BeginThread(nil, 65536, @Worker, nil, 0, Dummy);
  WHILE Done = 0 DO DosSleep(1);

  O := TOpener.Create;
  O.Tag := 'via ';
  O.Tag := O.Tag + 'method';
  Open := O.Open;
  TRY
    Open('NOSUCH.TXT');
  EXCEPT
    ON E: SysException DO WriteLn('method: caught ', CodeOf(E), ' ', O.Tag);
  END;
  O.Tag := '';
  O.Free;

  FOR I := 1 TO 3 DO Names[I] := '';
  Line := ''; Keep := '';
  DosSleep(10);
  WriteLn('live ', Live - Base);
END.
