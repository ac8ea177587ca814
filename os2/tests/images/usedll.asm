; Uses TESTDLL through imports by ordinal and by name, an imported
; variable's address, and DosLoadModule / DosQueryProcAddr.
%include "os2test.inc"
%include "common.inc"
PROGRAM "USEDLL"
IMPORTS "DOSCALLS", "TESTDLL"
PROCS "GetInitCount"
bss_size equ 0
stack_size equ 0x8000

entry:
  push dword 3
  push dword 2
  CALLDLL 2, 1               ; AddNumbers by ordinal
  add esp, 8
  cmp eax, 5
  jne bad
  CALLNAMED 2, 0             ; GetInitCount by name
  cmp eax, 1
  jne bad
  CALLDLL 2, 300             ; behind the ordinal gap
  cmp eax, 300
  jne bad
  IMPADDR 2, 4               ; address of the exported variable
  cmp dword [eax], 0x1234
  jne bad
  push dword hmod
  push dword dllname
  push dword 32
  push dword failname
  CALLDLL 1, 318             ; DosLoadModule: already loaded, no second init
  add esp, 16
  test eax, eax
  jnz bad
  push dword pfn
  push dword procname
  push dword 0
  push dword [hmod]
  CALLDLL 1, 321             ; DosQueryProcAddr by name
  add esp, 16
  test eax, eax
  jnz bad
  push dword 20
  push dword 10
  call [pfn]
  add esp, 8
  cmp eax, 30
  jne bad
  push dword pfn2
  push dword 0
  push dword 1
  push dword [hmod]
  CALLDLL 1, 321             ; by ordinal: the same entry
  add esp, 16
  mov eax, [pfn2]
  cmp eax, [pfn]
  jne bad
  push dword hmod2
  push dword dllname
  CALLDLL 1, 319             ; DosQueryModuleHandle
  add esp, 8
  mov eax, [hmod2]
  cmp eax, [hmod]
  jne bad
  push dword hmod2
  push dword noname
  push dword 32
  push dword failname
  CALLDLL 1, 318             ; a DLL that does not exist
  add esp, 16
  cmp eax, 126               ; ERROR_MOD_NOT_FOUND
  jne bad
  cmp dword [failname], 'NOSU'
  jne bad
  push dword [hmod]
  CALLDLL 1, 322             ; DosFreeModule: the static import keeps it
  add esp, 4
  test eax, eax
  jnz bad
  CALLNAMED 2, 0
  cmp eax, 1
  jne bad
  WRITE {"dll ok", 10}
  EXIT 0
bad:
  EXIT 99

WRITE_HELPER

section .data
hmod: dd 0
hmod2: dd 0
pfn: dd 0
pfn2: dd 0
failname: times 32 db 0
dllname: db "TESTDLL", 0
noname: db "NOSUCH", 0
procname: db "AddNumbers", 0

END_IMAGE
