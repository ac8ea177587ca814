; Argument 1 selects what a second thread does while thread 1 sleeps:
; "x" ends the process with exit code 42 through DosExit, "f" faults
; without a handler (the process ends with a report naming thread 2),
; "t" ends only itself through DosExit, which thread 1 waits for.
%include "os2test.inc"
%include "common.inc"
PROGRAM "THREADEND"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

entry:
  push ebp
  mov ebp, esp
  mov esi, [ebp + 20]
.skip: lodsb
  test al, al
  jnz .skip
  movzx eax, byte [esi]
  mov [mode], eax
  push dword 0x4000
  push dword 0
  push dword 0
  push dword second
  push dword tid
  CALLDLL 1, 311
  add esp, 20
  cmp dword [mode], 't'
  je .wait
  push dword 5000
  CALLDLL 1, 229             ; DosSleep: the other thread ends the process first
  add esp, 4
  WRITE {"still here", 10}
  EXIT 1
.wait:
  push dword 0
  push dword tid
  CALLDLL 1, 349             ; DosWaitThread
  add esp, 8
  test eax, eax
  jnz .bad
  cmp dword [after_exit], 0
  jne .bad
  WRITE {"thread ended", 10}
  EXIT 0
.bad:
  EXIT 99

second:
  cmp dword [mode], 't'
  jne .process
  push dword 5
  push dword 0
  CALLDLL 1, 234             ; DosExit(EXIT_THREAD, 5)
  mov dword [after_exit], 1
  ret
.process:
  cmp dword [mode], 'x'
  jne .fault
  push dword 42
  push dword 1
  CALLDLL 1, 234             ; DosExit(EXIT_PROCESS, 42)
.fault:
  mov dword [0x10], 2
  ret

WRITE_HELPER

section .data
tid: dd 0
mode: dd 0
after_exit: dd 0
END_IMAGE
