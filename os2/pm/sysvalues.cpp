// WinQuerySysValue, WinSetSysValue, WinQuerySysColor, WinSetSysColors.
#include "pm/sysvalues.h"

#include <mutex>
#include <vector>

#include "guest/api.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/pm_state.h"

namespace os2::pm {
namespace {

// The values of the desktop, by SV_ index; 0 where PM leaves a value
// unused.  Mouse actions hold a message in the low word and KC_ flags in
// the high word.
constexpr int32_t kDefaults[SV_CSYSVALUES] = {
    /*0*/ 0, 500, 4, 4, 4, 4, 1, 0, 0, 500,
    /*10*/ 200, 50, 0, 1000, 2000, 300, 100, 100, 100, 0,
    /*20*/ 1024, 768, 16, 16, 16, 16, 1, 1, 3, 3,
    /*30*/ 20, 16, 16, 20, 20, 20, 1024, 748, 32, 32,
    /*40*/ 32, 32, 0, 3, 0, 0, 0, 50, 1, 1,
    /*50*/ 1, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    /*60*/ 0, 0, 0, 0, 250, 500, 1, 1, 72, 3,
    /*70*/ 0, 0, 0, 4, 4, 0x414, 0x415, 0x413, 0x73, 0x416,
    /*80*/ 0, 0, 0x411, 0x412, 0, 0, 0, 0, 0, 0,
    /*90*/ 0, 0, 0, 0, 0, 0, 0, 1,
};

// Built on the first call as a changeable copy of the defaults. It is never deleted, so it can
// still be read while other static objects are destroyed at exit.
std::vector<int32_t> &Values() {
  static std::vector<int32_t> *v = new std::vector<int32_t>(kDefaults, kDefaults + SV_CSYSVALUES);
  return *v;
}

// Default RGB of SYSCLR_HELPHILITE (-10) down to SYSCLR_SHADOWHILITEBGND (-50).
constexpr uint32_t kColorDefaults[41] = {
    0x008080, 0x000080, 0xFFFFFF, 0xFFFFE0, 0xCCCCCC, 0xFFFF80, 0xFFFFFF, 0x000000, 0x000000, 0x808080,
    0xFFFFFF, 0xCCCCCC, 0xCCCCCC, 0x408080, 0xCCCCCC, 0xC0C0C0, 0x000080, 0x000000, 0xFFFFFF, 0x808080,
    0x408080, 0xCCCCCC, 0x808080, 0xFFFFFF, 0xCCCCCC, 0x000000, 0x808080, 0x808080, 0x000000, 0x808080,
    0xCCCCCC, 0xFFFFFF, 0xCCCCCC, 0xFFFFFF, 0xCCCCCC, 0x000000, 0x808080, 0xFFFFCC, 0x808080, 0xFFFFFF,
    0x808080,
};

// Color index -10 is element 0 and -50 is element 40, so each access uses -10 - index. The list
// lives as long as the program, like Values.
std::vector<uint32_t> &Colors() {
  static std::vector<uint32_t> *v = new std::vector<uint32_t>(kColorDefaults, kColorDefaults + 41);
  return *v;
}

// Accepts both the constant HWND_DESKTOP and the real handle of the desktop window.
bool IsDesktop(uint32_t hwnd) { return hwnd == HWND_DESKTOP || hwnd == S().desktop; }

}  // namespace

// For use inside the window system: an index out of range gives 0 without setting an error, and no
// lock is taken here.
int32_t SysValue(int32_t index) {
  if (index < 0 || index >= SV_CSYSVALUES) return 0;
  return Values()[index];
}

void SetDynamicSysValue(int32_t index, int32_t value) {
  // An index out of range is ignored.
  if (index >= 0 && index < SV_CSYSVALUES) Values()[index] = value;
}

uint32_t SysColor(int32_t index) {
  if (index < SYSCLR_FIRST || index > SYSCLR_LAST) return 0;
  // The range test above is what keeps this subtraction inside the 41 elements.
  return Colors()[-10 - index];
}

// Unlike SysValue this reports a bad desktop or index through the error code. The code is needed
// because 0 is also a proper value of many entries.
OS2API int32_t WinQuerySysValue(uint32_t desktop, int32_t index) {
  PmLock lock;
  if (!IsDesktop(desktop)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  if (index < 0 || index >= SV_CSYSVALUES) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  return Values()[index];
}

OS2API uint32_t WinSetSysValue(uint32_t desktop, int32_t index, int32_t value) {
  PmLock lock;
  if (!IsDesktop(desktop)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  if (index < 0 || index >= SV_CSYSVALUES) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  // The value itself is not checked; readers such as SysValue see it from the next call on.
  Values()[index] = value;
  return 1;
}

OS2API int32_t WinQuerySysColor(uint32_t desktop, int32_t index, int32_t reserved) {
  PmLock lock;
  if (!IsDesktop(desktop)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  if (index < SYSCLR_FIRST || index > SYSCLR_LAST) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  return int32_t(SysColor(index));
}

// Formats: LCOLF_INDRGB (pairs of index and RGB) and LCOLF_CONSECRGB (RGBs
// from clrFirst on).  Every main window hears of it and is repainted.
OS2API uint32_t WinSetSysColors(uint32_t desktop, uint32_t options, uint32_t format, int32_t first, uint32_t count,
                                const int32_t *colors) {
  // The list of main windows is copied under the lock and used after its release. The window
  // procedures therefore run without this lock, and changes they make to the desktop's children do
  // not upset the loop.
  std::vector<uint32_t> mains;
  {
    PmLock lock;
    if (!IsDesktop(desktop)) {
      SetError(PMERR_INVALID_HWND);
      return 0;
    }
    // The limit on count bounds the copy from the program to 4096 bytes.
    if ((format != 1 && format != 2) || count > 1024) {
      SetError(PMERR_INVALID_PARAMETERS);
      return 0;
    }
    std::vector<int32_t> values(count);
    // All values are read before the first colour changes, so an unreadable array leaves the
    // colours as they were.
    if (count && !guest::Read(values.data(), colors, count * 4)) {
      SetError(PMERR_INVALID_PARAMETERS);
      return 0;
    }
    // Entries with an unknown index are skipped without an error. The top byte is cut off, so
    // 0x01336699 is stored as 0x336699.
    auto set = [](int32_t index, int32_t rgb) {
      if (index >= SYSCLR_FIRST && index <= SYSCLR_LAST) Colors()[-10 - index] = uint32_t(rgb) & 0xFFFFFF;
    };
    // count is the number of values, not of pairs: 5 values set two colours and the odd last one
    // is ignored. In the other format a first of -50 and 3 values set -50, -49 and -48.
    if (format == 1)
      for (uint32_t i = 0; i + 1 < count; i += 2) set(values[i], values[i + 1]);
    else
      for (uint32_t i = 0; i < count; ++i) set(first + int32_t(i), values[i]);
    mains = Desktop()->children;
  }
  // options has no effect on the colours and is passed on to the windows in the message.
  for (uint32_t hwnd : mains) {
    Send(hwnd, WM_SYSCOLORCHANGE, options, 0);
    InvalidateWindow(hwnd, nullptr, true);
  }
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(829, WinQuerySysValue),
    OS2_ENTRY(873, WinSetSysValue),
    OS2_ENTRY(826, WinQuerySysColor),
    OS2_ENTRY(871, WinSetSysColors),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
