unit Reached_Class_Private_Decl;
interface
type
  TWizard = class
  private
    FPage: LongInt;
  end;
implementation
end.
