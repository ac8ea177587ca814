unit Reached_Class_Holder;
interface
uses Reached_Class_Decl;
var TheWizard: TWizard;
function CurrentWizard: TWizard;
implementation
function CurrentWizard: TWizard;
begin
  CurrentWizard := TheWizard;
end;
begin
  TheWizard := TWizard.Create(4);
end.
