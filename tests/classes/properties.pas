{ EXPECT
  diag: Warning at [133,22] in PROPERTIES.PAS  "Inherited Property redefined (ALongInt)"
  output: AByte $80 1 field/static -> 200
  output: AWord $80 2 field/static -> 60000
  output: ALong $80 4 field/static -> 4000000000
  output: AShort $81 1 field/static -> -100
  output: AInt $81 2 field/static -> -30000
  output: ALongInt $81 4 static/static -> -2000000000
  output: ASingle $82 4 field/static -> 1.50
  output: ADouble $82 8 field/virtual -> 2.25
  output: AExt $82 10 field/virtual -> -3.75
  output: AComp $82 8 field/static -> 123456789012
  output: ACurr $82 8 field/static -> 12.34
  output: AObj $83 4 field/static -> TThing
  output: AStr $84 256 field/static -> a short string
  output: AStr10 $84 11 field/static -> ten chars!
  output: AColor $85 4 virtual/static -> clBlue
  output: AColors $86 4 field/static -> [clRed,clBlue]
  output: ABig $86 32 field/static -> [A,Z]
  output: ABool $87 1 field/static -> True
  output: AChar $88 1 field/static -> Q
  output: ACStr $89 21 field/static -> zero-ended
  output: AClassRef $8A 4 field/static -> TComponent
  output: OnKey $8B 8 field/static -> set
  output: OnQuery $8C 8 field/static -> set
  output: APoint $8D 8 field/static -> (3,4)
  output: ASmall $8D 4 field/static -> (5,6)
  output: AAnsi $8F 4 field/static -> an AnsiString
  output: AByteBool $00 1 field/static -> True
  output: AVar $00 16 field/static -> not settable
  output: Plain $81 4 field/field -> written directly
  output: Name $84 256 static/static -> Renamed
  output: DesignerState $86 4 field/field
  output: case: name found, NAME found, nAmE found; missing: False
  output: stored: Hidden flags $08, Width flags $18, AByte flags $18
  output: indexed: Left and Top share a setter (static/static), called with index 0 and value 77
  output: redeclared: the descendant's entry (offset differs True); without details: the ancestor's AByte
  output: 3 bytes of $11223344: $00223344; size 0: False, size 5: False, calls 0
  output: access 0: False; no instance: False; code $90: False
  output: headers: (Sender:TObject;VAR Key:Char); | (CONST Name:String;Count:LongInt); | [] | ? | ?
}
{ Published property access over the tables the compiler writes: every
  type code with its size and its read and write kinds, a value written
  through each setter by SetPropValue (by value up to 4 bytes, by address
  for reals, strings, big sets, method pointers and records of any size),
  names in any letter case, the stored flag, INDEX properties sharing a
  setter, a redeclared property and an entry without details, the
  refusals, and FormatMethodHeader. }
