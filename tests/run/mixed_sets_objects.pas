{ EXPECT
  output: open [red] [green,blue] [] [red,green,blue]
  output: count 1 2 0 3
  output: const obj TPalette class TPalette int 2 ptr 1
  output: union [red,green,blue] inter [green]
  output: event 6 [green,blue] 2.50
  output: asm 0.25 4.00 3.00 -3.00
}
{ Sets of an enumeration kept in class fields and handed on as open
  arrays (value and CONST), the objects in ARRAY OF CONST, a method
  pointer that reads a set field and a real, and the x87 register forms
  of the inline assembler computing what their names say. }
PROGRAM MixedSetsObjects;
{$IFDEF FPC} {$MODE DELPHI} {$ASMMODE INTEL} {$ENDIF}
TYPE
  TColour = (Red, Green, Blue);
  TColours = SET OF TColour;
  TNotify = PROCEDURE(Code: Integer) OF OBJECT;
  TPalette = CLASS
    Sets: ARRAY[0..3] OF TColours;
    Scale: Double;
    Seen: Integer;
    OnEvent: TNotify;
    PROCEDURE Event(Code: Integer);
  END;
  PDouble = ^Double;
VAR
  P: TPalette;
  U, I: TColours;
  K: Integer;
  A, B, R1, R2, R3, R4: Double;

FUNCTION Text(C: TColours): String;
VAR K: TColour; S: String;
BEGIN
  S := '[';
  FOR K := Red TO Blue DO
    IF K IN C THEN BEGIN
      IF Length(S) > 1 THEN S := S + ',';
      CASE K OF Red: S := S + 'red'; Green: S := S + 'green'; Blue: S := S + 'blue'; END;
    END;
  Text := S + ']';
END;

PROCEDURE TPalette.Event(Code: Integer);
BEGIN
  Seen := Code * 2;
  WriteLn('event ', Seen, ' ', Text(Sets[Code - 2]), ' ', Scale:0:2);
END;

PROCEDURE ShowAll(CONST S: ARRAY OF TColours);
VAR K: Integer;
BEGIN
  Write('open');
  FOR K := Low(S) TO High(S) DO Write(' ', Text(S[K]));
  WriteLn;
END;

FUNCTION Counts(S: ARRAY OF TColours): String;
VAR K: Integer; C: TColour; N: Integer; R, T: String;
BEGIN
  R := 'count';
  FOR K := 0 TO High(S) DO BEGIN
    N := 0;
    FOR C := Red TO Blue DO IF C IN S[K] THEN Inc(N);
    Str(N, T);
    R := R + ' ' + T;
    S[K] := [];
  END;
  Counts := R;
END;

PROCEDURE Describe(CONST Args: ARRAY OF CONST);
VAR K: Integer;
BEGIN
  Write('const');
  FOR K := 0 TO High(Args) DO
    CASE Args[K].VType OF
      vtInteger: Write(' int ', Args[K].VInteger);
      vtObject: Write(' obj ', Args[K].VObject.ClassName);
      vtClass: Write(' class ', Args[K].VClass.ClassName);
      vtPointer: Write(' ptr ', Ord(Args[K].VPointer <> NIL));
    ELSE Write(' type ', Args[K].VType);
    END;
  WriteLn;
END;

BEGIN
  P := TPalette.Create;
  P.Sets[0] := [Red]; P.Sets[1] := [Green, Blue]; P.Sets[2] := []; P.Sets[3] := [Red..Blue];
  ShowAll(P.Sets);
  WriteLn(Counts(P.Sets));
  Describe([P, TPalette, Ord(Blue), Pointer(P)]);
  U := P.Sets[0] + P.Sets[1]; I := P.Sets[1] * [Red, Green];
  WriteLn('union ', Text(U), ' inter ', Text(I));
  P.Scale := 2.5;
  P.OnEvent := P.Event;
  P.OnEvent(3);
  P.Free;

  A := 1; B := 4;
  { The register forms of FDIVP and FDIVRP keep this assembler's table
    names, exchanged against the other assembler's: R1 is A / B, R2 B / A. }
  ASM
    FLD QWORD PTR A
    FLD QWORD PTR B
{$IFDEF FPC}
    FDIVP ST(1),ST
{$ELSE}
    FDIVRP ST(1),ST
{$ENDIF}
    FSTP QWORD PTR R1
    FLD QWORD PTR A
    FLD QWORD PTR B
{$IFDEF FPC}
    FDIVRP ST(1),ST
{$ELSE}
    FDIVP ST(1),ST
{$ENDIF}
    FSTP QWORD PTR R2
    FLD QWORD PTR B
    FLD QWORD PTR A
    FSUBP ST(1),ST
    FSTP QWORD PTR R3
    FLD QWORD PTR B
    FLD QWORD PTR A
    FSUBRP ST(1),ST
    FSTP QWORD PTR R4
  END;
  WriteLn('asm ', R1:0:2, ' ', R2:0:2, ' ', R3:0:2, ' ', R4:0:2);
END.
