; A program that leaves a hostile processor state behind when it calls the
; system or faults.  The first letter of the argument picks the case:
;   d  DF and AC set across DosWrite calls (both come back as they were)
;   g  GS and ES loaded with the null selector across calls (they come back)
;   f  GS null, then an access violation that no handler takes
;   a  AC set, then an unaligned load that no handler takes
;   h  AC set and GS null, an unaligned load that a handler resumes
;   p  pointers into os2run's own memory and bad ones passed to entries
;   k  a thread that spins with GS null and AC set is suspended, resumed
;      and killed
%include "os2test.inc"
%include "common.inc"
PROGRAM "HOSTILE"
IMPORTS "DOSCALLS", "PMWIN", "PMSHAPI"
PROCS
bss_size equ 0
stack_size equ 0x8000

%define FLAG_DF 0x400
%define FLAG_AC 0x40000

entry:
  push ebp
  mov ebp, esp
  mov esi, [ebp + 20]        ; command line: program name, then the arguments
.skip: lodsb
  test al, al
  jnz .skip
.blank: lodsb
  cmp al, ' '
  je .blank
  cmp al, 'd'
  je case_flags
  cmp al, 'g'
  je case_gs
  cmp al, 'f'
  je case_gs_fault
  cmp al, 'a'
  je case_alignment
  cmp al, 'h'
  je case_alignment_handled
  cmp al, 'p'
  je case_pointers
  cmp al, 'k'
  je case_kill
  EXIT 2

case_flags:
  std
  pushfd
  or dword [esp], FLAG_AC
  popfd
  WRITE {"written with DF and AC set", 13, 10}
  pushfd
  pop eax
  and eax, FLAG_DF | FLAG_AC
  CHECK FLAG_DF | FLAG_AC
  push dword 20
  push dword 1
  CALLDLL 2, 829             ; WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)
  add esp, 8
  CHECK 1024
  cld
  pushfd
  and dword [esp], ~FLAG_AC
  popfd
  WRITE {"flags kept", 13, 10}
  EXIT 0

case_gs:
  xor eax, eax
  mov gs, ax
  mov es, ax                 ; host string instructions use ES
  WRITE {"written with GS null", 13, 10}
  mov ax, gs
  movzx eax, ax
  CHECK 0
  mov ax, es
  movzx eax, ax
  CHECK 0
  push dword pib_ptr
  push dword tib_ptr
  CALLDLL 1, 312             ; DosGetInfoBlocks
  add esp, 8
  CHECK 0
  mov ax, gs
  movzx eax, ax
  CHECK 0
  WRITE {"GS kept", 13, 10}
  EXIT 0

case_gs_fault:
  xor eax, eax
  mov gs, ax
  mov dword [0x10], 1
  EXIT 1

case_alignment:
  pushfd
  or dword [esp], FLAG_AC
  popfd
  mov eax, [esp + 1]
  EXIT 1

case_alignment_handled:
  push dword handler
  push dword 0
  push esp
  CALLDLL 1, 354             ; DosSetExceptionHandler
  add esp, 4
  xor eax, eax
  mov gs, ax
  pushfd
  or dword [esp], FLAG_AC
  popfd
  mov eax, [misaligned + 1]  ; the handler clears AC and lets it run again
  cmp eax, 0x04030201
  jne .bad
  mov ax, gs
  movzx eax, ax
  CHECK 0
  cmp dword [handled], 1
  jne .bad
  WRITE {"alignment check handled", 13, 10}
  EXIT 0
.bad:
  EXIT 1

handler:                     ; (report, registration, context, dispatcher)
  mov eax, [esp + 4]
  cmp dword [eax], 0xC000009E   ; XCPT_DATATYPE_MISALIGNMENT
  jne .search
  mov eax, [esp + 12]
  and dword [eax + 164], ~FLAG_AC  ; context eflags
  inc dword [handled]
  mov eax, 0xFFFFFFFF        ; XCPT_CONTINUE_EXECUTION
  ret
.search:
  xor eax, eax
  ret

