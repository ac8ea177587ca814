; A handler that recurses without end itself, in the overflow reserve its
; stack overflow runs in: nothing is left to dispatch that fault, and the
; process ends with a report.
%include "os2test.inc"
PROGRAM "RUNAWAY"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x4000

entry:
  push dword recurse
  push dword [fs:0]
  mov [fs:0], esp
  call recurse
  push dword 99
  push dword 1
  CALLDLL 1, 234             ; DosExit: not reached

recurse:                     ; also the handler
  push eax
  call recurse

section .data
  dd 0
END_IMAGE
