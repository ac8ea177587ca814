; Prints a line through KERNEL32 and exits with code 7.
%include "petest.inc"
PE_BEGIN 0
DLLS 'KERNEL32'
start:
  WRITE_LINE msg, msg_len, written
  push 7
  CALLIMP 1, 'ExitProcess'
section data
msg: db 'Hello from PE', 13, 10
msg_len equ $-msg
section code
written equ data_size           ; the first dword of the uninitialised data
PE_END start, 4
