// The unit tests' calls of window procedures: every procedure is a host
// function of the test, called directly.
#include "pm/callout.h"

namespace os2::pm {

uint32_t PublicAddress(HostProc proc) { return uint32_t(reinterpret_cast<uintptr_t>(proc)); }

uint32_t CallProcedure(uint32_t address, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  if (!address) return 0;
  return reinterpret_cast<HostProc>(uintptr_t(address))(hwnd, msg, mp1, mp2);
}

}  // namespace os2::pm
