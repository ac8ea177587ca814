// WinSetWindowPos, WinSetMultWindowPos, WinQueryWindowPos,
// WinQueryWindowRect, WinMapWindowPoints, WinShowWindow,
// WinIsWindowVisible, WinEnableWindow, WinIsWindowEnabled,
// WinEnableWindowUpdate, WinIsWindowShowing.
#include "pm/position.h"

#include <algorithm>
#include <bit>

#include "guest/api.h"
#include "pm/input.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Moves, sizes, restacks, shows, hides, enables and activates windows, and answers queries about
// their place and state. The entry points take the lock and check arguments; position and show
// requests then meet in SetWindowPosition. That lets the window's procedure adjust a proposed SWP,
// applies it to the Window record, marks uncovered areas invalid, and only then reports the change
// and moves the activation. Messages run procedures that may destroy windows, so a Window pointer
// must be looked up again by handle after each send before it is used.
constexpr uint32_t kStateChanges = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | SWP_ACTIVATE |
                                   SWP_DEACTIVATE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;

bool IsFrame(const Window *w) { return w->cls && w->cls->wc == WC_FRAME; }

// The rectangle a window gets back on restore: a frame keeps it in its
// window words, other windows in the state of their class.
void SaveRestore(Window *w) {
  // Every window gets the full 32-bit copy. The window words of a frame hold only 16 bits, so they
  // are read back through int16_t to keep the sign: -8 is stored as 0xFFF8 and comes back as -8.
  w->restoreX = w->x, w->restoreY = w->y, w->restoreCx = w->cx, w->restoreCy = w->cy;
  if (!IsFrame(w)) return;
  w->SetWord16(QWS_XRESTORE, uint16_t(w->x));
  w->SetWord16(QWS_YRESTORE, uint16_t(w->y));
  w->SetWord16(QWS_CXRESTORE, uint16_t(w->cx));
  w->SetWord16(QWS_CYRESTORE, uint16_t(w->cy));
}

int32_t Sizing(const Window *w, bool vertical) {
  // A maximized frame's sizing border lies outside its parent.
  return SysValue(vertical ? SV_CYSIZEBORDER : SV_CXSIZEBORDER);
}

// Minimized windows line up along the bottom of their parent.
POINTL IconSlot(const Window *w) {
  // An x word of 0 or -1 means that the frame has no icon position of its own, and a slot is
  // worked out instead.
  if (IsFrame(w) && int16_t(w->Word16(QWS_XMINIMIZE)) != -1 && w->Word16(QWS_XMINIMIZE) != 0)
    return {int16_t(w->Word16(QWS_XMINIMIZE)), int16_t(w->Word16(QWS_YMINIMIZE))};
  // The slot is the number of other minimized siblings. With icons 32 wide and two such siblings,
  // x is 4 + 2 * (32 + 8) = 84. The y of 4 is measured from the parent's bottom edge.
  int slot = 0;
  if (Window *p = Find(w->parent))
    for (uint32_t h : p->children)
      if (Window *c = Find(h); c && c != w && (c->style & WS_MINIMIZED)) ++slot;
  return {4 + slot * (SysValue(SV_CXICON) + 8), 4};
}

// Siblings above w in z-order that overlap it.
std::vector<uint32_t> CoveringSiblings(const Window *w) {
  std::vector<uint32_t> out;
  Window *p = Find(w->parent);
  if (!p) return out;
  Rect mine{w->x, w->y, w->x + w->cx, w->y + w->cy};
  // Children are listed topmost first, so the walk can stop at w itself: whatever follows lies
  // below it.
  for (uint32_t h : p->children) {
    if (h == w->hwnd) break;
    Window *s = Find(h);
    if (s && s->Visible() && !mine.Intersect({s->x, s->y, s->x + s->cx, s->y + s->cy}).Empty()) out.push_back(h);
  }
  return out;
}

