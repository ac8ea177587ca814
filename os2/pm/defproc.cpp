// WinDefWindowProc: what a window does with a message its procedure
// leaves alone.
#include "pm/defproc.h"

#include "pm/cursor.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/messages.h"
#include "pm/pm_state.h"
#include "pm/pointers.h"

namespace os2 {
// Both parameters of a message are plain 32-bit values, so WinDefWindowProc turns them back into
// pointers before calling these.
OS2API uint32_t DosFreeMem(void *pb);
OS2API uint32_t DrgDeleteDraginfoStrHandles(void *pdinfo);
OS2API uint32_t DrgFreeDraginfo(void *pdinfo);
}  // namespace os2

namespace os2::pm {
namespace {

// Returns the owner's answer, or 0 when the window is gone, has no owner, or its owner no longer
// exists. Only the handle leaves the locked block: Send runs after PmLock is released, so the
// owner's procedure does not run under it.
uint32_t ToOwner(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  uint32_t owner = 0;
  {
    PmLock lock;
    Window *w = Find(hwnd);
    if (w && w->owner && Find(w->owner)) owner = w->owner;
  }
  return owner ? Send(owner, msg, mp1, mp2) : 0;
}

// The parent, unless that is the desktop (or the object window root).
uint32_t ToParent(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  uint32_t parent = 0;
  {
    PmLock lock;
    Window *w = Find(hwnd);
    Window *p = w ? Find(w->parent) : nullptr;
    if (p && !IsRoot(p)) parent = p->hwnd;
  }
  return parent ? Send(parent, msg, mp1, mp2) : 0;
}

// mp1 is the address of two SWPs, the new position first and the old one second. A resize from
// 100x50 to 200x80 sends WM_SIZE with (100,50) then (200,80). The size goes out before WM_SHOW, so
// a window shown and sized in one step learns its size first. If the pair cannot be read, nothing
// is sent.
uint32_t WindowPosChanged(uint32_t hwnd, uint32_t mp1) {
  SWP pair[2];
  if (!guest::Read(pair, reinterpret_cast<const void *>(uintptr_t(mp1)), sizeof pair)) return 0;
  if (pair[0].fl & SWP_SIZE) Send(hwnd, WM_SIZE, Mp2(pair[1].cx, pair[1].cy), Mp2(pair[0].cx, pair[0].cy));
  if (pair[0].fl & SWP_HIDE) Send(hwnd, WM_SHOW, 0, 0);
  if (pair[0].fl & SWP_SHOW) Send(hwnd, WM_SHOW, 1, 0);
  return 0;
}

// Answers only the lengths that fsStatus asks for, each with 0, and writes the record back with
// its other fields as they came.
uint32_t QueryParams(uint32_t mp1) {
  WNDPARAMS wp;
  if (!GuestRead(mp1, wp)) return 0;
  if (wp.fsStatus & WPM_CCHTEXT) wp.cchText = 0;
  if (wp.fsStatus & WPM_CBPRESPARAMS) wp.cbPresParams = 0;
  if (wp.fsStatus & WPM_CBCTLDATA) wp.cbCtlData = 0;
  GuestWrite(mp1, wp);
  return 0;
}

uint32_t Activate(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  if (!w) return 0;
  // Nothing is done when the main window is already active, so repeated clicks in one window do
  // not activate it again.
  uint32_t main = MainWindowOf(hwnd);
  if (main && S().active != main) SetActiveWindow(main);
  return 0;
}

// The begin and end pair is what validates the update region; without it the window would stay
// invalid and WM_PAINT would keep coming.
uint32_t Paint(uint32_t hwnd) {
  uint32_t hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps) WinEndPaint(hps);
  return 0;
}

}  // namespace

OS2API uint32_t WinDefWindowProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CLOSE: {
      PmLock lock;
      // A handle that names no window is replaced by 0 as the target of WM_QUIT.
      Post(Find(hwnd) ? hwnd : 0, WM_QUIT, 0, 0);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(hwnd, mp1);
    case WM_QUERYWINDOWPARAMS: return QueryParams(mp1);
    case WM_SETWINDOWPARAMS: return 0;
    case WM_HITTEST: {
      PmLock lock;
      Window *w = Find(hwnd);
      return w && w->Disabled() ? uint32_t(HT_ERROR) : uint32_t(HT_NORMAL);
    }
    // The lookup is repeated here because ToOwner returns 0 both for a missing owner and for an
    // owner that answered 0. Only a missing owner may pass the message on to the parent.
    case WM_FOCUSCHANGE: {
      uint32_t owner = 0;
      {
        PmLock lock;
        Window *w = Find(hwnd);
        if (w && w->owner && Find(w->owner)) owner = w->owner;
      }
      return owner ? Send(owner, msg, mp1, mp2) : ToParent(hwnd, msg, mp1, mp2);
    }
    case WM_CHAR: return ToOwner(hwnd, msg, mp1, mp2);
    case WM_TRANSLATEACCEL: return ToParent(hwnd, msg, mp1, mp2);
    case WM_HELP: return ToParent(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK: return Activate(hwnd);
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
    case WM_CHORD:
    case WM_BUTTON1MOTIONSTART:
    case WM_BUTTON1MOTIONEND:
    case WM_BUTTON1CLICK:
    case WM_BUTTON2MOTIONSTART:
    case WM_BUTTON2MOTIONEND:
    case WM_BUTTON2CLICK:
    case WM_BUTTON3MOTIONSTART:
    case WM_BUTTON3MOTIONEND:
    case WM_BUTTON3CLICK:
    case WM_BEGINDRAG:
    case WM_ENDDRAG:
    case WM_SINGLESELECT:
    case WM_OPEN:
    case WM_CONTEXTMENU:
    case WM_CONTEXTHELP:
    case WM_TEXTEDIT:
    case WM_BEGINSELECT:
    case WM_ENDSELECT: return ToOwner(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE: SetPointerShape(SystemPointer(SPTR_ARROW)); return 0;
    case WM_PAINT: return Paint(hwnd);
    case WM_TIMER:
      if (Low(mp1) == TID_CURSOR) BlinkCursor(hwnd);
      return 0;
    case WM_CONTROLPOINTER: return mp2;
    case WM_MENUSELECT: return 1;
    case WM_CALCVALIDRECTS: return 0x9;  // CVR_ALIGNTOP | CVR_ALIGNLEFT
    case WM_QUERYCONVERTPOS: {
      RECTL r{-1, -1, 0, 0};
      GuestWrite(mp1, r);
      return 1;
    }
    case 0x32E: return 3;  // DM_DRAGOVER: DOR_NEVERDROP
    case 0x32F:             // DM_DROP
    case 0x32C:             // DM_DROPHELP
      // A target that does not take the drop gives up what it was handed.
      DrgDeleteDraginfoStrHandles(reinterpret_cast<void *>(uintptr_t(mp1)));
      DrgFreeDraginfo(reinterpret_cast<void *>(uintptr_t(mp1)));
      return 0;
    case WM_DDE_INITIATE:
    case WM_DDE_INITIATEACK:
      // Nobody took the record: it is freed here.
      if (mp2) DosFreeMem(reinterpret_cast<void *>(uintptr_t(mp2)));
      return 0;
    default: return 0;
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(911, WinDefWindowProc),
};
// Built from kEntries, so it has to stay below it: objects of one file are initialised in order.
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
