; Imports the three functions of LIB3 by name and Greet of LIBB; exits with
; Alpha + 2 * Mid + 4 * Zeta + Greet (10 + 40 + 120 + 5 = 175).
%include "petest.inc"
PE_BEGIN 0
DLLS 'KERNEL32', 'LIB3', 'LIBB'
start:
  CALLIMP 2, 'Alpha'
  mov esi, eax
  CALLIMP 2, 'Mid'
  lea esi, [esi + 2 * eax]
  CALLIMP 2, 'Zeta'
  lea esi, [esi + 4 * eax]
  CALLIMP 3, 'Greet'
  add esi, eax
  push esi
  CALLIMP 1, 'ExitProcess'
PE_END start, 0
