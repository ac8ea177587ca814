{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: loaded: action bar 3 items, File 2, Edit 0; the last ones are placeholders: yes yes
  output: a placeholder's caption reads empty: yes
  output: children for the form data: File Edit
  output: designer told: code 9 for Help
  output: typed on the action bar: bar 4, Help 1
  output: designer told: code 9 for Save
  output: typed in File: File 3, "Save"
  output: short cut while designing: "Save\tCtrl+S"
  output: short cut none: "Save"
}
{ Menus in the form designer: after loading, every submenu and the
  action bar end with a placeholder item, which reads as empty and is
  left out of the children written to form data; typing a caption into a
  placeholder makes it an item, adds new placeholders (on the action bar
  also under the new item) and tells the designer; a short cut set while
  designing shows in the caption after a tab. }
program MenuDesign;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TDesignForm = class(TForm)
    procedure DesignerNotification(var Rec: TDesignerNotification); override;
  end;

  TCollector = class
    Names: String;
    procedure Child(Child: TComponent);
  end;

procedure TDesignForm.DesignerNotification(var Rec: TDesignerNotification);
begin
  if Rec.Kind = 9 then Say('designer told: code 9 for ' + TMenuItem(Pointer(Rec.Sender)).Name);
end;

procedure TCollector.Child(Child: TComponent);
begin
  Names := Names + ' ' + Child.Name;
end;

function Item(Owner: TComponent; const Name, Caption: String): TMenuItem;
var
  M: TMenuItem;
begin
  M := TMenuItem.Create(Owner);
  M.SetDesigning(True);
  M.Name := Name;
  M.Caption := Caption;
  Item := M;
end;

var
  F: TDesignForm;
  Bar: TMainMenu;
  FileItem, EditItem, Last, Help, Save: TMenuItem;
  C: TCollector;
begin
  Application := TApplication.Create;
  F := TDesignForm.Create(nil);
  F.SetDesigning(True);
  Bar := TMainMenu.Create(F);
  FileItem := Item(F, 'File', '~File');
  EditItem := Item(F, 'Edit', '~Edit');
  Bar.Items.Add(FileItem);
  Bar.Items.Add(EditItem);
  FileItem.Add(Item(F, 'Open', '~Open'));
  Bar.LoadedFromUFD(nil);
  Last := Bar.Items.Items[Bar.Items.Count - 1];
  Say('loaded: action bar ' + Num(Bar.Items.Count) + ' items, File ' + Num(FileItem.Count) + ', Edit ' +
    Num(EditItem.Count) + '; the last ones are placeholders: ' + Yes(Last.GetIsEditMenuItem) + ' ' +
    Yes(FileItem.Items[FileItem.Count - 1].GetIsEditMenuItem));
  Say('a placeholder''s caption reads empty: ' + Yes(Last.Caption = ''));
  C := TCollector.Create;
  Bar.GetChildren(C.Child);
  Say('children for the form data:' + C.Names);
  C.Free;

  Help := Last;
  Help.Name := 'Help';
  Help.Caption := '~Help';
  Say('typed on the action bar: bar ' + Num(Bar.Items.Count) + ', Help ' + Num(Help.Count));
  Save := FileItem.Items[FileItem.Count - 1];
  Save.Name := 'Save';
  Save.Caption := 'Save';
  Say('typed in File: File ' + Num(FileItem.Count) + ', "' + Save.Caption + '"');
  Save.ShortCut := kbCtrlS;
  Say('short cut while designing: "' + Save.Caption + '"');
  Save.ShortCut := kbNull;
  Say('short cut none: "' + Save.Caption + '"');
  F.Free;
  Application.Free;
end.
