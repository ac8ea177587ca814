{ EXPECT
  output: moves agree with a byte-by-byte copy
  output: fills agree, neighbours untouched
  output: registers kept: SAVEMOVE 1, !STRCOPY 1, !STRADD 1
  output: copy cut to maxlen: hello *
  output: low byte of maxlen: hel
  output: copy onto itself: hell
  output: copy onto an overlapping string: abcdef
  output: join of 200 and 200: 255 aaab
  output: join with itself: abab
  output: join onto a full string: 255 c
  output: empty join: 0
}
{ The memory primitives and the short-string entries the compiler calls:
  Move of every overlap and of counts around the short and the long ways,
  FillChar of small and large counts at every alignment, and !STRCOPY
  and !STRADD at their edges.  SAVEMOVE, !STRCOPY and !STRADD keep every
  general register. }
PROGRAM MemoryEntries;
TYPE
  TBuffer = array[0..999] of Byte;
CONST
  Counts: array[0..15] of LongInt = (0, 1, 2, 3, 4, 5, 7, 8, 31, 63, 64, 65, 100, 300, 511, 700);
  Shifts: array[0..9] of LongInt = (-9, -5, -4, -1, 0, 1, 3, 4, 8, 40);
VAR
  Buf, Want: TBuffer;
  I, K, C, D, Start: LongInt;
  Ok: Boolean;
  A, B: String;
  Small: String[5];
  Space: array[0..20] of Char;
  Kept: array[1..3] of LongInt;
  Sentinel: Char;

PROCEDURE Pattern(VAR X: TBuffer);
VAR J: LongInt;
BEGIN
  FOR J := 0 TO 999 DO X[J] := (J * 7 + 3) MOD 251;
END;

{ The reference: the source bytes taken first, then written. }
PROCEDURE Reference(VAR X: TBuffer; Src, Dst, N: LongInt);
VAR T: TBuffer; J: LongInt;
BEGIN
  FOR J := 0 TO N - 1 DO T[J] := X[Src + J];
  FOR J := 0 TO N - 1 DO X[Dst + J] := T[J];
END;

FUNCTION Same(VAR X, Y: TBuffer): Boolean;
VAR J: LongInt;
BEGIN
  Same := True;
  FOR J := 0 TO 999 DO IF X[J] <> Y[J] THEN Same := False;
END;

{ Calls entry Which (1 SAVEMOVE, 2 !STRCOPY, 3 !STRADD, which takes only
  A1 and A2) with marks in every general register; 1 when all six come
  back. }
FUNCTION KeepsRegisters(Which, A1, A2, A3: LongInt): LongInt;
VAR R: LongInt;
BEGIN
  R := 0;
  ASM
    PUSHAD
    PUSH DWORD PTR A1
    PUSH DWORD PTR A2
    CMP DWORD PTR Which,3
    JE @TWO
    PUSH DWORD PTR A3
  @TWO:
    MOV EAX,Which
    MOV EBX,$22222222
    MOV ECX,$33333333
    MOV EDX,$44444444
    MOV ESI,$55555555
    MOV EDI,$66666666
    CMP EAX,1
    JE @SAVEMOVE
    CMP EAX,2
    MOV EAX,$11111111
    JE @STRCOPY
    CALLN32 SYSTEM.!STRADD
    JMP @CALLED
  @STRCOPY:
    CALLN32 SYSTEM.!STRCOPY
    JMP @CALLED
  @SAVEMOVE:
    MOV EAX,$11111111
    CALLN32 SYSTEM.SAVEMOVE
  @CALLED:
    CMP EAX,$11111111
    JNE @BAD
    CMP EBX,$22222222
    JNE @BAD
    CMP ECX,$33333333
    JNE @BAD
    CMP EDX,$44444444
    JNE @BAD
    CMP ESI,$55555555
    JNE @BAD
    CMP EDI,$66666666
    JNE @BAD
    POPAD
    MOV R,1
    JMP @DONE
  @BAD:
    POPAD
  @DONE:
  END;
  KeepsRegisters := R;
