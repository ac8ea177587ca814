{ EXPECT
  output: fields 7
  output: is True False True
  output: as TChild
  output: ref TBase
  output: caught Exception
  output: caught EChild
  output: object child 2
}
{ A type alias of a class (TAlias = TBase) is the class itself: a class
  derived from the alias, the alias created, tested with IS, cast with
  AS, held in a class reference, an alias of a class of another unit
  raised and caught, and an object type derived from an alias. }
program ClassAlias;
uses SysUtils;
type
  TBase = class(TObject)
    X: LongInt;
    constructor Create;
  end;
  TAlias = TBase;
  TChild = class(TAlias)
    Y: LongInt;
  end;
  TRef = class of TAlias;
  EMine = Exception;
  EChild = class(EMine);
  TObjA = object
    X: LongInt;
    constructor Init;
    procedure Show; virtual;
  end;
  TObjAlias = TObjA;
  TObjChild = object(TObjAlias)
    procedure Show; virtual;
  end;

constructor TBase.Create;
begin
  X := 1;
end;

constructor TObjA.Init;
begin
  X := 2;
end;

procedure TObjA.Show;
begin
  WriteLn('object ', X);
end;

procedure TObjChild.Show;
begin
  WriteLn('object child ', X);
end;

var
  C: TChild;
  B: TBase;
  R: TRef;
  O: TObjChild;
begin
  C := TChild.Create;
  C.X := 3;
  C.Y := 4;
  WriteLn('fields ', C.X + C.Y);
  B := TAlias.Create;
  WriteLn('is ', B is TAlias, ' ', B is TChild, ' ', C is TAlias);
  B.Free;
  B := C;
  WriteLn('as ', (B as TAlias).ClassName);
  R := TAlias;
  B := R.Create;
  WriteLn('ref ', B.ClassName);
  B.Free;
  C.Free;
  try
    raise EMine.Create('m');
  except
    on E: EMine do WriteLn('caught ', E.ClassName);
  end;
  try
    raise EChild.Create('c');
  except
    on E: EMine do WriteLn('caught ', E.ClassName);
  end;
  O.Init;
  O.Show;
end.
