; Imports by name an entry that TESTDLL does not export.
%include "os2test.inc"
PROGRAM "USEMISS"
IMPORTS "DOSCALLS", "TESTDLL"
PROCS "AddNumbers", "Nope"
bss_size equ 0
stack_size equ 0x4000

entry:
  CALLNAMED 2, 0
  CALLNAMED 2, 1
  ret

section .data
  dd 0
END_IMAGE
