{ EXPECT
  output: <a> <ab>
  output: k=v
}
{ A Char argument (here a one-character literal) for a string index
  parameter of an array property becomes a one-character string, as it
  does for an ordinary string parameter. }
PROGRAM CharIndexArgument;
TYPE
  TNamed = CLASS
    FLast: String;
    FUNCTION GetValue(const Name: String): String;
    PROCEDURE SetValue(const Name, Value: String);
  PUBLIC
    PROPERTY Values[const Name: String]: String READ GetValue WRITE SetValue;
  END;
VAR
  N: TNamed;

FUNCTION TNamed.GetValue(const Name: String): String;
BEGIN
  GetValue := '<' + Name + '>';
END;

PROCEDURE TNamed.SetValue(const Name, Value: String);
BEGIN
  FLast := Name + '=' + Value;
END;

BEGIN
  N := TNamed.Create;
  WriteLn(N.Values['a'], ' ', N.Values['ab']);
  N.Values['k'] := 'v';
  WriteLn(N.FLast);
  N.Free;
END.
