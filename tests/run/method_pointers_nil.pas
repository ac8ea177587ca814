{ EXPECT
  output: cleared: True False False
  output: hello 5
  output: set: False True True
  output: no instance: False True True
  output: field: True False
  output: field set: False True
  output: hello 7
  output: plain: False True
}
program MethodPointersNil;

{ A method pointer is NIL when its code part is: comparing it with NIL and
  Assigned look at the code address, not at the instance. }

type
  TObj = class
    N: Integer;
    procedure Hello;
  end;
  TProc = procedure of object;
  THolder = record
    Tag: Integer;
    Event: TProc;
  end;

procedure TObj.Hello;
begin
  WriteLn('hello ', N);
end;

procedure Plain;
begin
end;

var
  P: TProc;
  O, Nobody: TObj;
  H: THolder;
  Q: procedure;
  B: Boolean;

procedure Show(const Name: String);
begin
  B := @P = nil;
  WriteLn(Name, ': ', B, ' ', @P <> nil, ' ', Assigned(P));
end;

begin
  O := TObj.Create;
  O.N := 5;
  P := O.Hello;
  P := nil;
  Show('cleared');
  P := O.Hello;
  if @P <> nil then P;
  Show('set');
  Nobody := nil;
  P := Nobody.Hello;
  Show('no instance');
  H.Tag := 1;
  H.Event := nil;
  WriteLn('field: ', @H.Event = nil, ' ', Assigned(H.Event));
  O.N := 7;
  H.Event := O.Hello;
  WriteLn('field set: ', @H.Event = nil, ' ', Assigned(H.Event));
  if Assigned(H.Event) then H.Event;
  Q := nil;
  B := Assigned(Q);
  Q := Plain;
  WriteLn('plain: ', B, ' ', Assigned(Q));
end.
