// WinCreateWindow, WinDestroyWindow and the queries and changes of the
// window tree: WinQueryWindow, enumeration, WinIsWindow, WinIsChild,
// WinWindowFromID, parents and owners, window words, window texts.
#include "pm/windows.h"

#include <alloca.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "guest/api.h"
#include "pm/clock.h"
#include "pm/input.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/presparams.h"
#include "guest/process.h"

namespace os2::pm {
namespace {

// Non-null only on a thread that is inside the WM_CREATE send of CreateWindow for a window with
// host control data. ReadCreateData then takes it in place of the guest pointer in mp1.
thread_local const void *t_hostCtlData = nullptr;

// Class styles that force the matching window style.
uint32_t ForcedStyle(uint32_t classStyle) {
  // These bits go into the window style unshifted, so each CS_ constant listed must have the same
  // value as its WS_ counterpart; the other class bits are dropped.
  return classStyle & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT);
}

// Takes the window out of its parent's child list only. w->parent keeps its old value, and a
// parent that is already gone is passed over.
void Unlink(Window *w) {
  if (Window *p = Find(w->parent)) {
    auto &c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  }
}

// What refers to a window that goes away.
void Forget(uint32_t hwnd) {
  // The handles are cleared silently, with no focus or activation messages, so that no field here
  // goes on naming a dead window. DestroyWindow moves focus and activation properly beforehand.
  State &s = S();
  if (s.focus == hwnd) s.focus = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.sysModal == hwnd) s.sysModal = 0;
  if (s.lockedWindow == hwnd) s.lockedWindow = 0;
  DropTimersOfWindow(hwnd);
  ForgetWindowInput(hwnd);
  ForgetPaint(hwnd);
}

// Sends nothing. The Window is owned by the map, so the last step frees it: unlinking must come
// first, and any Window pointer to it dangles afterwards.
void Erase(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w) return;
  Unlink(w);
  Forget(hwnd);
  S().windows.erase(hwnd);
}

// The next main window to activate when the active one goes: the topmost
// other visible, enabled frame of the desktop.
uint32_t NextMainWindow(uint32_t leaving) {
  // Child lists run from the top of the z-order to the bottom, so the first match is the topmost
  // one.
  for (uint32_t h : Desktop()->children) {
    Window *w = Find(h);
    if (h != leaving && w && w->Visible() && !w->Disabled() && w->cls && (w->cls->style & CS_FRAME)) return h;
  }
  return 0;
}

// Returns a snapshot of handles, because destroying them changes the map being walked here.
std::vector<uint32_t> OwnedBy(uint32_t hwnd) {
  std::vector<uint32_t> owned;
  for (auto &[h, w] : S().windows)
    if (w->owner == hwnd && !w->destroying) owned.push_back(h);
  return owned;
}

// Destroys a window, its children and the windows it owns, recursively. Send runs window
// procedures, which may destroy windows themselves, so pointers are looked up again by handle
// after it. False means that the window is gone or already being destroyed.
bool DestroyTree(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w || w->destroying) return false;
  // Set before any message goes out: a destroy call for the same window made while it handles
  // WM_DESTROY must not start a second pass.
  w->destroying = true;
  if (w->Visible()) {
    InvalidateBehind(w);
    w->style &= ~WS_VISIBLE;
  }
  Send(hwnd, WM_DESTROY, 0, 0);
  // Children go after their parent heard of its end, so that they still
  // exist while it handles WM_DESTROY; owned windows go after them.
  for (;;) {
    // The search starts afresh after each child, since destroying one alters the list. It ends
    // because a child that was tried is either erased or marked as destroying, and marked ones are
    // skipped.
    Window *me = Find(hwnd);
    if (!me) return true;
    uint32_t child = 0;
    for (uint32_t c : me->children)
      if (Window *cw = Find(c); cw && !cw->destroying) {
        child = c;
        break;
      }
    if (!child) break;
    DestroyTree(child);
  }
  for (uint32_t owned : OwnedBy(hwnd)) DestroyTree(owned);
  // Children marked as destroying by an earlier, unfinished destruction.
  if (Window *me = Find(hwnd)) {
    // A copy, as Erase removes each handle from the parent's own list.
    std::vector<uint32_t> rest = me->children;
    for (uint32_t c : rest) Erase(c);
  }
  // WindowGone is told while the handle can still be found; Erase then removes it for good.
  // DropWindowsOfThread keeps the same order.
  WindowGone(hwnd);
  Erase(hwnd);
  return true;
}

}  // namespace

