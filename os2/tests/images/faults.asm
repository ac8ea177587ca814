; Processor faults and a raised exception caught by a registered handler
; that resumes each one; then an unwind through an inner handler.
%include "os2test.inc"
%include "common.inc"
PROGRAM "FAULTS"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

entry:
  push ebp
  mov ebp, esp
  push dword handler
  push dword 0
  mov [reg_ptr], esp
  push esp
  CALLDLL 1, 354             ; DosSetExceptionHandler
  add esp, 4
  cmp [fs:0], esp
  jne bad

  mov ebx, 0x12345678        ; kept across the resumes
  mov dword [skip], 5
  mov dword [expect], 0xC0000005
  mov [0x10], eax            ; access violation (5 bytes)
  mov dword [skip], 2
  mov dword [expect], 0xC000009B
  xor edx, edx
  xor ecx, ecx
  mov eax, 1
  div ecx                    ; integer divide (2 bytes)
  mov dword [skip], 0
  mov dword [expect], 0xC000009F
  int3                       ; breakpoint: continues behind it
  mov dword [expect], 0xC000009C
  mov al, 0x7F
  add al, 1
  into                       ; overflow trap: continues behind it
  mov dword [skip], 6
  mov dword [expect], 0xC0000093
  mov eax, 100
  bound eax, [bounds]        ; bound range (6 bytes)
  mov dword [skip], 2
  mov dword [expect], 0xC000001C
  ud2                        ; illegal instruction (2 bytes)
  mov dword [skip], 0
  mov dword [expect], 0xE0000001
  push dword report
  CALLDLL 1, 356             ; DosRaiseException
  add esp, 4
  test eax, eax
  jnz bad
  mov dword [expect], 0xC00000A0
  pushfd
  or dword [esp], 0x100      ; trap flag: a single step after the next instruction
  popfd
  nop
  cmp ebx, 0x12345678
  jne bad
  cmp dword [count], 8
  jne bad
  WRITE 10

  ; unwinding: an inner handler that only searches, an outer one that
  ; unwinds to its own frame and lands behind the fault
  push dword inner_handler
  push dword 0
  push esp
  CALLDLL 1, 354
  add esp, 4
  mov [saved_esp], esp
  mov dword [expect], 0xC0000005
  mov dword [landed], 0
  mov [0x20], eax            ; handled by the outer handler through the unwind
  jmp bad
after_unwind:
  mov eax, [reg_ptr]
  cmp [fs:0], eax            ; the inner frame is gone, the outer one stays
  jne bad
  add esp, 8                 ; drop the inner record
  push dword [reg_ptr]
  CALLDLL 1, 355             ; DosUnsetExceptionHandler
  add esp, 4
  cmp dword [fs:0], 0xFFFFFFFF
  jne bad
  WRITE {" unwound", 10}
  EXIT 0
bad:
  EXIT 99

handler:                     ; (report, registration, context, dispatcher)
  push ebp
  mov ebp, esp
  mov eax, [ebp + 8]
  mov eax, [eax]
  cmp eax, [expect]
  jne .search
  mov eax, [ebp + 12]
  cmp eax, [reg_ptr]
  jne .search
  mov eax, [ebp + 16]
  cmp dword [saved_esp], 0
  jne .unwind
  mov ecx, [skip]
  add [eax + 0x9C], ecx      ; context EIP past the faulting instruction
  and dword [eax + 0xA4], ~0x100  ; no more single steps
  inc dword [count]
  mov al, [count]
  add al, '0'
  mov [digit], al
  push dword 1
  push dword digit
  call write
  mov eax, -1                ; continue execution
  pop ebp
  ret
.search:
  xor eax, eax
  pop ebp
  ret
.unwind:
  push dword 0
  push dword .landing
  push dword [reg_ptr]
  CALLDLL 1, 357             ; DosUnwindException(own frame, .landing, none)
.landing:
  add esp, 12
  mov esp, [saved_esp]
  jmp after_unwind

inner_handler:
  push ebp
  mov ebp, esp
  mov eax, [ebp + 8]
  test dword [eax + 4], 2    ; EH_UNWINDING
  jz .search
  push dword 2
  push dword unwinding
  call write
.search:
  xor eax, eax
  pop ebp
  ret

WRITE_HELPER

section .data
bounds: dd 0, 10
report: dd 0xE0000001, 0, 0, 0, 0, 0, 0, 0, 0, 0
reg_ptr: dd 0
saved_esp: dd 0
skip: dd 0
expect: dd 0
count: dd 0
landed: dd 0
digit: db 0
unwinding: db " u"

END_IMAGE
