{ EXPECT
  output: [C:\TV\SRC\][MAIN][.PAS]
  output: [][README][]
  output: [D:][FILE][.TXT]
  output: [dir/sub\][][]
  output: [][][.profile]
  output: [C:\my.dir\][NAME][]
  output: [a/b\][c][.d]
  output: 00020001 00020001 00020001 00050004
  output: time ok date ok error 0
  output: thread saw 5 then 0, main keeps 9
  output: packed 279F BF7D
  output: header FF MSGSEG32 0 8001 table 0 FFFF linked True
  os2only: it uses the OS/2 interface units and DOSCALLS by ordinal
}
{ The OS/2 interface units and the DOS-style unit: SplitFileName at every
  kind of separator, the parameter builders, GetTime and GetDate with
  DosError (a thread's own), PackTime of the end of 1999, and the message-segment
  header. }
PROGRAM DosStyle;
USES ApiUnit1, ApiUnit10, PMMacroUnit, MsgSegUnit, DosStyleUnit;
TYPE
  TBytes = array[0..19] of Byte;
  PBytes = ^TBytes;
VAR
  Dir, Name, Ext: String;
  H, M, S, C, Y, Mo, D, W: Word;
  T: DateTime;
  P: LongInt;
  B: PBytes;
  I: LongInt;
  Before, After: LongInt;
  Tid, Dummy: LongWord;

function DosWaitThread(var Tid: LongWord; Option: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 349;

FUNCTION Worker(P: Pointer): LongInt;
VAR
  H2, M2, S2, C2: Word;
BEGIN
  if P <> nil then Exit;
  Before := DosError;
  DosError := 5;
  Before := Before + DosError;
  GetTime(H2, M2, S2, C2);
  After := DosError;
  Worker := 0;
END;

FUNCTION Hex(V: LongWord; Digits: LongInt): String;
CONST
  Chars: String[16] = '0123456789ABCDEF';
VAR
  R: String;
  K: LongInt;
BEGIN
  R := '';
  for K := 1 to Digits do begin
    R := Chars[V and 15 + 1] + R;
    V := V shr 4;
  end;
  Hex := R;
END;

PROCEDURE Split(const Path: String);
BEGIN
  SplitFileName(Path, Dir, Name, Ext);
  WriteLn('[', Dir, '][', Name, '][', Ext, ']');
END;

BEGIN
  Split('C:\TV\SRC\MAIN.PAS');
  Split('README');
  Split('D:FILE.TXT');
  Split('dir/sub/');
  Split('.profile');
  Split('C:\my.dir\NAME');
  Split('a/b/c.d');
  WriteLn(Hex(MakeLong(1, 2), 8), ' ', Hex(MakeLongSwapped(2, 1), 8), ' ', Hex(MPFROM2SHORT(1, 2), 8), ' ',
    Hex(MakeParam($70004, $30005), 8));
  DosError := 7;
  GetTime(H, M, S, C);
  GetDate(Y, Mo, D, W);
  Write('time ');
  if (H < 24) and (M < 60) and (S < 60) and (C < 100) then Write('ok') else Write('bad');
  Write(' date ');
  if (Y >= 2000) and (Mo >= 1) and (Mo <= 12) and (D >= 1) and (D <= 31) and (W <= 6) then Write('ok')
  else Write('bad');
  WriteLn(' error ', DosError);
  DosError := 9;
  Tid := BeginThread(nil, 16384, @Worker, nil, 0, Dummy);
  DosWaitThread(Tid, 0);
  WriteLn('thread saw ', Before, ' then ', After, ', main keeps ', DosError);
  T.Year := 1999; T.Month := 12; T.Day := 31;
  T.Hour := 23; T.Min := 59; T.Sec := 58; T.Sec100 := 50;
  PackTime(T, P);
  WriteLn('packed ', Hex(LongWord(P) shr 16, 4), ' ', Hex(LongWord(P) and $FFFF, 4));
  B := PBytes(MsgSegHeader);
  Write('header ', Hex(B^[0], 2), ' ');
  for I := 1 to 8 do Write(Chr(B^[I]));
  Write(' ', B^[9], ' ', Hex(B^[10] + B^[11] * 256, 4));
  B := PBytes(MsgSegTable);
  Write(' table ', B^[0] + B^[1] * 256, ' ', Hex(B^[2] + B^[3] * 256, 4));
  WriteLn(' linked ', PLongWord(LongWord(MsgSegHeader) + 14)^ = LongWord(MsgSegTable));
END.