uint32_t PredefinedWords(uint32_t wc) { return wc == WC_FRAME ? kFrameWords : 4; }

// Host data wins and is copied without a look at mp1 or a size check, so the block given in
// CreateArgs must hold at least the size bytes asked for by the window's procedure.
bool ReadCreateData(uint32_t mp1, void *out, size_t size) {
  if (t_hostCtlData) {
    memcpy(out, t_hostCtlData, size);
    return true;
  }
  return mp1 && guest::Read(out, reinterpret_cast<const void *>(uintptr_t(mp1)), size);
}

// The sibling is checked before the list is touched, so a refusal leaves the order as it was. A
// window cannot be placed behind itself, since it would no longer be in the list when searched
// for.
bool PlaceInZOrder(Window *w, uint32_t behind) {
  Window *p = Find(w->parent);
  if (!p) return false;
  auto &c = p->children;
  if (behind != HWND_TOP && behind != HWND_BOTTOM) {
    Window *b = Find(behind);
    if (!b || b->parent != w->parent || b == w) return false;
  }
  // Removal comes first and the sibling is looked up afterwards, as positions shift. With children
  // A, B, C, moving A behind B gives B, C and then B, A, C.
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  if (behind == HWND_TOP)
    c.insert(c.begin(), w->hwnd);
  else if (behind == HWND_BOTTOM)
    c.push_back(w->hwnd);
  else
    c.insert(std::find(c.begin(), c.end(), behind) + 1, w->hwnd);
  return true;
}

// The caller must have made sure that the new parent exists and does not lie inside w, as
// WinSetParent does; the lookup below is dereferenced unchecked.
void Reparent(Window *w, uint32_t newParent) {
  Unlink(w);
  w->parent = RealHandle(newParent);
  Find(w->parent)->children.insert(Find(w->parent)->children.begin(), w->hwnd);
}

