; Registration records installed and removed by DosSetExceptionHandler and
; DosUnsetExceptionHandler along every way: a record on the stack (taken
; in guest terms), one in the data object and a misaligned one on the
; stack (the checked forms), a removal of a record below the chain's head,
; installs with AC set and with DS null, and records the entries must
; refuse.  After each change FS:0 must name the expected record, and a
; raised exception must reach the handlers of the chain.
%include "os2test.inc"
%include "common.inc"
PROGRAM "EXCHAIN"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

FLAG_AC equ 0x40000
XCPT_CONTINUE_SEARCH equ 0
XCPT_CONTINUE_EXECUTION equ 0xFFFFFFFF

; SET record: DosSetExceptionHandler(record), EAX = its return code
%macro SET 1
  push %1
  CALLDLL 1, 354
  add esp, 4
%endmacro
%macro UNSET 1
  push %1
  CALLDLL 1, 355
  add esp, 4
%endmacro
; HEAD record: fails unless FS:0 holds it
%macro HEAD 1
  mov eax, [fs:0]
  CHECK %1
%endmacro

entry:
  push ebp
  mov ebp, esp
  mov esi, [fs:0]            ; the chain os2run started the thread with

  ; A record on the stack, then a record in the data object above it.
  push dword handler_a
  push esi
  mov edi, esp               ; record A
  SET edi
  CHECK 0
  HEAD edi
  mov eax, [edi]
  CHECK esi
  ABS mov ebx, record_b
  mov dword [ebx + 4], handler_b
  SET ebx
  CHECK 0
  HEAD ebx
  mov eax, [ebx]
  CHECK edi

  ; A raise reaches B, then A.
  mov dword [seen], 0
  push dword report
  CALLDLL 1, 356             ; DosRaiseException (B passes it on, A
  add esp, 4                 ;  resumes it)
  CHECK 0
  mov eax, [seen]
  CHECK 0x21

  ; Removal of A below the head B: the checked walk.
  UNSET edi
  CHECK 0
  HEAD ebx
  mov eax, [ebx]
  CHECK esi
  UNSET ebx
  CHECK 0
  HEAD esi
  WRITE {"stack and data records", 13, 10}

  ; A misaligned record on the stack.
  sub esp, 12
  lea edi, [esp + 1]
  mov dword [edi + 4], handler_a
  SET edi
  CHECK 0
  HEAD edi
  UNSET edi
  CHECK 0
  HEAD esi
  add esp, 12
  WRITE {"misaligned record", 13, 10}

  ; AC set and DS null while a record on the stack comes and goes.
  push dword handler_a
  push dword 0
  mov edi, esp
  pushfd
  or dword [esp], FLAG_AC
  popfd
  xor eax, eax
  mov ds, ax
  SET edi
  mov cx, ss
  mov ds, cx
  CHECK 0
  HEAD edi
  xor eax, eax
  mov ds, ax
  UNSET edi
  mov cx, ss
  mov ds, cx
  CHECK 0
  pushfd
  and dword [esp], ~FLAG_AC
  popfd
  HEAD esi
  add esp, 8
  WRITE {"AC set and DS null", 13, 10}

  ; Refused: a record that is not in the chain, records outside the
  ; program's memory; the chain stays as it was.
  push dword handler_a
  push dword 0
  mov edi, esp
  UNSET edi
  CHECK 87                   ; ERROR_INVALID_PARAMETER
  HEAD esi
  add esp, 8
  SET 0x10
  CHECK 87
  IMPADDR 1, 282
  SET eax
  CHECK 87
  HEAD esi
  WRITE {"refused records", 13, 10}
  EXIT 0

; Handlers note that they ran ([seen]: B adds 1, then A 0x20) and resume
; the raise.
handler_a:
  add dword [seen], 0x20
  mov eax, XCPT_CONTINUE_EXECUTION
  ret
handler_b:
  add dword [seen], 1
  mov eax, XCPT_CONTINUE_SEARCH
  ret

WRITE_HELPER
FAIL_HELPER

section .data
align 4
report: dd 0xE0000001, 0, 0, 0, 0
seen: dd 0
record_b: dd 0, 0
END_IMAGE
