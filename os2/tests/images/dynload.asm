; Loads DLLs at run time only: a failing initialisation is reported, a
; good DLL is initialised when loaded and terminated when freed.
%include "os2test.inc"
%include "common.inc"
PROGRAM "DYNLOAD"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 0
stack_size equ 0x8000

entry:
  push dword hmod
  push dword failing
  push dword 32
  push dword failname
  CALLDLL 1, 318             ; DosLoadModule
  add esp, 16
  cmp eax, 295               ; ERROR_INIT_ROUTINE_FAILED
  jne bad
  push dword hmod
  push dword failing
  push dword 32
  push dword failname
  CALLDLL 1, 318             ; fails again: it was not kept
  add esp, 16
  cmp eax, 295
  jne bad
  push dword hmod
  push dword good
  push dword 32
  push dword failname
  CALLDLL 1, 318
  add esp, 16
  test eax, eax
  jnz bad
  push dword pfn
  push dword 0
  push dword 3               ; GetInitCount
  push dword [hmod]
  CALLDLL 1, 321
  add esp, 16
  test eax, eax
  jnz bad
  call [pfn]
  cmp eax, 1
  jne bad
  push dword pfn
  push dword 0
  push dword 2               ; an ordinal the DLL does not have
  push dword [hmod]
  CALLDLL 1, 321
  add esp, 16
  cmp eax, 127               ; ERROR_PROC_NOT_FOUND
  jne bad
  WRITE {"dynamic ok", 10}
  push dword [hmod]
  CALLDLL 1, 322             ; DosFreeModule: the last reference
  add esp, 4
  test eax, eax
  jnz bad
  push dword [hmod]
  CALLDLL 1, 322             ; the handle is gone
  add esp, 4
  cmp eax, 6                 ; ERROR_INVALID_HANDLE
  jne bad
  WRITE {"after free", 10}
  EXIT 0
bad:
  EXIT 99

WRITE_HELPER

section .data
hmod: dd 0
pfn: dd 0
failname: times 32 db 0
failing: db "FAILDLL", 0
good: db "testdll.dll", 0
END_IMAGE
