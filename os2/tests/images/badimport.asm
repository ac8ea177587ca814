; Imports an ordinal os2run does not provide.
%include "os2test.inc"
%include "common.inc"
PROGRAM "BADIMP"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x4000

entry:
  CALLDLL 1, 9999
  EXIT 0

section .data
  dd 0
END_IMAGE
