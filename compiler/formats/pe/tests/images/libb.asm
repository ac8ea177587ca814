; A second library at the same base: prints a line through its own import
; of KERNEL32 from relocated data and returns 5.
%include "petest.inc"
PE_BEGIN 1
DLLS 'KERNEL32'
LIBRARY_ENTRY
greet:
  WRITE_LINE msg, msg_len, written
  mov eax, 5
  ret
EXPORT 'Greet', greet, 1
section data
msg: db 'Greetings from LIBB', 13, 10
msg_len equ $-msg
written: dd 0
section code
PE_END library_entry, 0
