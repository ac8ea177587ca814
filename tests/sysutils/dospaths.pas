{ EXPECT
  os2only: the DOS-style unit is built for OS/2 only
  env: TV_SHORT=hello world
  env: TV_LONG=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
  output: current C:\WORK\SUB
  output: [..\X] C:\WORK\X
  output: [..\..\..] C:\
  output: [.\A\.\B] C:\WORK\SUB\A\B
  output: [\TOOLS] C:\TOOLS
  output: [D:X] D:\X
  output: [D:] D:\
  output: [A/B] C:\WORK\SUB\A\B
  output: [A\] C:\WORK\SUB\A\
  output: [..ABC] C:\WORK\SUB\..ABC
  output: [.X] C:\WORK\SUB\.X
  output: [A;..\B] C:\WORK\SUB\A;C:\WORK\B
  output: [C:\P;Q] C:\P;C:\WORK\SUB\Q
  output: [..;B] C:\WORK\SUB\..;C:\WORK\SUB\B
  output: [/X] C:\X
  output: [X/..] C:\WORK\SUB
  output: [..] C:\WORK
  output: at the root: [A] C:\A [..] C:\
  output: [hello world] 0
  output: long: 255 x 0
  output: [] 203
  output: 12 7 7
}
{ The DOS-style unit's ExpandPath against the current directory
  C:\WORK\SUB and at the root, also for lists, and GetEnv of a value,
  of one longer than 255 characters (cut there) and of an undefined
  name; StrToIntDef. }
PROGRAM DosPaths;
USES SysUtils, DosStyleUnit;
VAR
  S: String;

PROCEDURE E(const P: String);
BEGIN
  WriteLn('[', P, '] ', ExpandPath(P));
END;

BEGIN
  MkDir('C:\WORK');
  MkDir('C:\WORK\SUB');
  ChDir('C:\WORK\SUB');
  GetDir(0, S);
  WriteLn('current ', S);
  E('..\X'); E('..\..\..'); E('.\A\.\B'); E('\TOOLS'); E('D:X'); E('D:'); E('A/B'); E('A\');
  E('..ABC'); E('.X'); E('A;..\B'); E('C:\P;Q'); E('..;B'); E('/X'); E('X/..'); E('..');
  ChDir('C:\');
  WriteLn('at the root: [A] ', ExpandPath('A'), ' [..] ', ExpandPath('..'));
  WriteLn('[', GetEnv('TV_SHORT'), '] ', DosError);
  S := GetEnv('TV_LONG');
  WriteLn('long: ', Length(S), ' ', S[255], ' ', DosError);
  WriteLn('[', GetEnv('TV_NOT_DEFINED'), '] ', DosError);
  WriteLn(StrToIntDef('12', 7), ' ', StrToIntDef('12X', 7), ' ', StrToIntDef('', 7));
END.
