// WinOpenClipbrd, WinCloseClipbrd, WinEmptyClipbrd, WinSetClipbrdData,
// WinQueryClipbrdData, WinEnumClipbrdFmts, WinQueryClipbrdFmtInfo,
// WinSetClipbrdOwner, WinQueryClipbrdOwner, WinSetClipbrdViewer,
// WinQueryClipbrdViewer.
//
// Data handed over with CFI_POINTER is shared memory the clipboard takes
// over; it frees it (DosFreeMem) when the data is replaced or emptied.
#include "pm/clipboard.h"

#include <cstring>
#include <map>

#include "guest/api.h"
#include "pm/messages.h"
#include "pm/pm_state.h"

namespace os2 {
// Keeps one clipboard, gClip, guarded by PmLock and held by one thread at a time. A writer opens
// it, empties it, sets formats and closes it, and the close tells the viewer once however many
// formats changed. A format with data 0 is a promise: the owner window is asked to render it when
// a reader wants it. Messages to the owner or viewer run code that may call back in here, so map
// entries are looked up again after them.
OS2API uint32_t DosAllocSharedMem(void **ppb, const char *pszName, uint32_t cb, uint32_t flag);
OS2API uint32_t DosFreeMem(void *pb);
}  // namespace os2

namespace os2::pm {
namespace {

enum : uint32_t { CF_TEXT = 1, CFI_OWNERFREE = 1, CFI_OWNERDISPLAY = 2, CFI_HANDLE = 0x200, CFI_POINTER = 0x400 };

struct Format {
  uint32_t data = 0;
  uint32_t info = 0;
};

struct Clipboard {
  uint32_t openedBy = 0;   // thread, 0 when closed
  uint32_t owner = 0, viewer = 0;
  std::map<uint32_t, Format> formats;
  // Set by emptying or setting data and read by Close to decide whether the viewer is told.
  bool changed = false;
};
Clipboard gClip;
std::condition_variable_any gClosed;

void Release(Format &f) {
  // Memory the clipboard took over goes when the data goes (unless the
  // owner frees its own).
  if ((f.info & CFI_POINTER) && !(f.info & CFI_OWNERFREE) && f.data)
    DosFreeMem(reinterpret_cast<void *>(uintptr_t(f.data)));
  // Zeroed so that releasing the same format twice cannot free its memory twice.
  f.data = 0;
}

bool Mine() { return gClip.openedBy == CurrentTid(); }

bool Open() {
  // Tested again after every wake, since another thread may have taken the clipboard first. A
  // thread that already holds it passes straight through; opens are not counted, so one close ends
  // them all.
  while (gClip.openedBy && !Mine()) {
    // Another thread holds it: wait, handling what is sent to this one.
    if (Queue *q = MyQueue())
      if (RunSentMessages(q)) continue;
    WaitForWake(gClosed, 10);
  }
  gClip.openedBy = CurrentTid();
  gClip.changed = false;
  return true;
}

void Close() {
  if (!Mine()) return;
  // Given up before the viewer is told, so the viewer can open the clipboard while it handles
  // WM_DRAWCLIPBOARD.
  gClip.openedBy = 0;
  gClosed.notify_all();
  bool changed = gClip.changed;
  gClip.changed = false;
  if (changed && gClip.viewer && Find(gClip.viewer)) Send(gClip.viewer, WM_DRAWCLIPBOARD, 0, 0);
}

void Empty() {
  for (auto &[fmt, f] : gClip.formats) Release(f);
  gClip.formats.clear();
  gClip.changed = true;
  // The owner hears of the loss after the formats are gone, and it stops being the owner once it
  // has answered.
  uint32_t owner = gClip.owner;
  if (owner && Find(owner)) Send(owner, WM_DESTROYCLIPBOARD, 0, 0);
  gClip.owner = 0;
}

void OwnerGone(uint32_t hwnd) {
  if (gClip.viewer == hwnd) gClip.viewer = 0;
  if (gClip.owner != hwnd) return;
  bool delayed = false;
  // One format without data is enough to ask the owner for everything.
  for (auto &[fmt, f] : gClip.formats) delayed = delayed || f.data == 0;
  // The owner renders what it still owes before it goes.
  if (delayed) Send(hwnd, WM_RENDERALLFMTS, 0, 0);
  gClip.owner = 0;
}
// The value serves only to run AddWindowGoneHook during static initialisation.
const bool kHooked = (AddWindowGoneHook(&OwnerGone), true);

}  // namespace

bool PutClipboardText(const std::string &text) {
  PmLock lock;
  // Gives up when another thread holds the clipboard, so the Open below does not wait for it.
  if (gClip.openedBy && !Mine()) return false;
  void *mem = nullptr;
  // PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE
  if (DosAllocSharedMem(&mem, nullptr, uint32_t(text.size() + 1), 0x213) != 0) return false;
  // The memory is filled before the clipboard is touched, so a failure up to here leaves the old
  // contents in place.
  if (!guest::Write(mem, text.c_str(), text.size() + 1)) return false;
  Open();
  Empty();
  Format &f = gClip.formats[CF_TEXT];
  f.data = uint32_t(uintptr_t(mem));
  // CFI_POINTER without CFI_OWNERFREE hands the memory to the clipboard, and Release frees it
  // later.
  f.info = CFI_POINTER;
  gClip.changed = true;
  Close();
  return true;
}

bool GetClipboardText(std::string *text) {
  PmLock lock;
  auto it = gClip.formats.find(CF_TEXT);
  if (it == gClip.formats.end()) return false;
  if (!it->second.data && gClip.owner && Find(gClip.owner)) Send(gClip.owner, WM_RENDERFMT, CF_TEXT, 0);
  // The owner may have replaced or emptied the formats while rendering, so the old iterator is not
  // reused.
  it = gClip.formats.find(CF_TEXT);
  return it != gClip.formats.end() && GuestString(it->second.data, *text);
}

OS2API uint32_t WinOpenClipbrd(uint32_t hab) {
  PmLock lock;
  return Open() ? 1 : 0;
}

OS2API uint32_t WinCloseClipbrd(uint32_t hab) {
  PmLock lock;
  if (!Mine()) return 0;
  Close();
  return 1;
}

OS2API uint32_t WinEmptyClipbrd(uint32_t hab) {
  PmLock lock;
  if (!Mine()) return 0;
  Empty();
  return 1;
}

OS2API uint32_t WinSetClipbrdData(uint32_t hab, uint32_t data, uint32_t fmt, uint32_t info) {
  PmLock lock;
  if (!Mine() || !fmt) return 0;
  bool ptr = info & CFI_POINTER, handle = info & CFI_HANDLE;
  // Exactly one of CFI_POINTER and CFI_HANDLE must be set, so both or neither is refused, unless
  // the owner draws the data itself.
  if (!(info & CFI_OWNERDISPLAY) && ptr == handle) {
    SetError(PMERR_INVALID_FLAG);
    return 0;
  }
  if (fmt == CF_TEXT && !ptr) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  Format &f = gClip.formats[fmt];
  // Frees what the format held before; a new entry has data 0, so nothing is freed.
  Release(f);
  f.data = data;
  f.info = info;
  gClip.changed = true;
  // No data yet: the owner renders it when someone asks.
  return data ? 1 : 0;
}

OS2API uint32_t WinQueryClipbrdData(uint32_t hab, uint32_t fmt) {
  PmLock lock;
  auto it = gClip.formats.find(fmt);
  if (it == gClip.formats.end()) return 0;
  if (!it->second.data && gClip.owner && Find(gClip.owner)) {
    Send(gClip.owner, WM_RENDERFMT, fmt, 0);
    it = gClip.formats.find(fmt);
    if (it == gClip.formats.end()) return 0;
  }
  return it->second.data;
}

OS2API uint32_t WinEnumClipbrdFmts(uint32_t hab, uint32_t previous) {
  PmLock lock;
  // Finds the next higher format. With formats 1 and 5, passing 0 gives 1, then 5, then 0 for the
  // end. Format 0 cannot be stored, so it is free to mean both start and end.
  auto it = gClip.formats.upper_bound(previous);
  return it == gClip.formats.end() ? 0 : it->first;
}

OS2API uint32_t WinQueryClipbrdFmtInfo(uint32_t hab, uint32_t fmt, uint32_t *info) {
  PmLock lock;
  auto it = gClip.formats.find(fmt);
  if (it == gClip.formats.end()) return 0;
  return GuestWrite(uint32_t(uintptr_t(info)), it->second.info) ? 1 : 0;
}

OS2API uint32_t WinSetClipbrdOwner(uint32_t hab, uint32_t hwnd) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  // The clipboard need not be open for this. OwnerGone compares this stored handle with that of
  // the window that goes.
  gClip.owner = RealHandle(hwnd);
  return 1;
}

