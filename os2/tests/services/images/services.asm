; Exercises the DOSCALLS and KVTIO32 services from guest code: memory,
; files and directories (with case-insensitive names and backslashes),
; a directory search, a recursive mutex, the environment, the current disk
; and the virtual screen.  Prints one line per area; exit code 0.
%include "os2test.inc"
%include "common.inc"
PROGRAM "SERVICES"
IMPORTS "DOSCALLS", "KVTIO32"
PROCS
bss_size equ 16
stack_size equ 0x8000

entry:
  ; --- memory
  push dword 0x13              ; PAG_READ | PAG_WRITE | PAG_COMMIT
  push dword 70000
  push dword mem_ptr
  CALLDLL 1, 299               ; DosAllocMem
  add esp, 12
  CHECK 0
  mov edi, [mem_ptr]
  cmp edi, 0x20000000
  jae .badmem
  test edi, 0xFFFF
  jnz .badmem
  mov dword [edi + 69996], 0x12345678
  push edi
  CALLDLL 1, 304               ; DosFreeMem
  add esp, 4
  CHECK 0
  push dword [mem_ptr]
  CALLDLL 1, 304
  add esp, 4
  CHECK 487                    ; freed already
  WRITE {"memory ok", 13, 10}

  ; --- files
  push dword 0
  push dword dir_name
  CALLDLL 1, 270               ; DosCreateDir("SvcDir")
  add esp, 8
  CHECK 0
  push dword 0                 ; no EAs
  push dword 0x42              ; read/write, deny none
  push dword 0x12              ; replace or create
  push dword 0
  push dword 0
  push dword action
  push dword handle
  push dword file_name         ; "svcdir\File.Txt"
  CALLDLL 1, 273               ; DosOpen
  add esp, 32
  CHECK 0
  cmp dword [action], 2        ; created
  jne .badfile
  push dword count
  push dword 4
  push dword text
  push dword [handle]
  CALLDLL 1, 282               ; DosWrite
  add esp, 16
  CHECK 0
  push dword [handle]
  CALLDLL 1, 257               ; DosClose
  add esp, 4
  CHECK 0
  push dword 0
  push dword 0x40              ; read only, deny none
  push dword 0x01              ; open if it exists
  push dword 0
  push dword 0
  push dword action
  push dword handle
  push dword upper_name        ; "SVCDIR/FILE.TXT"
  CALLDLL 1, 273
  add esp, 32
  CHECK 0
  push dword count
  push dword 16
  push dword buffer
  push dword [handle]
  CALLDLL 1, 281               ; DosRead
  add esp, 16
  CHECK 0
  cmp dword [count], 4
  jne .badfile
  mov eax, [buffer]
  cmp eax, [text]
  jne .badfile
  push dword [handle]
  CALLDLL 1, 257
  add esp, 4
  push dword 24
  push dword buffer
  push dword 1
  push dword upper_name
  CALLDLL 1, 223               ; DosQueryPathInfo level 1
  add esp, 16
  CHECK 0
  cmp dword [buffer + 12], 4   ; cbFile
  jne .badfile
  push dword 0
  push dword 0x40
  push dword 0x01
  push dword 0
  push dword 0
  push dword action
  push dword handle
  push dword missing_name
  CALLDLL 1, 273
  add esp, 32
  CHECK 110                    ; ERROR_OPEN_FAILED
  push dword missing_path
  CALLDLL 1, 259               ; DosDelete
  add esp, 4
  CHECK 3                      ; ERROR_PATH_NOT_FOUND
  WRITE {"files ok", 13, 10}

  ; --- search
  mov dword [hdir], 0xFFFFFFFF
  mov dword [count], 5
  push dword 1                 ; FIL_STANDARD
  push dword count
  push dword 300
  push dword buffer
  push dword 0
  push dword hdir
  push dword pattern           ; "SVCDIR\*.TXT"
  CALLDLL 1, 264               ; DosFindFirst
  add esp, 28
  CHECK 0
  cmp dword [count], 1
  jne .badfind
  cmp dword [buffer + 29], 'File'
  jne .badfind
  push dword [hdir]
  CALLDLL 1, 263               ; DosFindClose
  add esp, 4
  CHECK 0
  push dword upper_name
  CALLDLL 1, 259               ; DosDelete
  add esp, 4
  CHECK 0
  push dword dir_name
  CALLDLL 1, 226               ; DosDeleteDir
  add esp, 4
  CHECK 0
  WRITE {"search ok", 13, 10}

  ; --- mutex, environment, disk
  push dword 0
  push dword 0
  push dword mutex
  push dword 0
  CALLDLL 1, 331               ; DosCreateMutexSem
  add esp, 16
  CHECK 0
  push dword -1
  push dword [mutex]
  CALLDLL 1, 334               ; DosRequestMutexSem
  add esp, 8
  CHECK 0
  push dword 0
  push dword [mutex]
  CALLDLL 1, 334
  add esp, 8
  CHECK 0
  push dword [mutex]
  CALLDLL 1, 335               ; DosReleaseMutexSem
  add esp, 4
  push dword [mutex]
  CALLDLL 1, 335
  add esp, 4
  CHECK 0
  push dword [mutex]
  CALLDLL 1, 335
  add esp, 4
  CHECK 288                    ; ERROR_NOT_OWNER
  push dword value
  push dword env_name
  CALLDLL 1, 227               ; DosScanEnv("PATH")
  add esp, 8
  CHECK 0
  push dword logical
  push dword disk
  CALLDLL 1, 275               ; DosQueryCurrentDisk
  add esp, 8
  CHECK 0
  cmp dword [disk], 3          ; C:
  jne .baddisk
  WRITE {"mutex env disk ok", 13, 10}

  ; --- virtual screen: text written to standard output moves its cursor
  CALLDLL 2, 4                 ; cursor row (1-based)
  mov [row], eax
  WRITE {"screen: ab", 13, 10, "cd"}
  CALLDLL 2, 4
  sub eax, [row]
  CHECK 1
  CALLDLL 2, 3                 ; cursor column
  CHECK 3
  mov word [mode], 34
  push dword 0
  push dword mode
  CALLDLL 2, 33                ; video mode
  add esp, 8
  CHECK 0
  cmp word [mode + 4], 80
  jne .badscreen
  WRITE {" ok", 13, 10}
  EXIT 0

.badmem:
  push dword __LINE__
  jmp fail
.badfile:
  push dword __LINE__
  jmp fail
.badfind:
  push dword __LINE__
  jmp fail
.baddisk:
  push dword __LINE__
  jmp fail
.badscreen:
  push dword __LINE__
  jmp fail

FAIL_HELPER

WRITE_HELPER

section .data
dir_name: db "SvcDir", 0
file_name: db "svcdir\File.Txt", 0
upper_name: db "SVCDIR/FILE.TXT", 0
missing_name: db "no-such-file.txt", 0
missing_path: db "no-such-dir\x.txt", 0
pattern: db "SVCDIR\*.TXT", 0
env_name: db "PATH", 0
text: db "data"
mem_ptr: dd 0
handle: dd 0
action: dd 0
count: dd 0
hdir: dd 0
mutex: dd 0
value: dd 0
disk: dd 0
logical: dd 0
row: dd 0
mode: times 34 db 0
buffer: times 300 db 0

END_IMAGE
