; Endless recursion: the stack runs out, and the process ends with a
; report although no handler could run.
%include "os2test.inc"
PROGRAM "OVERFLOW"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x4000

entry:
  push eax
  call entry

section .data
  dd 0
END_IMAGE
