{ EXPECT
  output: 1000 1255 1000 1255 3 3 0
  output: 3 0 2
  output: 1 0 1 0
}
{ The Char constant #0 made a one-character string (a String or
  AnsiString parameter, Pos, Concat, a property setter) is the zero
  character, not #255: Pos(#0, S) finds the zero in S. }
PROGRAM CharZeroConstant;
TYPE
  TObj = CLASS
    FS: String;
    FA: AnsiString;
    PROCEDURE SetS(CONST V: String);
    PROCEDURE SetA(CONST V: AnsiString);
    PROPERTY S: String READ FS WRITE SetS;
    PROPERTY A: AnsiString READ FA WRITE SetA;
  END;
PROCEDURE TObj.SetS(CONST V: String); BEGIN FS := V; END;
PROCEDURE TObj.SetA(CONST V: AnsiString); BEGIN FA := V; END;
VAR S, T: String; A: AnsiString; C: Char; O: TObj;
FUNCTION L(CONST X: String): Integer;
BEGIN
  L := Length(X) * 1000 + Ord(X[1]);
END;
FUNCTION LA(CONST X: AnsiString): Integer;
BEGIN
  LA := Length(X) * 1000 + Ord(X[1]);
END;
BEGIN
  S := 'ab' + #0 + 'cd';
  A := S;
  C := #0;
  WriteLn(L(#0), ' ', L(#255), ' ', LA(#0), ' ', LA(#255), ' ', Pos(#0, S), ' ', Pos(#0, A), ' ', Pos(#255, S));
  T := Concat('x', #0, 'y');
  WriteLn(Length(T), ' ', Ord(T[2]), ' ', Pos(#0, T));
  O := TObj.Create;
  O.S := #0; O.A := #0;
  WriteLn(Length(O.S), ' ', Ord(O.S[1]), ' ', Length(O.A), ' ', Ord(O.A[1]));
  O.Free;
END.
