; A library exporting three functions in an order that is not alphabetical.
; Each reads its result from the data through an absolute address and calls
; a helper through an absolute code address: both need relocation when the
; library is not loaded at its base.
%include "petest.inc"
PE_BEGIN 1
DLLS 'KERNEL32'
LIBRARY_ENTRY
helper:
  mov eax, [ebx]
  ret
zeta:
  mov ebx, strict dword zeta_value
  FIX_DATA $-4
  jmp fetch
alpha:
  mov ebx, strict dword alpha_value
  FIX_DATA $-4
  jmp fetch
mid:
  mov ebx, strict dword mid_value
  FIX_DATA $-4
fetch:
  push ebx
  mov ecx, strict dword helper
  FIX_CODE $-4
  call ecx
  pop ebx
  ret
EXPORT 'Zeta', zeta, 1
EXPORT 'Alpha', alpha, 1
EXPORT 'Mid', mid, 1
EXPORT 'Values', alpha_value, 2
section data
alpha_value: dd 10
mid_value: dd 20
zeta_value: dd 30
section code
PE_END library_entry, 0
