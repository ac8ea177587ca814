{ EXPECT
  output: A.M1 A.M2 A.M3
  output: A.M1 B.M2 A.M3
  output: C.M1 B.M2 A.M3
  output: C.M1 B.M2 D.M3
  output: 1 2 3 4
}
{ Virtual method tables and instance sizes along an inheritance chain:
  each class takes its ancestor's slots and replaces the ones it
  overrides; fields of every level have room in an instance. }
PROGRAM ClassChainTables;
TYPE
  TA = CLASS
    FA: LongInt;
    PROCEDURE M1; VIRTUAL;
    PROCEDURE M2; VIRTUAL;
    PROCEDURE M3; VIRTUAL;
  END;
  TB = CLASS(TA)
    FB: LongInt;
    PROCEDURE M2; OVERRIDE;
  END;
  TC = CLASS(TB)
    PROCEDURE M1; OVERRIDE;
  END;
  TD = CLASS(TC)
    FC, FD: LongInt;
    PROCEDURE M3; OVERRIDE;
  END;

PROCEDURE TA.M1; BEGIN Write('A.M1 ') END;
PROCEDURE TA.M2; BEGIN Write('A.M2 ') END;
PROCEDURE TA.M3; BEGIN WriteLn('A.M3') END;
PROCEDURE TB.M2; BEGIN Write('B.M2 ') END;
PROCEDURE TC.M1; BEGIN Write('C.M1 ') END;
PROCEDURE TD.M3; BEGIN WriteLn('D.M3') END;

PROCEDURE Show(X: TA);
BEGIN
  X.M1;
  X.M2;
  X.M3;
END;

VAR
  D: TD;
BEGIN
  Show(TA.Create);
  Show(TB.Create);
  Show(TC.Create);
  D := TD.Create;
  Show(D);
  D.FA := 1; D.FB := 2; D.FC := 3; D.FD := 4;
  WriteLn(D.FA, ' ', D.FB, ' ', D.FC, ' ', D.FD);
END.
