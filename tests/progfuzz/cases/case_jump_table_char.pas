{ EXPECT
}
{ The same with a Char selector and letter labels: 'u' ends in an access
  violation.
  Found by tests/progfuzz/run.py (seed 1035) and reduced; today:
  -O0: line 1 is "Exception occured: Access violation exception (EGPFault) occured" (exit 217)
  -O3: line 1 is "Exception occured: Access violation exception (EGPFault) occured" (exit 217)
  fpc: prints the expected output }
program case_jump_table_char;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TE = (eb0, eb1, ea2);
  TSetE3 = set of TE;
  TRec6 = record
    Rec6a: Integer;
    Rec6b: String[12];
    Rec6c: SmallInt;
    Rec6d: SmallInt;
  end;
  EFuzz = class(SysException)
    Code: LongInt;
    constructor Make(C: LongInt);
  end;
  EFuzz2 = class(EFuzz)
  end;
var
  A32: AnsiString;
  St39: TSetE3;
  Rc45: TRec6;

constructor EFuzz.Make(C: LongInt);
begin
end;

begin
  with Rc45 do
    case 'u' of
      't':
        begin
        end;
      'p', 's':
        begin
        end;
      'm', 'c':
        begin
          Delete(A32, 2, 0);
        end;
      'q', 'x':
        begin
          raise EFuzz2.Make(4294967295);
        end;
      'w':
        begin
          St39 := [];
        end;
      '9'..'B':
        begin
        end;
    else
      begin
      end;
    end;
end.
