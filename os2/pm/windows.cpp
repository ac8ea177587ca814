// PMWIN windows.  Without a display there are none: window queries
// answer "none".
#include "guest/api.h"

namespace os2 {

OS2API uint32_t WinQueryActiveWindow(uint32_t desktop) { return 0; }

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(799, WinQueryActiveWindow),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
