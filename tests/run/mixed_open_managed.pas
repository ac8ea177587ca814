{ EXPECT
  output: join alpha+beta+gamma!
  output: value copy alpha beta gamma
  output: var changed ALPHA
  output: ctor x1+x2+lit
  output: const 3: ansi alpha ansi x! real 2.50
  output: variants 1.50 two 3
  output: text alpha 1.50 two
  output: live 0
}
{ Open arrays of managed elements: an open array of AnsiString by
  value, CONST and VAR, filled from a variable or an open-array
  constructor of string expressions; AnsiString expressions in ARRAY OF
  CONST; an open array of Variant; AnsiStrings and Variants written to a
  text file; the temporaries of the constructors are all released. }
PROGRAM MixedOpenManaged;
{$IFDEF FPC} {$MODE DELPHI} {$H+} USES Variants; {$ENDIF}
TYPE PExt = ^Extended;
VAR
  Base: LongInt;
  Words: ARRAY[0..2] OF AnsiString;
  Vs: ARRAY[1..3] OF Variant;
  A, Line: AnsiString;
  T: Text;
  X: Double;

FUNCTION Live: LongInt;
BEGIN
  {$IFDEF FPC} Live := 0; {$ELSE} Live := AnsiBlocksLive; {$ENDIF}
END;

FUNCTION Join(CONST S: ARRAY OF AnsiString): AnsiString;
VAR K: Integer; R: AnsiString;
BEGIN
  R := '';
  FOR K := 0 TO High(S) DO BEGIN
    IF K > 0 THEN R := R + '+';
    R := R + S[K];
  END;
  Join := R;
END;

PROCEDURE Spoil(S: ARRAY OF AnsiString);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(S) DO S[K] := S[K] + '?';
END;

PROCEDURE Upper(VAR S: ARRAY OF AnsiString);
BEGIN
  S[0] := 'ALPHA';
END;

PROCEDURE Describe(CONST Args: ARRAY OF CONST);
VAR K: Integer;
BEGIN
  Write('const ', High(Args) + 1, ':');
  FOR K := 0 TO High(Args) DO
    CASE Args[K].VType OF
      vtAnsiString: Write(' ansi ', AnsiString(Args[K].VAnsiString));
      vtExtended: Write(' real ', PExt(Args[K].VExtended)^:0:2);
    ELSE Write(' type ', Args[K].VType);
    END;
  WriteLn;
END;

PROCEDURE ShowVariants(CONST V: ARRAY OF Variant);
VAR D: Double; S: AnsiString; N: Integer;
BEGIN
  D := V[0]; S := V[1]; N := V[2];
  WriteLn('variants ', D:0:2, ' ', S, ' ', N);
END;

PROCEDURE Run;
BEGIN
  Words[0] := 'alpha'; Words[1] := 'be'; Words[1] := Words[1] + 'ta'; Words[2] := 'gamma';
  WriteLn('join ', Join(Words), '!');
  Spoil(Words);
  WriteLn('value copy ', Words[0], ' ', Words[1], ' ', Words[2]);
  A := Words[0];
  Upper(Words);
  WriteLn('var changed ', Words[0]);
  Words[0] := A;
  A := 'x';
  WriteLn('ctor ', Join([A + '1', A + '2', 'lit']));
  Describe([Words[0], A + '!', 2.5]);
  Vs[1] := 1.5; Vs[2] := 'two'; Vs[3] := 3;
  ShowVariants(Vs);
  Assign(T, 'MIXED.TXT');
  Rewrite(T);
  X := Vs[1];
  WriteLn(T, Words[0], ' ', X:0:2, ' ', Vs[2]);
  Close(T);
  Reset(T);
  ReadLn(T, Line);
  Close(T);
  Erase(T);
  WriteLn('text ', Line);
  Words[0] := ''; Words[1] := ''; Words[2] := ''; A := ''; Line := '';
  Vs[1] := 0; Vs[2] := 0; Vs[3] := 0;
END;

BEGIN
  Base := Live;
  Run;
  WriteLn('live ', Live - Base);
END.
