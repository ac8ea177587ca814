{ EXPECT
  output: w1 0
  output: w11 1
  output: w13 0
}
{ At -O3 this program stops after "0 Errors" with "Internal error 255 (Fixup
  at 4K page end at offset N)": a 32-bit field that receives an address
  would cross a 4 KB page. It depends on the code layout (even the program's
  name moves it), so an unrelated change of the code generator can make the
  case pass; check with the random test before taking it off the list.
  Found by tests/progfuzz/run.py (seed 670) and reduced; today:
  -O0: as expected
  -O3: "Internal error 255 (Fixup at 4K page end at offset 4090)"
  fpc: prints the expected output }
program PF670;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  EFuzz = class(SysException)
    Code: LongInt;
    constructor Make(C: LongInt);
  end;
  EFuzz2 = class(EFuzz)
  end;
var
  G1: ShortInt;
  G2: Integer;
  G3: SmallInt;
  G4: LongInt;
  G5: Byte;
  G6: Byte;
  G7: Word;
  G8: Word;
  G9: LongWord;
  Bo10: Boolean;
  Bo11: Boolean;
  K18: LongInt;
  K19: LongInt;
  K20: LongInt;
  K21: LongInt;

constructor EFuzz.Make(C: LongInt);
begin
  inherited Create('fuzz');
  Code := C;
end;

begin
  G1 := 1;
  G3 := 255;
  G4 := (-271);
  G5 := 14;
  G6 := 113;
  G9 := 386;
  Bo10 := True;
  Bo11 := False;
  try
    WriteLn('w1 ', Ord(((G6 and 125) = (G3 mod 100))));
    if Bo10 then
      begin
        G2 := (-G1);
        G8 := (not G3);
        G2 := (5 shl LongInt((Hi((G6 * 1000)) and 7)));
      end
    else
      G9 := (-100);
    Dec(G9);
    G2 := (254 + G5);
    begin
      Inc(G9);
      G6 := (((G2 * 150) and (G7 - (-100))) * (G1 and 65536));
    end;
    if False then
      raise EFuzz2.Make(((-100000) mod (K21 or 1)));
    G4 := G9;
    try
      G9 := (((-16) shl (G9 and 7)) or G5);
      G7 := (G6 or 0);
      G3 := G6;
      Bo10 := ((G9 + G7) = K20);
    except
      on E22: EFuzz2 do
        begin
          WriteLn('w2 ', E22.Code);
        end;
    else
      WriteLn('w5 ', 55);
    end;
    begin
      Inc(G6, (K21 shr (K20 and 15)));
      G3 := Abs(K20);
    end;
    if (0 < (G7 shr 5)) then
      begin
        if (Bo11 or Bo11) then
          begin
            if Bo11 then
              begin
                if Odd((0 * G4)) then
                  raise EFuzz2.Make(((-31) - LongInt(G5)));
              end
            else
              if ((G8 shl 0) >= K19) then
                raise EFuzz.Make((G5 or K21));
            WriteLn('w6 ', ((G4 + G1) xor (not G6)));
            Dec(G1);
          end;
        try
          Bo11 := Bo10;
          if (K21 <> (G2 - G9)) then
            raise EFuzz2.Make((G1 shl 25));
        except
          on E24: EFuzz2 do
            begin
              WriteLn('w7 ', E24.Code);
              G2 := (191 div (K20 or 1));
              if ((G4 - (-83)) <> (G1 * G2)) then
                begin
                  if False then
                    begin
                      G1 := (Pred(K18) xor ((K19 shr LongInt((G5 and 31))) or (1000000 - K18)));
                    end
                  else
                    begin
                      G1 := (Hi((G9 div (-2))) shr 29);
                      G9 := Succ((-K19));
                    end;
                  G4 := (G7 or K20);
                  if ((G1 * 0) <> (G2 mod (-127))) then
                    raise EFuzz2.Make(((-37) or G9));
                end;
            end;
          on E25: EFuzz do
            begin
              WriteLn('w8 ', E25.Code);
              WriteLn('w9 ', Ord(Odd(K19)));
              begin
                if (Pred(G7) < (K20 mod (K20 or 1))) then
                  begin
                    G3 := (G8 shl 12);
                    Bo11 := ((G7 - G6) >= ((-2147483647) * G4));
                  end
                else
                  begin
                    if ((-G5) >= (G7 + 229)) then
                      begin
                        Bo11 := False;
                      end
                    else
                      G8 := G6;
                    G7 := (((K19 * K19) - G3) shl 17);
                  end;
                WriteLn('w10 ', Ord((G5 > (K21 shr 11))));
                if Odd((0 shl (K21 and 7))) then
                  raise EFuzz2.Make(2147483647);
              end;
            end;
        end;
        G3 := G8;
      end;
    if ((K18 * G3) <= (G7 shl 13)) then
      begin
        WriteLn('w11 ', Ord((1000 <> (G6 mod (-256)))));
      end
    else
      WriteLn('w12 ', Ord((32767 <= ((-128) and LongInt(G7)))));
    Bo10 := False;
    G7 := (G2 or G9);
    Dec(G5, (1000 - G3));
    Inc(G1, Abs(G1));
    try
      raise EFuzz2.Make((0 * K21));
      Bo11 := (K20 <= (G7 + (G5 + G9)));
      G5 := G2;
      G4 := 18;
    except
      on E26: EFuzz do
        begin
          WriteLn('w13 ', E26.Code);
          Bo10 := (32767 <> K20);
        end;
    end;
    Bo11 := False;
    try
      G7 := (4096 + (G3 div 7));
      try
        G4 := ((Succ(G8) + 100) shr 23);
        G4 := (G9 div (-32767));
        begin
          G8 := (K21 and G8);
          G6 := K21;
        end;
      except
        on E27: EFuzz2 do
          begin
            WriteLn('w15 ', E27.Code);
          end;
        on E28: EFuzz do
          begin
            WriteLn('w16 ', E28.Code);
          end;
      end;
      G1 := Integer(G9);
      try
        G6 := ((G9 shl 31) * K19);
        G8 := G9;
      except
        on E29: EFuzz do
          begin
            try
            except
              on E30: EFuzz do
                begin
                end;
            end;
          end;
      end;
    except
      on E31: EFuzz do
        begin
        end;
    end;
  except
    on EMain: EFuzz do
      begin
        WriteLn('uncaught ', 0);
      end;
  end;
end.
