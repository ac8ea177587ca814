// os2run's calls of window procedures: its own by a direct call, guest
// ones through CallGuest (on the calling thread's stack).
#include "pm/callout.h"

#include <map>
#include <mutex>

#include "guest/api.h"
#include "guest/guest_call.h"
#include "guest/host_gate.h"

namespace os2::pm {
namespace {

std::mutex gLock;
std::map<uint32_t, HostProc> gByAddress;  // gate stub -> host procedure

const ApiExport *ExportOf(HostProc proc) {
  for (size_t i = 0; i < ExportCount(); ++i)
    if (ExportAt(i).entry == reinterpret_cast<void *>(proc)) return &ExportAt(i);
  return nullptr;
}

}  // namespace

uint32_t PublicAddress(HostProc proc) {
  std::lock_guard<std::mutex> lock(gLock);
  const ApiExport *e = ExportOf(proc);
  uint32_t address = e ? GuestEntryOf(e) : uint32_t(reinterpret_cast<uintptr_t>(proc));
  gByAddress[address] = proc;
  return address;
}

uint32_t CallProcedure(uint32_t address, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  HostProc host = nullptr;
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = gByAddress.find(address);
    if (it != gByAddress.end()) host = it->second;
  }
  if (host) return host(hwnd, msg, mp1, mp2);
  if (!address) return 0;
  const uint32_t args[4] = {hwnd, msg, mp1, mp2};
  return CallGuest(address, 0, args, 4);
}

}  // namespace os2::pm