; Each pointer case calls an entry with one pointer into os2run's own
; memory (the address of an import: host code) or a bad one.
case_pointers:
  IMPADDR 1, 282
  mov [host_ptr], eax
  push dword written
  push dword 4
  push eax
  push dword 1
  CALLDLL 1, 282             ; DosWrite of host code
  add esp, 16
  CHECK 487
  push dword [host_ptr]
  push dword 0
  push dword text
  push dword 1
  CALLDLL 1, 282             ; DosWrite's count into host code
  add esp, 16
  CHECK 487
  push dword read_count
  push dword 4
  push dword [host_ptr]
  push dword 0
  CALLDLL 1, 281             ; DosRead into host code
  add esp, 16
  CHECK 487
  push dword pib_ptr
  push dword [host_ptr]
  CALLDLL 1, 312             ; DosGetInfoBlocks
  add esp, 8
  CHECK 487
  push dword [host_ptr]
  push dword 260
  push dword [ebp + 8]
  CALLDLL 1, 320             ; DosQueryModuleName into host code
  add esp, 12
  CHECK 487
  push dword module_handle
  push dword [host_ptr]
  CALLDLL 1, 319             ; DosQueryModuleHandle of a name in host code
  add esp, 8
  CHECK 487
  push dword [host_ptr]
  push dword doscalls
  CALLDLL 1, 319             ; ... with the handle into host code
  add esp, 8
  CHECK 487
  push dword module_handle
  push dword doscalls
  CALLDLL 1, 319
  add esp, 8
  CHECK 0
  push dword [host_ptr]
  push dword 0
  push dword 282
  push dword [module_handle]
  CALLDLL 1, 321             ; DosQueryProcAddr into host code
  add esp, 16
  CHECK 487
  push dword 16
  push dword 0
  push dword 282
  push dword [module_handle]
  CALLDLL 1, 321             ; ... into the first page
  add esp, 16
  CHECK 487
  push dword 0x2000
  push dword 0
  push dword 0
  push dword thread_entry
  push dword [host_ptr]
  CALLDLL 1, 311             ; DosCreateThread with its id into host code
  add esp, 20
  CHECK 487
  push dword 0
  push dword [host_ptr]
  CALLDLL 1, 349             ; DosWaitThread
  add esp, 8
  CHECK 487
  push dword 0
  push dword 0
  push dword name_buffer
  push dword [host_ptr]
  push dword 1
  push dword 1
  CALLDLL 2, 789             ; WinMessageBox with its text in host code
  add esp, 24
  CHECK 0xFFFF
  push dword 8
  push dword [host_ptr]
  push dword text
  push dword text
  push dword text
  push dword 0xFFFFFFFF
  CALLDLL 3, 115             ; PrfQueryProfileString into host code
  add esp, 24
  CHECK 0
  WRITE {"pointers refused", 13, 10}
  EXIT 0

thread_entry:
  xor eax, eax
  ret

case_kill:
  push dword 0x4000
  push dword 0
  push dword 0
  push dword spinner
  push dword spinner_tid
  CALLDLL 1, 311             ; DosCreateThread
  add esp, 20
  CHECK 0
.started:
  cmp dword [spinning], 100
  jb .started
  push dword [spinner_tid]
  CALLDLL 1, 238             ; DosSuspendThread
  add esp, 4
  CHECK 0
  push dword [spinner_tid]
  CALLDLL 1, 237             ; DosResumeThread
  add esp, 4
  CHECK 0
.kill:
  push dword [spinner_tid]
  CALLDLL 1, 111             ; DosKillThread
  add esp, 4
  cmp eax, 170               ; ERROR_BUSY: inside a service, try again
  je .kill
  CHECK 0
  push dword 0
  push dword spinner_tid
  CALLDLL 1, 349             ; DosWaitThread
  add esp, 8
  CHECK 0
  WRITE {"spinner killed", 13, 10}
  EXIT 0

spinner:
  xor eax, eax
  mov gs, ax
  pushfd
  or dword [esp], FLAG_AC
  popfd
.spin:
  inc dword [spinning]
  jmp .spin

FAIL_HELPER

WRITE_HELPER

section .data
text: db "abcd", 0
doscalls: db "DOSCALLS", 0
align 4
misaligned: db 0, 1, 2, 3, 4, 0, 0, 0  ; read at +1: never aligned
name_buffer: times 16 db 0
align 4
written: dd 0
read_count: dd 0
tib_ptr: dd 0
pib_ptr: dd 0
host_ptr: dd 0
module_handle: dd 0
handled: dd 0
spinner_tid: dd 0
spinning: dd 0

END_IMAGE
