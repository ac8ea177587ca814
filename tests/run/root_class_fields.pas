{ EXPECT
  output: a at 4, b at 5, instance size 9
  output: below an empty root class: a field at 4
}
{ The first field of a class whose ancestor has no fields (TObject, read
  from System's unit file) lies right behind the VMT pointer, and fields
  are packed: the fields of a descendant start at the end of the
  ancestor's fields (at least 4), whatever the ancestor's instance size
  in its unit file. }
PROGRAM RootClassFields;
TYPE
  TRoot = CLASS
    A: Byte;
    B: LongInt;
  END;
  TEmpty = CLASS
  END;
  TNext = CLASS(TEmpty)
    C: LongInt;
  END;
VAR
  R: TRoot;
  N: TNext;
BEGIN
  R := TRoot.Create;
  WriteLn('a at ', LongWord(@R.A) - LongWord(R), ', b at ', LongWord(@R.B) - LongWord(R), ', instance size ',
    TRoot.InstanceSize);
  N := TNext.Create;
  WriteLn('below an empty root class: a field at ', LongWord(@N.C) - LongWord(N));
  R.Free;
  N.Free;
END.
