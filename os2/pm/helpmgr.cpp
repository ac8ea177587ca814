// WinCreateHelpInstance, WinDestroyHelpInstance, WinQueryHelpInstance,
// WinAssociateHelpInstance, WinLoadHelpTable, WinCreateHelpTable.
//
// There are no help libraries: an instance is an object window that takes
// every HM_ message and answers the requests to show help as a help
// manager whose library lacks the panel does (HMERR_PANEL_NOT_FOUND,
// HMERR_INDEX_NOT_FOUND, HMERR_CONTENT_NOT_FOUND); the settings succeed.
// So a program with help set up runs on, and its help commands do
// nothing.
#include "pm/helpmgr.h"

#include <map>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

enum : uint32_t { HMERR_INDEX_NOT_FOUND = 0x2001, HMERR_CONTENT_NOT_FOUND = 0x2002, HMERR_PANEL_NOT_FOUND = 0x2010 };

std::map<uint32_t, uint32_t> gAssociations;  // application window -> instance

void Forget(uint32_t hwnd) {
  gAssociations.erase(hwnd);
  for (auto it = gAssociations.begin(); it != gAssociations.end();)
    it = it->second == hwnd ? gAssociations.erase(it) : std::next(it);
}
const bool kHooked = (AddWindowGoneHook(&Forget), true);

}  // namespace

PMPROC uint32_t HelpInstanceProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case HM_DISPLAY_HELP:
    case HM_EXT_HELP: return HMERR_PANEL_NOT_FOUND;
    case HM_HELP_INDEX: return HMERR_INDEX_NOT_FOUND;
    case HM_HELP_CONTENTS: return HMERR_CONTENT_NOT_FOUND;
    case HM_KEYS_HELP: {
      // The active window names its keys panel; there is none to show.
      uint32_t active = WinQueryActiveWindow(HWND_DESKTOP);
      uint32_t panel = active ? Send(active, HM_QUERY_KEYS_HELP, 0, 0) : 0;
      return panel ? uint32_t(HMERR_PANEL_NOT_FOUND) : 0u;
    }
    default:
      if (msg >= 0x220 && msg <= 0x23F) return 0;
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

uint32_t HelpInstanceFor(uint32_t hwnd) {
  PmLock lock;
  int guard = 0;
  for (Window *w = Find(hwnd); w && !IsRoot(w) && guard < 256; ++guard) {
    auto it = gAssociations.find(w->hwnd);
    if (it != gAssociations.end() && Find(it->second)) return it->second;
    w = Find(w->owner ? w->owner : w->parent);
  }
  return 0;
}

OS2API uint32_t WinCreateHelpInstance(uint32_t hab, HELPINIT *init) {
  PmLock lock;
  HELPINIT hi;
  if (!GuestRead(uint32_t(uintptr_t(init)), hi)) return 0;
  const Class *cls = SystemClass("#HelpInstance", &HelpInstanceProc);
  CreateArgs a;
  a.parent = HWND_OBJECT;
  a.cls = cls;
  uint32_t hwnd = CreateWindow(a);
  hi.ulReturnCode = hwnd ? 0 : 0x2007;  // HMERR_NO_MEMORY
  GuestWrite(uint32_t(uintptr_t(init)), hi);
  return hwnd;
}

OS2API uint32_t WinDestroyHelpInstance(uint32_t help) {
  {
    PmLock lock;
    Window *w = FindOrFail(help);
    if (!w || !w->cls || w->cls->name != "#HelpInstance") return 0;
  }
  return WinDestroyWindow(help);
}

OS2API uint32_t WinQueryHelpInstance(uint32_t hwnd) { return HelpInstanceFor(hwnd); }

OS2API uint32_t WinAssociateHelpInstance(uint32_t help, uint32_t app) {
  PmLock lock;
  if (!FindOrFail(app) || (help && !FindOrFail(help))) return 0;
  if (help)
    gAssociations[RealHandle(app)] = RealHandle(help);
  else
    gAssociations.erase(RealHandle(app));
  return 1;
}

OS2API uint32_t WinLoadHelpTable(uint32_t help, uint32_t id, uint32_t hmod) {
  PmLock lock;
  return FindOrFail(help) ? 1 : 0;
}

OS2API uint32_t WinCreateHelpTable(uint32_t help, const HELPTABLE *table) {
  PmLock lock;
  return FindOrFail(help) ? 1 : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(51, WinCreateHelpInstance), OS2_ENTRY(52, WinDestroyHelpInstance),
    OS2_ENTRY(53, WinQueryHelpInstance),  OS2_ENTRY(54, WinAssociateHelpInstance),
    OS2_ENTRY(55, WinLoadHelpTable),      OS2_ENTRY(56, WinCreateHelpTable),
    OS2_ENTRY(0, HelpInstanceProc),
};
const ApiRegistrar kRegistrar("HELPMGR", kEntries);
}  // namespace

}  // namespace os2::pm
