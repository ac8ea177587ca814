{ EXPECT
  output: uncaught 0
}
{ A main body with many string operations and calls inside one TRY statement
  stops the compiler with "Internal error 255 (Too many temporaries in one
  routine)": the table of 100 temporaries runs full. A valid program: grow
  the table (or, at least, a numbered error with its position).
  Found by tests/progfuzz/run.py (seed 180) and reduced; today:
  -O0: "Internal error 255 (Too many temporaries in one routine)"
  -O3: "Internal error 255 (Too many temporaries in one routine)"
  fpc: too_many_temporaries.pas(303,9) Error: duplicate case label }
program too_many_temporaries;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSet1 = set of 0..127;
  TSet2 = set of 0..255;
  TSetC4 = set of Char;
  TRec5 = record
    Rec5a: Char;
    Rec5b: Integer;
    Rec5c: Extended;
    Rec5d: Word;
    Rec5e: String[8];
    Rec5f: Boolean;
  end;
  TRec6 = record
    Rec6a: LongWord;
    Rec6b: String[12];
    Rec6c: Byte;
    Rec6d: Word;
    Rec6e: Integer;
    Rec6f: Single;
    Rec6g: TRec5;
  end;
  TSmall7 = record
    Small70: Byte;
    Small71: ShortInt;
    Small72: Word;
  end;
  TArr8 = array[-3..0] of TRec5;
  TBase = class
    FA: LongInt;
    FB: Byte;
    constructor Create(A: LongInt; B: Byte);
    function Calc(X: LongInt): LongInt; virtual;
    procedure Bump(N: LongInt); virtual;
    function GetP: LongInt;
    procedure SetP(V: LongInt);
    property P: LongInt read GetP write SetP;
  end;
  TDer = class(TBase)
    FC: LongWord;
    constructor Create(A: LongInt; B: Byte; C: LongWord);
    function Calc(X: LongInt): LongInt; override;
    procedure Bump(N: LongInt); override;
  end;
  EFuzz = class(SysException)
    Code: LongInt;
    constructor Make(C: LongInt);
  end;
  EFuzz2 = class(EFuzz)
  end;
var
  G11: ShortInt;
  G14: LongInt;
  C21: Char;
  C22: Char;
  S30: String[8];
  S31: String[20];
  A32: AnsiString;
  A33: AnsiString;
  St34: TSet1;
  St35: TSet1;
  St36: TSet2;
  St37: TSet2;
  St40: TSetC4;
  St41: TSetC4;
  Rc42: TRec5;
  Rc43: TRec5;
  Rc44: TRec6;
  Rc45: TRec6;
  Rc46: TSmall7;
  Rc47: TSmall7;
  Ar48: TArr8;
  I53: Byte;
  I54: ShortInt;
  O1: TBase;
  O2: TBase;
  O3: TDer;
  Al: TBase;

constructor TBase.Create(A: LongInt; B: Byte);
begin
end;

function TBase.Calc(X: LongInt): LongInt;
begin
end;

procedure TBase.Bump(N: LongInt);
begin
end;

function TBase.GetP: LongInt;
begin
end;

procedure TBase.SetP(V: LongInt);
begin
end;

constructor TDer.Create(A: LongInt; B: Byte; C: LongWord);
begin
end;

function TDer.Calc(X: LongInt): LongInt;
begin
end;

procedure TDer.Bump(N: LongInt);
begin
end;

constructor EFuzz.Make(C: LongInt);
begin
end;

function F61(P62: Word; P63: TSmall7; P64: String): Byte;
begin
end;

function F65(P66: TRec5; P67: LongWord; P68: String; const P69: Integer; P70: Single): ShortInt;
var
  L71: Integer;
  L72: Integer;
  L73: Byte;
begin
end;

function F74(P75: TSmall7; P76: Single): Word;
var
  L77: Integer;
  L78: ShortInt;
begin
end;

procedure Outer82(P83: LongWord; P84: TSmall7);
var
  L85: ShortInt;
  L86: ShortInt;
  J94: LongWord;
  procedure Inner87(var P88: Byte; var P89: TRec6; P90: LongWord; P91: String);
  var
    L92: SmallInt;
    L93: LongInt;
  begin
  end;

begin
end;