// The window is linked into the tree first, then gets WM_CREATE, WM_ADJUSTWINDOWPOS and, if it is
// to be visible, WM_SHOW. Each of these can end with the window destroyed, so the pointer is
// fetched again after each one and 0 is returned once it is gone.
uint32_t CreateWindow(const CreateArgs &a) {
  PmLock lock;
  if (!MyQueue()) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  Window *parent = FindOrFail(a.parent);
  if (!parent || !a.cls) return 0;
  if (a.owner && !Find(a.owner)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  // Ids are stored in 16 bits; without this check 0x10000 would silently become id 0.
  if (a.id > 0xFFFF) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  State &s = S();
  auto win = std::make_unique<Window>();
  Window *w = win.get();
  w->hwnd = s.nextHandle++;
  w->parent = parent->hwnd;
  w->owner = RealHandle(a.owner);
  w->cls = a.cls;
  w->proc = a.cls->proc;
  // WS_VISIBLE is held back while the procedure handles WM_CREATE, and is set further down once
  // size and position are settled.
  w->style = (a.style | ForcedStyle(a.cls->style)) & ~WS_VISIBLE;
  w->id = uint16_t(a.id);
  w->x = a.x;
  w->y = a.y;
  w->cx = a.cx;
  w->cy = a.cy;
  // The creating thread owns the window: DestroyWindow refuses other threads, and
  // DropWindowsOfThread finds the windows by this field.
  w->tid = CurrentTid();
  // Zero-filled bytes. A predefined class other than the frame with cbWords 8 gets 4 + 8 = 12, its
  // extra bytes starting at index 4; a class with wc 0 gets just its cbWords.
  w->words.assign((a.cls->wc ? PredefinedWords(a.cls->wc) : 0) + a.cls->cbWords, 0);
  if (a.text)
    w->text = *a.text;
  else if (a.textArg)
    GuestString(a.textArg, w->text);
  if (a.presParams) w->presParams = ReadPresParams(a.presParams);
  uint32_t hwnd = w->hwnd;
  s.windows[hwnd] = std::move(win);
  parent->children.insert(parent->children.begin(), hwnd);
  // The window was linked on top. When the requested sibling turns out not to be one, it goes to
  // the bottom and creation carries on.
  if (a.behind != HWND_TOP && !PlaceInZOrder(w, a.behind)) PlaceInZOrder(w, HWND_BOTTOM);

  // Holds the values as requested: a.style may still contain WS_VISIBLE here, although w->style
  // does not.
  CREATESTRUCT cs{a.presParams, a.ctlData, a.id, a.behind, a.owner, a.cy, a.cx, a.y, a.x, a.style, a.textArg,
                  a.classArg, a.parent};
  // Saved because the procedure may create further windows on this thread during WM_CREATE. Each
  // nested call sets its own value, null included, so it cannot pick up the outer window's data.
  const void *savedHost = t_hostCtlData;
  t_hostCtlData = a.hostCtlData;
  // The structure's address travels as a 32-bit message parameter, so the stack has to lie where
  // 32 bits can reach it. The same holds for the SWP and WNDPARAMS structures sent below.
  uint32_t refused = Send(hwnd, WM_CREATE, a.ctlData, uint32_t(uintptr_t(&cs)));
  t_hostCtlData = savedHost;
  // A nonzero reply to WM_CREATE refuses the window. It is destroyed in the usual way, so it still
  // receives WM_DESTROY.
  if (refused) {
    DestroyTree(hwnd);
    return 0;
  }
  w = Find(hwnd);
  if (!w) return 0;
  // The procedure may edit this structure, and the size and position are taken from it afterwards:
  // if it changes cy from 10 to 20, the window becomes 20 high. The behind field is not read back.
  SWP swp{SWP_SIZE | SWP_MOVE | ((a.style & WS_VISIBLE) ? uint32_t(SWP_SHOW) : 0u), a.cy, a.cx, a.y, a.x, a.behind, hwnd, 0, 0};
  Send(hwnd, WM_ADJUSTWINDOWPOS, uint32_t(uintptr_t(&swp)), 0);
  w = Find(hwnd);
  if (!w) return 0;
  w->x = swp.x;
  w->y = swp.y;
  w->cx = swp.cx;
  w->cy = swp.cy;
  if (a.style & WS_VISIBLE) {
    w->style |= WS_VISIBLE;
    InvalidateWindow(hwnd, nullptr, true);
    Send(hwnd, WM_SHOW, 1, 0);
  }
  if ((w = Find(hwnd))) {
    w->createDone = true;
    WindowCreated(hwnd);
  }
  return Find(hwnd) ? hwnd : 0;
}

// Refuses root windows and windows of other threads, moves activation, focus and capture away, and
// leaves the rest to DestroyTree.
bool DestroyWindow(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w || IsRoot(w)) {
    if (w) SetError(PMERR_INVALID_HWND);
    return false;
  }
  if (w->tid != CurrentTid()) {
    SetError(PMERR_INVALID_HWND);
    return false;
  }
  // A repeated call while the destruction is under way counts as success.
  if (w->destroying) return true;
  // The handle stored in the window replaces the one passed in, since the comparisons below are
  // made against stored handles.
  hwnd = w->hwnd;
  State &s = S();
  // Focus and activation leave the window before it goes.
  if (s.active == hwnd) {
    // With no other main window to activate, the focus is simply taken away.
    uint32_t next = NextMainWindow(hwnd);
    if (next)
      SetActiveWindow(next);
    else
      FocusChange(0, FC_NOSETACTIVE | FC_NOSETSELECTION);
  } else if (s.focus && IsDescendant(s.focus, hwnd)) {
    // The focus moves up to the parent, or to no window when the parent is a root.
    Window *p = Find(Find(hwnd)->parent);
    FocusChange(p && !IsRoot(p) ? p->hwnd : 0, 0);
  }
  if (s.capture && IsDescendant(s.capture, hwnd)) s.capture = 0;
  return DestroyTree(hwnd);
}

// Unlike DestroyTree it calls no window procedure, as the thread that would run them has ended.
void DropWindowsOfThread(uint32_t tid) {
  std::vector<uint32_t> mine;
  for (auto &[h, w] : S().windows)
    if (w->tid == tid) mine.push_back(h);
  for (uint32_t h : mine) {
    Window *w = Find(h);
    // An earlier turn of the loop may have erased this one as a descendant.
    if (!w) continue;
    // Children of another thread's windows are left to that thread.
    std::vector<uint32_t> stack{h};
    while (!stack.empty()) {
      uint32_t x = stack.back();
      stack.pop_back();
      if (Window *xw = Find(x)) {
        // The children are noted before Erase frees the window that lists them.
        stack.insert(stack.end(), xw->children.begin(), xw->children.end());
        WindowGone(x);
        Erase(x);
      }
    }
  }
}

