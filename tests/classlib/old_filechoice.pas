{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: combine <foo.txt> in <C:\T> = <C:\T\foo.txt>
  output: combine <sub\a.b> in <C:\T> = <C:\T\sub\a.b>
  output: combine <sub/a.b> in <C:\T> = <C:\T\sub\a.b>
  output: combine <..> in <C:\T\A> = <C:\T>
  output: combine <..> in <C:\T> = <C:\>
  output: combine <..\..\x> in <C:\T\A> = <C:\x>
  output: combine <..> in <C:> = <C:\>
  output: combine <.\a> in <C:\> = <C:\a>
  output: combine <\x> in <C:\T> = <C:\x>
  output: combine <D:y> in <C:\T> = <D:\y>
  output: combine <D:\y\z> in <C:\T> = <D:\y\z>
  output: combine <\> in <C:\T> = <C:\>
  output: combine <a\.\b\..\c> in <C:\> = <C:\a\c>
  output: typed <> in C:\T: stay
  output: typed <   > in C:\T: stay
  output: typed <new.txt> in C:\T: accept C:\T\new.txt
  output: typed <A\b.txt> in C:\T: accept C:\T\A\b.txt
  output: typed <FOO.*> in C:\T: new mask FOO.* in C:\T
  output: typed <A?.DLL> in C:\T: new mask A?.DLL in C:\T
  output: typed <*.TXT> in C:\T: new mask *.TXT in C:\T
  output: typed <A\*.PAS> in C:\T: new mask *.PAS in C:\T\A
  output: typed <NOPE\*.PAS> in C:\T: new mask *.PAS in C:\T
  output: typed <A> in C:\T: change to C:\T\A
  output: typed <..> in C:\T: change to C:
  output: typed <C:\> in C:\T: change to C:
  output: typed <README> in C:\T: accept C:\T\README
}
{ What the older build's file-open dialog makes of a typed name: the
  full path relative to the dialog's folder, with "/" as "\", ".." and
  "." and a drive of its own; then its choice: an empty name does
  nothing, a name with an extension is accepted, any wildcard makes a
  new mask (in the folder before it when that exists), a folder or a
  drive's root is changed into, and anything else is accepted. }
program OldFileChoice;

uses SysUtils, Classes, StdDlgs, TestOut;

procedure Combine(const Name, Base: String);
begin
  Say('combine <' + Name + '> in <' + Base + '> = <' + CombinePath(Name, Base) + '>');
end;

procedure Typed(const Name: String);
var
  C: TFileChoice;
  Head: String;
begin
  ChooseFileName(Name, 'C:\T', C);
  Head := 'typed <' + Name + '> in C:\T: ';
  case C.Kind of
    fcStay: Say(Head + 'stay');
    fcAccept: Say(Head + 'accept ' + C.FileName);
    fcChangeDir: Say(Head + 'change to ' + C.Directory);
    fcNewMask: Say(Head + 'new mask ' + C.Mask + ' in ' + C.Directory);
  end;
end;

begin
  MkDir('C:\T');
  MkDir('C:\T\A');
  Combine('foo.txt', 'C:\T');
  Combine('sub\a.b', 'C:\T');
  Combine('sub/a.b', 'C:\T');
  Combine('..', 'C:\T\A');
  Combine('..', 'C:\T');
  Combine('..\..\x', 'C:\T\A');
  Combine('..', 'C:');
  Combine('.\a', 'C:\');
  Combine('\x', 'C:\T');
  Combine('D:y', 'C:\T');
  Combine('D:\y\z', 'C:\T');
  Combine('\', 'C:\T');
  Combine('a\.\b\..\c', 'C:\');
  Typed('');
  Typed('   ');
  Typed('new.txt');
  Typed('A\b.txt');
  Typed('FOO.*');
  Typed('A?.DLL');
  Typed('*.TXT');
  Typed('A\*.PAS');
  Typed('NOPE\*.PAS');
  Typed('A');
  Typed('..');
  Typed('C:\');
  Typed('README');
end.