// After a z-order change: what each of two overlapping siblings now shows
// that another covered before is invalid.
void InvalidateZOrderChange(Window *w, const std::vector<uint32_t> &aboveBefore) {
  // aboveBefore must have been collected before the z-order changed, while w already has its new
  // rectangle and place here.
  Window *p = Find(w->parent);
  if (!p || !w->Visible()) return;
  std::vector<uint32_t> aboveNow = CoveringSiblings(w);
  Rect mine{w->x, w->y, w->x + w->cx, w->y + w->cy};
  // Siblings that no longer cover w: the overlap now shows w, so it is invalid in w's coordinates.
  // With w at (10,10) and s at (50,50), both 100 x 100, the overlap (50,50)-(110,110) becomes
  // (40,40)-(100,100) in w.
  for (uint32_t h : aboveBefore) {
    if (std::find(aboveNow.begin(), aboveNow.end(), h) != aboveNow.end()) continue;
    Window *s = Find(h);
    if (!s) continue;
    Rect overlap = mine.Intersect({s->x, s->y, s->x + s->cx, s->y + s->cy}).Offset(-w->x, -w->y);
    InvalidateWindow(w->hwnd, &overlap, true);
  }
  // The opposite case: siblings that have come to lie above w show the overlap themselves, so it
  // is shifted to their own origin.
  for (uint32_t h : aboveNow) {
    if (std::find(aboveBefore.begin(), aboveBefore.end(), h) != aboveBefore.end()) continue;
    Window *s = Find(h);
    if (!s) continue;
    Rect overlap = mine.Intersect({s->x, s->y, s->x + s->cx, s->y + s->cy}).Offset(-s->x, -s->y);
    InvalidateWindow(h, &overlap, true);
  }
}

void SendMoveNotifications(uint32_t hwnd) {
  Send(hwnd, WM_MOVE, 0, 0);
  // Descendants whose class asks to hear of moves of their ancestors.
  std::vector<uint32_t> stack;
  if (Window *w = Find(hwnd)) stack = w->children;
  // The walk keeps handles and not pointers, since any WM_MOVE may destroy windows still waiting
  // on the stack; those are skipped.
  while (!stack.empty()) {
    uint32_t h = stack.back();
    stack.pop_back();
    Window *c = Find(h);
    if (!c) continue;
    if (c->cls && (c->cls->style & CS_MOVENOTIFY)) Send(h, WM_MOVE, 0, 0);
    // Looked up again because the WM_MOVE just sent may have destroyed the window or changed its
    // children.
    if ((c = Find(h))) stack.insert(stack.end(), c->children.begin(), c->children.end());
  }
}

}  // namespace

