{ EXPECT
  output: 5 7
  output: abc
  output: 1 0 77
  output: -1 65535 4
}
{ Names in declarations bind where Pascal binds them:
  - a pointer type of a TYPE section points to the type of that name the
    same section declares later, not to one of an outer scope or of a
    used unit (System's TObject, a global T1);
  - the values of an enumeration declared as a record field's type are
    declared beside the record, and hide a global of the same name;
  - a field named like a type does not hide the type from later fields. }
PROGRAM TypeScopes;
TYPE
  PObject = ^TObject;
  TObject = OBJECT
    V: LongInt;
    Next: PObject;
  END;
  T1 = LongInt;
VAR
  Red: LongInt;
  O1, O2: TObject;
  P: PObject;

PROCEDURE LocalPointer;
TYPE
  PT1 = ^T1;
  T1 = String;
VAR
  S: T1;
  Q: PT1;
BEGIN
  S := 'abc';
  Q := @S;
  WriteLn(Q^);
END;

PROCEDURE LocalEnum;
TYPE
  TR = RECORD C: (Red, Green, Blue) END;
VAR
  R: TR;
BEGIN
  R.C := Green;
  IF R.C = Green THEN WriteLn(Ord(R.C), ' ', Ord(Red), ' ', TypeScopes.Red);
END;

PROCEDURE FieldNamedLikeAType;
TYPE
  R = RECORD Word: Integer; Next: Word END;
VAR
  X: R;
BEGIN
  X.Word := -1;
  X.Next := 65535;
  WriteLn(X.Word, ' ', X.Next, ' ', SizeOf(R));
END;

BEGIN
  O1.V := 5;
  O2.V := 7;
  O1.Next := @O2;
  P := @O1;
  WriteLn(P^.V, ' ', P^.Next^.V);
  LocalPointer;
  Red := 77;
  LocalEnum;
  FieldNamedLikeAType;
END.
