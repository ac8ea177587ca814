unit Reached_Class_Decl;
interface
type
  TWizard = class
  private
    FPage: LongInt;
    FTitle: String;
    function GetActivePage: LongInt;
    procedure SetActivePage(P: LongInt);
  public
    constructor Create(P: LongInt);
    function Describe: String;
    function Pages: LongInt; virtual;
    property ActivePage: LongInt read GetActivePage write SetActivePage;
    property Title: String read FTitle write FTitle;
  end;
implementation
constructor TWizard.Create(P: LongInt);
begin
  FPage := P;
  FTitle := 'setup';
end;
function TWizard.GetActivePage: LongInt;
begin
  GetActivePage := FPage * 10;
end;
procedure TWizard.SetActivePage(P: LongInt);
begin
  FPage := P + 1;
end;
function TWizard.Describe: String;
begin
  Describe := FTitle + ' page';
end;
function TWizard.Pages: LongInt;
begin
  Pages := 7;
end;
end.
