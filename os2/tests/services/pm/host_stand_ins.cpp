// The unit tests' side of the window system's ties to os2run: every
// window procedure is a host function of the test (or of the window
// system), called directly.  An address outside the test's code (a
// program's bad procedure, which under os2run would be guest code that
// faults in the program) is not called: the message answers 0.
#include "pm/callout.h"

extern "C" char __executable_start, etext;

namespace os2::pm {

uint32_t PublicAddress(HostProc proc) { return uint32_t(reinterpret_cast<uintptr_t>(proc)); }

uint32_t CallProcedure(uint32_t address, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  uintptr_t a = address;
  if (a < reinterpret_cast<uintptr_t>(&__executable_start) || a >= reinterpret_cast<uintptr_t>(&etext)) return 0;
  return reinterpret_cast<HostProc>(a)(hwnd, msg, mp1, mp2);
}

}  // namespace os2::pm
