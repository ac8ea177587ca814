{ EXPECT
  options: -M
  output: 40 40
  output: 60 setup page 7
  output: other page
}
{ A class of a unit the program does not name in its USES, reached
  through another unit's variable and function: its property getter and
  setter, a static and a virtual method link to that unit's code. }
program ReachedClass;
uses Reached_Class_Holder;
begin
  WriteLn(TheWizard.ActivePage, ' ', CurrentWizard.ActivePage);
  TheWizard.ActivePage := 5;
  WriteLn(CurrentWizard.ActivePage, ' ', TheWizard.Describe, ' ', CurrentWizard.Pages);
  TheWizard.Title := 'other';
  WriteLn(CurrentWizard.Describe);
end.
