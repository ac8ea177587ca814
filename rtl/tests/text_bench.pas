{ Text-file throughput: "w" writes the lines, "r" reads them back.  The
  same source is compiled by tvc20 and by Free Pascal (text_bench.py). }
PROGRAM TextBench;
VAR
  T: Text;
  S: String;
  I, N: LongInt;
BEGIN
  Assign(T, 'BENCH.TXT');
  if ParamStr(1) = 'w' then begin
    Rewrite(T);
    for I := 1 to 200000 do WriteLn(T, 'line ', I, ' of the text-file benchmark, padded to a usual length');
    Close(T);
  end else begin
    Reset(T);
    N := 0;
    while not Eof(T) do begin
      ReadLn(T, S);
      Inc(N);
    end;
    Close(T);
    WriteLn(N);
  end;
END.
