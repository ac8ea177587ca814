// WinCreateCursor, WinShowCursor, WinDestroyCursor, WinQueryCursorInfo.
#include "pm/cursor.h"

#include "guest/api.h"
#include "pm/clock.h"
#include "pm/paint.h"
#include "pm/pm_state.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

enum : uint32_t { CURSOR_SOLID = 0, CURSOR_HALFTONE = 1, CURSOR_FRAME = 2, CURSOR_FLASH = 4, CURSOR_SETPOS = 0x8000 };

// hwnd 0 means there is no cursor. The clip is kept in window coordinates.
struct Cursor {
  uint32_t hwnd = 0;
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t fs = 0;
  Rect clip;
  int32_t level = 0;  // hidden while above 0
  bool on = false;    // the blink phase
};
Cursor gCursor;

// Draws by inverting, so a second call at the same place removes what the first drew. The lock
// must be held.
void Draw() {
  Window *w = Find(gCursor.hwnd);
  if (!w || gCursor.level > 0) return;
  PresentationSpace *ps = NewPresentationSpace(w->hwnd);
  if (!ps) return;
  // The clip is moved by the space's origin to match the coordinates of ps->clip.
  ps->clip.IntersectWith(gCursor.clip.Offset(ps->origin.x, ps->origin.y));
  InvertOn(ps->hps, {gCursor.x, gCursor.y, gCursor.x + gCursor.cx, gCursor.y + gCursor.cy});
  DeletePresentationSpace(ps->hps);
}

// Serves both WinDestroyCursor and the hook for windows that go away, so it has to ignore windows
// that do not hold the cursor. The timer is stopped before the record is cleared.
void Forget(uint32_t hwnd) {
  if (gCursor.hwnd != hwnd) return;
  StopTimer(hwnd, TID_CURSOR);
  gCursor = Cursor();
  SetDynamicSysValue(SV_CURSORLEVEL, 0);
}
// The comma expression registers the hook while the program's statics are initialized.
const bool kHooked = (AddWindowGoneHook(&Forget), true);

}  // namespace

void BlinkCursor(uint32_t hwnd) {
  PmLock lock;
  // A timer message may arrive after the cursor has moved to another window; it is then ignored.
  if (gCursor.hwnd != hwnd) return;
  gCursor.on = !gCursor.on;
  Draw();
}

OS2API uint32_t WinCreateCursor(uint32_t hwnd, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t fs,
                                const RECTL *clip) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  // Only moves the cursor, and only in the window that holds it: size, clip, level and timer stay.
  if (fs & CURSOR_SETPOS) {
    if (gCursor.hwnd != w->hwnd) return 0;
    gCursor.x = x;
    gCursor.y = y;
    return 1;
  }
  // There is one cursor for the system, so the one before, perhaps in another window, gives up its
  // timer here.
  if (gCursor.hwnd) StopTimer(gCursor.hwnd, TID_CURSOR);
  Cursor c;
  c.hwnd = w->hwnd;
  c.x = x;
  c.y = y;
  // A width of 0 stands for the width of a window border.
  c.cx = cx ? cx : SysValue(SV_CXBORDER);
  c.cy = cy;
  c.fs = fs;
  c.clip = w->Bounds();
  RECTL r;
  if (clip) {
    if (!GuestRead(uint32_t(uintptr_t(clip)), r)) return 0;
    // The caller's rectangle can narrow the clip but not take it beyond the window.
    c.clip = Rect::From(r).Intersect(w->Bounds());
  }
  // A new cursor is hidden until WinShowCursor.
  c.level = 1;
  gCursor = c;
  SetDynamicSysValue(SV_CURSORLEVEL, 1);
  if (fs & CURSOR_FLASH) StartTimer(w->tid, w->hwnd, TID_CURSOR, uint32_t(SysValue(SV_CURSORRATE)));
  return 1;
}

// Hides and shows are counted. A new cursor is at level 1; one hide makes it 2, and it then takes
// two shows to reach 0, where it is visible. Further shows leave it at 0, so they cannot be saved
// up against a later hide.
OS2API uint32_t WinShowCursor(uint32_t hwnd, uint32_t show) {
  PmLock lock;
  if (gCursor.hwnd != RealHandle(hwnd)) return 0;
  if (show)
    gCursor.level = gCursor.level > 0 ? gCursor.level - 1 : 0;
  else
    ++gCursor.level;
  SetDynamicSysValue(SV_CURSORLEVEL, gCursor.level);
  return 1;
}

OS2API uint32_t WinDestroyCursor(uint32_t hwnd) {
  PmLock lock;
  if (gCursor.hwnd != RealHandle(hwnd)) return 0;
  Forget(gCursor.hwnd);
  return 1;
}

OS2API uint32_t WinQueryCursorInfo(uint32_t desktop, CURSORINFO *info) {
  PmLock lock;
  // With no cursor the caller's record is left untouched.
  if (!gCursor.hwnd) return 0;
  CURSORINFO ci{gCursor.hwnd, gCursor.x, gCursor.y, gCursor.cx, gCursor.cy, gCursor.fs, gCursor.clip.ToRectl()};
  return GuestWrite(uint32_t(uintptr_t(info)), ci) ? 1 : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(715, WinCreateCursor),
    OS2_ENTRY(880, WinShowCursor),
    OS2_ENTRY(725, WinDestroyCursor),
    OS2_ENTRY(812, WinQueryCursorInfo),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
