{ Unit PMMacroUnit: 32-bit message parameters built from halves and
  pointers. }
unit PMMacroUnit;

interface

function MPFROM2SHORT(First, Second: Word): LongWord;
function MPFROMP(P: Pointer): LongWord;
function MakeParam(Low, High: LongWord): LongWord;

implementation

uses ApiUnit1;

function MPFROM2SHORT(First, Second: Word): LongWord;
begin
  Result := LongWord(First) + LongWord(Second) * 65536;
end;

function MPFROMP(P: Pointer): LongWord;
begin
  Result := LongWord(P);
end;

{ Only the low 16 bits of each half count. }
function MakeParam(Low, High: LongWord): LongWord;
begin
  Result := MakeLong(Low and $FFFF, High and $FFFF);
end;

initialization
end.
