; Prints a line through KERNEL32 and exits with code 7.
%include "petest.inc"
PE_BEGIN 0
DLLS 'KERNEL32'
start:
  push -11                      ; STD_OUTPUT_HANDLE
  CALLIMP 1, 'GetStdHandle'
  push 0
  push strict dword written
  FIX_DATA $-4
  push msg_len
  push strict dword msg
  FIX_DATA $-4
  push eax
  CALLIMP 1, 'WriteFile'
  push 7
  CALLIMP 1, 'ExitProcess'
section data
msg: db 'Hello from PE', 13, 10
msg_len equ $-msg
section code
written equ data_size           ; the first dword of the uninitialised data
PE_END start, 4
