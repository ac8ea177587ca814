; Unmasked x87 exceptions, one at a time: each arrives at the next waiting
; x87 instruction as its own exception number, with the control and status
; words of the fault in the context record.  The handler clears the
; pending flags in the context and resumes, so the FWAIT runs again.
%include "os2test.inc"
%include "common.inc"
PROGRAM "FLOAT"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

; FCASE control word, expected exception, status flag, letter ... FEND
%macro FCASE 3
  finit
  mov word [control], %1
  mov dword [expect], %2
  mov dword [flag], %3
  mov dword [got], 0
  fldcw [control]
%endmacro
%macro FEND 1
  fwait
  cmp dword [got], 1
  jne bad
  WRITE %1
  fninit
%endmacro

entry:
  push dword handler
  push dword 0
  push esp
  CALLDLL 1, 354             ; DosSetExceptionHandler
  add esp, 4
  CHECK 0

  FCASE 0x037B, 0xC0000095, 0x04   ; zero divide
  fld1
  fldz
  fdivp st1, st0
  FEND "Z"
  FCASE 0x037E, 0xC0000097, 0x01   ; invalid operation: 0 / 0
  fldz
  fldz
  fdivp st1, st0
  FEND " I"
  FCASE 0x0377, 0xC0000098, 0x08   ; overflow: 1e300 as a single
  fld qword [big]
  fstp dword [single]
  FEND " O"
  FCASE 0x036F, 0xC000009A, 0x10   ; underflow: 1e-300 as a single
  fld qword [tiny]
  fstp dword [single]
  FEND " U"
  FCASE 0x035F, 0xC0000096, 0x20   ; inexact: 1 / 3
  fld1
  fld qword [three]
  fdivp st1, st0
  FEND " P"
  FCASE 0x037D, 0xC0000094, 0x02   ; denormal operand
  fld qword [denormal]
  FEND " D"
  FCASE 0x037E, 0xC0000099, 0x41   ; stack check: a ninth push
  mov ecx, 9
.push:
  fldz
  loop .push
  FEND " S"
  WRITE {10}

  ; integer divide stays what it was
  mov dword [expect], 0xC000009B
  mov dword [flag], 0
  mov dword [got], 0
  xor edx, edx
  xor ecx, ecx
  mov eax, 1
  div ecx
  cmp dword [got], 1
  jne bad
  WRITE {"divide", 10}
  EXIT 0
bad:
  EXIT 99

handler:                     ; (report, registration, context, dispatcher)
  push ebp
  mov ebp, esp
  mov eax, [ebp + 8]
  mov eax, [eax]
  cmp eax, [expect]
  jne bad
  mov eax, [ebp + 16]
  cmp dword [flag], 0
  je .integer
  test dword [eax], 8        ; CONTEXT_FLOATING_POINT
  jz bad
  mov cx, [eax + 4]          ; control word of the fault
  cmp cx, [control]
  jne bad
  mov ecx, [eax + 8]         ; status word of the fault
  and ecx, [flag]
  cmp ecx, [flag]
  jne bad
  and dword [eax + 8], ~0x80FF  ; nothing pending on resume
  inc dword [got]
  mov eax, -1                ; continue execution
  pop ebp
  ret
.integer:
  add dword [eax + 0x9C], 2  ; past the DIV
  inc dword [got]
  mov eax, -1
  pop ebp
  ret

WRITE_HELPER
FAIL_HELPER

section .data
big: dq 1.0e300
tiny: dq 1.0e-300
three: dq 3.0
denormal: dq 0x0000000000000001
single: dd 0
control: dw 0, 0
expect: dd 0
flag: dd 0
got: dd 0

END_IMAGE
