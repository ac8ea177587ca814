{ EXPECT
  output: start C:\
  output: in C:\WORK\INNER
  output: back C:\WORK
  output: renamed [moved] old gone 2
  output: erased 2 again 2
  output: rmdir busy 5 removed 0 gone 3
  output: reassigned [kept data] 9
  output: drive letter C
  os2only: its scratch directory is the root of drive C: (os2run's drive)
}
{ Directories and names: MkDir, ChDir, GetDir, RmDir, Rename and Erase with
  their errors, and Assign of an open file, which first writes its data
  and closes it. }
PROGRAM FilesDirs;
VAR
  T, Other: Text;
  S: String;
  Code, Code2: LongInt;
BEGIN
  GetDir(0, S);
  WriteLn('start ', S);
  MkDir('WORK');
  ChDir('WORK');
  MkDir('INNER');
  ChDir('C:\WORK\INNER');
  GetDir(0, S);
  WriteLn('in ', S);
  ChDir('..');
  GetDir(3, S);
  WriteLn('back ', S);

  Assign(T, 'FIRST.TXT');
  Rewrite(T);
  WriteLn(T, 'moved');
  Close(T);
  Rename(T, 'SECOND.TXT');
  Reset(T);
  ReadLn(T, S);
  Close(T);
  Assign(Other, 'FIRST.TXT');
  {$I-} Reset(Other); {$I+}
  WriteLn('renamed [', S, '] old gone ', IOResult);

  Erase(T);
  {$I-} Reset(T); {$I+}
  Code := IOResult;
  {$I-} Erase(T); {$I+}
  WriteLn('erased ', Code, ' again ', IOResult);

  Assign(T, 'INNER\LEFT.TXT');
  Rewrite(T);
  Close(T);
  {$I-} RmDir('INNER'); {$I+}
  Code := IOResult;
  Erase(T);
  RmDir('INNER');
  Code2 := IOResult;
  {$I-} ChDir('INNER'); {$I+}
  WriteLn('rmdir busy ', Code, ' removed ', Code2, ' gone ', IOResult);

  Assign(T, 'DATA.TXT');
  Rewrite(T);
  Write(T, 'kept data');
  Assign(T, 'DATA.TXT');
  Reset(T);
  ReadLn(T, S);
  Close(T);
  Assign(T, 'DATA.TXT');
  Reset(T);
  Close(T);
  WriteLn('reassigned [', S, '] ', Length(S));

  GetDir(0, S);
  WriteLn('drive letter ', S[1]);
END.