// Asks the procedure twice, first for the length and then for the text, so a window that answers
// WM_QUERYWINDOWPARAMS itself decides what is returned.
std::string QueryText(uint32_t hwnd) {
  WNDPARAMS wp{WPM_CCHTEXT, 0, 0, 0, 0, 0, 0};
  Send(hwnd, WM_QUERYWINDOWPARAMS, uint32_t(uintptr_t(&wp)), 0);
  uint32_t n = std::min<uint32_t>(wp.cchText, 0xFFFF);
  char *buf = static_cast<char *>(alloca(n + 1));
  buf[0] = 0;
  // The size passed includes the terminating zero: 6 for a text of 5 characters.
  WNDPARAMS wq{WPM_TEXT, n + 1, uint32_t(uintptr_t(buf)), 0, 0, 0, 0};
  if (!Send(hwnd, WM_QUERYWINDOWPARAMS, uint32_t(uintptr_t(&wq)), 0)) return "";
  // Ends the string even if the procedure filled the whole buffer; strnlen stops at an earlier
  // zero when the text came out shorter than announced.
  buf[n] = 0;
  return std::string(buf, strnlen(buf, n));
}

// Texts are cut at 65535 characters. The count passed leaves out the terminating zero, unlike the
// buffer size in QueryText.
bool SetText(uint32_t hwnd, const std::string &text) {
  size_t n = std::min<size_t>(text.size(), 0xFFFF);
  char *buf = static_cast<char *>(alloca(n + 1));
  memcpy(buf, text.data(), n);
  buf[n] = 0;
  WNDPARAMS wp{WPM_TEXT, uint32_t(n), uint32_t(uintptr_t(buf)), 0, 0, 0, 0};
  return Send(hwnd, WM_SETWINDOWPARAMS, uint32_t(uintptr_t(&wp)), 0) != 0;
}

// ---- entry points ----

OS2API uint32_t WinCreateWindow(uint32_t parent, uint32_t pszClass, uint32_t pszName, uint32_t style, int32_t x,
                                int32_t y, int32_t cx, int32_t cy, uint32_t owner, uint32_t behind, uint32_t id,
                                uint32_t ctlData, uint32_t presParams) {
  // CreateWindow takes the lock again, so PmLock has to nest on one thread.
  PmLock lock;
  bool bad = false;
  const Class *cls = FindClass(pszClass, &bad);
  if (!cls) {
    SetError(bad ? PMERR_INVALID_PARAMETERS : PMERR_INVALID_PARM);
    return 0;
  }
  CreateArgs a;
  a.parent = parent;
  a.cls = cls;
  a.classArg = pszClass;
  a.textArg = pszName;
  a.style = style;
  a.x = x;
  a.y = y;
  a.cx = cx;
  a.cy = cy;
  a.owner = owner;
  a.behind = behind;
  a.id = id;
  a.ctlData = ctlData;
  a.presParams = presParams;
  return CreateWindow(a);
}

OS2API uint32_t WinDestroyWindow(uint32_t hwnd) { return DestroyWindow(hwnd) ? 1 : 0; }

OS2API uint32_t WinIsWindow(uint32_t hab, uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  // A window being destroyed can still be found, but no longer counts as a window here.
  return w && !w->destroying ? 1 : 0;
}

OS2API uint32_t WinIsChild(uint32_t hwnd, uint32_t parent) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  return IsDescendant(hwnd, parent) ? 1 : 0;
}

OS2API uint32_t WinQueryDesktopWindow(uint32_t hab, uint32_t hdc) {
  PmLock lock;
  return S().desktop;
}

OS2API uint32_t WinQueryObjectWindow(uint32_t desktop) {
  PmLock lock;
  return S().object;
}

