{ EXPECT
  output: inner 2
  output: outer 3
  output: done
}
{ ON variables of nested TRY statements in the main body: each lives
  among the main body's temporaries, apart from the frames of the TRY
  statements, so a raise inside a handler still finds its outer frame. }
PROGRAM MainOnVar;
TYPE
  EMine = CLASS(SysException)
    Code: LongInt;
    CONSTRUCTOR Make(const Msg: String; ACode: LongInt);
  END;

CONSTRUCTOR EMine.Make(const Msg: String; ACode: LongInt);
BEGIN
  INHERITED Create(Msg);
  Code := ACode;
END;

BEGIN
  TRY
    TRY
      RAISE EMine.Make('inner', 2);
    EXCEPT
      ON E: EMine DO BEGIN
        WriteLn(E.GetMessage, ' ', E.Code);
        RAISE EMine.Make('outer', 3);
      END;
    END;
  EXCEPT
    ON F: EMine DO WriteLn(F.GetMessage, ' ', F.Code);
  END;
  WriteLn('done');
END.