// The caller holds the lock. False means a rejected argument or a window that vanished before the
// change was applied.
bool SetWindowPosition(uint32_t hwnd, uint32_t behind, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t fl) {
  Window *w = FindOrFail(hwnd);
  if (!w) return false;
  if (IsRoot(w)) {
    SetError(PMERR_INVALID_HWND);
    return false;
  }
  if (fl & ~kSwpKnownFlags) {
    SetError(PMERR_INVALID_FLAG);
    return false;
  }
  hwnd = w->hwnd;
  uint32_t mm = fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
  // Minimize, maximize and restore exclude each other, even when one of them would change nothing.
  if (std::popcount(mm) > 1) {
    SetError(PMERR_INVALID_FLAG);
    return false;
  }
  // Flags that change nothing are dropped.
  if ((fl & SWP_SHOW) && w->Visible()) fl &= ~SWP_SHOW;
  if ((fl & SWP_HIDE) && !w->Visible()) fl &= ~SWP_HIDE;
  if ((fl & SWP_MINIMIZE) && (w->style & WS_MINIMIZED)) fl &= ~SWP_MINIMIZE;
  if ((fl & SWP_MAXIMIZE) && (w->style & WS_MAXIMIZED)) fl &= ~SWP_MAXIMIZE;
  if ((fl & SWP_RESTORE) && !(w->style & (WS_MINIMIZED | WS_MAXIMIZED))) fl &= ~SWP_RESTORE;
  // Taken again after the dropping above: minimizing a minimized window leaves 0 here and skips
  // the whole state change.
  mm = fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);

  // SWP lists cy before cx and y before x. Values the flags do not ask for are replaced by the
  // current ones, so procedures see a complete rectangle and the comparisons below find no change.
  SWP swp{fl, cy, cx, y, x, behind, hwnd, 0, 0};
  if (!(fl & SWP_MOVE)) swp.x = w->x, swp.y = w->y;
  if (!(fl & SWP_SIZE)) swp.cx = w->cx, swp.cy = w->cy;
  uint32_t awp = 0;
  if (mm) {
    // Saved only when leaving the normal state. Going from maximized to minimized must keep the
    // normal rectangle, or restore would bring back the maximized one.
    if (!(w->style & (WS_MINIMIZED | WS_MAXIMIZED))) SaveRestore(w);
    Window *p = Find(w->parent);
    if (mm == SWP_MINIMIZE) {
      POINTL at = IconSlot(w);
      swp.x = at.x, swp.y = at.y, swp.cx = SysValue(SV_CXICON), swp.cy = SysValue(SV_CYICON);
      awp = AWP_MINIMIZED;
    } else if (mm == SWP_MAXIMIZE) {
      // The window grows by the border on each side. With a border of 4 and a parent of 640 x 480,
      // it goes to (-4,-4) with size 648 x 488.
      int32_t bx = Sizing(w, false), by = Sizing(w, true);
      swp.x = -bx, swp.y = -by, swp.cx = (p ? p->cx : 0) + 2 * bx, swp.cy = (p ? p->cy : 0) + 2 * by;
      awp = AWP_MAXIMIZED;
    } else {
      // A frame's words may have been changed by the program.
      if (!(fl & SWP_MOVE))
        swp.x = IsFrame(w) ? int16_t(w->Word16(QWS_XRESTORE)) : w->restoreX,
        swp.y = IsFrame(w) ? int16_t(w->Word16(QWS_YRESTORE)) : w->restoreY;
      if (!(fl & SWP_SIZE))
        swp.cx = IsFrame(w) ? int16_t(w->Word16(QWS_CXRESTORE)) : w->restoreCx,
        swp.cy = IsFrame(w) ? int16_t(w->Word16(QWS_CYRESTORE)) : w->restoreCy;
      awp = AWP_RESTORED;
    }
    // The new rectangle takes effect only through these flags, which the caller need not have
    // given.
    swp.fl |= SWP_MOVE | SWP_SIZE;
    // The frame (and its client) may take over the change.
    bool taken = IsFrame(w) && Send(hwnd, WM_MINMAXFRAME, uint32_t(uintptr_t(&swp)), 0) != 0;
    if (!(w = Find(hwnd))) return false;
    // A nonzero answer to WM_MINMAXFRAME leaves the style bits to the frame; the rectangle in swp
    // is still applied below.
    if (!taken) {
      w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
      if (mm == SWP_MINIMIZE) w->style |= WS_MINIMIZED;
      if (mm == SWP_MAXIMIZE) w->style |= WS_MAXIMIZED;
    }
  }
  // The procedure may edit swp in place. Its result bits join awp and travel on with
  // WM_WINDOWPOSCHANGED.
  if ((swp.fl & (SWP_SIZE | SWP_MOVE)) && !(swp.fl & SWP_NOADJUST)) {
    awp |= Send(hwnd, WM_ADJUSTWINDOWPOS, uint32_t(uintptr_t(&swp)), 0);
    if (!(w = Find(hwnd))) return false;
  }
  // Compared only now, after the procedures had their say. A request for the present size or
  // position loses its flag and causes neither repainting nor a notification of its own.
  bool sized = (swp.fl & SWP_SIZE) && (swp.cx != w->cx || swp.cy != w->cy);
  bool moved = (swp.fl & SWP_MOVE) && (swp.x != w->x || swp.y != w->y);
  if (!sized) swp.fl &= ~SWP_SIZE;
  if (!moved) swp.fl &= ~SWP_MOVE;
  SWP old{0, w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
  // The rectangles are the old and the new one, in the parent's coordinates. CS_SIZEREDRAW classes
  // are not asked, as they are redrawn whole.
  if (sized && !(w->cls && (w->cls->style & CS_SIZEREDRAW))) {
    RECTL rects[2] = {{w->x, w->y, w->x + w->cx, w->y + w->cy}, {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy}};
    Send(hwnd, WM_CALCVALIDRECTS, uint32_t(uintptr_t(rects)), uint32_t(uintptr_t(&swp)));
    if (!(w = Find(hwnd))) return false;
  }

  // Apply.
  bool wasShown = ReallyVisible(w);
  // The old rectangle and the covering siblings must be recorded before the lines below change
  // geometry and z-order.
  Rect oldRect{w->x, w->y, w->x + w->cx, w->y + w->cy};
  std::vector<uint32_t> aboveBefore = CoveringSiblings(w);
  // A failed placement drops the flag, so no z-order change is painted or reported.
  if ((swp.fl & SWP_ZORDER) && !PlaceInZOrder(w, swp.hwndInsertBehind)) swp.fl &= ~SWP_ZORDER;
  w->x = swp.x, w->y = swp.y, w->cx = swp.cx, w->cy = swp.cy;
  if (swp.fl & SWP_SHOW) w->style |= WS_VISIBLE;
  if (swp.fl & SWP_HIDE) w->style &= ~WS_VISIBLE;
  bool shown = ReallyVisible(w);
  if (!(swp.fl & SWP_NOREDRAW)) {
    Rect newRect{w->x, w->y, w->x + w->cx, w->y + w->cy};
    // What the window no longer covers shows its parent and siblings.
    if (wasShown && (!shown || moved || sized)) {
      // Only the part outside the new rectangle is exposed: a window 100 wide that moves from x 0
      // to 10 uncovers the strip from 0 to 10. A hidden window exposes all of its old area.
      Region exposed(oldRect);
      if (shown) exposed.Subtract(newRect);
      InvalidateParentArea(w, exposed);
    }
    if (shown && !wasShown) InvalidateWindow(hwnd, nullptr, true);
    if (shown && wasShown && sized) {
      if (w->cls && (w->cls->style & CS_SIZEREDRAW)) {
        InvalidateWindow(hwnd, nullptr, true);
      } else {
        // The old picture stays aligned to the top left corner.
        Region fresh(w->Bounds());
        // The origin is at the bottom left, so keeping the top edge shifts the old picture by the
        // change in height. Growing from 200 x 100 to 260 x 150 keeps (0,50)-(200,150) and
        // invalidates the rest; shrinking in both directions invalidates nothing.
        fresh.Subtract(Rect{0, w->cy - old.cy, old.cx, w->cy});
        for (const Rect &r : fresh.Rects()) InvalidateWindow(hwnd, &r, true);
      }
    }
    if (shown && (swp.fl & SWP_ZORDER)) InvalidateZOrderChange(w, aboveBefore);
  }

  if (swp.fl & kStateChanges) {
    // The procedure gets the new state first and the old one second, without the two flags that
    // only steer this function.
    SWP pair[2] = {swp, old};
    pair[0].fl = swp.fl & ~(SWP_NOADJUST | SWP_NOREDRAW);
    Send(hwnd, WM_WINDOWPOSCHANGED, uint32_t(uintptr_t(pair)), (fl & SWP_NOADJUST) ? 0 : awp);
  }
  if (moved) SendMoveNotifications(hwnd);
  // The change has been made, so a window destroyed by a notification still counts as success.
  if (!(w = Find(hwnd))) return true;
  State &s = S();
  if (fl & SWP_ACTIVATE) {
    // Only children of the desktop can be activated here; for other windows the flag has no
    // effect.
    if (w->parent == s.desktop) {
      uint32_t saved = 0;
      (void)saved;
      // Activation brings the window to the top unless the call placed it.
      if (fl & SWP_ZORDER)
        FocusChange(s.focus && IsDescendant(s.focus, hwnd) ? s.focus : hwnd, FC_NOBRINGTOTOP);
      else
        SetActiveWindow(hwnd);
    }
  } else if ((fl & SWP_DEACTIVATE) && s.active == hwnd) {
    FocusChange(0, 0);
  }
  // Hiding the active window passes activation to the topmost other visible frame on the desktop,
  // or to none.
  if ((swp.fl & SWP_HIDE) && s.active == hwnd) {
    uint32_t next = 0;
    for (uint32_t h : Desktop()->children)
      if (Window *m = Find(h); h != hwnd && m && m->Visible() && m->cls && (m->cls->style & CS_FRAME)) {
        next = h;
        break;
      }
    if (next)
      SetActiveWindow(next);
    else
      FocusChange(0, 0);
  }
  SyncPaint(hwnd);
  return true;
}

