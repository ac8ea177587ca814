{ EXPECT
  output: visited TNode
}
{ A class declared forward serves as the parameter type of a procedure
  type before its full declaration, as it serves as a field type. }
PROGRAM ForwardClassParam;
TYPE
  TNode = CLASS;
  TVisit = PROCEDURE(Node: TNode) OF OBJECT;
  TNode = CLASS
    PROCEDURE Walk(Visit: TVisit);
    PROCEDURE Show(Node: TNode);
  END;

PROCEDURE TNode.Walk(Visit: TVisit);
BEGIN
  Visit(Self);
END;

PROCEDURE TNode.Show(Node: TNode);
BEGIN
  WriteLn('visited ', Node.ClassName);
END;

VAR
  N: TNode;
BEGIN
  N := TNode.Create;
  N.Walk(N.Show);
  N.Free;
END.
