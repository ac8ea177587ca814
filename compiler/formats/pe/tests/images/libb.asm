; A second library at the same base: prints a line through its own import
; of KERNEL32 from relocated data and returns 5.
%include "petest.inc"
PE_BEGIN 1
DLLS 'KERNEL32'
dllmain:
  mov eax, 1
  ret 12
greet:
  push -11
  CALLIMP 1, 'GetStdHandle'
  push 0
  push strict dword written
  FIX_DATA $-4
  push msg_len
  push strict dword msg
  FIX_DATA $-4
  push eax
  CALLIMP 1, 'WriteFile'
  mov eax, 5
  ret
EXPORT 'Greet', greet, 1
section data
msg: db 'Greetings from LIBB', 13, 10
msg_len equ $-msg
written: dd 0
section code
PE_END dllmain, 0
