; The headless PMWIN and PMSHAPI entries as a run-time library calls them:
; an anchor block and a message queue for thread 1, the desktop size, a
; message box on standard error, a profile query that falls back to its
; default, WinQueueFromID imported by name, PMWIN and KVTIO32 loaded at run
; time and their entries called through DosQueryProcAddr.  Exit code 0.
%include "os2test.inc"
%include "common.inc"
PROGRAM "PMTEST"
IMPORTS "DOSCALLS", "PMWIN", "PMSHAPI"
PROCS "WinQueueFromID"
bss_size equ 0
stack_size equ 0x8000

entry:
  push dword 0
  CALLDLL 2, 763             ; WinInitialize(0)
  add esp, 4
  test eax, eax
  jz bad
  mov [hab], eax
  push dword 0
  push eax
  CALLDLL 2, 716             ; WinCreateMsgQueue(hab, 0)
  add esp, 8
  test eax, eax
  jz bad
  mov [hmq], eax
  push dword pib_ptr
  push dword tib_ptr
  CALLDLL 1, 312             ; DosGetInfoBlocks
  add esp, 8
  mov eax, [pib_ptr]
  push dword 1               ; thread 1
  push dword [eax]           ; pib_ulpid
  push dword [hab]
  CALLNAMED 2, 0             ; WinQueueFromID
  add esp, 12
  CHECK [hmq]
  push dword 1
  CALLDLL 2, 800             ; WinQueryAnchorBlock(HWND_DESKTOP)
  add esp, 4
  CHECK [hab]
  push dword 1
  CALLDLL 2, 799             ; WinQueryActiveWindow(HWND_DESKTOP)
  add esp, 4
  CHECK 0
  push dword 20
  push dword 1
  CALLDLL 2, 829             ; WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)
  add esp, 8
  CHECK 1024
  push dword 21
  push dword 1
  CALLDLL 2, 829             ; SV_CYSCREEN
  add esp, 8
  CHECK 768
  push dword 0
  push dword 0
  push dword 0x1004
  push dword 0
  CALLDLL 2, 919             ; WinPostMsg(NULLHANDLE, 0x1004, 1, 0)
  add esp, 16
  CHECK 1
  push dword 0x4010
  push dword 0
  push dword caption
  push dword box_text
  push dword 1
  push dword 1
  CALLDLL 2, 789             ; WinMessageBox: OK
  add esp, 24
  CHECK 1
  push dword 0x0104          ; MB_YESNO | MB_DEFBUTTON2
  push dword 0
  push dword caption
  push dword box_text
  push dword 1
  push dword 1
  CALLDLL 2, 789
  add esp, 24
  CHECK 7                    ; MBID_NO
  push dword 2
  push dword 1
  CALLDLL 2, 701             ; WinAlarm(HWND_DESKTOP, WA_ERROR)
  add esp, 8
  CHECK 1
  push dword 255
  push dword buffer
  push dword default_text
  push dword key
  push dword app
  push dword 0xFFFFFFFF
  CALLDLL 3, 115             ; PrfQueryProfileString(HINI_USERPROFILE, ...)
  add esp, 24
  CHECK 7                    ; with the terminating zero
  push dword 7
  push dword key
  push dword app
  push dword 0xFFFFFFFF
  CALLDLL 3, 114             ; PrfQueryProfileInt: the default
  add esp, 16
  CHECK 7
  push dword 6
  push dword buffer
  call write
  WRITE {13, 10}
  ; loaded at run time, as the console object loads KVTIO32: the entries
  ; that DosQueryProcAddr gives are called like imports
  push dword module_handle
  push dword pmwin_name
  push dword 16
  push dword fail_name
  CALLDLL 1, 318             ; DosLoadModule("PMWIN")
  add esp, 16
  CHECK 0
  push dword proc_address
  push dword 0
  push dword 829
  push dword [module_handle]
  CALLDLL 1, 321             ; DosQueryProcAddr(WinQuerySysValue)
  add esp, 16
  CHECK 0
  push dword 21
  push dword 1
  call [proc_address]
  add esp, 8
  CHECK 768
  push dword proc_address
  push dword queue_from_id
  push dword 0
  push dword [module_handle]
  CALLDLL 1, 321             ; DosQueryProcAddr by name
  add esp, 16
  CHECK 0
  mov eax, [pib_ptr]
  push dword 1
  push dword [eax]
  push dword [hab]
  call [proc_address]
  add esp, 12
  CHECK [hmq]
  push dword module_handle
  push dword kvtio_name
  push dword 16
  push dword fail_name
  CALLDLL 1, 318             ; DosLoadModule("KVTIO32")
  add esp, 16
  CHECK 0
  push dword proc_address
  push dword 0
  push dword 4
  push dword [module_handle]
  CALLDLL 1, 321             ; DosQueryProcAddr(cursor row)
  add esp, 16
  CHECK 0
  call [proc_address]
  dec eax                    ; a row of the 80 x 25 screen, 1-based
  cmp eax, 25
  jb .row_ok
  call fail
.row_ok:
  push dword [hmq]
  CALLDLL 2, 726             ; WinDestroyMsgQueue
  add esp, 4
  CHECK 1
  push dword [hab]
  CALLDLL 2, 888             ; WinTerminate
  add esp, 4
  CHECK 1
  WRITE {"pm ok", 13, 10}
  EXIT 0
bad:
  EXIT 1

FAIL_HELPER

WRITE_HELPER

section .data
caption: db "Runtime error", 0
box_text: db "Runtime error 204", 13, "second line", 0
app: db "PM_National", 0
key: db "iCountry", 0
default_text: db "dflt:1", 0
buffer: times 256 db 0
pmwin_name: db "PMWIN", 0
kvtio_name: db "KVTIO32", 0
queue_from_id: db "WinQueueFromID", 0
fail_name: times 16 db 0
align 4
module_handle: dd 0
proc_address: dd 0
hab: dd 0
hmq: dd 0
tib_ptr: dd 0
pib_ptr: dd 0

END_IMAGE
