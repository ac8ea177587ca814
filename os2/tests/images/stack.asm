; Runaway recursion with a registered handler: the stack cannot grow, and
; the handler sees the guard-page violation, "unable to grow stack" and the
; bad stack in turn (a letter each), running in the thread's overflow
; reserve.  On the bad stack it leaves the recursion: by an unwind and a
; jump to its frame, or by resuming a context it points at a landing.
; Thread 1 does both (the second time after the reserve was left by a
; jump), then a second thread unwinds.
%include "os2test.inc"
%include "common.inc"
PROGRAM "STACK"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

entry:
  mov dword [mode], 0
  call probe
  WRITE {" unwound", 10}
  mov dword [mode], 1
  call probe
  WRITE {" resumed", 10}
  push dword 0x8000
  push dword 0
  push dword 0
  push dword thread2
  push dword tid
  CALLDLL 1, 311             ; DosCreateThread
  add esp, 20
  CHECK 0
  push dword 0               ; DCWW_WAIT
  push dword tid
  CALLDLL 1, 349             ; DosWaitThread
  add esp, 8
  CHECK 0
  cmp dword [thread_done], 1
  jne bad
  EXIT 0
bad:
  EXIT 99

thread2:
  mov dword [mode], 0
  call probe
  WRITE {" unwound on thread 2", 10}
  mov dword [thread_done], 1
  xor eax, eax
  ret

; Registers the handler, recurses until the stack is gone and comes back
; here through the handler; removes the record again.
probe:
  push ebp
  mov ebp, esp
  push ebx
  push esi
  push edi
  push dword handler
  push dword [fs:0]
  mov [fs:0], esp
  mov [reg_ptr], esp
  mov [saved_esp], esp
  mov [saved_ebp], ebp
  mov ebx, 0x1234ABCD
  call recurse
  jmp bad
landing:
  mov esp, [saved_esp]
  mov ebp, [saved_ebp]
  cmp ebx, 0x1234ABCD
  jne bad
  mov eax, [esp]
  mov [fs:0], eax            ; the record is the head again: drop it
  add esp, 8
  pop edi
  pop esi
  pop ebx
  pop ebp
  ret

recurse:
  push ebp
  mov ebp, esp
  sub esp, 1000
  mov [esp], eax             ; touch the new frame
  call recurse
  leave
  ret

handler:                     ; (report, registration, context, dispatcher)
  push ebp
  mov ebp, esp
  mov eax, [ebp + 12]
  cmp eax, [reg_ptr]
  jne bad
  mov eax, [ebp + 8]
  mov eax, [eax]
  cmp eax, 0x80000001        ; XCPT_GUARD_PAGE_VIOLATION
  je .guard
  cmp eax, 0x80010001        ; XCPT_UNABLE_TO_GROW_STACK
  je .grow
  cmp eax, 0xC0000027        ; XCPT_BAD_STACK
  je .bad_stack
  jmp bad
.guard:
  mov eax, [ebp + 8]
  cmp dword [eax + 16], 2    ; two parameters: access, address
  jne bad
  cmp dword [eax + 20], 2    ; a write (the push of a return address)
  jne bad
  WRITE "G"
  jmp .search
.grow:
  WRITE "U"
.search:
  xor eax, eax
  pop ebp
  ret
.bad_stack:
  WRITE "B"
  cmp dword [mode], 1
  je .resume
  push dword 0
  push dword .unwound
  push dword [reg_ptr]
  CALLDLL 1, 357             ; DosUnwindException(own frame, .unwound, none)
.unwound:
  mov ebx, 0x1234ABCD        ; only a resumed context keeps the registers
  jmp landing
.resume:
  mov eax, [ebp + 16]
  mov ecx, [saved_esp]
  mov [eax + 0xA8], ecx      ; context ESP
  mov dword [eax + 0x9C], landing
  mov eax, -1                ; continue execution
  pop ebp
  ret

WRITE_HELPER
FAIL_HELPER

section .data
tid: dd 0
mode: dd 0
reg_ptr: dd 0
saved_esp: dd 0
saved_ebp: dd 0
thread_done: dd 0

END_IMAGE