OS2API uint32_t WinQueryWindow(uint32_t hwnd, int32_t code) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  Window *p = Find(w->parent);
  // Plus one goes down the z-order and minus one goes up. There is no wrapping: past either end
  // the answer is 0.
  auto sibling = [&](int delta) -> uint32_t {
    if (!p) return 0;
    auto &c = p->children;
    auto it = std::find(c.begin(), c.end(), w->hwnd);
    if (it == c.end()) return 0;
    if (delta > 0) return it + 1 == c.end() ? 0 : *(it + 1);
    return it == c.begin() ? 0 : *(it - 1);
  };
  switch (code) {
    case QW_NEXT: return sibling(1);
    case QW_PREV: return sibling(-1);
    case QW_TOP: return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? 0 : w->children.back();
    case QW_OWNER: return IsRoot(w) ? S().desktop : w->owner;
    case QW_PARENT: return IsRoot(w) ? S().desktop : w->parent;
    case QW_NEXTTOP:
    case QW_PREVTOP: {
      // Main windows in z-order, wrapping around.
      uint32_t main = MainWindowOf(w->hwnd);
      auto &c = Desktop()->children;
      auto it = std::find(c.begin(), c.end(), main);
      // A lone main window gets 0 rather than itself. With A, B, C on the desktop, QW_NEXTTOP from
      // C gives A and QW_PREVTOP from A gives C.
      if (it == c.end() || c.size() < 2) return 0;
      if (code == QW_NEXTTOP) return it + 1 == c.end() ? c.front() : *(it + 1);
      return it == c.begin() ? c.back() : *(it - 1);
    }
    // Climbs from the owner through its parents. For a desktop window owned by a button inside
    // frame F, the climb ends at F, whose parent is the desktop too.
    case QW_FRAMEOWNER: {
      // The owner, brought up to a sibling of the window.
      for (Window *o = Find(w->owner); o; o = Find(o->parent))
        if (o->parent == w->parent) return o->hwnd;
      return 0;
    }
    default: SetError(PMERR_PARAMETER_OUT_OF_RANGE); return 0;
  }
}

namespace {
// Maps an enumeration handle to its list of windows and the next position in it. An entry stays
// until WinEndEnumWindows; handles start at 1 because 0 reports failure.
std::map<uint32_t, std::pair<std::vector<uint32_t>, size_t>> gEnums;
uint32_t gNextEnum = 1;
}  // namespace

OS2API uint32_t WinBeginEnumWindows(uint32_t parent) {
  PmLock lock;
  Window *w = FindOrFail(parent);
  if (!w) return 0;
  uint32_t h = gNextEnum++;
  // A copy of the child list, so later changes of z-order do not disturb the enumeration and
  // windows created later do not appear in it.
  gEnums[h] = {w->children, 0};
  return h;
}

OS2API uint32_t WinGetNextWindow(uint32_t henum) {
  PmLock lock;
  auto it = gEnums.find(henum);
  if (it == gEnums.end()) {
    SetError(PMERR_INVALID_HENUM);
    return 0;
  }
  auto &[list, pos] = it->second;
  // Windows destroyed since the enumeration began are passed over.
  while (pos < list.size()) {
    uint32_t h = list[pos++];
    if (Find(h)) return h;
  }
  // The end of the list also gives 0, but without setting an error as an unknown handle does.
  return 0;
}

OS2API uint32_t WinEndEnumWindows(uint32_t henum) {
  PmLock lock;
  if (!gEnums.erase(henum)) {
    SetError(PMERR_INVALID_HENUM);
    return 0;
  }
  return 1;
}

OS2API uint32_t WinWindowFromID(uint32_t parent, uint32_t id) {
  PmLock lock;
  if (!FindOrFail(parent)) return 0;
  return ChildWithId(parent, id);
}

OS2API uint32_t WinMultWindowFromIDs(uint32_t parent, uint32_t *hwnds, uint32_t first, uint32_t last) {
  PmLock lock;
  Window *p = FindOrFail(parent);
  if (!p || last < first) return 0;
  uint32_t found = 0;
  // Each id gets a slot, 0 where no child has it. For ids 10 to 12 with only 11 present, the slots
  // become 0, the handle and 0, and the result is 1.
  for (uint32_t id = first; id <= last; ++id) {
    uint32_t h = ChildWithId(parent, id);
    if (h) ++found;
    if (!GuestWrite(uint32_t(uintptr_t(hwnds + (id - first))), h)) return 0;
  }
  return found;
}

