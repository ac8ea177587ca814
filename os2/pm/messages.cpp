// PMWIN messages.  Without a display no window exists, so a message can
// only be posted to the null window, that is to the caller's queue.
#include "guest/api.h"
#include "guest/process.h"
#include "pm/queues.h"

namespace os2 {

// Posting to the null window puts the message into the caller's queue;
// nothing reads it without a display, so it only needs a queue.
OS2API uint32_t WinPostMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  if (hwnd != 0) return 0;
  return pm::ThreadHasQueue(CurrentThreadId()) ? 1 : 0;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(919, WinPostMsg),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