PROGRAM Properties;
USES SysUtils, Classes;
TYPE
  TColor = (clRed, clGreen, clBlue);
  TColors = SET OF TColor;
  TBigSet = SET OF Char;
  TPoint = RECORD X, Y: LongInt; END;
  TSmall = RECORD A, B: Word; END;
  TCStr = CSTRING[20];
  TStr10 = String[10];
  TKeyEvent = PROCEDURE(Sender: TObject; VAR Key: Char) OF OBJECT;
  TQuery = FUNCTION(CONST Name: String; Count: LongInt): Boolean OF OBJECT;
  TPlainEvent = PROCEDURE OF OBJECT;

  TThing = CLASS(TComponent)
  PUBLIC
    FByte: Byte; FWord: Word; FLong: LongWord; FShort: ShortInt; FInt: Integer; FLongInt: LongInt;
    FSingle: Single; FDouble: Double; FExt: Extended; FComp: Comp; FCurr: Currency;
    FObj: TObject; FStr: String; FStr10: TStr10; FColor: TColor; FColors: TColors; FBig: TBigSet;
    FBool: Boolean; FChar: Char; FCStr: TCStr; FClassRef: TComponentClass; FOnKey: TKeyEvent;
    FOnQuery: TQuery; FPoint: TPoint; FSmall: TSmall; FAnsi: AnsiString; FByteBool: ByteBool;
    FVar: Variant; FPlain: LongInt; FHidden: LongInt; FWidth: LongInt;
    FOnPlain: TPlainEvent; FIndex, FCoord: LongInt;
    Calls: LongInt;
    PROCEDURE SetByte(V: Byte); PROCEDURE SetWord(V: Word); PROCEDURE SetLong(V: LongWord);
    PROCEDURE SetShort(V: ShortInt); PROCEDURE SetInt(V: Integer); PROCEDURE SetLongInt(V: LongInt);
    FUNCTION GetLongInt: LongInt;
    PROCEDURE SetSingle(V: Single); PROCEDURE SetDouble(V: Double); VIRTUAL;
    PROCEDURE SetExt(V: Extended); VIRTUAL; PROCEDURE SetComp(V: Comp); PROCEDURE SetCurr(V: Currency);
    PROCEDURE SetObj(V: TObject); PROCEDURE SetStr(CONST V: String); PROCEDURE SetStr10(V: TStr10);
    FUNCTION GetColor: TColor; VIRTUAL; PROCEDURE SetColor(V: TColor);
    PROCEDURE SetColors(V: TColors); PROCEDURE SetBig(CONST V: TBigSet);
    PROCEDURE SetBool(V: Boolean); PROCEDURE SetChar(V: Char); PROCEDURE SetCStr(V: TCStr);
    PROCEDURE SetClassRef(V: TComponentClass); PROCEDURE SetOnKey(V: TKeyEvent);
    PROCEDURE SetOnQuery(V: TQuery); PROCEDURE SetPoint(V: TPoint); PROCEDURE SetSmall(V: TSmall);
    PROCEDURE SetAnsi(CONST V: AnsiString); PROCEDURE SetByteBool(V: ByteBool);
    PROCEDURE SetVar(CONST V: Variant);
    FUNCTION GetCoord(Index: LongInt): LongInt; PROCEDURE SetCoord(Index: LongInt; V: LongInt);
    PROCEDURE Key(Sender: TObject; VAR K: Char);
    FUNCTION Query(CONST Name: String; Count: LongInt): Boolean;
  PUBLISHED
    PROPERTY AByte: Byte READ FByte WRITE SetByte;
    PROPERTY AWord: Word READ FWord WRITE SetWord;
    PROPERTY ALong: LongWord READ FLong WRITE SetLong;
    PROPERTY AShort: ShortInt READ FShort WRITE SetShort;
    PROPERTY AInt: Integer READ FInt WRITE SetInt;
    PROPERTY ALongInt: LongInt READ GetLongInt WRITE SetLongInt;
    PROPERTY ASingle: Single READ FSingle WRITE SetSingle;
    PROPERTY ADouble: Double READ FDouble WRITE SetDouble;
    PROPERTY AExt: Extended READ FExt WRITE SetExt;
    PROPERTY AComp: Comp READ FComp WRITE SetComp;
    PROPERTY ACurr: Currency READ FCurr WRITE SetCurr;
    PROPERTY AObj: TObject READ FObj WRITE SetObj;
    PROPERTY AStr: String READ FStr WRITE SetStr;
    PROPERTY AStr10: TStr10 READ FStr10 WRITE SetStr10;
    PROPERTY AColor: TColor READ GetColor WRITE SetColor;
    PROPERTY AColors: TColors READ FColors WRITE SetColors;
    PROPERTY ABig: TBigSet READ FBig WRITE SetBig;
    PROPERTY ABool: Boolean READ FBool WRITE SetBool;
    PROPERTY AChar: Char READ FChar WRITE SetChar;
    PROPERTY ACStr: TCStr READ FCStr WRITE SetCStr;
    PROPERTY AClassRef: TComponentClass READ FClassRef WRITE SetClassRef;
    PROPERTY OnKey: TKeyEvent READ FOnKey WRITE SetOnKey;
    PROPERTY OnQuery: TQuery READ FOnQuery WRITE SetOnQuery;
    PROPERTY APoint: TPoint READ FPoint WRITE SetPoint;
    PROPERTY ASmall: TSmall READ FSmall WRITE SetSmall;
    PROPERTY AAnsi: AnsiString READ FAnsi WRITE SetAnsi;
    PROPERTY AByteBool: ByteBool READ FByteBool WRITE SetByteBool;
    PROPERTY AVar: Variant READ FVar WRITE SetVar;
    PROPERTY Plain: LongInt READ FPlain WRITE FPlain;
    PROPERTY Hidden: LongInt READ FHidden WRITE FHidden STORED FALSE;
    PROPERTY Width: LongInt READ FWidth WRITE FWidth DEFAULT 50;
    PROPERTY Left: LongInt INDEX 1 READ GetCoord WRITE SetCoord;
    PROPERTY Top: LongInt INDEX 2 READ GetCoord WRITE SetCoord;
    PROPERTY OnPlain: TPlainEvent READ FOnPlain WRITE FOnPlain;
  END;

  { ALongInt again with other access, AByte again in a public section
    (an entry without details). }
  TSub = CLASS(TThing)
    FOther: LongInt;
  PUBLIC
    PROPERTY AByte;
  PUBLISHED
    PROPERTY ALongInt: LongInt READ FOther WRITE FOther;
  END;

PROCEDURE TThing.SetByte(V: Byte); BEGIN FByte := V; END;
PROCEDURE TThing.SetWord(V: Word); BEGIN FWord := V; END;
PROCEDURE TThing.SetLong(V: LongWord); BEGIN FLong := V; END;
PROCEDURE TThing.SetShort(V: ShortInt); BEGIN FShort := V; END;
PROCEDURE TThing.SetInt(V: Integer); BEGIN FInt := V; END;
PROCEDURE TThing.SetLongInt(V: LongInt); BEGIN FLongInt := V; Inc(Calls); END;
FUNCTION TThing.GetLongInt: LongInt; BEGIN GetLongInt := FLongInt; END;
PROCEDURE TThing.SetSingle(V: Single); BEGIN FSingle := V; END;
PROCEDURE TThing.SetDouble(V: Double); BEGIN FDouble := V; END;
PROCEDURE TThing.SetExt(V: Extended); BEGIN FExt := V; END;
PROCEDURE TThing.SetComp(V: Comp); BEGIN FComp := V; END;
PROCEDURE TThing.SetCurr(V: Currency); BEGIN FCurr := V; END;
PROCEDURE TThing.SetObj(V: TObject); BEGIN FObj := V; END;
PROCEDURE TThing.SetStr(CONST V: String); BEGIN FStr := V; END;
PROCEDURE TThing.SetStr10(V: TStr10); BEGIN FStr10 := V; END;
FUNCTION TThing.GetColor: TColor; BEGIN GetColor := FColor; END;
PROCEDURE TThing.SetColor(V: TColor); BEGIN FColor := V; END;
PROCEDURE TThing.SetColors(V: TColors); BEGIN FColors := V; END;
PROCEDURE TThing.SetBig(CONST V: TBigSet); BEGIN FBig := V; END;
PROCEDURE TThing.SetBool(V: Boolean); BEGIN FBool := V; END;
PROCEDURE TThing.SetChar(V: Char); BEGIN FChar := V; END;
PROCEDURE TThing.SetCStr(V: TCStr); BEGIN FCStr := V; END;
PROCEDURE TThing.SetClassRef(V: TComponentClass); BEGIN FClassRef := V; END;
PROCEDURE TThing.SetOnKey(V: TKeyEvent); BEGIN FOnKey := V; END;
PROCEDURE TThing.SetOnQuery(V: TQuery); BEGIN FOnQuery := V; END;
PROCEDURE TThing.SetPoint(V: TPoint); BEGIN FPoint := V; END;
PROCEDURE TThing.SetSmall(V: TSmall); BEGIN FSmall := V; END;
PROCEDURE TThing.SetAnsi(CONST V: AnsiString); BEGIN FAnsi := V; END;
PROCEDURE TThing.SetByteBool(V: ByteBool); BEGIN FByteBool := V; END;
PROCEDURE TThing.SetVar(CONST V: Variant); BEGIN FVar := V; END;
FUNCTION TThing.GetCoord(Index: LongInt): LongInt; BEGIN GetCoord := FCoord + Index; END;
PROCEDURE TThing.SetCoord(Index: LongInt; V: LongInt); BEGIN FIndex := Index; FCoord := V; END;
PROCEDURE TThing.Key(Sender: TObject; VAR K: Char); BEGIN IF Sender = Self THEN K := 'k'; END;
FUNCTION TThing.Query(CONST Name: String; Count: LongInt): Boolean; BEGIN Query := (Name <> '') AND (Count > 0); END;

CONST
  AccessNames: ARRAY[0..3] OF String[7] = ('none', 'field', 'static', 'virtual');
  ColorNames: ARRAY[TColor] OF String[7] = ('clRed', 'clGreen', 'clBlue');

VAR
  T: TThing;
  Sub: TSub;
  Info, Other: TPublishedPropertyInfo;
  VByte: Byte; VWord: Word; VLong: LongWord; VShort: ShortInt; VInt: Integer; VLongInt: LongInt;
  VSingle: Single; VDouble: Double; VExt: Extended; VComp: Comp; VCurr: Currency; VObj: TObject;
  VStr: String; VStr10: TStr10; VColor: TColor; VColors: TColors; VBig: TBigSet; VBool: Boolean;
  VChar: Char; VCStr: TCStr; VClassRef: TComponentClass; VOnKey: TKeyEvent; VOnQuery: TQuery;
  VPoint: TPoint; VSmall: TSmall; VAnsi: AnsiString; VByteBool: ByteBool; VVar: Variant;
  C: TColor;
  S: String;
  Ch: Char;