OS2API uint32_t WinQueryWindowProcess(uint32_t hwnd, uint32_t *pid, uint32_t *tid) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (pid && !GuestWrite(uint32_t(uintptr_t(pid)), uint32_t(getpid()))) return 0;
  // A window with thread id 0 is reported as belonging to thread 1.
  if (tid && !GuestWrite(uint32_t(uintptr_t(tid)), w->tid ? w->tid : 1u)) return 0;
  return 1;
}

OS2API uint32_t WinSetParent(uint32_t hwnd, uint32_t newParent, uint32_t redraw) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  Window *p = FindOrFail(newParent);
  if (!w || !p || IsRoot(w)) return 0;
  // A window put under its own descendant would form a loop cut off from the desktop.
  if (IsDescendant(p->hwnd, w->hwnd)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  if (p->hwnd == w->parent) return 1;
  bool shown = ReallyVisible(w);
  // Must run before the move, while the window still has its old place in the tree.
  if (shown && redraw) InvalidateBehind(w);
  Reparent(w, p->hwnd);
  // Visibility is asked again, as it can differ under the new parent.
  if (ReallyVisible(w) && redraw) InvalidateWindow(w->hwnd, nullptr, true);
  return 1;
}

OS2API uint32_t WinSetOwner(uint32_t hwnd, uint32_t owner) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (owner && !FindOrFail(owner)) return 0;
  w->owner = RealHandle(owner);
  return 1;
}

// ---- window words ----

namespace {

// Callers deal with their special negative indexes first, so a negative one here is unknown. With
// 12 bytes of words, a 4-byte access at index 8 just fits (8 + 4 = 12) and one at 9 is refused.
bool WordIndexOk(Window *w, int32_t index, uint32_t size) {
  if (index < 0 || uint32_t(index) + size > w->words.size()) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  return true;
}

uint32_t QueueHandleOfWindow(Window *w) {
  Queue *q = QueueOfWindow(w);
  return q ? q->hmq : 0;
}

}  // namespace

OS2API uint32_t WinQueryWindowULong(uint32_t hwnd, int32_t index) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWL_STYLE) return w->style;
  if (index == QWL_HMQ) return QueueHandleOfWindow(w);
  if (index == QWL_RESERVED) return 0;
  if (!WordIndexOk(w, index, 4)) return 0;
  // 0 is also a valid content, so the result alone does not tell failure from a zero word.
  return w->Word32(index);
}

OS2API uint32_t WinSetWindowULong(uint32_t hwnd, int32_t index, uint32_t value) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  // Writing the style changes the bits only: nothing is redrawn or told.
  if (index == QWL_STYLE) {
    w->style = value;
    return 1;
  }
  if (!WordIndexOk(w, index, 4)) return 0;
  w->SetWord32(index, value);
  return 1;
}

OS2API uint16_t WinQueryWindowUShort(uint32_t hwnd, int32_t index) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWS_ID) return w->id;
  if (!WordIndexOk(w, index, 2)) return 0;
  return w->Word16(index);
}

OS2API uint32_t WinSetWindowUShort(uint32_t hwnd, int32_t index, uint16_t value) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWS_ID) {
    w->id = value;
    return 1;
  }
  if (!WordIndexOk(w, index, 2)) return 0;
  w->SetWord16(index, value);
  return 1;
}

OS2API uint32_t WinQueryWindowPtr(uint32_t hwnd, int32_t index) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWP_PFNWP) return w->proc;
  if (!WordIndexOk(w, index, 4)) return 0;
  return w->Word32(index);
}

OS2API uint32_t WinSetWindowPtr(uint32_t hwnd, int32_t index, uint32_t value) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWP_PFNWP) {
    w->proc = value;
    return 1;
  }
  if (!WordIndexOk(w, index, 4)) return 0;
  w->SetWord32(index, value);
  return 1;
}

// Only bits set in mask change: a word of 0xF0 with data 0x0F and mask 0x3C becomes 0xC0 | 0x0C =
// 0xCC.
OS2API uint32_t WinSetWindowBits(uint32_t hwnd, int32_t index, uint32_t data, uint32_t mask) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (index == QWL_STYLE) {
    w->style = (w->style & ~mask) | (data & mask);
    return 1;
  }
  if (!WordIndexOk(w, index, 4)) return 0;
  w->SetWord32(index, (w->Word32(index) & ~mask) | (data & mask));
  return 1;
}

