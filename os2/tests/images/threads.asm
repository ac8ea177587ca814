; Two threads (one created suspended and resumed) contend for a recursive
; mutex around a non-atomic counter update; a thread that faults handles
; the fault with a handler of its own chain; a spinning thread is
; suspended, resumed and killed; priorities of the calling thread change.
; Every thread checks that FS reaches its own TIB.
%include "os2test.inc"
%include "common.inc"
PROGRAM "THREADS"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000
ROUNDS equ 300

entry:
  push dword 0
  push dword 0
  push dword hmtx
  push dword 0
  CALLDLL 1, 331             ; DosCreateMutexSem(no name, &hmtx, 0, not owned)
  add esp, 16
  test eax, eax
  jnz bad
  push dword 0x4000
  push dword 0               ; running
  push dword 1
  push dword worker
  push dword tid1
  CALLDLL 1, 311             ; DosCreateThread
  add esp, 20
  test eax, eax
  jnz bad
  push dword 0x4000
  push dword 1               ; suspended
  push dword 2
  push dword worker
  push dword tid2
  CALLDLL 1, 311
  add esp, 20
  test eax, eax
  jnz bad
  push dword [tid2]
  CALLDLL 1, 237             ; DosResumeThread
  add esp, 4
  test eax, eax
  jnz bad
  push dword 0x4000
  push dword 0
  push dword 3
  push dword spinner
  push dword tid3
  CALLDLL 1, 311
  add esp, 20
  test eax, eax
  jnz bad
  push dword 0               ; DCWW_WAIT
  push dword tid1
  CALLDLL 1, 349             ; DosWaitThread
  add esp, 8
  test eax, eax
  jnz bad
  push dword 0
  push dword tid2
  CALLDLL 1, 349
  add esp, 8
  test eax, eax
  jnz bad
  cmp dword [counter], 2 * ROUNDS
  jne bad
  cmp dword [tib_bad], 0
  jne bad
  WRITE {"counter ok", 10}

  push dword 0x4000
  push dword 0
  push dword 0
  push dword faulter
  push dword tid4
  CALLDLL 1, 311
  add esp, 20
  test eax, eax
  jnz bad
  push dword 0
  push dword tid4
  CALLDLL 1, 349
  add esp, 8
  cmp dword [fault_handled], 1
  jne bad
  cmp dword [fs:0], 0xFFFFFFFF  ; thread 1's chain is untouched
  jne bad
  WRITE {"thread fault handled", 10}

  push dword 0               ; this thread
  push dword 5
  push dword 1               ; idle class, level 5
  push dword 2               ; PRTYS_THREAD
  CALLDLL 1, 236             ; DosSetPriority
  add esp, 16
  test eax, eax
  jnz bad
  mov eax, [fs:12]           ; tib_ptib2
  cmp dword [eax + 4], 0x0105
  jne bad
  push dword 0
  push dword 0
  push dword 9               ; no such class
  push dword 2
  CALLDLL 1, 236
  add esp, 16
  cmp eax, 307               ; ERROR_INVALID_PCLASS
  jne bad

.spin_started:
  cmp dword [spinning], 0
  je .spin_started
  push dword [tid3]
  CALLDLL 1, 238             ; DosSuspendThread
  add esp, 4
  test eax, eax
  jnz bad
  mov esi, [spinning]
  push dword 50
  CALLDLL 1, 229
  add esp, 4
  cmp esi, [spinning]        ; no progress while suspended
  jne bad
  push dword [tid3]
  CALLDLL 1, 237             ; DosResumeThread
  add esp, 4
  test eax, eax
  jnz bad
  push dword 50
  CALLDLL 1, 229
  add esp, 4
  cmp esi, [spinning]
  je bad
  WRITE {"suspended and resumed", 10}
.kill:
  push dword [tid3]
  CALLDLL 1, 111             ; DosKillThread
  add esp, 4
  cmp eax, 170               ; busy: the thread was in a service; try again
  je .kill
  test eax, eax
  jnz bad
  push dword 0
  push dword tid3
  CALLDLL 1, 349
  add esp, 8
  test eax, eax
  jnz bad
  push dword 1               ; DCWW_NOWAIT on a thread that is gone
  push dword tid3
  CALLDLL 1, 349
  add esp, 8
  cmp eax, 309               ; ERROR_INVALID_THREADID
  jne bad
  WRITE {"killed", 10}
  EXIT 0
bad:
  EXIT 99

worker:                      ; worker(parameter)
  push ebp
  mov ebp, esp
  push ebx
  sub esp, 8
  lea eax, [esp]
  push dword 0
  push eax
  CALLDLL 1, 312             ; DosGetInfoBlocks(&tib, 0)
  add esp, 8
  mov eax, [esp]
  mov ecx, [fs:0x14]
  cmp ecx, [eax + 0x14]
  jne .tib_bad
  cmp ecx, 1                 ; not thread 1
  jne .tib_ok
.tib_bad:
  mov dword [tib_bad], 1
.tib_ok:
  mov ebx, ROUNDS
.round:
  push dword -1
  push dword [hmtx]
  CALLDLL 1, 334             ; DosRequestMutexSem
  add esp, 8
  push dword -1
  push dword [hmtx]
  CALLDLL 1, 334             ; again: the mutex is recursive
  add esp, 8
  mov eax, [counter]
  push eax
  push dword 0
  CALLDLL 1, 229             ; DosSleep(0) between read and write
  add esp, 4
  pop eax
  inc eax
  mov [counter], eax
  push dword [hmtx]
  CALLDLL 1, 335             ; DosReleaseMutexSem
  add esp, 4
  push dword [hmtx]
  CALLDLL 1, 335
  add esp, 4
  dec ebx
  jnz .round
  add esp, 8
  pop ebx
  pop ebp
  xor eax, eax
  ret

spinner:
  inc dword [spinning]
  jmp spinner

faulter:                     ; a fault handled on this thread's own chain
  push ebp
  mov ebp, esp
  push dword fault_handler
  push dword 0
  push esp
  CALLDLL 1, 354
  add esp, 4
  cmp [fs:0], esp
  jne .out
  mov [0x10], eax            ; 5 bytes
  push esp
  CALLDLL 1, 355
  add esp, 4
.out:
  leave
  xor eax, eax
  ret

fault_handler:
  mov eax, [esp + 4]
  cmp dword [eax], 0xC0000005
  jne .search
  mov eax, [esp + 12]
  add dword [eax + 0x9C], 5
  mov dword [fault_handled], 1
  mov eax, -1
  ret
.search:
  xor eax, eax
  ret

WRITE_HELPER

section .data
hmtx: dd 0
tid1: dd 0
tid2: dd 0
tid3: dd 0
tid4: dd 0
fault_handled: dd 0
counter: dd 0
tib_bad: dd 0
spinning: dd 0

END_IMAGE
