{ Unit StringUnit: casing of short strings and the short string of a
  zero-terminated one.

  LowerCase turns only "A" to "Z" into lower case; AnsiUpperCase follows
  the country's code page through Presentation Manager, so it needs an
  anchor block of the calling thread (the run-time makes one on first
  use).  StrPas takes at most 255 characters; a nil PChar gives the empty
  string.  UpperCase (ASCII letters only) is SysUtils'. }
unit StringUnit;

interface

function LowerCase(const S: String): String;
function AnsiUpperCase(const S: String): String;
function StrPas(P: PChar): String;

implementation

uses ApiUnit10;

function LowerCase(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if (Result[I] >= 'A') and (Result[I] <= 'Z') then Result[I] := Chr(Ord(Result[I]) or $20);
end;

function AnsiUpperCase(const S: String): String;
var
  Z: array[0..255] of Char;
  I: LongInt;
begin
  for I := 1 to Length(S) do Z[I - 1] := S[I];
  Z[Length(S)] := #0;
  WinUpper(GetThreadAnchorBlock, 0, 0, @Z[0]);
  Result := S;
  for I := 1 to Length(S) do Result[I] := Z[I - 1];
end;

function StrPas(P: PChar): String;
var
  N: LongInt;
begin
  Result := '';
  if P = nil then Exit;
  N := 0;
  while (N < 255) and (P[N] <> #0) do Inc(N);
  SetLength(Result, N);
  if N > 0 then Move(P^, Result[1], N);
end;

end.
