; A complete LX program written by hand (no MZ stub), whose fixup records
; cover every source type (byte, selector, 16:16, 16-bit offset, 16:32,
; 32-bit offset, self-relative), every target kind (internal, import by
; ordinal, import by name, entry table), 8/16/32-bit ordinals, 16-bit
; object and module numbers, additive values, a source list and a field
; that starts on the page before its record; and a resource object, which
; has no base and goes anywhere, forwarder entries and an iterated page.  The program checks every
; field and exits with the number of the first wrong one, or prints
; "fixups ok" and exits with 0.
bits 32
%define CODE 0x10000
%define DATA 0x20000
%define ITER 0x40000

%define CODE_FILE 0x400
%define DATA_FILE 0x800
%define RES_FILE 0x2800
%define ITER_FILE 0x2A00
section .hdr start=0
section .code start=CODE_FILE vstart=CODE
section .data start=DATA_FILE vstart=DATA

section .hdr
lx:
  db "LX", 0, 0
  dd 0                       ; format level
  dw 2, 1                    ; 386, OS/2
  dd 0                       ; module version
  dd 0x200                   ; program, window compatible
  dd 5                       ; pages
  dd 1, entry - CODE         ; EIP
  dd 2, 0x12000              ; ESP: top of the data object
  dd 4096, 0                 ; page size and shift
  dd fixup_end - fixup_pages, 0
  dd loader_end - objects, 0
  dd objects - lx, 4
  dd pages - lx, 0
  dd resources - lx, 1
  dd resident - lx, entries - lx
  dd 0, 0                    ; module directives
  dd fixup_pages - lx, records - lx
  dd import_modules - lx, 1
  dd import_procs - lx, 0
  dd CODE_FILE               ; data pages
  dd 0, 0, 0, 0
  dd 2                       ; automatic data object
  dd 0, 0, 0, 0, 0
  dd 0x8000                  ; stack size
  times 196 - ($ - lx) db 0
objects:
  dd 0x1000, CODE, 0x2005, 1, 1, 0
  dd 0x12000, DATA, 0x2003, 2, 2, 0
  dd 16, 0, 0x2039, 4, 1, 0  ; a resource object: no base of its own
  dd 0x1000, ITER, 0x2003, 5, 1, 0  ; one iterated page
pages:
  dd 0
  dw code_end - CODE, 0
  dd DATA_FILE - CODE_FILE
  dw 4096, 0
  dd DATA_FILE - CODE_FILE + 4096
  dw data_end - DATA - 4096, 0
  dd DATA_FILE - CODE_FILE + 8192
  dw 16, 0
  dd ITER_FILE - CODE_FILE
  dw iter_end - iter_start, 1   ; iterated
resources:
  dw 1, 1                    ; type, name
  dd 16
  dw 3
  dd 0
resident:
  db 6, "FIXUPS"
  dw 0
  db 0
entries:
  db 1, 3
  dw 1
  db 1
  dd entry - CODE            ; ordinal 1
  db 1, 3
  dw 2
  db 1
  dd entry_var - DATA        ; ordinal 2
  db 2, 4                    ; forwarders
  dw 0
  db 1                       ; ordinal 3: DOSCALLS.229
  dw 1
  dd 229
  db 0                       ; ordinal 4: DOSCALLS.DosSleep by name
  dw 1
  dd 0
  db 0
loader_end:
fixup_pages:
  dd 0, page1_end - records, page2_end - records, page3_end - records, page3_end - records
  dd page3_end - records
records:
  ; page 1 (code): calls of DosWrite and DosExit, the latter as a source list
  db 0x08, 0x01
  dw call_write - CODE
  db 1
  dw 282
  db 0x28, 0x01, 3, 1
  dw 234
  dw call_exit1 - CODE, call_exit2 - CODE, call_exit3 - CODE
page1_end:
  ; page 2 (data)
  db 0x00, 0x00              ; byte, internal, 16-bit offset
  dw f_byte - DATA
  db 2
  dw 0x80
  db 0x05, 0x00              ; 16-bit offset
  dw f_off16 - DATA
  db 1
  dw 0x0ABC
  db 0x07, 0x40              ; 32-bit offset, 16-bit object number
  dw f_obj16 - DATA
  dw 2
  dw 0x40
  db 0x08, 0x10              ; self-relative, 32-bit target offset
  dw f_rel - DATA
  db 1
  dd 0
  db 0x06, 0x10              ; 16:32 pointer
  dw f_far32 - DATA
  db 1
  dd 0x10
  db 0x03, 0x00              ; 16:16 pointer
  dw f_far16 - DATA
  db 2
  dw magic - DATA
  db 0x02, 0x00              ; selector (no offset)
  dw f_sel - DATA
  db 2
  db 0x07, 0x07              ; entry-table target with a 16-bit additive
  dw f_entry - DATA
  db 2
  dw 8
  db 0x07, 0x81              ; import, 8-bit ordinal
  dw f_imp8 - DATA
  db 1, 229
  db 0x07, 0x02              ; import by name
  dw f_name - DATA
  db 1
  dw 0
  db 0x07, 0x25              ; import with a 32-bit additive
  dw f_add32 - DATA
  db 1
  dw 229
  dd 0x10
  db 0x07, 0x11              ; import, 32-bit ordinal
  dw f_ord32 - DATA
  db 1
  dd 229
  db 0x07, 0x41              ; import, 16-bit module number
  dw f_mod16 - DATA
  dw 1
  dw 229
  db 0x27, 0x10, 2, 2        ; source list, internal
  dd 0x50
  dw f_listA - DATA, f_listB - DATA
  db 0x07, 0x03              ; entry-table target: a forwarder by ordinal
  dw f_fwd1 - DATA
  db 3
  db 0x07, 0x03              ; and one by name
  dw f_fwd2 - DATA
  db 4