{ The property's code, size and access kinds, then what the write did. }
FUNCTION Describe(const Name: String; VAR Value): Boolean;
BEGIN
  IF NOT GetPropInfo(T, Name, Info) THEN BEGIN
    WriteLn(Name, ' not found');
    Describe := False;
    Exit;
  END;
  Write(Name, ' $', IntToHex(Info.TypeCode, 2), ' ', Info.Size, ' ', AccessNames[Info.ReadKind], '/',
    AccessNames[Info.WriteKind], ' -> ');
  IF Info.WriteKind = 1 THEN BEGIN
    System.Move(Value, Pointer(LongWord(T) + Info.WriteValue)^, Info.Size);
    Describe := True;
  END ELSE
    Describe := SetPropValue(T, Info.WriteValue, Info.TypeCode, Info.Size, @Value);
END;

BEGIN
  T := TThing.Create(NIL);
  VByte := 200; IF Describe('AByte', VByte) THEN WriteLn(T.AByte);
  VWord := 60000; IF Describe('AWord', VWord) THEN WriteLn(T.AWord);
  VLong := 4000000000; IF Describe('ALong', VLong) THEN WriteLn(T.ALong);
  VShort := -100; IF Describe('AShort', VShort) THEN WriteLn(T.AShort);
  VInt := -30000; IF Describe('AInt', VInt) THEN WriteLn(T.AInt);
  VLongInt := -2000000000; IF Describe('ALongInt', VLongInt) THEN WriteLn(T.ALongInt);
  VSingle := 1.5; IF Describe('ASingle', VSingle) THEN WriteLn(T.ASingle:0:2);
  VDouble := 2.25; IF Describe('ADouble', VDouble) THEN WriteLn(T.ADouble:0:2);
  VExt := -3.75; IF Describe('AExt', VExt) THEN WriteLn(T.AExt:0:2);
  VComp := 123456789012.0; IF Describe('AComp', VComp) THEN WriteLn(T.AComp:0:0);
  VCurr := 12.34; IF Describe('ACurr', VCurr) THEN WriteLn(T.ACurr:0:2);
  VObj := T; IF Describe('AObj', VObj) THEN WriteLn(T.AObj.ClassName);
  VStr := 'a short string'; IF Describe('AStr', VStr) THEN WriteLn(T.AStr);
  VStr10 := 'ten chars!'; IF Describe('AStr10', VStr10) THEN WriteLn(T.AStr10);
  VColor := clBlue; IF Describe('AColor', VColor) THEN WriteLn(ColorNames[T.AColor]);
  VColors := [clRed, clBlue];
  IF Describe('AColors', VColors) THEN BEGIN
    S := '';
    FOR C := clRed TO clBlue DO
      IF C IN T.AColors THEN BEGIN
        IF S <> '' THEN S := S + ',';
        S := S + ColorNames[C];
      END;
    WriteLn('[', S, ']');
  END;
  VBig := ['A', 'Z'];
  IF Describe('ABig', VBig) THEN BEGIN
    S := '';
    FOR Ch := #0 TO #255 DO
      IF Ch IN T.ABig THEN BEGIN
        IF S <> '' THEN S := S + ',';
        S := S + Ch;
      END;
    WriteLn('[', S, ']');
  END;
  VBool := True; IF Describe('ABool', VBool) THEN WriteLn(T.ABool);
  VChar := 'Q'; IF Describe('AChar', VChar) THEN WriteLn(T.AChar);
  VCStr := 'zero-ended'; IF Describe('ACStr', VCStr) THEN WriteLn(T.ACStr);
  VClassRef := TComponent; IF Describe('AClassRef', VClassRef) THEN WriteLn(T.AClassRef.ClassName);
  VOnKey := T.Key;
  IF Describe('OnKey', VOnKey) THEN
    IF Assigned(T.OnKey) THEN WriteLn('set') ELSE WriteLn('nil');
  VOnQuery := T.Query;
  IF Describe('OnQuery', VOnQuery) THEN
    IF Assigned(T.OnQuery) THEN WriteLn('set') ELSE WriteLn('nil');
  VPoint.X := 3; VPoint.Y := 4;
  IF Describe('APoint', VPoint) THEN WriteLn('(', T.APoint.X, ',', T.APoint.Y, ')');
  VSmall.A := 5; VSmall.B := 6;
  IF Describe('ASmall', VSmall) THEN WriteLn('(', T.ASmall.A, ',', T.ASmall.B, ')');
  VAnsi := 'an ' + 'AnsiString'; IF Describe('AAnsi', VAnsi) THEN WriteLn(T.AAnsi);
  VByteBool := True; IF Describe('AByteBool', VByteBool) THEN WriteLn(Boolean(T.AByteBool));
  VVar := 5; IF Describe('AVar', VVar) THEN WriteLn('written') ELSE WriteLn('not settable');
  VLongInt := 9; IF Describe('Plain', VLongInt) AND (T.Plain = 9) THEN WriteLn('written directly');
  VStr := 'Renamed'; IF Describe('Name', VStr) THEN WriteLn(T.Name);
  GetPropInfo(T, 'DesignerState', Info);
  WriteLn('DesignerState $', IntToHex(Info.TypeCode, 2), ' ', Info.Size, ' ', AccessNames[Info.ReadKind], '/',
    AccessNames[Info.WriteKind]);

  Write('case: name ');
  IF GetPropInfo(T, 'name', Info) THEN Write('found') ELSE Write('missing');
  Write(', NAME ');
  IF GetPropInfo(T, 'NAME', Info) THEN Write('found') ELSE Write('missing');
  Write(', nAmE ');
  IF GetPropInfo(T, 'nAmE', Info) THEN Write('found') ELSE Write('missing');
  WriteLn('; missing: ', GetPropInfo(T, 'NoSuchThing', Info));

  GetPropInfo(T, 'Hidden', Info);
  Write('stored: Hidden flags $', IntToHex(Info.Flags, 2));
  GetPropInfo(T, 'Width', Info);
  Write(', Width flags $', IntToHex(Info.Flags, 2));
  GetPropInfo(T, 'AByte', Info);
  WriteLn(', AByte flags $', IntToHex(Info.Flags, 2));

  GetPropInfo(T, 'Left', Info);
  GetPropInfo(T, 'Top', Other);
  VLongInt := 77;
  T.FIndex := -1;
  SetPropValue(T, Info.WriteValue, Info.TypeCode, Info.Size, @VLongInt);
  Write('indexed: Left and Top ');
  IF Info.WriteValue = Other.WriteValue THEN Write('share a setter') ELSE Write('have two setters');
  WriteLn(' (', AccessNames[Info.ReadKind], '/', AccessNames[Info.WriteKind], '), called with index ', T.FIndex,
    ' and value ', T.FCoord);

  Sub := TSub.Create(NIL);
  GetPropInfo(T, 'ALongInt', Other);
  GetPropInfo(Sub, 'ALongInt', Info);
  Write('redeclared: the descendant''s entry (offset differs ', Info.ReadValue <> Other.ReadValue, ')');
  GetPropInfo(T, 'AByte', Other);
  GetPropInfo(Sub, 'AByte', Info);
  IF Info.Entry = Other.Entry THEN WriteLn('; without details: the ancestor''s AByte')
  ELSE WriteLn('; without details: another entry');

  GetPropInfo(T, 'ALongInt', Info);
  T.Calls := 0;
  VLongInt := $11223344;
  SetPropValue(T, Info.WriteValue, $81, 3, @VLongInt);
  Write('3 bytes of $11223344: $', IntToHex(T.FLongInt, 8));
  T.Calls := 0;
  Write('; size 0: ', SetPropValue(T, Info.WriteValue, $81, 0, @VLongInt));
  Write(', size 5: ', SetPropValue(T, Info.WriteValue, $81, 5, @VLongInt));
  WriteLn(', calls ', T.Calls);
  Write('access 0: ', SetPropValue(T, 0, $81, 4, @VLongInt));
  Write('; no instance: ', SetPropValue(NIL, Info.WriteValue, $81, 4, @VLongInt));
  WriteLn('; code $90: ', SetPropValue(T, Info.WriteValue, $90, 8, @VLongInt));

  S := FormatMethodHeader(T, 'onkey') + ' | ' + FormatMethodHeader(T, 'OnQuery') + ' | [' +
    FormatMethodHeader(T, 'OnPlain') + '] | ' +
    FormatMethodHeader(T, 'AByte') + ' | ' + FormatMethodHeader(T, 'Nothing');
  WriteLn('headers: ', S);
  Sub.Free;
  T.Free;
END.
