; A fault no handler takes: the process ends with a report.
%include "os2test.inc"
%include "common.inc"
PROGRAM "UNHANDLED"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

entry:
  WRITE {"before", 10}
  mov dword [0x10], 1
  WRITE {"after", 10}
  EXIT 0

WRITE_HELPER

section .data
  dd 0
END_IMAGE
