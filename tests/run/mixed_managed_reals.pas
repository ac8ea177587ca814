{ EXPECT
  output: rec alpha 1.50 beta 2.25
  output: copy alpha! 1.50 alpha 1.50
  output: str [  3.14] [-0.500] [12345.7]
  output: val 2.5 0 / 1 4
  output: class red,blue 7.75 total
  output: var 3.25 x=1.5
  output: args: ansi one real 2.50 int 3 str two int 5
  output: finally guard guarded guarded
  output: caught boom 10.00
  output: live 0
}
{ AnsiStrings and reals side by side: in records, arrays and class
  fields, through Str and Val by way of a ShortString, in Variants and
  in ARRAY OF CONST; an exception object with an AnsiString field raised
  while AnsiStrings and Variants are alive, with FINALLY blocks that end
  the managed locals, leaves no string block behind. }
PROGRAM MixedManagedReals;
{$IFDEF FPC} {$MODE DELPHI} {$H+} USES SysUtils, Variants; {$ENDIF}
TYPE
  TColour = (Red, Green, Blue);
  TColours = SET OF TColour;
  TItem = RECORD
    Name: AnsiString;
    Price: Double;
  END;
  TItems = ARRAY[1..2] OF TItem;
  PExt = ^Extended;
  PShort = ^ShortString;
  {$IFDEF FPC} SysException = Exception; {$ENDIF}
  EMixed = CLASS(SysException)
    Text: AnsiString;
    Amount: Extended;
    CONSTRUCTOR Make(CONST T: AnsiString; A: Extended);
  END;
  TBasket = CLASS
    Label_: AnsiString;
    Total: Extended;
    Colours: TColours;
    Items: TItems;
  END;
VAR
  Base: LongInt;
  Items: TItems;
  Copy1: TItem;
  B: TBasket;
  A, S1, S2, S3: AnsiString;
  R: Double;
  X: Extended;
  Code: Integer;
  V, W: Variant;

CONSTRUCTOR EMixed.Make(CONST T: AnsiString; A: Extended);
BEGIN
  INHERITED Create('mixed');
  Text := T;
  Amount := A;
END;

FUNCTION ColourText(C: TColours): AnsiString;
VAR K: TColour; First: Boolean;
BEGIN
  Result := ''; First := True;
  FOR K := Red TO Blue DO
    IF K IN C THEN BEGIN
      IF NOT First THEN Result := Result + ',';
      CASE K OF Red: Result := Result + 'red'; Green: Result := Result + 'green'; Blue: Result := Result + 'blue'; END;
      First := False;
    END;
END;

PROCEDURE Describe(CONST Args: ARRAY OF CONST);
VAR K: Integer;
BEGIN
  Write('args:');
  FOR K := 0 TO High(Args) DO
    CASE Args[K].VType OF
      vtInteger: Write(' int ', Args[K].VInteger);
      vtExtended: Write(' real ', PExt(Args[K].VExtended)^:0:2);
      vtString: Write(' str ', PShort(Args[K].VString)^);
      vtAnsiString: Write(' ansi ', AnsiString(Args[K].VAnsiString));
    ELSE Write(' type ', Args[K].VType);
    END;
END;

PROCEDURE Fails(CONST Why: ShortString; Amount: Double);
VAR Local: AnsiString; LV: Variant;
BEGIN
  Local := Why + '!';
  LV := Local;
  TRY
    RAISE EMixed.Make(Why + ' ', Amount);
  FINALLY
    Local := '';
    LV := 0;
  END;
END;

PROCEDURE Guarded;
VAR L1, L2: AnsiString; LV: Variant;
BEGIN
  L1 := 'guard'; L2 := L1 + 'ed';
  LV := L2;
  TRY
    Fails('boom', 10);
  FINALLY
    WriteLn('finally ', L1, ' ', L2, ' ', String(LV));
    L1 := ''; L2 := ''; LV := 0;
  END;
END;

PROCEDURE Run;
VAR SS: ShortString;
BEGIN
  Items[1].Name := 'alpha'; Items[1].Price := 1.5;
  Items[2].Name := 'be'; Items[2].Name := Items[2].Name + 'ta'; Items[2].Price := 2.25;
  WriteLn('rec ', Items[1].Name, ' ', Items[1].Price:0:2, ' ', Items[2].Name, ' ', Items[2].Price:0:2);
  Copy1 := Items[1];
  Copy1.Name := Copy1.Name + '!';
  WriteLn('copy ', Copy1.Name, ' ', Copy1.Price:0:2, ' ', Items[1].Name, ' ', Items[1].Price:0:2);

  Str(3.14159:6:2, SS); S1 := SS; Str(-0.5:0:3, SS); S2 := SS + ''; R := 12345.67; Str(R:0:1, SS); S3 := SS;
  WriteLn('str [', S1, '] [', S2, '] [', S3, ']');
  A := '2.5'; SS := A; Val(SS, X, Code); Write('val ', X:0:1, ' ', Code);
  A := A + 'x'; SS := A; Val(SS, X, Code); WriteLn(' / ', Ord(Code <> 0), ' ', Code);

  B := TBasket.Create;
  B.Colours := [Red, Blue];
  B.Items := Items;
  B.Total := B.Items[1].Price + B.Items[2].Price * 2 + 1.75;
  B.Label_ := 'to' + 'tal';
  WriteLn('class ', ColourText(B.Colours), ' ', B.Total:0:2, ' ', B.Label_);

  V := 1.5; W := V * 2 + 0.25; A := 'x'; V := A + '=' + '1.5'; A := V;
  X := W;
  WriteLn('var ', X:0:2, ' ', A);

  SS := 'two';
  A := 'one';
  Describe([A, B.Items[2].Price + 0.25, 3, SS, Ord(Blue) + 3]);
  WriteLn;
  B.Free;

  TRY
    Guarded;
  EXCEPT
    ON E: EMixed DO WriteLn('caught ', E.Text, E.Amount:0:2);
  END;
  Items[1].Name := ''; Items[2].Name := ''; Copy1.Name := '';
  A := ''; S1 := ''; S2 := ''; S3 := '';
  V := 0; W := 0;
END;

BEGIN
  {$IFDEF FPC} Base := 0; {$ELSE} Base := AnsiBlocksLive; {$ENDIF}
  Run;
  {$IFDEF FPC} WriteLn('live 0'); {$ELSE} WriteLn('live ', AnsiBlocksLive - Base); {$ENDIF}
END.