END;

PROCEDURE StrCopy(Src, Dst: Pointer; MaxLen: LongWord);
BEGIN
  KeepsRegisters(2, LongInt(Src), LongInt(Dst), MaxLen);
END;

PROCEDURE StrAdd(Dst, Src: Pointer);
BEGIN
  KeepsRegisters(3, LongInt(Dst), LongInt(Src), 0);
END;

FUNCTION Letters(C: Char; N: LongInt): String;
VAR S: String; J: LongInt;
BEGIN
  S := '';
  FOR J := 1 TO N DO S := S + C;
  Letters := S;
END;

BEGIN
  Ok := True;
  FOR I := 0 TO High(Counts) DO
    FOR K := 0 TO High(Shifts) DO BEGIN
      C := Counts[I];
      D := Shifts[K];
      Start := 50;
      IF Start + D + C > 1000 THEN Start := 1000 - C - D;
      IF (Start >= 0) AND (Start + D >= 0) THEN BEGIN
        Pattern(Buf);
        Pattern(Want);
        Move(Buf[Start], Buf[Start + D], C);
        Reference(Want, Start, Start + D, C);
        IF NOT Same(Buf, Want) THEN BEGIN
          WriteLn('move of ', C, ' bytes by ', D, ' differs');
          Ok := False;
        END;
      END;
    END;
  IF Ok THEN WriteLn('moves agree with a byte-by-byte copy');
  Ok := True;
  FOR I := 0 TO 70 DO
    FOR K := 0 TO 3 DO BEGIN
      Pattern(Buf);
      Pattern(Want);
      FillChar(Buf[100 + K], I, $A5);
      FOR C := 0 TO I - 1 DO Want[100 + K + C] := $A5;
      IF NOT Same(Buf, Want) THEN Ok := False;
    END;
  Pattern(Buf);
  Pattern(Want);
  FillChar(Buf[1], 333, 0);
  FOR C := 1 TO 333 DO Want[C] := 0;
  IF NOT Same(Buf, Want) THEN Ok := False;
  IF Ok THEN WriteLn('fills agree, neighbours untouched');

  Pattern(Buf);
  Kept[1] := KeepsRegisters(1, LongInt(@Buf[10]), LongInt(@Buf[12]), 100);
  A := 'registers';
  Kept[2] := KeepsRegisters(2, LongInt(@A), LongInt(@B), 255);
  Kept[3] := KeepsRegisters(3, LongInt(@A), LongInt(@B), 0);
  WriteLn('registers kept: SAVEMOVE ', Kept[1], ', !STRCOPY ', Kept[2], ', !STRADD ', Kept[3]);

  A := 'hello world';
  FillChar(Space, SizeOf(Space), '*');
  StrCopy(@A, @Space, 5);
  Sentinel := Space[6];
  Space[6] := ' ';
  Space[7] := Sentinel;
  Space[0] := #7;
  WriteLn('copy cut to maxlen: ', PString(@Space)^);
  StrCopy(@A, @Small, $100 + 3);
  WriteLn('low byte of maxlen: ', Small);
  StrCopy(@A, @A, 4);
  WriteLn('copy onto itself: ', A);
  A := 'abcdef';
  Move(A, Space, 7);
  StrCopy(@Space[0], @Space[1], 255);
  WriteLn('copy onto an overlapping string: ', PString(@Space[1])^);
  A := Letters('a', 200);
  B := Letters('b', 200);
  StrAdd(@A, @B);
  WriteLn('join of 200 and 200: ', Length(A), ' ', A[198], A[199], A[200], A[201]);
  A := 'ab';
  StrAdd(@A, @A);
  WriteLn('join with itself: ', A);
  A := Letters('c', 255);
  B := 'x';
  StrAdd(@A, @B);
  WriteLn('join onto a full string: ', Length(A), ' ', A[255]);
  A := '';
  B := '';
  StrAdd(@A, @B);
  WriteLn('empty join: ', Length(A));
END.
