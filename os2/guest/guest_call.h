// Crossing between host code and guest code.
//
// Guest code calls services directly (they are plain cdecl functions) and
// they run on the guest's stack.  Host code enters guest code only through
// CallGuest, which saves the host registers and stack, so that a guest
// routine that clobbers callee-saved registers or removes its own arguments
// (a library entry returns with RET 8) cannot disturb the host.
#pragma once

#include <cstdint>

namespace os2 {

// Calls the guest routine at `entry` with `count` dword arguments (pushed
// right to left).  With `stackTop` 0 it runs below the current stack
// (a service calling back into the guest), otherwise on a fresh stack whose
// first free byte is below stackTop.  Returns the routine's EAX.
uint32_t CallGuest(uint32_t entry, uint32_t stackTop, const uint32_t *args, uint32_t count);
// True once any guest code has run in this process.
bool GuestCodeRan();

// Leaves guest code for good: the outermost CallGuest of this thread
// returns `result`; every guest and service frame in between is dropped.
[[noreturn]] void LeaveGuest(uint32_t result);

// Registers of a context to continue at.
struct ResumeRegisters {
  uint32_t eax, ecx, edx, ebx, esi, edi, ebp, esp, eip, eflags, es, ds, gs;
};
// Loads the registers and continues there (writes 28 bytes below esp).
[[noreturn]] void ResumeAt(const ResumeRegisters *regs);

}  // namespace os2

extern "C" {
// The host stack pointer of the innermost CallGuest of this thread (0 when
// the thread runs no guest code).
extern __thread uint32_t os2_host_esp;
// Address of a small routine that calls LeaveGuest with the dword at
// [esp + 4]; a signal handler points an interrupted thread at it.
void os2_leave_guest_entry();
}
