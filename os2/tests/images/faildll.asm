; A DLL whose initialisation reports failure.
%include "os2test.inc"
LIBRARY "FAILDLL"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0

entry:
  xor eax, eax
  ret 8

nothing:
  ret

section .data
  dd 0
EXPORT 1, "Nothing", nothing
END_IMAGE
