; Finds resources 1 and 2 of type 10 in its own file, prints their bytes and
; exits with the sum of their sizes.
%include "petest.inc"
PE_BEGIN 0
DLLS 'KERNEL32'

%macro PRINT_RESOURCE 1
  push 10                       ; type
  push %1                       ; id
  push 0                        ; this program
  CALLIMP 1, 'FindResourceA'
  mov ebx, eax
  push ebx
  push 0
  CALLIMP 1, 'SizeofResource'
  add [total], eax
  FIX_DATA $-4
  mov edi, eax
  push ebx
  push 0
  CALLIMP 1, 'LoadResource'
  push eax
  CALLIMP 1, 'LockResource'
  mov esi, eax
  push -11
  CALLIMP 1, 'GetStdHandle'
  push 0
  push strict dword written
  FIX_DATA $-4
  push edi
  push esi
  push eax
  CALLIMP 1, 'WriteFile'
%endmacro

start:
  PRINT_RESOURCE 1
  PRINT_RESOURCE 2
  push dword [total]
  FIX_DATA $-4
  CALLIMP 1, 'ExitProcess'
section data
total: dd 0
written: dd 0
section code
PE_END start, 0
