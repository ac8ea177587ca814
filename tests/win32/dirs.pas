{ EXPECT
  output: in \WORK\INNER
  output: back \WORK
  output: renamed [moved] old gone 2
  output: erased 2 again 2
  output: rmdir busy 145 removed 0 gone 2
  output: missing dir 3 exists 183
}
{ Directories and names over KERNEL32, in the run's scratch directory:
  MkDir, ChDir, GetDir, RmDir, Rename and Erase with the Win32 error
  codes (2 no such file, 3 no such path, 145 directory not empty, 183
  already exists). }
PROGRAM Dirs;
VAR
  T, Other: Text;
  S, Start: String;
  Code, Code2: LongInt;

{ The path behind the starting directory. }
FUNCTION Below(const Full: String): String;
VAR
  R: String;
  I: LongInt;
BEGIN
  R := '';
  FOR I := Length(Start) + 1 TO Length(Full) DO R := R + Full[I];
  Below := R;
END;

BEGIN
  GetDir(0, Start);
  MkDir('WORK');
  ChDir('WORK');
  MkDir('INNER');
  ChDir(Start + '\WORK\INNER');
  GetDir(0, S);
  WriteLn('in ', Below(S));
  ChDir('..');
  GetDir(0, S);
  WriteLn('back ', Below(S));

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

  {$I-} ChDir('NOWHERE\DEEPER'); {$I+}
  Code := IOResult;
  MkDir('AGAIN');
  {$I-} MkDir('AGAIN'); {$I+}
  WriteLn('missing dir ', Code, ' exists ', IOResult);
  RmDir('AGAIN');
END.
