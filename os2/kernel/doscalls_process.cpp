// DosExit and DosGetInfoBlocks.
#include "guest/api.h"
#include "guest/guest_thread.h"
#include "guest/guestmem.h"
#include "guest/process.h"
#include "guest/process_info.h"
#include "kernel/threads.h"

namespace os2 {
namespace {

constexpr uint32_t EXIT_THREAD = 0;
constexpr uint32_t EXIT_PROCESS = 1;

// Only a guest thread other than thread 1 can end alone. EXIT_THREAD from thread 1, or from a host
// thread without a guest record, ends the whole process.
OS2API uint32_t DosExit(uint32_t action, uint32_t result) {
  GuestThread *t = CurrentThread();
  if (action == EXIT_THREAD && t && t->tid != 1) ExitGuestThread(result);
  EndProcess(result);
}

// Either pointer may be null and is then skipped. A caller without a guest thread record gets 0 as
// its TIB address.
OS2API uint32_t DosGetInfoBlocks(uint32_t *tib, uint32_t *pib) {
  GuestThread *t = CurrentThread();
  if (tib && !guest::Store(tib, t ? ArenaAddressOf(t->tib) : 0)) return ERROR_INVALID_ADDRESS;
  if (pib && !guest::Store(pib, ArenaAddressOf(GetProcessInfoBlock()))) return ERROR_INVALID_ADDRESS;
  return NO_ERROR;
}

const ApiEntry kEntries[] = {
    OS2_ENTRY(234, DosExit),
    OS2_ENTRY(312, DosGetInfoBlocks),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
