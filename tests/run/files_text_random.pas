{ EXPECT
  output: buffer 16: 400 lines agree, eof True
  output: buffer 53: 400 lines agree, eof True
  output: buffer 32760: 400 lines agree, eof True
}
{ Text files against a model: 400 lines of random length (up to 400
  characters) written character by character and in pieces with Write
  and WriteLn, read back with ReadLn into a short string (which keeps the
  first 255 characters) and with Read of characters up to EOLN, for
  buffer sizes that put line ends on every kind of block boundary. }
PROGRAM FilesTextRandom;
VAR
  T: Text;
  Seed: LongWord;
  Bad: LongInt;

FUNCTION Random(N: LongInt): LongInt;
BEGIN
  Seed := Seed * 1103515245 + 12345;
  Random := LongInt((Seed shr 8) mod LongWord(N));
END;

{ The I-th line: its length and its characters come from its own seed. }
FUNCTION LineLength(I: LongInt): LongInt;
BEGIN
  Seed := LongWord(I) * 7919;
  if Random(5) = 0 then LineLength := 0 else LineLength := Random(401);
END;

FUNCTION NextChar: Char;
BEGIN
  NextChar := Chr(32 + Random(95));
END;

PROCEDURE WriteLines;
VAR
  I, J, K, N: LongInt;
  Piece: String;
BEGIN
  Rewrite(T);
  for I := 1 to 400 do begin
    N := LineLength(I);
    Piece := '';
    for J := 1 to N do begin
      Piece := Piece + NextChar;
      if (Length(Piece) = 100) or (J = N) then begin
        if Odd(I) then Write(T, Piece)
        else for K := 1 to Length(Piece) do Write(T, Piece[K]);
        Piece := '';
      end;
    end;
    WriteLn(T);
  end;
  Close(T);
END;

PROCEDURE ReadLines(var AtEnd: Boolean);
VAR
  I, J, N: LongInt;
  S: String;
  C: Char;
BEGIN
  Reset(T);
  for I := 1 to 400 do begin
    N := LineLength(I);
    if I mod 3 = 0 then begin
      J := 0;
      while not Eoln(T) do begin
        Read(T, C);
        Inc(J);
        if C <> NextChar then Inc(Bad);
      end;
      if J <> N then Inc(Bad);
      ReadLn(T);
    end else begin
      ReadLn(T, S);
      if N > 255 then N := 255;
      if Length(S) <> N then Inc(Bad);
      for J := 1 to Length(S) do
        if S[J] <> NextChar then Inc(Bad);
    end;
  end;
  AtEnd := Eof(T);
  Close(T);
END;

PROCEDURE Run(Buffer: LongWord);
VAR
  AtEnd: Boolean;
BEGIN
  FileBufferSize := Buffer;
  Assign(T, 'LINES.TXT');
  Bad := 0;
  WriteLines;
  ReadLines(AtEnd);
  Write('buffer ', Buffer, ': ');
  if Bad = 0 then Write('400 lines agree') else Write(Bad, ' failures');
  WriteLn(', eof ', AtEnd);
END;

BEGIN
  Run(16);
  Run(53);
  Run(32760);
END.
