{ EXPECT
  output: from short short 256
  output: literal literal
  output: from ansi ansi text 256
  output: copy ansi text other
  output: back ansi text other
  output: join abcdef abc def
  output: cmp True True True True
  output: to int 42
  output: to int2 -17
  output: number text plus -16
  output: bool True
  output: bool2 False
  output: bool3 True
  output: bool4 False
  output: char 0 True 12
  output: num to strings 123 123
  output: int of 1.5 Invalid numeric format
  output: int of abc Invalid numeric format
  output: bool of blank Invalid boolean format
  output: self x
  output: done
}
{ String Variants: short strings, literals and AnsiStrings stored as
  AnsiStrings (code 256) and copied with their own reference, + joins
  two strings, comparisons order them, text converts to integers and
  Booleans ('true', 'FALSE', numbers), bad text raises "Invalid numeric
  format" or "Invalid boolean format"; a one-character literal is a
  Char. }
PROGRAM V6;
VAR
  V, W, X: Variant;
  S: String;
  A: AnsiString;
  C: CString[10];
  P: PChar;
  I: LongInt;
  Bo: Boolean;

PROCEDURE Check(CONST Name: String; K: Integer);
VAR N: LongInt; B: Boolean;
BEGIN
  TRY
    CASE K OF
      0: N := V;
      1: B := V;
    END;
    WriteLn(Name, ' no error');
  EXCEPT
    ON E: EVariantError DO WriteLn(Name, ' ', E.GetMessage);
  END;
END;

BEGIN
  S := 'short';
  V := S; WriteLn('from short ', V, ' ', VarType(V));
  V := 'literal'; WriteLn('literal ', V);
  A := 'ansi text';
  V := A; WriteLn('from ansi ', V, ' ', VarType(V));
  W := V; V := 'other'; WriteLn('copy ', W, ' ', V);
  S := W; A := V; WriteLn('back ', S, ' ', A);
  V := 'abc'; W := 'def';
  X := V + W; WriteLn('join ', X, ' ', V, ' ', W);
  WriteLn('cmp ', V < W, ' ', V = 'abc', ' ', W > V, ' ', V <> W);
  V := '42'; I := V; WriteLn('to int ', I);
  V := ' -17'; I := V; WriteLn('to int2 ', I);
  X := V + 1; WriteLn('number text plus ', X);
  V := 'true'; Bo := V; WriteLn('bool ', Bo);
  V := 'FALSE'; Bo := V; WriteLn('bool2 ', Bo);
  V := '2'; Bo := V; WriteLn('bool3 ', Bo);
  V := '00'; Bo := V; WriteLn('bool4 ', Bo);
  V := '0'; Bo := V; WriteLn('char 0 ', Bo, ' ', VarType(V));
  V := 123; A := V; S := V; WriteLn('num to strings ', A, ' ', S);
  V := '1.5'; Check('int of 1.5', 0);
  V := 'abc'; Check('int of abc', 0);
  V := ' TRUE'; Check('bool of blank', 1);
  V := 'x'; V := V; WriteLn('self ', V);
  V := 5;
  WriteLn('done');
END.
