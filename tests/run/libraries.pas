{ EXPECT
  library: ../libraries/ordered.pas
  library: ../libraries/greeter.pas
  output: 21 15 1033
  output: Greetings from Greeter
  output: 301 302
}
{ Two libraries of this toolchain load together and are called through
  entries imported by name. }
PROGRAM Libraries;
FUNCTION Zeta(X: LongInt): LongInt; EXTERNAL 'ORDERED' NAME 'Zeta';
FUNCTION Alpha(X: LongInt): LongInt; EXTERNAL 'ORDERED' NAME 'Alpha';
FUNCTION Mid(X: LongInt): LongInt; EXTERNAL 'ORDERED' NAME 'Mid';
PROCEDURE Greet; EXTERNAL 'GREETER' NAME 'Greet';
FUNCTION Compute: LongInt; EXTERNAL 'GREETER' NAME 'Compute';
BEGIN
  WriteLn(Alpha(10), ' ', Mid(20), ' ', Zeta(30));
  Greet;
  Write(Compute, ' ');
  WriteLn(Compute);
END.
