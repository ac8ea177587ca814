{ EXPECT
  output: inside alpha? beta? gamma?
  output: strings alpha beta gamma
  output: inside one! two!
  output: records one1 two2
  output: empty 0
  output: live 0
}
{ A value open array of AnsiStrings or of records holding AnsiStrings is
  the callee's own copy: its stores leave the caller's strings alone, and
  every string the copy takes is released at the callee's exit. }
PROGRAM OpenValueCopies;
{$IFDEF FPC} {$MODE DELPHI} {$H+} {$ENDIF}
TYPE
  TItem = RECORD
    Name: AnsiString;
    N: LongInt;
  END;
VAR
  Base: LongInt;
  Words: ARRAY[0..2] OF AnsiString;
  Items: ARRAY[1..2] OF TItem;
  None: ARRAY[0..0] OF AnsiString;

FUNCTION Live: LongInt;
BEGIN
  {$IFDEF FPC} Live := 0; {$ELSE} Live := AnsiBlocksLive; {$ENDIF}
END;

PROCEDURE Spoil(S: ARRAY OF AnsiString);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(S) DO S[K] := S[K] + '?';
  WriteLn('inside ', S[0], ' ', S[1], ' ', S[2]);
END;

PROCEDURE SpoilItems(R: ARRAY OF TItem);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(R) DO BEGIN
    R[K].Name := R[K].Name + '!';
    R[K].N := 0;
  END;
  WriteLn('inside ', R[0].Name, ' ', R[1].Name);
END;

PROCEDURE Count(S: ARRAY OF AnsiString);
BEGIN
  WriteLn('empty ', Length(S[0]));
END;

PROCEDURE Run;
BEGIN
  Words[0] := 'alpha'; Words[1] := 'be'; Words[1] := Words[1] + 'ta'; Words[2] := 'gam';
  Words[2] := Words[2] + 'ma';
  Spoil(Words);
  WriteLn('strings ', Words[0], ' ', Words[1], ' ', Words[2]);
  Items[1].Name := 'one'; Items[1].N := 1; Items[2].Name := 'two'; Items[2].N := 2;
  SpoilItems(Items);
  WriteLn('records ', Items[1].Name, Items[1].N, ' ', Items[2].Name, Items[2].N);
  Count(None);
  Words[0] := ''; Words[1] := ''; Words[2] := '';
  Items[1].Name := ''; Items[2].Name := '';
END;

BEGIN
  Base := Live;
  Run;
  WriteLn('live ', Live - Base);
END.
