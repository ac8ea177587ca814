; Needs FAILDLL, whose initialisation fails: the program never starts.
%include "os2test.inc"
%include "common.inc"
PROGRAM "USEFAIL"
IMPORTS "DOSCALLS", "FAILDLL"
PROCS
bss_size equ 0
stack_size equ 0x4000

entry:
  CALLDLL 2, 1
  WRITE {"started", 10}
  EXIT 0

WRITE_HELPER

section .data
  dd 0
END_IMAGE
