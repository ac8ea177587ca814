; A DLL with an initialisation and termination routine, entries exported
; by ordinal and by name (one behind an ordinal gap of more than 255) and
; an exported variable.  Every absolute address carries a fixup.
%include "os2test.inc"
%include "common.inc"
LIBRARY "TESTDLL"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0

entry:                       ; entry(module handle, 0 attach / 1 detach)
  push ebp
  mov ebp, esp
  mov ebx, [ebp + 12]        ; clobbers EBX like the compiler's entry code
  cmp ebx, 0
  jne .term
  ABS inc dword [init_count]
  ABS mov eax, [self_check]
  ABS cmp eax, add_numbers   ; the data word holds the relocated address
  jne .fail
  push dword init_len
  ABS push dword init_msg
  call write
  mov eax, 1
  leave
  ret 8
.term:
  push dword term_len
  ABS push dword term_msg
  call write
  mov eax, 1
  leave
  ret 8
.fail:
  xor eax, eax
  leave
  ret 8

add_numbers:                 ; AddNumbers(a, b)
  mov eax, [esp + 4]
  add eax, [esp + 8]
  ret

get_init_count:
  ABS mov eax, [init_count]
  ret

far_entry:
  mov eax, 300
  ret

WRITE_HELPER

section .data
init_count: dd 0
counter: dd 0x1234
self_check: ADDR add_numbers
init_msg: db "testdll init", 10
init_len equ $ - init_msg
term_msg: db "testdll term", 10
term_len equ $ - term_msg

EXPORT 1, "AddNumbers", add_numbers
EXPORT 3, "GetInitCount", get_init_count
EXPORT 4, "Counter", counter
EXPORT 300, "", far_entry

END_IMAGE
