{ EXPECT
  options: -T1 -M
  pmscript: create_error.pms
  pmtree: create_error.tree
  os2only: the class library runs on os2run's Presentation Manager
  output: creating a window of a class PM does not have
  exit: 253
}
{ A window that cannot be created ends the program with exit code 253
  after the error box "Could not create window. Program aborted." (the
  tree dump shows the box while it waits). }
program CreateError;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TNoClass = class(TControl)
    procedure GetClassData(var ClassData: TClassData); override;
  end;

procedure TNoClass.GetClassData(var ClassData: TClassData);
begin
  inherited GetClassData(ClassData);
  ClassData.PMClass := $FFFF00EE;
end;

var
  C: TNoClass;

begin
  C := TNoClass.Create(nil);
  Say('creating a window of a class PM does not have');
  C.Show;
  Say('not reached');
end.
