{ EXPECT
  output: class TWidget found as twidget: True
  output: empty registry: 3 3, list kept: True
  output: widget caption: 7 'Hello!' lines 1 'edited CAPTION of W1'
  output: notified: removal of the editor
  output: sub-widget caption: 8 'Sub'
  output: mixed-case entry: 3
  output: tag: 9 42
  output: long value: 7, length seen 300, bytes behind 256 kept: True
  output: box: editor broke
  output: raising editor: -1, a new list: True
  output: class editor of the ancestor: 11, object replaced: True
  output: class without editor: 3
  output: experts: the same list: True
}
program EDITORS;
{ The designer's lookups: property editors by exact class before an
  ancestor's, names compared upper-cased, class editors of an ancestor,
  and the hook-free answers; a string editor works on a 256-byte copy
  whatever length it is given, and an editor that raises is reported. }

uses SysUtils, Classes;

type
  TWidget = class(TComponent)
  public
    FCaption: String;
    procedure Notification(Operation: TOperation; AComponent: TComponent); override;
  end;

  TSubWidget = class(TWidget);

  TCaptionEditor = class(TStringPropertyEditor)
    function ExecuteValue(var Value: String; ValueLength: LongInt): LongInt; override;
  end;

  TSubEditor = class(TStringPropertyEditor)
    function ExecuteValue(var Value: String; ValueLength: LongInt): LongInt; override;
  end;

  TTagEditor = class(TLongIntPropertyEditor)
    function ExecuteValue(var Value: LongInt): LongInt; override;
  end;

  TRaisingEditor = class(TPropertyEditor)
    function Execute(var Value; ValueLength: LongInt): LongInt; override;
  end;

  { A class editor: its slot 22 takes the object variable. }
  TObjectEditor = class(TPropertyEditor)
    function ExecuteValue(var Obj: TObject): LongInt; virtual;
  end;

var
  LastLength: LongInt;
  Notified: Boolean;

procedure TWidget.Notification(Operation: TOperation; AComponent: TComponent);
begin
  inherited Notification(Operation, AComponent);
  if (Operation = NotifyRemove) and (AComponent is TPropertyEditor) then Notified := True;
end;

function TCaptionEditor.ExecuteValue(var Value: String; ValueLength: LongInt): LongInt;
begin
  LastLength := ValueLength;
  Value := Value + '!';
  List.Add('edited ' + PropertyName + ' of ' + TComponent(FOwner).GetName);
  Result := 7;
end;

function TSubEditor.ExecuteValue(var Value: String; ValueLength: LongInt): LongInt;
begin
  Value := 'Sub';
  Result := 8 + 0 * ValueLength;
end;

function TTagEditor.ExecuteValue(var Value: LongInt): LongInt;
begin
  Value := Value * 2;
  Result := 9;
end;

{$HINTS OFF}
function TRaisingEditor.Execute(var Value; ValueLength: LongInt): LongInt;
begin
  raise Exception.Create('editor broke');
end;
{$HINTS ON}

function TObjectEditor.ExecuteValue(var Obj: TObject): LongInt;
begin
  Obj := TWidget.Create(nil);
  Result := 11;
end;

procedure Show(const Text: String);
begin
  WriteLn('box: ', Text);
end;

var
  W, Sub: TWidget;
  Marker, L: TStringList;
  Value: String;
  Long: array[0..299] of Char;
  Tag, R1, R2, I: LongInt;
  Kept: Boolean;
  Obj: TObject;
  E: PEditorEntry;
begin
  FailureBoxHook := Show;
  RegisterClasses([TWidget]);
  WriteLn('class TWidget found as twidget: ', SearchClassByName('twidget') = TWidget);
  W := TWidget.Create(nil);
  W.SetName('W1');
  Sub := TSubWidget.Create(nil);
  Marker := TStringList.Create;
  L := Marker;
  Value := 'Hello';
  R1 := CallPropertyEditor(W, 'Caption', @Value, 256, @L);
  Obj := W;
  R2 := CallClassPropertyEditor(@Obj);
  WriteLn('empty registry: ', R1, ' ', R2, ', list kept: ', L = Marker);

  RegisterPropertyEditor(TWidget, 'Caption', TCaptionEditor);
  RegisterPropertyEditor(TSubWidget, 'Caption', TSubEditor);
  RegisterPropertyEditor(TWidget, 'Tag', TTagEditor);
  RegisterPropertyEditor(TWidget, 'Broken', TRaisingEditor);
  GetMem(E, SizeOf(TEditorEntry));
  E^.EntryClass := TWidget;
  E^.EntryPropertyName := 'Mixed';
  E^.ClassEditor := nil;
  E^.PropertyEditor := TCaptionEditor;
  EditorRegistry.Add(E);
  RegisterClassEditor(TWidget, TObjectEditor);

  R1 := CallPropertyEditor(W, 'caption', @Value, 256, @L);
  WriteLn('widget caption: ', R1, ' ''', Value, ''' lines ', L.Count, ' ''', L.Strings[0], '''');
  if Notified then WriteLn('notified: removal of the editor');
  Value := 'x';
  R1 := CallPropertyEditor(Sub, 'CAPTION', @Value, 256, @L);
  WriteLn('sub-widget caption: ', R1, ' ''', Value, '''');
  WriteLn('mixed-case entry: ', CallPropertyEditor(W, 'mixed', @Value, 256, @L));
  Tag := 21;
  R1 := CallPropertyEditor(W, 'Tag', @Tag, 4, @L);
  WriteLn('tag: ', R1, ' ', Tag);

  FillChar(Long, SizeOf(Long), 'Z');
  Long[0] := #3;
  R1 := CallPropertyEditor(W, 'Caption', @Long, 300, @L);
  Kept := True;
  for I := 256 to 299 do
    if Long[I] <> 'Z' then Kept := False;
  WriteLn('long value: ', R1, ', length seen ', LastLength, ', bytes behind 256 kept: ', Kept);

  L := Marker;
  R1 := CallPropertyEditor(W, 'Broken', @Value, 256, @L);
  WriteLn('raising editor: ', R1, ', a new list: ', (L <> Marker) and (L <> nil));

  Obj := Sub;
  R1 := CallClassPropertyEditor(@Obj);
  WriteLn('class editor of the ancestor: ', R1, ', object replaced: ', (Obj <> Sub) and (Obj is TWidget));
  Obj := Marker;
  WriteLn('class without editor: ', CallClassPropertyEditor(@Obj));
  WriteLn('experts: the same list: ', (GetExperts = GetExperts) and (GetExperts = ExpertList));
end.
