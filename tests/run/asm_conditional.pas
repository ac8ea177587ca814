{ EXPECT
  output: picked 1 2
}
{ Conditional directives inside assembler text leave out the inactive
  branch, in an ASM statement and in an ASSEMBLER body. }
PROGRAM AsmConditional;
{$DEFINE FIRST}
FUNCTION Pick: LongInt; ASSEMBLER;
ASM
{$IFDEF FIRST}
  MOV Result,1
{$ELSE}
  MOV Result,3
{$ENDIF}
END;

FUNCTION Other: LongInt;
VAR
  R: LongInt;
BEGIN
  ASM
{$IFNDEF FIRST}
    MOV R,4
{$ELSE}
    MOV R,2
{$ENDIF}
  END;
  Other := R;
END;

BEGIN
  WriteLn('picked ', Pick, ' ', Other);
END.