begin
  O1 := TBase.Create(7, 52);
  try
    S30 := Copy('vpq', 2, 3);
    with Rc43 do
      raise EFuzz2.Make(0);
    case 'a' of
      's':
        begin
          raise EFuzz.Make(0);
        end;
      'Z', 'h'..'j':
        begin
        end;
      'p', 'g':
        begin
        end;
      '9', 'n'..'o':
        begin
          Outer82(F65(Rc45.Rec6g, 0, ('web' + Rc45.Rec6g.Rec5e), 0, 1.0), Rc47);
        end;
      't':
        begin
          Al.FB := F61(F74(Rc47, 1.0), Rc47, (Copy('ab', 1, 5) + ('ab' + C21)));
        end;
      'u':
        begin
          raise EFuzz.Make(0);
        end;
    end;
    S31 := Copy(A33, 2, 3);
    Outer82(F65(Rc43, 0, A33, 0, 1.0), Rc47);
    begin
      raise EFuzz2.Make((-256));
      raise EFuzz.Make(F61(100, Rc46, Copy(('ab' + Rc45.Rec6g.Rec5e), 1, 2)));
    end;
    begin
      Ar48[0].Rec5e := Copy('oyw', 1, 4);
      Insert(Copy(A32, 1, 3), Rc45.Rec6g.Rec5e, 1);
    end;
    WriteLn('w15 [', Copy('cpr', 2, 0), ']');
    Outer82(F74(Rc46, 1.0), Rc47);
    case 'a' of
      'd'..'i':
        begin
        end;
      'j':
        begin
          for I54 := F74(Rc46, 0) downto 3 do
            if False then
              begin
                if ([] = ([] * St40)) then
                  begin
                    if (([] * St40) <> ['g', 'j']) then
                      begin
                        if (0 in ([] * St34)) then
                          raise EFuzz.Make(0);
                        raise EFuzz.Make(0);
                      end;
                    if (0 in ([] + St35)) then
                      if False then
                        begin
                          St41 := ([] + ([] * St41));
                        end
                      else
                        Outer82(F61(F74(Rc47, 1.0), Rc46, Copy('oqpo', 3, 5)), Rc47);
                  end
                else
                  begin
                  end;
              end
            else
              Rc43.Rec5e := (Copy('ab', 1, 2) + 'i');
        end;
      'x', 'p':
        begin
          begin
            raise EFuzz.Make((-32768));
            raise EFuzz2.Make(92);
          end;
          O2.Bump(F74(Rc47, 1.0));
          Outer82(F61(0, Rc47, ('ab' + ('ab' + Rc43.Rec5e))), Rc47);
        end;
      '0', 'v', 'l':
        begin
          case 0 of
            7, 19..24:
              begin
                Rc42.Rec5d := F74(Rc47, 0);
              end;
            4:
              begin
                WriteLn('w19 ', 0);
              end;
            9..16:
              begin
                Insert(('ab' + S31), S31, 1);
              end;
            100, 18:
              begin
                WriteLn('w20 ', F74(Rc46, F65(Rc42, 0, (('ab' + C22) + ('ab' + Ar48[0].Rec5e)), F65(Rc42, 0, 'ab', 0, 1.0), (-0.75))));
                try
                  G14 := F65(Rc45.Rec6g, 0, 'tghynh', 0, 1.0);
                  raise EFuzz.Make(1);
                except
                  on E96: EFuzz do
                    begin
                      if False then
                        begin
                          begin
                            Rc43.Rec5b := F74(Rc47, 1.0);
                            raise EFuzz.Make(F74(Rc47, (-0.75)));
                          end;
                          if (Copy('zwixc', 3, 3) > Copy('fsyf', 3, 6)) then
                            raise EFuzz2.Make(0);
                          O3.Bump(Pos('ab', ('ab' + Rc43.Rec5a)));
                        end
                      else
                        begin
                          St41 := ([] - [Ar48[0].Rec5a]);
                          Outer82(F65(Rc42, 0, A33, F74(Rc47, 1.0), 1.0), Rc46);
                        end;
                    end;
                end;
              end;
          else
            begin
            end;
          end;
        end;
    end;
    case 0 of
      -2, 40:
        begin
        end;
      8, 1:
        begin
          if (Copy('ab', 3, 2) < Copy('ab', 1, 6)) then
            raise EFuzz.Make(0);
        end;
      13:
        begin
          Ar48[0].Rec5b := F65(Rc43, 0, ('ab' + Copy(A32, 1, 5)), 0, 1.0);
        end;
      -1000..-994, 12, 65535:
        begin
        end;
      30, 100..110:
        begin
          raise EFuzz.Make(0);
        end;
      11, 5:
        begin
          Insert(Copy('ab', 1, 2), S31, 3);
          raise EFuzz.Make(16);
        end;
    else
      begin
        St36 := ([] * St37);
        case 0 of
          3:
            begin
              if ('ab' = ('zlmqg' + C21)) then
                if (0 in ([] * St36)) then
                  begin
                  end
                else
                  begin
                  end;
            end;
          49:
            begin
              G11 := F74(Rc46, 1.0);
            end;
          40..43, 100000, 7:
            begin
            end;
          1000:
            begin
              if False then
                begin
                  A33 := Copy(('ab' + A33), 2, 0);
                end
              else
                raise EFuzz2.Make(0);
            end;
        else
          begin
          end;
        end;
      end;
    end;
    begin
      repeat
      until (('ab' + Ar48[0].Rec5e) <= ('jaga' + C21));
      Rc44.Rec6g.Rec5e := ('vbydyk' + Copy(A32, 1, 0));
    end;
    Al.P := F61(16, Rc47, ('ab' + Copy(A32, 3, 5)));
    begin
      for I53 := 0 downto 3 do
        begin
          Insert(('ab' + A32), Rc45.Rec6g.Rec5e, 1);
          if (St41 <> ['i'..'y', 'a', Ar48[0].Rec5a]) then
            Break;
        end;
      Outer82(F74(Rc47, 1.0), Rc47);
    end;
  except
    on EMain: EFuzz do
      begin
        WriteLn('uncaught ', 0);
      end;
  end;
end.
