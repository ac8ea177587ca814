{ EXPECT
  library: ../libraries/counted.pas
  output: attach
  output: instance is the program's module
  output: library instance is its own module
  output: detach 1 0
}
{ A program's instance handle is its own module handle (the loader passes
  an EXE entry no arguments); a library's is the handle its entry got. }
PROGRAM Instance;
FUNCTION GetModuleHandleA(Name: PChar): LongWord; APIENTRY; EXTERNAL 'KERNEL32' NAME 'GetModuleHandleA';
FUNCTION LibraryInstance: LongWord; EXTERNAL 'COUNTED' NAME 'Instance';
BEGIN
  IF (AppHandleIntern <> 0) AND (AppHandleIntern = GetModuleHandleA(NIL)) THEN
    WriteLn('instance is the program''s module')
  ELSE
    WriteLn('instance ', AppHandleIntern, ' module ', GetModuleHandleA(NIL));
  IF (LibraryInstance <> 0) AND (LibraryInstance = GetModuleHandleA('COUNTED.DLL')) THEN
    WriteLn('library instance is its own module')
  ELSE
    WriteLn('library instance ', LibraryInstance, ' module ', GetModuleHandleA('COUNTED.DLL'));
END.