// The zeros are ignored, since no move, size or z-order flag goes with them.
bool ShowWindow(uint32_t hwnd, bool show) { return SetWindowPosition(hwnd, 0, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE); }

bool EnableWindow(uint32_t hwnd, bool enable) {
  Window *w = FindOrFail(hwnd);
  if (!w) return false;
  hwnd = w->hwnd;
  bool disabled = w->Disabled();
  // Already in the wanted state: succeeds without sending WM_ENABLE.
  if (disabled == !enable) return true;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  // A disabled window cannot keep the focus.
  if (!enable && S().focus && IsDescendant(S().focus, hwnd))
    FocusChange(0, FC_NOLOSEACTIVE | FC_NOLOSESELECTION | FC_NOSETACTIVE | FC_NOSETSELECTION);
  Send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return true;
}

// Shifts the points in place by the difference of the origins. From a window at (100,50) to one at
// (30,20), the point (5,5) becomes (75,35). A handle without a window counts as the screen origin.
void MapPoints(uint32_t from, uint32_t to, POINTL *points, size_t count) {
  Window *f = Find(from), *t = Find(to);
  POINTL a = f ? ScreenOrigin(f) : POINTL{0, 0}, b = t ? ScreenOrigin(t) : POINTL{0, 0};
  for (size_t i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

// ---- entry points ----

OS2API uint32_t WinSetWindowPos(uint32_t hwnd, uint32_t behind, int32_t x, int32_t y, int32_t cx, int32_t cy,
                                uint32_t fl) {
  PmLock lock;
  return SetWindowPosition(hwnd, behind, x, y, cx, cy, fl) ? 1 : 0;
}

OS2API uint32_t WinSetMultWindowPos(uint32_t hab, const SWP *swps, uint32_t count) {
  PmLock lock;
  if (count > 4096) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // The whole array is copied first, because procedures run between the entries and could change
  // the program's memory.
  std::vector<SWP> list(count);
  if (count && !guest::Read(list.data(), swps, count * sizeof(SWP))) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // One failure makes the result 0 but does not stop the rest: the call stands before "&& ok" so
  // that it is always made. Entries with a null handle are skipped and do not count as failures.
  bool ok = true;
  for (const SWP &s : list)
    if (s.hwnd) ok = SetWindowPosition(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl) && ok;
  return ok ? 1 : 0;
}

OS2API uint32_t WinQueryWindowPos(uint32_t hwnd, SWP *pswp) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  SWP s{SWP_MOVE | SWP_SIZE, w->cy, w->cx, w->y, w->x, 0, w->hwnd, 0, 0};
  // Exactly one of the two activation flags is reported.
  s.fl |= S().active == w->hwnd ? SWP_ACTIVATE : SWP_DEACTIVATE;
  if (w->style & WS_MINIMIZED) s.fl |= SWP_MINIMIZE;
  if (w->style & WS_MAXIMIZED) s.fl |= SWP_MAXIMIZE;
  return GuestWrite(uint32_t(uintptr_t(pswp)), s) ? 1 : 0;
}

OS2API uint32_t WinQueryWindowRect(uint32_t hwnd, RECTL *prcl) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  return GuestWrite(uint32_t(uintptr_t(prcl)), RECTL{0, 0, w->cx, w->cy}) ? 1 : 0;
}