// Changes this window alone, not its class. The old procedure is returned so that the new one can
// pass messages on to it.
OS2API uint32_t WinSubclassWindow(uint32_t hwnd, uint32_t proc) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  uint32_t old = w->proc;
  w->proc = proc;
  return old;
}

// ---- texts ----

OS2API int32_t WinQueryWindowText(uint32_t hwnd, int32_t cchMax, char *buffer) {
  PmLock lock;
  if (!FindOrFail(hwnd) || cchMax <= 0) return 0;
  WNDPARAMS wp{WPM_TEXT, uint32_t(cchMax), uint32_t(uintptr_t(buffer)), 0, 0, 0, 0};
  char zero = 0;
  // Proves the buffer writable and leaves an empty string there should the procedure store
  // nothing.
  if (!GuestWrite(wp.pszText, zero)) return 0;
  if (!Send(hwnd, WM_QUERYWINDOWPARAMS, uint32_t(uintptr_t(&wp)), 0)) return 0;
  // The procedure may report the full length, so it is capped: with cchMax 10 and a reported 20,
  // the result is 9.
  return int32_t(std::min<uint32_t>(wp.cchText, uint32_t(cchMax - 1)));
}

OS2API int32_t WinQueryWindowTextLength(uint32_t hwnd) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  WNDPARAMS wp{WPM_CCHTEXT, 0, 0, 0, 0, 0, 0};
  if (!Send(hwnd, WM_QUERYWINDOWPARAMS, uint32_t(uintptr_t(&wp)), 0)) return 0;
  return int32_t(wp.cchText);
}

OS2API uint32_t WinSetWindowText(uint32_t hwnd, uint32_t psz) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  std::string text;
  // A null pointer is accepted and sets an empty text; only an unreadable one is an error.
  if (psz && !GuestString(psz, text)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // The text was read only to check and measure it; the procedure gets the program's own pointer.
  WNDPARAMS wp{WPM_TEXT, uint32_t(text.size()), psz, 0, 0, 0, 0};
  return Send(hwnd, WM_SETWINDOWPARAMS, uint32_t(uintptr_t(&wp)), 0) ? 1 : 0;
}

OS2API int32_t WinQueryClassName(uint32_t hwnd, int32_t cchMax, char *buffer) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w || !w->cls || cchMax <= 0) return 0;
  // Leaves room for the terminating zero: with cchMax 4, a class named Button gives But and the
  // result 3.
  std::string name = w->cls->name.substr(0, size_t(cchMax - 1));
  if (!guest::Write(buffer, name.c_str(), name.size() + 1)) return 0;
  return int32_t(name.size());
}

namespace {
// The numbers are the entry points' ordinals in PMWIN. The table must stay above kRegistrar, which
// uses it during static initialization.
const ApiEntry kEntries[] = {
    OS2_ENTRY(909, WinCreateWindow),      OS2_ENTRY(728, WinDestroyWindow),      OS2_ENTRY(772, WinIsWindow),
    OS2_ENTRY(768, WinIsChild),           OS2_ENTRY(813, WinQueryDesktopWindow), OS2_ENTRY(820, WinQueryObjectWindow),
    OS2_ENTRY(834, WinQueryWindow),       OS2_ENTRY(702, WinBeginEnumWindows),   OS2_ENTRY(756, WinGetNextWindow),
    OS2_ENTRY(737, WinEndEnumWindows),    OS2_ENTRY(899, WinWindowFromID),       OS2_ENTRY(917, WinMultWindowFromIDs),
    OS2_ENTRY(838, WinQueryWindowProcess), OS2_ENTRY(865, WinSetParent),         OS2_ENTRY(864, WinSetOwner),
    OS2_ENTRY(843, WinQueryWindowULong),  OS2_ENTRY(878, WinSetWindowULong),     OS2_ENTRY(844, WinQueryWindowUShort),
    OS2_ENTRY(879, WinSetWindowUShort),   OS2_ENTRY(839, WinQueryWindowPtr),     OS2_ENTRY(876, WinSetWindowPtr),
    OS2_ENTRY(874, WinSetWindowBits),     OS2_ENTRY(929, WinSubclassWindow),     OS2_ENTRY(841, WinQueryWindowText),
    OS2_ENTRY(842, WinQueryWindowTextLength), OS2_ENTRY(877, WinSetWindowText),  OS2_ENTRY(805, WinQueryClassName),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
