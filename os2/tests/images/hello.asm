; Writes a greeting and the argument text, checks that FS reaches the
; thread information block, and ends with exit code 7.
%include "os2test.inc"
PROGRAM "HELLO"
IMPORTS "DOSCALLS"
PROCS
bss_size equ 16
stack_size equ 0x8000

entry:
  push ebp
  mov ebp, esp
  push dword msg_len
  push dword msg
  call write
  ; the argument text follows the program name in the command-line block
  mov esi, [ebp + 20]
.skip: lodsb
  test al, al
  jnz .skip
  mov edi, esi
  xor ecx, ecx
.len: cmp byte [edi + ecx], 0
  je .got
  inc ecx
  jmp .len
.got:
  push ecx
  push esi
  call write
  push dword 1
  push dword newline
  call write
  ; DosGetInfoBlocks gives the TIB that FS points at
  push dword pib_ptr
  push dword tib_ptr
  CALLDLL 1, 312
  add esp, 8
  mov eax, [tib_ptr]
  mov ebx, [eax + 12]        ; tib_ptib2
  mov ebx, [ebx]             ; tib2_ultid
  cmp ebx, 1
  jne .bad
  mov ecx, [fs:0x14]         ; tib_ordinal through FS
  cmp ecx, [eax + 0x14]
  jne .bad
  mov eax, [pib_ptr]
  mov ecx, [eax + 16]        ; pib_pchenv
  cmp ecx, [ebp + 16]
  jne .bad
  mov ecx, [eax + 12]        ; pib_pchcmd
  cmp ecx, [ebp + 20]
  jne .bad
  mov ecx, [eax + 8]         ; pib_hmte
  cmp ecx, [ebp + 8]
  jne .bad
  push dword path
  push dword 260
  push ecx
  CALLDLL 1, 320             ; DosQueryModuleName: the OS/2 path of the program
  add esp, 12
  test eax, eax
  jnz .bad
  cmp word [path], 'C:'
  jne .bad
  cmp byte [path + 2], '\'
  jne .bad
  push dword 7
  push dword 1
  CALLDLL 1, 234             ; DosExit(EXIT_PROCESS, 7)
.bad:
  push dword 99
  push dword 1
  CALLDLL 1, 234

write:                       ; write(text, length) to standard output
  push ebp
  mov ebp, esp
  push dword written
  push dword [ebp + 12]
  push dword [ebp + 8]
  push dword 1
  CALLDLL 1, 282             ; DosWrite
  add esp, 16
  pop ebp
  ret 8

section .data
msg: db "hello from os2run: "
msg_len equ $ - msg
newline: db 10
written: dd 0
tib_ptr: dd 0
pib_ptr: dd 0
path: times 260 db 0

END_IMAGE
