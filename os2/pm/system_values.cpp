// PMWIN system values: without a display the screen is one of 80 x 25
// characters, and every other value is 0.
#include "guest/api.h"

namespace os2 {
namespace {

// System values of the screen, in characters.
enum : int32_t { SV_CXSCREEN = 20, SV_CYSCREEN = 21, SV_CXFULLSCREEN = 36, SV_CYFULLSCREEN = 37 };
constexpr int32_t kScreenColumns = 80, kScreenRows = 25;

}  // namespace

OS2API int32_t WinQuerySysValue(uint32_t desktop, int32_t index) {
  switch (index) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return kScreenColumns;
    case SV_CYSCREEN:
    case SV_CYFULLSCREEN: return kScreenRows;
    default: return 0;
  }
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(829, WinQuerySysValue),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
