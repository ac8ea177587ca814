{ EXPECT
  output: pack time 23:59:29 BF7D, date 1996-12-31 219F, error 0
  output: unpack 1997-05-03 14:05:08.00
  output: read-only attribute set: 1, error 0
  output: attribute 0 clears it: 0, error 0
  output: not assigned: 3
  output: missing file: error 110
  output: day 0: 1, month 13: 1, second 60: 1
  output: set time: error 0
  output: FileMode kept 2, I/O checking kept 1
  os2only: the DOS-style unit is an OS/2 unit
}
{ The DOS-style file routines: the packed time and date, the unpacking of
  a packed value, the attributes of a file that need not be open (a read-
  only bit set and cleared), a record never assigned, a missing file (the
  open's own code), the range checks of the last-write time, a time stamp
  written, and GetFAttr putting FileMode and the I/O checking back. }
PROGRAM DosFiles;
USES DosStyleUnit;
VAR
  F, Never: File;
  A: Word;
  T: DateTime;
  R, Checking: LongInt;
  P: LongInt;

FUNCTION Two(N: LongInt): String;
VAR
  S: String;
BEGIN
  Str(N, S);
  IF Length(S) < 2 THEN S := '0' + S;
  Two := S;
END;

FUNCTION Hex4(N: LongWord): String;
CONST
  D: ARRAY[0..15] OF Char = '0123456789ABCDEF';
BEGIN
  Hex4 := D[(N SHR 12) AND 15] + D[(N SHR 8) AND 15] + D[(N SHR 4) AND 15] + D[N AND 15];
END;

BEGIN
  WriteLn('pack time 23:59:29 ', Hex4(PackFileTime(23, 59, 29)), ', date 1996-12-31 ',
    Hex4(PackFileDate(1996, 12, 31)), ', error ', DosError);
  P := (LongInt(PackFileDate(1997, 5, 3)) SHL 16) OR PackFileTime(14, 5, 4);
  UnpackTime(P, T);
  WriteLn('unpack ', T.Year, '-', Two(T.Month), '-', Two(T.Day), ' ', Two(T.Hour), ':', Two(T.Min), ':', Two(T.Sec),
    '.', Two(T.Sec100));
  Assign(F, 'ATTR.TXT');
  Rewrite(F, 1);
  Close(F);
  R := SetFAttr(F, 1);
  A := 0;
  GetFAttr(F, A);
  WriteLn('read-only attribute set: ', A AND 1, ', error ', R);
  R := SetFAttr(F, 0);
  GetFAttr(F, A);
  WriteLn('attribute 0 clears it: ', A AND 1, ', error ', R);
  FillChar(Never, SizeOf(Never), 0);
  WriteLn('not assigned: ', SetFAttr(Never, 0));
  Assign(F, 'MISSING.TXT');
  WriteLn('missing file: error ', GetFAttr(F, A));
  Assign(F, 'ATTR.TXT');
  Reset(F, 1);
  Write('day 0: ', SetFTime(F, (LongInt(PackFileDate(1997, 5, 0)) SHL 16)));
  Write(', month 13: ', SetFileDateTime(F, 1997, 13, 1, 0, 0, 0));
  WriteLn(', second 60: ', SetFileDateTime(F, 1997, 1, 1, 0, 0, 60));
  R := SetFTime(F, P);
  Close(F);
  WriteLn('set time: error ', R);
  FileMode := 2;
  GetFAttr(F, A);
  Checking := RaiseIOError;
  WriteLn('FileMode kept ', FileMode, ', I/O checking kept ', Checking);
END.