OS2API uint32_t WinQueryClipbrdOwner(uint32_t hab) {
  PmLock lock;
  // Looked up again on each query, so a handle whose window no longer exists is reported as 0.
  return gClip.owner && Find(gClip.owner) ? gClip.owner : 0;
}

OS2API uint32_t WinSetClipbrdViewer(uint32_t hab, uint32_t hwnd) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  gClip.viewer = RealHandle(hwnd);
  return 1;
}

OS2API uint32_t WinQueryClipbrdViewer(uint32_t hab) {
  PmLock lock;
  return gClip.viewer && Find(gClip.viewer) ? gClip.viewer : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(793, WinOpenClipbrd),      OS2_ENTRY(707, WinCloseClipbrd),      OS2_ENTRY(733, WinEmptyClipbrd),
    OS2_ENTRY(854, WinSetClipbrdData),   OS2_ENTRY(806, WinQueryClipbrdData),  OS2_ENTRY(739, WinEnumClipbrdFmts),
    OS2_ENTRY(807, WinQueryClipbrdFmtInfo), OS2_ENTRY(855, WinSetClipbrdOwner), OS2_ENTRY(808, WinQueryClipbrdOwner),
    OS2_ENTRY(856, WinSetClipbrdViewer), OS2_ENTRY(809, WinQueryClipbrdViewer),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
