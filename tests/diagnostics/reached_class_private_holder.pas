unit Reached_Class_Private_Holder;
interface
uses Reached_Class_Private_Decl;
var TheWizard: TWizard;
implementation
end.