OS2API uint32_t WinMapWindowPoints(uint32_t from, uint32_t to, POINTL *points, int32_t count) {
  PmLock lock;
  if (!FindOrFail(from) || !FindOrFail(to)) return 0;
  if (count < 0 || count > 0x10000) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  std::vector<POINTL> p(static_cast<size_t>(count));
  if (count && !guest::Read(p.data(), points, p.size() * sizeof(POINTL))) return 0;
  MapPoints(from, to, p.data(), p.size());
  // A count of 0 succeeds without touching the points address.
  return !count || guest::Write(points, p.data(), p.size() * sizeof(POINTL)) ? 1 : 0;
}

OS2API uint32_t WinShowWindow(uint32_t hwnd, uint32_t show) {
  PmLock lock;
  return ShowWindow(hwnd, show != 0) ? 1 : 0;
}

OS2API uint32_t WinIsWindowVisible(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  // The ancestors count too: a window with WS_VISIBLE inside a hidden parent gives 0.
  return w && ReallyVisible(w) ? 1 : 0;
}

OS2API uint32_t WinIsWindowShowing(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  return w && ReallyVisible(w) && !VisibleRegion(w->hwnd, false).Empty() ? 1 : 0;
}

OS2API uint32_t WinEnableWindow(uint32_t hwnd, uint32_t enable) {
  PmLock lock;
  return EnableWindow(hwnd, enable != 0) ? 1 : 0;
}

OS2API uint32_t WinIsWindowEnabled(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  // Only the window's own bit counts, not that of a disabled parent.
  return w && !w->Disabled() ? 1 : 0;
}

// Sets the visibility bit without drawing: the screen keeps its picture.
OS2API uint32_t WinEnableWindowUpdate(uint32_t hwnd, uint32_t enable) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  bool visible = w->Visible();
  // WM_SHOW is sent only when the bit really changes.
  if (visible == (enable != 0)) return 1;
  if (enable)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  Send(w->hwnd, WM_SHOW, enable ? 1 : 0, 0);
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(875, WinSetWindowPos),     OS2_ENTRY(863, WinSetMultWindowPos), OS2_ENTRY(837, WinQueryWindowPos),
    OS2_ENTRY(840, WinQueryWindowRect),  OS2_ENTRY(788, WinMapWindowPoints),  OS2_ENTRY(883, WinShowWindow),
    OS2_ENTRY(775, WinIsWindowVisible),  OS2_ENTRY(774, WinIsWindowShowing),  OS2_ENTRY(735, WinEnableWindow),
    OS2_ENTRY(773, WinIsWindowEnabled),  OS2_ENTRY(736, WinEnableWindowUpdate),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
