// Calls of window procedures.  A procedure is an address a program can
// call: a guest routine, or the gate stub of one of os2run's own
// procedures (the predefined classes), which programs get back from
// WinSubclassWindow and call themselves.  The window system calls its own
// procedures directly and guest ones through CallGuest.
#pragma once

#include <cstdint>

#define PMPROC __attribute__((cdecl))

namespace os2::pm {

using HostProc = uint32_t(PMPROC *)(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);

// The address programs call for one of os2run's procedures.  The procedure
// must be a registered export (its file's export table), so that its gate
// stub exists.
uint32_t PublicAddress(HostProc proc);
// Calls the procedure at `address`; the caller holds no lock.
uint32_t CallProcedure(uint32_t address, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);

}  // namespace os2::pm
