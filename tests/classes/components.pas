{ EXPECT
  options: -M
  output: new: count 0, component 0 nil, index -1, name Component, tag 0, owner nil, state $0
  output: insert: A:insert B, B:insert B | A:insert C, B:insert C, C:insert C
  output: owned: A owns 2: B C; C's owner A; index of C 1; component 5 nil
  output: destroy: ~A, A:destroying, A:remove C, B:remove C, D:remove C, C:remove C, ~C, C:destroying, A:remove C, B:remove C, D:remove C, A:remove B, B:remove B, D:remove B, ~B, B:destroying, B:remove D, D:remove D, ~D, D:destroying, B:remove D, A:remove B
  output: links: A has 1, B has 1; linked twice: 1; after A goes: B's list nil
  output: designing: inserted $1 and $1 below it, made by a designing owner $101; cleared: $0 $0 $100
  output: default instance: $4, then $0
  output: on create: plain True, reading children False, form data root False
  output: a failing set-up: Set-up failed; ~F; owner keeps 0
  output: new owner: A 0, B 1, owner B; freed once: 1
  output: reading: $2 then $10; loaded calls OnCreate: True
  output: registry: 4 classes: TLogged TComponent TWidget TGadget
  output: search: tcomponent TComponent, TGADGET TGadget (the first of its name), twidget TWidget (the unit's), tnothing nil
  output: hook: asked for tNoThing, gave TLogged
  output: in designer: False
  output: slots: TList 9, TStrings 27, TStringList 32, TStream 12, TFileStream 12, TMemoryStream 12, TComponent 21
}
{ TComponent: a new component, owner lists and the order of
  notifications, the destruction order of an owned tree (OnDestroy
  before the owned components, the last inserted first, each removal
  told twice), mutual links, the designing and default-instance bits,
  when the constructor calls OnCreate, a set-up that fails, a component
  moved to another owner (freed once), the form data state bits, and the
  class registry with SearchClassByName and its hook; the virtual slot
  counts of the unit's classes. }
PROGRAM Components;
USES SysUtils, Classes, components_part;
TYPE
  TLogged = CLASS(TComponent)
    DESTRUCTOR Destroy; OVERRIDE;
    PROCEDURE Notification(Operation: TOperation; AComponent: TComponent); OVERRIDE;
  END;
  TCreated = CLASS(TComponent)
    PROCEDURE SetupComponent; OVERRIDE;
  END;
  TRoot = CLASS(TCreated)
    PROCEDURE SetupComponent; OVERRIDE;
  END;
  TFails = CLASS(TComponent)
    DESTRUCTOR Destroy; OVERRIDE;
    PROCEDURE SetupComponent; OVERRIDE;
  END;
  TWatch = CLASS
    Created: Boolean;
    PROCEDURE Destroying(Sender: TObject);
    PROCEDURE CreatedEvent(Sender: TObject);
  END;
  TGADGET = CLASS(TComponent)
  END;
  TWidget = CLASS(TComponent)
  END;
VAR
  Log: AnsiString;
  Logging: Boolean;
  W: TWatch;
  A, B, C, D, X: TComponent;
  Freed, I: LongInt;
  S: String;

PROCEDURE Note(const S: String);
BEGIN
  IF NOT Logging THEN Exit;
  IF Log <> '' THEN Log := Log + ', ';
  Log := Log + S;
END;

FUNCTION TakeLog: AnsiString;
BEGIN
  TakeLog := Log;
  Log := '';
END;

DESTRUCTOR TLogged.Destroy;
BEGIN
  Note('~' + Name);
  Inc(Freed);
  INHERITED Destroy;
END;

PROCEDURE TLogged.Notification(Operation: TOperation; AComponent: TComponent);
BEGIN
  IF Operation = NotifyInsert THEN Note(Name + ':insert ' + AComponent.Name)
  ELSE Note(Name + ':remove ' + AComponent.Name);
  INHERITED Notification(Operation, AComponent);
END;

PROCEDURE TCreated.SetupComponent;
BEGIN
  INHERITED SetupComponent;
  OnCreate := W.CreatedEvent;
END;

PROCEDURE TRoot.SetupComponent;
BEGIN
  INHERITED SetupComponent;
  FComponentState := FComponentState OR StateFormDataRoot;
END;

DESTRUCTOR TFails.Destroy;
BEGIN
  Note('~' + Name);
  INHERITED Destroy;
END;

PROCEDURE TFails.SetupComponent;
BEGIN
  INHERITED SetupComponent;
  Name := 'F';
  RAISE Exception.Create('Set-up failed');
END;

PROCEDURE TWatch.Destroying(Sender: TObject);
BEGIN
  Note(TComponent(Sender).Name + ':destroying');
END;

PROCEDURE TWatch.CreatedEvent(Sender: TObject);
BEGIN
  IF Sender IS TComponent THEN Created := True;
END;

FUNCTION Make(Owner: TComponent; const AName: String): TComponent;
VAR
  R: TComponent;
BEGIN
  R := TLogged.Create(Owner);
  R.Name := AName;
  R.OnDestroy := W.Destroying;
  Make := R;
END;

FUNCTION SearchHook(const Name: String): TComponentClass;
BEGIN
  Log := 'asked for ' + Name;
  SearchHook := TLogged;
END;

FUNCTION ClassText(C: TComponentClass): String;
BEGIN
  IF C = NIL THEN ClassText := 'nil' ELSE ClassText := C.ClassName;
END;

{ The slot count, the VMT's fifth dword. }
FUNCTION Slots(C: TClass): LongInt;
BEGIN
  Slots := PLongInt(LongWord(C) + 16)^;
END;

FUNCTION Hex(V: LongWord): String;
BEGIN
  Hex := '$' + IntToHex(V, 1);
END;

BEGIN
  W := TWatch.Create;
  A := TComponent.Create(NIL);
  B := TComponent.Create(NIL);
  Write('new: count ', A.ComponentCount, ', component 0 ');
  IF A.GetComponent(0) = NIL THEN Write('nil') ELSE Write('set');
  Write(', index ', A.IndexOfComponent(B), ', name ', A.Name, ', tag ', A.Tag, ', owner ');
  IF A.Owner = NIL THEN Write('nil') ELSE Write('set');
  WriteLn(', state ', Hex(A.ComponentState));
  A.Free;
  B.Free;

  A := Make(NIL, 'A');
  B := Make(NIL, 'B');
  C := Make(NIL, 'C');
  Logging := True;
  A.InsertComponent(B);
  S := TakeLog;
  A.InsertComponent(C);
  WriteLn('insert: ', S, ' | ', TakeLog);
  Write('owned: A owns ', A.ComponentCount, ':');
  FOR I := 0 TO A.ComponentCount - 1 DO Write(' ', A.Components[I].Name);
  Write('; C''s owner ', C.Owner.Name, '; index of C ', A.IndexOfComponent(C), '; component 5 ');
  IF A.Components[5] = NIL THEN WriteLn('nil') ELSE WriteLn('set');
  Logging := False;
  D := Make(B, 'D');
  Logging := True;
  A.Free;
  WriteLn('destroy: ', TakeLog);
  Logging := False;

  A := TComponent.Create(NIL);
  B := TComponent.Create(NIL);
  A.LinkTo(B);
  Write('links: A has ', A.FLinkList.Count, ', B has ', B.FLinkList.Count);
  A.LinkTo(B);
  B.LinkTo(A);
  Write('; linked twice: ', A.FLinkList.Count);
  A.Free;
  Write('; after A goes: B''s list ');
  IF B.FLinkList = NIL THEN WriteLn('nil') ELSE WriteLn('kept');
  B.Free;

  A := TComponent.Create(NIL);
  A.SetDesigning(True);
  X := TComponent.Create(NIL);
  C := TComponent.Create(X);
  A.InsertComponent(X);
  D := TComponent.Create(A);
  Write('designing: inserted ', Hex(X.ComponentState), ' and ', Hex(C.ComponentState), ' below it');
  Write(', made by a designing owner ', Hex(D.ComponentState));
  A.SetDesigning(False);
  WriteLn('; cleared: ', Hex(X.ComponentState), ' ', Hex(C.ComponentState), ' ', Hex(D.ComponentState));
  A.Free;

  CreatingDefaultInstance := True;
  A := TComponent.Create(NIL);
  CreatingDefaultInstance := False;
  B := TComponent.Create(NIL);
  WriteLn('default instance: ', Hex(A.ComponentState), ', then ', Hex(B.ComponentState));
  B.Free;

  W.Created := False;
  C := TCreated.Create(A);
  Write('on create: plain ', W.Created);
  W.Created := False;
  A.FReadingChildren := True;
  C := TCreated.Create(A);
  A.FReadingChildren := False;
  Write(', reading children ', W.Created);
  W.Created := False;
  C := TRoot.Create(A);
  WriteLn(', form data root ', W.Created);
  A.Free;

  A := TComponent.Create(NIL);
  Logging := True;
  TRY
    X := TFails.Create(A);
  EXCEPT
    ON E: Exception DO Write('a failing set-up: ', E.GetMessage, '; ', TakeLog);
  END;
  Logging := False;
  WriteLn('; owner keeps ', A.ComponentCount);
  A.Free;

  A := TComponent.Create(NIL);
  B := TComponent.Create(NIL);
  X := TLogged.Create(A);
  B.InsertComponent(X);
  Write('new owner: A ', A.ComponentCount, ', B ', B.ComponentCount, ', owner ');
  IF X.Owner = B THEN Write('B') ELSE Write('not B');
  Freed := 0;
  A.Free;
  B.Free;
  WriteLn('; freed once: ', Freed);

  A := TCreated.Create(NIL);
  A.LoadingFromUFD(NIL);
  Write('reading: ', Hex(A.ComponentState));
  A.LoadedFromUFD(NIL);
  W.Created := False;
  A.ComponentLoaded;
  WriteLn(' then ', Hex(A.ComponentState), '; loaded calls OnCreate: ', W.Created);
  A.Free;

  RegisterClasses([TLogged, TComponent, TLogged]);
  RegisterClasses([UnitWidget, TWidget, UnitGadget, TGADGET]);
  Write('registry: ', ClassRegistry.Count - 1, ' classes:');
  FOR I := 0 TO ClassRegistry.Count - 1 DO
    IF TComponentClass(ClassRegistry[I]) <> TGADGET THEN Write(' ', TComponentClass(ClassRegistry[I]).ClassName);
  WriteLn;
  Write('search: tcomponent ', ClassText(SearchClassByName('tcomponent')));
  Write(', TGADGET ', ClassText(SearchClassByName('TGADGET')), ' (the first of its name)');
  IF SearchClassByName('twidget') = UnitWidget THEN Write(', twidget TWidget (the unit''s)')
  ELSE Write(', twidget: the program''s');
  WriteLn(', tnothing ', ClassText(SearchClassByName('tnothing')));
  SearchClassHook := SearchHook;
  S := ClassText(SearchClassByName('tNoThing'));
  WriteLn('hook: ', Log, ', gave ', S);
  SearchClassHook := NIL;
  WriteLn('in designer: ', InDesigner);
  WriteLn('slots: TList ', Slots(TList), ', TStrings ', Slots(TStrings), ', TStringList ', Slots(TStringList),
    ', TStream ', Slots(TStream), ', TFileStream ', Slots(TFileStream), ', TMemoryStream ', Slots(TMemoryStream),
    ', TComponent ', Slots(TComponent));
  W.Free;
END.
