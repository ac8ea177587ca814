{ EXPECT
  output: 3000015
  output: 4.3750
  output: 6.250
  output: 1.0000 1.7500
  output: 3.500 1
  output: 0.300 10
  output: 7.000 8
  output: 6.250 6
}
{ Comp, Currency, Single and Double as value parameters and results, with
  constants, integers and values of other real types as actuals (a
  Currency holds its value times 10000 and is scaled on the way). }
PROGRAM RealsParams;
VAR K: Comp; C: Currency; S: Single; D: Double;
FUNCTION AddK(X: Comp; Y: LongInt): Comp; BEGIN AddK := X + Y; END;
FUNCTION Half(X: Currency): Currency; BEGIN Half := X / 2; END;
FUNCTION Sq(X: Single): Single; BEGIN Sq := X * X; END;
FUNCTION Cur2(X: Currency): Currency; BEGIN Cur2 := X; END;
PROCEDURE ShowD(X: Double; N: LongInt); BEGIN WriteLn(X:0:3, ' ', N); END;
BEGIN
  K := 1000000; K := AddK(K, 5) * 3; WriteLn(K:0:0);
  C := 7.5; C := Half(C) + Half(1.25); WriteLn(C:0:4);
  S := 1.5; S := Sq(S) + Sq(2); WriteLn(S:0:3);
  D := 2; C := 3.5; WriteLn(Half(D):0:4, ' ', Half(Cur2(C)):0:4); ShowD(C, 1);
  D := 0.1; ShowD(D * 3, Trunc(D * 100)); ShowD(7, 8); ShowD(S, Round(S));
END.