page2_end:
  ; page 3 (data): a field that begins two bytes before the page
  db 0x07, 0x10
  dw 0xFFFE
  db 1
  dd 0x20
page3_end:
import_modules:
  db 8, "DOSCALLS"
import_procs:
  db 8, "DosSleep"
fixup_end:

section .code
%macro CHECK 1               ; jump to the failure with number %1 unless ZF
  mov dword [failed], %1
  jne fail
%endmacro

entry:
  cmp byte [f_byte], 0x80
  CHECK 1
  cmp word [f_off16], 0x0ABC
  CHECK 2
  cmp dword [f_obj16], DATA + 0x40
  CHECK 3
  mov eax, [f_rel]
  lea eax, [eax + f_rel + 4]
  cmp eax, CODE
  CHECK 4
  cmp dword [f_far32], CODE + 0x10
  CHECK 5
  mov ax, cs
  cmp [f_far32 + 4], ax
  CHECK 6
  cmp word [f_far16], magic - DATA
  CHECK 7
  mov ax, [f_far16 + 2]      ; read the magic through the 16:16 selector
  mov es, ax
  mov eax, [es:magic - DATA]
  mov cx, ds
  mov es, cx
  cmp eax, [magic]
  CHECK 8
  mov ax, ds
  cmp [f_sel], ax
  CHECK 9
  cmp dword [f_entry], entry_var + 8
  CHECK 10
  mov eax, [f_imp8]
  test eax, eax
  mov dword [failed], 11
  je fail
  cmp eax, [f_name]
  CHECK 12
  add eax, 0x10
  cmp eax, [f_add32]
  CHECK 13
  mov eax, [f_imp8]
  cmp eax, [f_ord32]
  CHECK 14
  cmp eax, [f_mod16]
  CHECK 15
  cmp dword [f_listA], DATA + 0x50
  CHECK 16
  cmp dword [f_listB], DATA + 0x50
  CHECK 17
  cmp dword [f_cross], CODE + 0x20
  CHECK 18
  mov eax, [f_imp8]
  cmp eax, [f_fwd1]
  CHECK 19
  cmp eax, [f_fwd2]
  CHECK 20
  cmp dword [ITER], 'ABAB'
  CHECK 21
  cmp dword [ITER + 196], 'ABAB'
  CHECK 22
  cmp dword [ITER + 200], 'xyz'
  CHECK 23
  cmp dword [ITER + 0xFFC], 0
  CHECK 24
  push dword 0               ; DosSleep(0) through the fixed-up address
  call [f_imp8]
  add esp, 4
  push dword written
  push dword ok_len
  push dword ok_text
  push dword 1
  db 0xE8
call_write: dd 0
  add esp, 16
  push dword 0
  push dword 1
  db 0xE8
call_exit1: dd 0
fail:
  push dword [failed]
  push dword 1
  db 0xE8
call_exit2: dd 0
  push dword 99
  push dword 1
  db 0xE8
call_exit3: dd 0
code_end:

section .data
failed: dd 0
written: dd 0
ok_text: db "fixups ok", 10
ok_len equ $ - ok_text
  align 4
f_byte: db 0
f_off16: dw 0
  align 4
f_obj16: dd 0
f_rel: dd 0
f_far32: dd 0
  dw 0
f_far16: dd 0
f_sel: dw 0
  align 4
f_entry: dd 0
f_imp8: dd 0
f_name: dd 0
f_add32: dd 0
f_ord32: dd 0
f_mod16: dd 0
f_listA: dd 0
f_listB: dd 0
f_fwd1: dd 0
f_fwd2: dd 0
entry_var: dd 0
magic: dd 0x5AA5C33C
  times 4096 - 2 - ($ - $$) db 0
f_cross: dd 0
  dd 0
data_end:

section .res start=RES_FILE
  db "resource bytes!", 0

section .iter start=ITER_FILE
iter_start:
  dw 100, 2                  ; "AB" a hundred times
  db "AB"
  dw 1, 3
  db "xyz"
iter_end:
