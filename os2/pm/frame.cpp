// The frame window (WC_FRAME) and the title bar (WC_TITLEBAR), and
// WinCreateStdWindow, WinCreateFrameControls, WinCalcFrameRect,
// WinTrackRect, WinShowTrackRect, WinFlashWindow.
//
// A frame holds its controls (FID_SYSMENU, FID_TITLEBAR, FID_MINMAX,
// FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL) and the client (FID_CLIENT).
// They are created with the frame but laid out only when the frame's size
// changes (WM_SIZE -> WM_QUERYFRAMECTLCOUNT -> WM_FORMATFRAME).
#include <alloca.h>

#include <algorithm>
#include <cstring>

#include "pm/accel.h"
#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/frame.h"
#include "pm/helpmgr.h"
#include "pm/input.h"
#include "pm/menu.h"
#include "pm/position.h"
#include "pm/presparams.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// State of one frame window, attached by MakeState during WM_CREATE and fetched with StateOf under
// PmLock. StateOf can return null, so each user of the result tests it before reading a field.
struct FrameState : ControlState {
  uint32_t flags = 0;       // FCF_ creation flags (with those of the FS_ style)
  // The icon handle: loaded in FrameCreate when FCF_ICON is set, replaced by WM_SETICON and
  // returned by WM_QUERYICON. Zero means that no icon has been set.
  uint32_t icon = 0;
  uint32_t loadedAccel = 0; // the table FCF_ACCELTABLE loaded (destroyed with the frame)
  uint32_t shellSlot = 0;
};

struct TitleBarState : ControlState {
  // Whether the bar is drawn in the active colours. The frame sets it through TBM_SETHILITE when
  // it receives WM_ACTIVATE.
  bool hilite = false;
};

// Counts up under PmLock and is never reduced, so closing a frame does not free its step of the
// cascade.
uint32_t gShellFrames = 0;  // frames placed by the shell, for the cascade

// Reads the flags under its own lock. A window without frame state gives 0, which Border and
// EdgesAt then treat as a frame with no border and no sizing edges.
uint32_t FlagsOf(uint32_t hwnd) {
  PmLock lock;
  FrameState *f = StateOf<FrameState>(hwnd);
  return f ? f->flags : 0;
}

// Translates the FS_ style bits one by one through the table, adding the FCF_ flag of each entry
// whose bit is set. FS_ICON | FS_BORDER, for example, gives FCF_ICON | FCF_BORDER; style bits
// outside the table are ignored.
uint32_t FlagsFromStyle(uint32_t style) {
  static const uint32_t kMap[][2] = {
      {FS_ICON, FCF_ICON},           {FS_ACCELTABLE, FCF_ACCELTABLE}, {FS_SHELLPOSITION, FCF_SHELLPOSITION},
      {FS_TASKLIST, FCF_TASKLIST},   {FS_NOBYTEALIGN, FCF_NOBYTEALIGN}, {FS_NOMOVEWITHOWNER, FCF_NOMOVEWITHOWNER},
      {FS_SYSMODAL, FCF_SYSMODAL},   {FS_DLGBORDER, FCF_DLGBORDER},   {FS_BORDER, FCF_BORDER},
      {FS_SCREENALIGN, FCF_SCREENALIGN}, {FS_MOUSEALIGN, FCF_MOUSEALIGN}, {FS_SIZEBORDER, FCF_SIZEBORDER},
      {FS_AUTOICON, FCF_AUTOICON},
  };
  uint32_t fl = 0;
  for (auto &m : kMap)
    if (style & m[0]) fl |= m[1];
  return fl;
}

// Width of the frame's border on each side.
void Border(uint32_t flags, int32_t *bx, int32_t *by) {
  // The order of the tests is the precedence: with several border flags set, the sizing border
  // wins over the dialog border, and that one over the thin border.
  if (flags & FCF_SIZEBORDER) {
    *bx = SysValue(SV_CXSIZEBORDER), *by = SysValue(SV_CYSIZEBORDER);
  } else if (flags & FCF_DLGBORDER) {
    *bx = SysValue(SV_CXDLGFRAME), *by = SysValue(SV_CYDLGFRAME);
  } else if (flags & FCF_BORDER) {
    *bx = SysValue(SV_CXBORDER), *by = SysValue(SV_CYBORDER);
  } else {
    *bx = *by = 0;
  }
}

// Finds a control by its id at each call instead of caching the handle, so a control added,
// replaced or destroyed later is seen at once. It returns 0 when the frame has no such child.
uint32_t Control(uint32_t frame, uint32_t id) {
  PmLock lock;
  return ChildWithId(frame, id);
}

// One of the three controls is enough to reserve the whole title row. CalcRect and FormatControls
// both rely on this test, so the calculated client rectangle and the real layout agree on the row.
bool HasTitleRow(uint32_t frame) {
  return Control(frame, FID_TITLEBAR) || Control(frame, FID_SYSMENU) || Control(frame, FID_MINMAX);
}

// The client rectangle of a frame rectangle (frame coordinates), or the
// frame rectangle of a client rectangle.
Rect CalcRect(uint32_t frame, Rect r, bool toClient) {
  int32_t bx, by;
  Border(FlagsOf(frame), &bx, &by);
  // The origin is the lower left corner, so the title row and the menu come off the top. With a 4
  // pixel border, a 20 pixel title row and no menu or scroll bars, a 300 by 200 frame at 0,0 has
  // the client rectangle 4,4 to 296,176.
  int32_t top = HasTitleRow(frame) ? SysValue(SV_CYTITLEBAR) : 0;
  uint32_t menu = Control(frame, FID_MENU);
  int32_t left = bx, right = bx, bottom = by;
  if (Control(frame, FID_VERTSCROLL)) right += SysValue(SV_CXVSCROLL);
  if (Control(frame, FID_HORZSCROLL)) bottom += SysValue(SV_CYHSCROLL);
  if (toClient) {
    int32_t menuHeight = 0;
    // The height of the bar depends on the width it is given. Here that is the frame less both
    // side borders; a vertical scroll bar is not subtracted because the menu runs above it.
    if (menu) menuHeight = MenuBarHeight(menu, r.right - r.left - 2 * bx);
    return {r.left + left, r.bottom + bottom, r.right - right, r.top - by - top - menuHeight};
  }
  int32_t menuHeight = menu ? MenuBarHeight(menu, r.right - r.left) : 0;
  return {r.left - left, r.bottom - bottom, r.right + right, r.top + by + top + menuHeight};
}

// The SWPs of the standard controls and the client (last); the client
// rectangle shrinks as they are placed.
uint32_t FormatControls(uint32_t frame, SWP *swps, uint32_t room, RECTL *client) {
  Window *w;
  int32_t cx, cy;
  {
    // The lock covers only the reading of the size. It must be free again before the Send to the
    // button menu further down, so only the copied cx and cy are used from here on.
    PmLock lock;
    w = Find(frame);
    if (!w) return 0;
    cx = w->cx;
    cy = w->cy;
  }
  int32_t bx, by;
  Border(FlagsOf(frame), &bx, &by);
  uint32_t n = 0;
  // Appends one entry for a control that exists and silently drops it when the array is full, so
  // the caller's room is never exceeded.
  auto add = [&](uint32_t id, int32_t x, int32_t y, int32_t w2, int32_t h) {
    uint32_t hwnd = Control(frame, id);
    if (!hwnd || n >= room) return;
    // The fields of SWP run in reverse order: height before width, and y before x. Negative sizes,
    // which a very small frame produces, become 0.
    swps[n++] = SWP{SWP_SIZE | SWP_MOVE | SWP_SHOW, std::max(h, 0), std::max(w2, 0), y, x, HWND_TOP, hwnd, 0, 0};
  };
  int32_t titleH = SysValue(SV_CYTITLEBAR);
  // The top edge moves down as rows are placed. In a 300 by 200 frame with border 4 and title
  // height 20 it starts at 196, the title row lies at y 176, and 176 is then the top for the menu.
  int32_t top = cy - by;
  int32_t left = bx, right = cx - bx;
  if (HasTitleRow(frame)) {
    int32_t x = left, xr = right;
    if (Control(frame, FID_SYSMENU)) {
      // The system menu is a square as wide as the title row is high.
      add(FID_SYSMENU, x, top - titleH, titleH, titleH);
      x += titleH;
    }
    if (uint32_t mm = Control(frame, FID_MINMAX)) {
      // The menu itself says how many buttons it holds, so the width follows a menu whose items
      // were added or removed later.
      int32_t buttons = int32_t(Send(mm, MM_QUERYITEMCOUNT, 0, 0));
      int32_t width = buttons * SysValue(SV_CXMINMAXBUTTON);
      add(FID_MINMAX, xr - width, top - titleH, width, titleH);
      xr -= width;
    }
    // The title bar gets what the other two leave. In the 300 wide frame above, with a 20 pixel
    // system menu and two buttons of 20 pixels, it runs from x 24 to 256 and is 232 wide.
    add(FID_TITLEBAR, x, top - titleH, xr - x, titleH);
    top -= titleH;
  }
  if (uint32_t menu = Control(frame, FID_MENU)) {
    int32_t h = MenuBarHeight(menu, right - left);
    add(FID_MENU, left, top - h, right - left, h);
    top -= h;
  }
  int32_t bottom = by;
  bool vert = Control(frame, FID_VERTSCROLL) != 0, horz = Control(frame, FID_HORZSCROLL) != 0;
  int32_t vw = vert ? SysValue(SV_CXVSCROLL) : 0, hh = horz ? SysValue(SV_CYHSCROLL) : 0;
  // The vertical bar starts above the horizontal one, and the horizontal one ends left of the
  // vertical, so that they don't overlap. With both present, the corner between them belongs to
  // neither.
  if (vert) add(FID_VERTSCROLL, right - vw, bottom + hh, vw, top - bottom - hh);
  if (horz) add(FID_HORZSCROLL, left, bottom, right - left - vw, hh);
  right -= vw;
  bottom += hh;
  // The client takes the remaining rectangle, so it has to come after everything that changes
  // left, right, top or bottom. With 16 pixel scroll bars and no menu in the example it is 276 by
  // 156 at 4,20.
  add(FID_CLIENT, left, bottom, right - left, top - bottom);
  if (client) *client = RECTL{left, bottom, right, top};
  return n;
}

// WM_SIZE: count the controls, let the chain of procedures format them,
// place them.
void Reformat(uint32_t frame) {
  // Both layout steps are sent as messages, so a procedure that subclasses the frame can add
  // controls of its own to the count and to the array. The limit of 256 bounds the array, which
  // lives on the stack.
  uint32_t count = std::min<uint32_t>(Send(frame, WM_QUERYFRAMECTLCOUNT, 0, 0) & 0xFFFF, 256);
  if (!count) return;
  SWP *swps = static_cast<SWP *>(alloca(sizeof(SWP) * count));
  // Entries that a procedure counts but does not fill keep a zero hwnd, and the loop below skips
  // them.
  memset(swps, 0, sizeof(SWP) * count);
  RECTL client{0, 0, 0, 0};
  {
    PmLock lock;
    if (Window *w = Find(frame)) client = RECTL{0, 0, w->cx, w->cy};
  }
  // The pointers travel in 32-bit message parameters, so the stack must lie at addresses that fit
  // in 32 bits. The reply is cut to count, since a procedure could report more entries than the
  // array has.
  uint32_t n = std::min<uint32_t>(Send(frame, WM_FORMATFRAME, uint32_t(uintptr_t(swps)), uint32_t(uintptr_t(&client))) & 0xFFFF, count);
  bool empty;
  {
    PmLock lock;
    Window *w = Find(frame);
    // The size is read again because the procedures that ran during the two messages may have
    // resized or destroyed the frame.
    empty = !w || w->cx <= 0 || w->cy <= 0;
  }
  PmLock lock;
  for (uint32_t i = 0; i < n; ++i) {
    SWP s = swps[i];
    // Earlier placements and the formatting procedures can destroy windows, so each handle is
    // checked just before its use.
    if (!s.hwnd || !Find(s.hwnd)) continue;
    // A frame sized to nothing hides its controls rather than sizing them.
    if (empty) {
      SetWindowPosition(s.hwnd, 0, 0, 0, 0, 0, SWP_HIDE);
      continue;
    }
    // Without SWP_ZORDER the controls keep their stacking order, whatever hwndInsertBehind says.
    SetWindowPosition(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl & ~SWP_ZORDER);
  }
}

// Without creation data the frame gets FCF_STANDARD. The return value also contains the flags
// derived from the window style, while fc keeps the creation flags as they were read; callers
// should take the flags from the result and only the resource ids from fc.
uint32_t ReadFrameData(uint32_t mp1, uint32_t style, FRAMECDATA *fc) {
  FRAMECDATA data{sizeof(FRAMECDATA), FCF_STANDARD, 0, 0};
  if (mp1) ReadCreateData(mp1, &data, sizeof data);
  *fc = data;
  return data.flCreateFlags | FlagsFromStyle(style);
}

// Creates a visible child with no size yet; Reformat places it later. The frame is also made the
// owner, which TitleBarWndProc needs to find the window it moves.
uint32_t CreateControl(uint32_t frame, uint32_t wc, uint32_t id, uint32_t style, const std::string &text) {
  CreateArgs a;
  a.parent = frame;
  a.owner = frame;
  // Predefined classes are found by a name made of the low 16 bits of their constant: 0xFFFF0009
  // would give "#9".
  a.cls = ClassByName("#" + std::to_string(wc & 0xFFFF));
  a.classArg = wc;
  a.text = &text;
  a.style = style | WS_VISIBLE;
  a.id = id;
  // Each control goes behind its existing siblings, so controls made here stack in the order of
  // their creation.
  a.behind = HWND_BOTTOM;
  return CreateWindow(a);
}

// Builds the menus of the title bar: the system menu and the buttons.
std::string SysMenuTemplate();
std::string MinMaxTemplate(uint32_t flags);

// Shared by FrameCreate and WinCreateFrameControls. It only creates the windows; they get their
// places at the next WM_SIZE or WM_UPDATEFRAME. The resource id matters only for FCF_MENU.
void CreateFrameControls(uint32_t frame, uint32_t flags, uint32_t hmod, uint32_t idRes, const std::string &title) {
  if (flags & FCF_SYSMENU)
    CreateMenuFromTemplate(frame, frame, SysMenuTemplate(), uint32_t(MS_TITLEBUTTON) | WS_VISIBLE, FID_SYSMENU);
  if (flags & FCF_TITLEBAR) CreateControl(frame, WC_TITLEBAR, FID_TITLEBAR, 0, title);
  if (flags & (FCF_MINBUTTON | FCF_MAXBUTTON | FCF_HIDEBUTTON))
    CreateMenuFromTemplate(frame, frame, MinMaxTemplate(flags), uint32_t(MS_TITLEBUTTON) | WS_VISIBLE, FID_MINMAX);
  if (flags & FCF_MENU) WinLoadMenu(frame, hmod, idRes);
  // The style value gives the direction of the scroll bar: 1 for vertical, 0 for horizontal.
  if (flags & FCF_VERTSCROLL) CreateControl(frame, WC_SCROLLBAR, FID_VERTSCROLL, 1, "");
  if (flags & FCF_HORZSCROLL) CreateControl(frame, WC_SCROLLBAR, FID_HORZSCROLL, 0, "");
}

// Handles WM_CREATE in three steps: store the flags, create the controls, then load the
// accelerator table and the icon. A result of 1 stops the creation of the window, as usual for
// WM_CREATE.
uint32_t FrameCreate(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  CREATESTRUCT cs{};
  GuestRead(mp2, cs);
  FRAMECDATA fc;
  uint32_t flags;
  std::string title;
  {
    PmLock lock;
    Window *w = Find(hwnd);
    if (!w) return 1;
    flags = ReadFrameData(mp1, w->style, &fc);
    FrameState *f = MakeState<FrameState>(hwnd);
    // The flags must be stored before the controls are created, because layout and painting read
    // them through FlagsOf.
    f->flags = flags;
    w->SetWord16(QWS_XMINIMIZE, 0xFFFF);
    w->SetWord16(QWS_YMINIMIZE, 0xFFFF);
    title = w->text;
  }
  CreateFrameControls(hwnd, flags, fc.hmodResources, fc.idResources, title);
  PmLock lock;
  // The lock was free while the controls were created, so the state is looked up again instead of
  // reusing the earlier pointer.
  FrameState *f = StateOf<FrameState>(hwnd);
  if (!f) return 1;
  // Menu, accelerator table and icon are all loaded with the same resource id from the same
  // module.
  if (flags & FCF_ACCELTABLE) {
    f->loadedAccel = LoadAccelTable(fc.hmodResources, fc.idResources);
    SetWindowAccelTable(hwnd, f->loadedAccel);
  }
  if (flags & FCF_ICON) f->icon = WinLoadPointer(HWND_DESKTOP, fc.hmodResources, fc.idResources);
  return 0;
}

// The frame's dialog items (descendants that are no frame controls), in
// z-order, for Tab and the arrow keys.
void DialogItems(uint32_t hwnd, std::vector<uint32_t> &out, bool top) {
  Window *w = Find(hwnd);
  if (!w) return;
  for (uint32_t h : w->children) {
    Window *c = Find(h);
    if (!c) continue;
    // The ids of frame controls are excluded only among the direct children. A window deeper down
    // may use such an id for its own purposes and still counts as an item.
    if (top && c->id >= FID_SYSMENU && c->id <= FID_HORZSCROLL) continue;
    out.push_back(h);
    // A predefined control counts as a single item and its children are left out. Other windows,
    // such as a client of the program's own class, are listed and then searched as well.
    if (!(c->cls && c->cls->wc)) DialogItems(h, out, false);
  }
}

// Tells whether keyboard navigation may land on a window. A handle that no longer exists gives
// false, so lists collected earlier can be tested with it.
bool Usable(uint32_t h) {
  Window *w = Find(h);
  return w && ReallyVisible(w) && !InputDisabled(w);
}

// Searches the dialog items in a circle for the next usable WS_TABSTOP window. The last step comes
// back to `from` itself, so a lone tab stop is returned again; 0 means that there is none.
uint32_t NextTabStop(uint32_t frame, uint32_t from, bool back) {
  std::vector<uint32_t> items;
  DialogItems(frame, items, true);
  if (items.empty()) return 0;
  size_t n = items.size();
  size_t at = std::find(items.begin(), items.end(), from) - items.begin();
  for (size_t step = 1; step <= n; ++step) {
    // With 4 items and `from` at index 3, forward wraps to (3 + 1) % 4 = 0; from index 0, back
    // gives (0 + 4 - 1) % 4 = 3. When `from` is not in the list, the search starts at the first
    // item, or at the last when going back.
    size_t i = at >= n ? (back ? n - step : step - 1) : (back ? (at + n - step) % n : (at + step) % n);
    Window *w = Find(items[i]);
    if (w && (w->style & WS_TABSTOP) && Usable(items[i])) return items[i];
  }
  return 0;
}

// The item before or after `from` in its WS_GROUP group.
uint32_t NextInGroup(uint32_t frame, uint32_t from, bool back) {
  Window *f = Find(from);
  if (!f) return 0;
  Window *p = Find(f->parent);
  if (!p) return 0;
  auto &c = p->children;
  size_t at = std::find(c.begin(), c.end(), from) - c.begin();
  if (at >= c.size()) return 0;
  // A group runs from the nearest sibling at or before `from` with WS_GROUP up to the one before
  // the next WS_GROUP. Without such marks the ends of the sibling list are its limits.
  size_t first = at, last = at;
  while (first > 0 && !(Find(c[first])->style & WS_GROUP)) --first;
  while (last + 1 < c.size() && !(Find(c[last + 1])->style & WS_GROUP)) ++last;
  size_t n = last - first + 1;
  // Stops before coming back to `from`, so a group of one gives 0. For a group at indexes 2 to 4,
  // forward from 4 gives 2 + (2 + 1) % 3 = 2, and back from 2 gives 2 + (0 + 3 - 1) % 3 = 4.
  for (size_t step = 1; step < n; ++step) {
    size_t i = first + (back ? (at - first + n - step) % n : (at - first + step) % n);
    if (Usable(c[i])) return c[i];
  }
  return 0;
}

// Picks the button that Enter stands for. A push button with the focus comes first, even without
// the default style; otherwise it is the first usable push button with style bit 0x400. The low
// four style bits must be zero for a push button.
uint32_t DefaultPushButton(uint32_t frame) {
  std::vector<uint32_t> items;
  DialogItems(frame, items, true);
  PmLock lock;
  uint32_t focus = S().focus;
  if (focus && std::find(items.begin(), items.end(), focus) != items.end()) {
    Window *w = Find(focus);
    if (w && w->cls && w->cls->wc == WC_BUTTON && (w->style & 0xF) == 0) return focus;
  }
  for (uint32_t h : items) {
    Window *w = Find(h);
    if (w && w->cls && w->cls->wc == WC_BUTTON && (w->style & 0xF) == 0 && (w->style & 0x400) && Usable(h)) return h;
  }
  return 0;
}

// WM_CHAR that reached the frame from its items: dialog-style navigation.
uint32_t FrameChar(uint32_t frame, uint32_t mp1, uint32_t mp2) {
  uint32_t fs = Low(mp1), ch = Low(mp2), vk = High(mp2);
  // Only the press of a key navigates. Acting on the release too would move the focus twice for
  // each keystroke.
  if (fs & KC_KEYUP) return 0;
  uint32_t focus;
  {
    PmLock lock;
    focus = S().focus;
  }
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_TAB:
      case VK_BACKTAB: {
        PmLock lock;
        // Shift+Tab goes back as VK_BACKTAB does. A result of 0 tells the sender that the key was
        // not used.
        uint32_t next = NextTabStop(frame, focus, vk == VK_BACKTAB || (fs & KC_SHIFT));
        if (next) SetFocus(next);
        return next ? 1 : 0;
      }
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        PmLock lock;
        uint32_t next = NextInGroup(frame, focus, vk == VK_LEFT || vk == VK_UP);
        if (next) SetFocus(next);
        return next ? 1 : 0;
      }
      case VK_NEWLINE:
      case VK_ENTER: {
        uint32_t button = DefaultPushButton(frame);
        if (!button) return 0;
        // Enter doesn't click the button: it posts the WM_COMMAND that a click would cause,
        // carrying the button's id. The frame passes the command on to its client.
        Post(frame, WM_COMMAND, IdOf(button), Mp2(CMDSRC_PUSHBUTTON, 0));
        return 1;
      }
      // Esc is answered with DID_CANCEL whether or not the dialog has a button with that id.
      case VK_ESC: Post(frame, WM_COMMAND, DID_CANCEL, Mp2(CMDSRC_OTHER, 0)); return 1;
    }
  }
  if ((fs & KC_CHAR) && ch && !(fs & KC_CTRL)) {
    // A mnemonic of a button or static: the focus goes there (a button is
    // also pressed).
    std::vector<uint32_t> items;
    {
      PmLock lock;
      DialogItems(frame, items, true);
    }
    // The list was collected under the lock, but the messages are sent without it. Items can
    // vanish in between, which is why Usable is asked again for each one. The first item that
    // accepts the character ends the search.
    for (uint32_t h : items) {
      if (!Usable(h)) continue;
      if (!Send(h, WM_MATCHMNEMONIC, ch, 0)) continue;
      uint32_t wc;
      {
        PmLock lock;
        Window *w = Find(h);
        wc = w && w->cls ? w->cls->wc : 0;
      }
      // A static text only labels another control, so the focus goes to the next tab stop after
      // it.
      if (wc == WC_STATIC) {
        PmLock lock;
        if (uint32_t next = NextTabStop(frame, h, false)) SetFocus(next);
      } else {
        TakeFocus(h);
        if (wc == WC_BUTTON) Send(h, 0x120 /* BM_CLICK */, 0, 0);
      }
      return 1;
    }
  }
  return 0;
}

// Translates the message in the caller's memory in place. The first table that knows the key wins:
// the window's own, then the one of the queue, then the system's. If the result can't be written
// back, the message counts as not translated.
uint32_t FrameTranslateAccel(uint32_t frame, uint32_t mp1) {
  QMSG m;
  if (!GuestRead(mp1, m)) return 0;
  bool done;
  {
    PmLock lock;
    done = TranslateWithTable(frame, WindowAccelTable(frame), &m) ||
           TranslateWithTable(frame, QueueAccelTable(), &m) || TranslateWithSystemTable(frame, &m);
  }
  if (done) return GuestWrite(mp1, m) ? 1 : 0;
  // Alt and a letter: the action bar's mnemonics.
  if ((Low(m.mp1) & KC_ALT) && (Low(m.mp1) & KC_CHAR) && !(Low(m.mp1) & KC_KEYUP))
    return Send(frame, WM_TRANSLATEMNEMONIC, mp1, 0);
  return 0;
}

// Paints the border and then the inside. Without a client the frame fills the inside itself; with
// one, the client is asked first through WM_ERASEBACKGROUND.
uint32_t FramePaint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return 0;
  uint32_t flags = FlagsOf(hwnd);
  int32_t bx, by;
  Border(flags, &bx, &by);
  uint32_t border = WindowColor(hwnd, PP_BORDERCOLOR, PP_BORDERCOLORINDEX,
                                (flags & FCF_SIZEBORDER) ? SYSCLR_ACTIVEBORDER : SYSCLR_WINDOWFRAME);
  // DrawFrameRect takes a single thickness, so the wider of the two borders is used for all sides.
  if (bx || by) DrawFrameRect(p.hps(), p.bounds, std::max(bx, by), border);
  uint32_t client = Control(hwnd, FID_CLIENT);
  Rect inside{bx, by, p.bounds.right - bx, p.bounds.top - by};
  if (!client) {
    FillRect(p.hps(), inside, WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND));
    return 0;
  }
  Rect area;
  {
    PmLock lock;
    Window *c = Find(client);
    area = c ? Rect{c->x, c->y, c->x + c->cx, c->y + c->cy} : Rect{};
  }
  RECTL r = area.ToRectl();
  // A nonzero reply leaves the filling to the frame, in the window colour. The client gets a
  // pointer to the rectangle, so the fill uses the values that are in it after the call.
  if (Send(client, WM_ERASEBACKGROUND, p.hps(), uint32_t(uintptr_t(&r))))
    FillRect(p.hps(), Rect::From(r), SysColor(SYSCLR_WINDOW));
  return 0;
}

uint32_t SysCommand(uint32_t hwnd, uint32_t cmd) {
  uint32_t client = Control(hwnd, FID_CLIENT);
  {
    PmLock lock;
    // While the frame holds the mouse capture, all system commands are dropped.
    if (S().capture == RealHandle(hwnd)) return 0;
  }
  switch (cmd) {
    // The client decides about closing, so it gets the message when there is one. It is posted, so
    // the sender of the command returns before the closing begins.
    case SC_CLOSE: Post(client ? client : hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_RESTORE: {
      uint32_t fl = cmd == SC_MINIMIZE ? SWP_MINIMIZE : cmd == SC_MAXIMIZE ? SWP_MAXIMIZE : SWP_RESTORE;
      PmLock lock;
      SetWindowPosition(hwnd, 0, 0, 0, 0, 0, fl);
      return 0;
    }
    case SC_MOVE: return Send(hwnd, WM_TRACKFRAME, TF_MOVE | TF_SETPOINTERPOS, 0);
    // From the menu no edge has been grabbed, so sizing works on the lower right corner.
    case SC_SIZE: return Send(hwnd, WM_TRACKFRAME, TF_RIGHT | TF_BOTTOM | TF_SETPOINTERPOS, 0);
    case SC_APPMENU:
      if (uint32_t m = Control(hwnd, FID_MENU)) Post(m, MM_STARTMENUMODE, Mp2(1, 0), 0);
      return 0;
    case SC_SYSMENU:
      if (uint32_t m = Control(hwnd, FID_SYSMENU)) Post(m, MM_STARTMENUMODE, Mp2(1, 0), 0);
      return 0;
    case SC_HIDE: {
      PmLock lock;
      ShowWindow(hwnd, false);
      return 0;
    }
    case SC_NEXT:
    case SC_NEXTFRAME: {
      PmLock lock;
      // Goes through the desktop's children from the end of the list and activates the first one
      // that is visible, enabled and not this frame. If none qualifies, nothing changes.
      auto &c = Desktop()->children;
      for (auto it = c.rbegin(); it != c.rend(); ++it)
        if (Window *w = Find(*it); w && *it != RealHandle(hwnd) && w->Visible() && !w->Disabled()) {
          SetActiveWindow(*it);
          break;
        }
      return 0;
    }
    case SC_HELPKEYS:
    case SC_HELPINDEX:
    case SC_HELPEXTENDED: {
      // A help instance for the frame gets the request as a help manager message. Without one the
      // client receives the original command, and with neither the result is 0.
      uint32_t help = HelpInstanceFor(hwnd);
      uint32_t hm = cmd == SC_HELPKEYS ? HM_KEYS_HELP : cmd == SC_HELPINDEX ? HM_HELP_INDEX : HM_EXT_HELP;
      if (help) return Send(help, hm, 0, 0);
      return client ? Send(client, WM_SYSCOMMAND, cmd, 0) : 0;
    }
    default: return 0;
  }
}

// Menu notifications come from the frame's own title-bar menus or from
// the action bar; only the latter's go to the client.
bool FromTitleMenus(uint32_t frame, uint32_t hwndMenu) {
  // A notification can name a nested pull-down, so the search climbs through the parent menus
  // until it meets one of the two title menus. A missing menu gives 0, which never matches because
  // the loop ends at a zero handle.
  uint32_t sys = Control(frame, FID_SYSMENU), mm = Control(frame, FID_MINMAX);
  PmLock lock;
  for (uint32_t h = hwndMenu; h; h = MenuParentOf(h))
    if (h == sys || h == mm) return true;
  return false;
}

// Sets the enabled state of the commands each time the pull-down opens, from the present state of
// the frame. A maximized frame with all buttons and a sizing border offers Restore and Minimize,
// while Move, Size and Maximize are disabled. Close is left as it is.
void InitSysMenu(uint32_t frame, uint32_t hwndMenu) {
  uint32_t style = StyleOf(frame);
  bool minimized = style & WS_MINIMIZED, maximized = style & WS_MAXIMIZED;
  auto enable = [&](uint32_t id, bool on) {
    // The second parameter holds the mask and then the value: only MIA_DISABLED is touched, and 0
    // clears it.
    Send(hwndMenu, MM_SETITEMATTR, Mp2(id, 1), Mp2(MIA_DISABLED, on ? 0u : uint32_t(MIA_DISABLED)));
  };
  enable(SC_RESTORE, minimized || maximized);
  enable(SC_MOVE, !maximized);
  enable(SC_SIZE, !minimized && !maximized && (FlagsOf(frame) & FCF_SIZEBORDER));
  enable(SC_MINIMIZE, !minimized && (FlagsOf(frame) & FCF_MINBUTTON));
  enable(SC_MAXIMIZE, !maximized && (FlagsOf(frame) & FCF_MAXBUTTON));
}

// Fills in the default limits for tracking. The message passes through the frame's procedure, so a
// subclass can change single fields afterwards. The rectangle is in the coordinates of the parent,
// whose size forms the boundary.
uint32_t QueryTrackInfo(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  TRACKINFO ti{};
  ti.cxBorder = SysValue(SV_CXSIZEBORDER);
  ti.cyBorder = SysValue(SV_CYSIZEBORDER);
  ti.cxGrid = ti.cyGrid = 1;
  ti.cxKeyboard = ti.cyKeyboard = 8;
  {
    PmLock lock;
    Window *w = Find(hwnd);
    if (!w) return 0;
    ti.rclTrack = RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
    Window *p = Find(w->parent);
    ti.rclBoundary = RECTL{0, 0, p ? p->cx : 0, p ? p->cy : 0};
  }
  // The smallest frame keeps its borders, one title row and a width of three title heights. With
  // borders of 4 and a title height of 20 that is 68 by 28.
  ti.ptlMinTrackSize = POINTL{2 * ti.cxBorder + 3 * SysValue(SV_CYTITLEBAR), 2 * ti.cyBorder + SysValue(SV_CYTITLEBAR)};
  ti.ptlMaxTrackSize = POINTL{32767, 32767};
  ti.fs = Low(mp1);
  return GuestWrite(mp2, ti) ? 1 : 0;
}

// Runs a whole move or size operation: ask for the limits, let WinTrackRect follow the mouse or
// keyboard, then apply the result. A refused query or a cancelled track leaves the frame where it
// is and returns 0.
uint32_t TrackFrame(uint32_t hwnd, uint32_t flags) {
  TRACKINFO ti{};
  if (!Send(hwnd, WM_QUERYTRACKINFO, flags, uint32_t(uintptr_t(&ti)))) return 0;
  if (!WinTrackRect(HWND_DESKTOP, 0, &ti)) return 0;
  RECTL r = ti.rclTrack;
  // Taken only now, because WinTrackRect runs a message loop and holding the lock that long would
  // block other threads.
  PmLock lock;
  SetWindowPosition(hwnd, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
  return 1;
}

// Which sizing edges lie under a point of the frame (TF_ flags).
uint32_t EdgesAt(uint32_t hwnd, int32_t x, int32_t y) {
  if (!(FlagsOf(hwnd) & FCF_SIZEBORDER)) return 0;
  int32_t bx = SysValue(SV_CXSIZEBORDER), by = SysValue(SV_CYSIZEBORDER);
  PmLock lock;
  Window *w = Find(hwnd);
  if (!w || (w->style & (WS_MINIMIZED | WS_MAXIMIZED))) return 0;
  // A point in a corner sets two flags, so both directions are sized together. In a 300 by 200
  // frame with a 4 pixel border, the point 298,1 gives TF_RIGHT | TF_BOTTOM.
  uint32_t tf = 0;
  if (x < bx) tf |= TF_LEFT;
  if (x >= w->cx - bx) tf |= TF_RIGHT;
  if (y < by) tf |= TF_BOTTOM;
  if (y >= w->cy - by) tf |= TF_TOP;
  return tf;
}

// The visible title belongs to the title bar, so it answers queries and changes first. A change is
// also stored in the frame, which keeps both texts equal; the reply is the title bar's. Without a
// title bar the frame's own text is used.
uint32_t QueryParams(uint32_t hwnd, uint32_t msg, uint32_t mp1) {
  if (uint32_t tb = Control(hwnd, FID_TITLEBAR)) {
    uint32_t r = Send(tb, msg, mp1, 0);
    if (msg == WM_SETWINDOWPARAMS) TextParams(hwnd, msg, mp1);
    return r;
  }
  return TextParams(hwnd, msg, mp1);
}

}  // namespace

// The system menu: one item (the frame's icon) whose pull-down holds the
// window commands; the buttons: minimize and maximize (or hide).
namespace {
// Appends one item of a binary menu template: style, attribute and id as 16-bit values, low byte
// first, then the text with its zero byte. A separator has no text at all and takes 6 bytes; an
// item with empty text takes 7.
void Item(std::string &t, uint16_t style, uint16_t attr, uint16_t id, const std::string &text) {
  auto u16 = [&t](uint16_t v) {
    t += char(v & 0xFF);
    t += char(v >> 8);
  };
  u16(style);
  u16(attr);
  u16(id);
  if (!(style & MIS_SEPARATOR)) t += text + '\0';
}
// Writes the 10 bytes in front of the items. The size counts these 10 bytes too, so callers have
// to add them to the length of what follows.
void Header(std::string &t, uint32_t size, uint16_t count) {
  for (int i = 0; i < 4; ++i) t += char((size >> (8 * i)) & 0xFF);
  t += char(0x52), t += char(0x03);  // code page 850
  t += char(4), t += char(0);
  t += char(count & 0xFF), t += char(count >> 8);
}
std::string SysMenuTemplate() {
  std::string sub;
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_RESTORE, "~Restore\tAlt+F5");
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_MOVE, "~Move\tAlt+F7");
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_SIZE, "~Size\tAlt+F8");
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_MINIMIZE, "Mi~nimize\tAlt+F9");
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_MAXIMIZE, "Ma~ximize\tAlt+F10");
  Item(sub, MIS_SEPARATOR, 0, 0xFFFF, "");
  Item(sub, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_CLOSE, "~Close\tAlt+F4");
  std::string nested;
  // The count must match the items added above: six commands and the separator. Change it together
  // with the list.
  Header(nested, uint32_t(10 + sub.size()), 7);
  nested += sub;
  std::string root;
  std::string item;
  Item(item, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, "");
  Header(root, uint32_t(10 + item.size() + nested.size() + 2), 1);
  // The pull-down is a complete template of its own and must directly follow the item with
  // MIS_SUBMENU that opens it. The size in the root header includes both, and also the two zero
  // bytes at the end.
  root += item + nested;
  root += char(0), root += char(0);
  return root;
}
// Builds the buttons from left to right: hide, minimize, maximize. The count grows only for flags
// that are set, and the caller makes sure that at least one is.
std::string MinMaxTemplate(uint32_t flags) {
  std::string items;
  uint16_t count = 0;
  if (flags & FCF_HIDEBUTTON) Item(items, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_HIDE, "_"), ++count;
  if (flags & FCF_MINBUTTON) Item(items, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_MINIMIZE, "v"), ++count;
  if (flags & FCF_MAXBUTTON) Item(items, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_MAXIMIZE, "^"), ++count;
  std::string root;
  Header(root, uint32_t(10 + items.size() + 2), count);
  root += items;
  root += char(0), root += char(0);
  return root;
}
}  // namespace

// The frame handles layout, activation and tracking itself and passes commands, scrolling and
// action bar messages on to the client. Many steps are sent to the frame again as messages instead
// of called directly, so that a subclassing procedure sees them as well.
PMPROC uint32_t FrameWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: return FrameCreate(hwnd, mp1, mp2);
    case WM_DESTROY: {
      PmLock lock;
      if (FrameState *f = StateOf<FrameState>(hwnd)) {
        if (f->loadedAccel) DestroyAccelTable(f->loadedAccel);
        // Cleared so that a later look at the state can't destroy the same table twice.
        f->loadedAccel = 0;
      }
      return 0;
    }
    case WM_SIZE: Reformat(hwnd); return 0;
    case WM_QUERYFRAMECTLCOUNT: {
      uint32_t n = 0;
      for (uint32_t id = FID_SYSMENU; id <= FID_CLIENT; ++id)
        if (Control(hwnd, id)) ++n;
      return n;
    }
    case WM_FORMATFRAME: {
      if (uint32_t client = Control(hwnd, FID_CLIENT))
        if (uint32_t n = Send(client, WM_FORMATFRAME, mp1, mp2)) return n;
      uint32_t room = std::min<uint32_t>(Send(hwnd, WM_QUERYFRAMECTLCOUNT, 0, 0) & 0xFFFF, 256);
      // One entry more than needed, so the allocation is never of size zero. The layout is built
      // here and copied to the caller's array only when it is complete.
      SWP *swps = static_cast<SWP *>(alloca(sizeof(SWP) * (room + 1)));
      RECTL client{};
      uint32_t n = FormatControls(hwnd, swps, room, &client);
      if (n && !guest::Write(reinterpret_cast<void *>(uintptr_t(mp1)), swps, n * sizeof(SWP))) return 0;
      if (mp2) GuestWrite(mp2, client);
      return n;
    }
    case WM_UPDATEFRAME: {
      uint32_t client = Control(hwnd, FID_CLIENT);
      // A nonzero reply means that the client has done the update, so the frame neither formats
      // nor repaints.
      if (client && Send(client, WM_UPDATEFRAME, mp1, mp2)) return 1;
      Reformat(hwnd);
      PmLock lock;
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case WM_CALCFRAMERECT: {
      RECTL r;
      if (!GuestRead(mp1, r)) return 0;
      // A nonzero mp2 asks for the client rectangle of a frame rectangle, zero for the reverse.
      // The result replaces the input and is written even when it is empty; the return value tells
      // the two cases apart.
      Rect out = CalcRect(hwnd, Rect::From(r), mp2 != 0);
      GuestWrite(mp1, out.ToRectl());
      return out.Empty() ? 0 : 1;
    }
    case WM_CALCVALIDRECTS: {
      uint32_t client = Control(hwnd, FID_CLIENT);
      PmLock lock;
      Window *c = Find(client);
      // Old pixels can be kept only if the client allows it. Without a client, or with one of
      // style CS_SIZEREDRAW, everything is drawn anew after a change of size.
      if (!c || (c->cls && (c->cls->style & CS_SIZEREDRAW))) return 0x10;  // CVR_REDRAW
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_PAINT: return FramePaint(hwnd);
    case WM_ACTIVATE: {
      if (uint32_t tb = Control(hwnd, FID_TITLEBAR)) Send(tb, TBM_SETHILITE, Low(mp1), 0);
      if (uint32_t client = Control(hwnd, FID_CLIENT)) Send(client, WM_ACTIVATE, mp1, mp2);
      return 0;
    }
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS: return QueryParams(hwnd, msg, mp1);
    case WM_CLOSE:
      if (uint32_t client = Control(hwnd, FID_CLIENT)) return Send(client, WM_CLOSE, 0, 0);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SYSCOMMAND: return SysCommand(hwnd, Low(mp1));
    case WM_COMMAND:
    case WM_MINMAXFRAME:
      if (uint32_t client = Control(hwnd, FID_CLIENT)) return Send(client, msg, mp1, mp2);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (uint32_t client = Control(hwnd, FID_CLIENT)) return Send(client, msg, mp1, mp2);
      return 0;
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      // For the two owner-draw messages mp2 is not used as a menu handle, so they skip the test
      // for the title menus and go to the client.
      uint32_t menu = msg == WM_DRAWITEM || msg == WM_MEASUREITEM ? 0 : mp2;
      if (menu && FromTitleMenus(hwnd, menu)) {
        // The items are updated only when the system pull-down itself opens. The program never
        // sees notifications of the title menus; the 1 for WM_MENUSELECT lets the selection go
        // ahead.
        if (msg == WM_INITMENU && Low(mp1) == SC_SYSMENU) InitSysMenu(hwnd, mp2);
        return msg == WM_MENUSELECT ? 1 : 0;
      }
      if (uint32_t client = Control(hwnd, FID_CLIENT)) return Send(client, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_NEXTMENU: {
      uint32_t bar = Control(hwnd, FID_MENU), sys = Control(hwnd, FID_SYSMENU);
      // Left and right at the end of one menu lead to the other: from the action bar to the system
      // menu and back. Other menus have no neighbour here.
      return mp1 == bar ? sys : mp1 == sys ? bar : 0;
    }
    case WM_CHAR: return FrameChar(hwnd, mp1, mp2);
    case WM_TRANSLATEACCEL: return FrameTranslateAccel(hwnd, mp1);
    case WM_TRANSLATEMNEMONIC:
      if (uint32_t m = Control(hwnd, FID_MENU)) return Send(m, msg, mp1, mp2);
      return 0;
    case WM_SETICON: {
      PmLock lock;
      if (FrameState *f = StateOf<FrameState>(hwnd)) f->icon = mp1;
      return 1;
    }
    case WM_QUERYICON: {
      PmLock lock;
      FrameState *f = StateOf<FrameState>(hwnd);
      return f ? f->icon : 0;
    }
    case WM_SETACCELTABLE: {
      PmLock lock;
      SetWindowAccelTable(RealHandle(hwnd), mp1);
      return 1;
    }
    case WM_QUERYACCELTABLE: {
      PmLock lock;
      return WindowAccelTable(RealHandle(hwnd));
    }
    case WM_QUERYTRACKINFO: return QueryTrackInfo(hwnd, mp1, mp2);
    case WM_TRACKFRAME: return TrackFrame(hwnd, Low(mp1));
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: {
      {
        PmLock lock;
        SetActiveWindow(hwnd);
      }
      // Each button activates the frame, but only button 1 on a sizing edge starts tracking. The
      // lock above is released first, since the tracking runs a message loop inside this Send.
      if (msg == WM_BUTTON1DOWN)
        if (uint32_t edges = EdgesAt(hwnd, SLow(mp1), SHigh(mp1))) Send(hwnd, WM_TRACKFRAME, edges, 0);
      return 1;
    }
    case WM_BUTTON1DBLCLK:
      if (StyleOf(hwnd) & WS_MINIMIZED) return Send(hwnd, WM_SYSCOMMAND, SC_RESTORE, Mp2(CMDSRC_OTHER, 1));
      {
        PmLock lock;
        SetActiveWindow(hwnd);
      }
      return 1;
    case WM_HITTEST: {
      uint32_t style = StyleOf(hwnd);
      return (style & WS_MINIMIZED) && (style & WS_DISABLED) ? uint32_t(HT_ERROR) : uint32_t(HT_NORMAL);
    }
    case WM_ERASEBACKGROUND: return 0;
    case WM_QUERYCONVERTPOS: return 0;  // QCP_NOCONVERT
    case WM_HELP: return 0;
    case WM_FOCUSCHANGE: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The title bar draws the text and turns mouse actions into requests to its owner, the frame. It
// never moves the frame itself, so programs that subclass the frame keep control.
PMPROC uint32_t TitleBarWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      PmLock lock;
      MakeState<TitleBarState>(hwnd);
      return 0;
    }
    case WM_SETWINDOWPARAMS: {
      bool changed = false;
      uint32_t r = TextParams(hwnd, msg, mp1, &changed);
      if (changed) {
        PmLock lock;
        InvalidateWindow(hwnd, nullptr, false);
      }
      return r;
    }
    case WM_QUERYWINDOWPARAMS: return TextParams(hwnd, msg, mp1);
    case TBM_SETHILITE: {
      PmLock lock;
      TitleBarState *t = StateOf<TitleBarState>(hwnd);
      if (!t) return 0;
      // Repaints only when the state really changes, which avoids flicker when activation is
      // reported repeatedly.
      if (t->hilite != (mp1 != 0)) {
        t->hilite = mp1 != 0;
        InvalidateWindow(hwnd, nullptr, false);
      }
      return 1;
    }
    case TBM_QUERYHILITE: {
      PmLock lock;
      TitleBarState *t = StateOf<TitleBarState>(hwnd);
      return t && t->hilite ? 1 : 0;
    }
    case WM_BUTTON1DOWN: {
      uint32_t owner = OwnerOf(hwnd);
      if (!owner) return 1;
      {
        PmLock lock;
        SetActiveWindow(owner);
      }
      // A maximized frame is activated but can't be dragged.
      if (!(StyleOf(owner) & WS_MAXIMIZED)) Send(owner, WM_TRACKFRAME, TF_MOVE, 0);
      return 1;
    }
    case WM_BUTTON1DBLCLK: {
      uint32_t owner = OwnerOf(hwnd);
      if (!owner) return 1;
      uint32_t style = StyleOf(owner);
      // A double click toggles: a minimized or maximized frame is restored, any other is
      // maximized.
      Post(owner, WM_SYSCOMMAND, (style & (WS_MINIMIZED | WS_MAXIMIZED)) ? SC_RESTORE : SC_MAXIMIZE,
           Mp2(CMDSRC_OTHER, 1));
      return 1;
    }
    case WM_HITTEST: return HT_NORMAL;
    case WM_QUERYDLGCODE: return DLGC_STATIC;
    case WM_WINDOWPOSCHANGED: return 0;
    case WM_QUERYCONVERTPOS: return 0;
    case WM_PAINT: {
      Painting p(hwnd);
      if (!p.hps()) return 0;
      bool hilite;
      {
        PmLock lock;
        TitleBarState *t = StateOf<TitleBarState>(hwnd);
        hilite = t && t->hilite;
      }
      // Each colour is looked up first as a presentation parameter of the window, with the system
      // colour for the same state as the fallback.
      uint32_t back = WindowColor(hwnd, hilite ? PP_ACTIVECOLOR : PP_INACTIVECOLOR,
                                  hilite ? PP_ACTIVECOLORINDEX : PP_INACTIVECOLORINDEX,
                                  hilite ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
      uint32_t fore = WindowColor(hwnd, hilite ? PP_ACTIVETEXTFGNDCOLOR : PP_INACTIVETEXTFGNDCOLOR,
                                  hilite ? PP_ACTIVETEXTFGNDCOLORINDEX : PP_INACTIVETEXTFGNDCOLORINDEX,
                                  hilite ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT);
      FillRect(p.hps(), p.bounds, back);
      DrawTextIn(p.hps(), TextOf(hwnd), p.bounds, fore, back, 0x100 | 0x400);
      return 0;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

uint32_t FrameClient(uint32_t frame) { return Control(frame, FID_CLIENT); }

namespace {

// The shell's place for frames with FCF_SHELLPOSITION: a cascade from the
// upper left corner.
void PlaceByShell(uint32_t hwnd) {
  if (!(FlagsOf(hwnd) & FCF_SHELLPOSITION)) return;
  PmLock lock;
  Window *w = Find(hwnd);
  // Only frames directly on the desktop take part in the cascade; a frame inside another window
  // keeps its place and uses up no step.
  if (!w || w->parent != S().desktop) return;
  // The cascade starts over after eight frames. Each step goes 24 pixels right and down: on a
  // screen 768 high the first frame is at 32,256 and the second at 56,232. As y is the lower edge,
  // the height is subtracted too.
  uint32_t slot = gShellFrames++ % 8;
  int32_t cx = 640, cy = 480;
  int32_t x = 32 + int32_t(slot) * 24, y = SysValue(SV_CYSCREEN) - 32 - int32_t(slot) * 24 - cy;
  SetWindowPosition(hwnd, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
}

// Called for newly created windows of all classes, so it has to pick out the frames itself.
void Created(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (w && w->cls && w->cls->wc == WC_FRAME) PlaceByShell(hwnd);
}
// The constant exists for its side effect: its initialization registers the hook when the program
// is loaded.
const bool kHooked = (AddWindowCreatedHook(&Created), true);

}  // namespace

// Creates the frame hidden, lets its WM_CREATE build the controls, adds the client and shows the
// result last. It returns the frame, or 0 when the flags can't be read or one of the two windows
// can't be created.
OS2API uint32_t WinCreateStdWindow(uint32_t parent, uint32_t style, uint32_t *pflCreate, uint32_t pszClientClass,
                                   uint32_t pszTitle, uint32_t styleClient, uint32_t hmod, uint32_t idResources,
                                   uint32_t *phwndClient) {
  uint32_t flags = 0;
  {
    PmLock lock;
    if (!GuestRead(uint32_t(uintptr_t(pflCreate)), flags)) {
      SetError(PMERR_INVALID_PARAMETERS);
      return 0;
    }
  }
  FRAMECDATA fc{sizeof(FRAMECDATA), flags, uint16_t(hmod), uint16_t(idResources)};
  uint32_t frame;
  {
    PmLock lock;
    CreateArgs a;
    a.parent = parent;
    a.cls = ClassByName("#1");
    a.classArg = WC_FRAME;
    a.textArg = pszTitle;
    // The frame stays hidden until the client exists. WS_VISIBLE is honoured at the end, where
    // showing it comes after both windows are complete.
    a.style = style & ~WS_VISIBLE;
    a.owner = 0;
    a.id = idResources;
    a.ctlData = uint32_t(uintptr_t(&fc));
    frame = CreateWindow(a);
  }
  if (!frame) return 0;
  uint32_t client = 0;
  std::string cls;
  // The client is optional. Without a class name the frame is still created, and the caller
  // receives 0 as the client handle.
  if (pszClientClass && GuestString(pszClientClass, cls) && !cls.empty()) {
    client = WinCreateWindow(frame, pszClientClass, 0, styleClient, 0, 0, 0, 0, frame, HWND_BOTTOM, FID_CLIENT, 0, 0);
    if (!client) {
      // Destroying the frame takes its controls along, so a failed client leaves nothing behind.
      WinDestroyWindow(frame);
      return 0;
    }
  }
  if (phwndClient) {
    PmLock lock;
    GuestWrite(uint32_t(uintptr_t(phwndClient)), client);
  }
  PmLock lock;
  // The client's creation ran program code, which could have destroyed the frame; it is looked up
  // again before it is shown.
  if (Find(frame) && (style & WS_VISIBLE)) SetWindowPosition(frame, 0, 0, 0, 0, 0, SWP_SHOW);
  return frame;
}

// Adds controls to an existing frame. The flags only select the controls and are not stored in the
// frame's state, so the border still follows the flags the frame was created with.
OS2API uint32_t WinCreateFrameControls(uint32_t frame, const FRAMECDATA *data, uint32_t pszTitle) {
  FRAMECDATA fc{};
  std::string title;
  {
    PmLock lock;
    if (!FindOrFail(frame) || !GuestRead(uint32_t(uintptr_t(data)), fc)) return 0;
    if (pszTitle) GuestString(pszTitle, title);
  }
  CreateFrameControls(frame, fc.flCreateFlags, fc.hmodResources, fc.idResources, title);
  return 1;
}

OS2API uint32_t WinCalcFrameRect(uint32_t frame, RECTL *prcl, uint32_t client) {
  {
    PmLock lock;
    if (!FindOrFail(frame)) return 0;
  }
  // Sent as a message, so a frame whose procedure is subclassed can account for controls of its
  // own.
  return Send(frame, WM_CALCFRAMERECT, uint32_t(uintptr_t(prcl)), client);
}

// Moves or sizes a rectangle with the mouse (the button held since the
// call) or the keyboard (arrows, Enter ends, Esc cancels), within the
// boundary, until the button is released.
OS2API uint32_t WinTrackRect(uint32_t hwnd, uint32_t hps, TRACKINFO *pti) {
  TRACKINFO ti;
  uint32_t hab = 0, hmq = 0;
  {
    PmLock lock;
    if (!GuestRead(uint32_t(uintptr_t(pti)), ti)) return 0;
    // Tracking reads messages until it ends, so the calling thread must have a message queue.
    if (!MyQueue()) {
      SetError(PMERR_NO_MSG_QUEUE);
      return 0;
    }
    hab = AnchorOf(CurrentTid());
    hmq = MyQueue()->hmq;
  }
  (void)hmq;
  POINTL start;
  WinQueryPointerPos(HWND_DESKTOP, &start);
  // Remembered so that the previous capture can be restored on every way out of the loop.
  uint32_t capturedBefore = WinQueryCapture(HWND_DESKTOP);
  WinSetCapture(HWND_DESKTOP, HWND_THREADCAPTURE);
  // Each step starts from this rectangle with the whole distance moved so far. Adding small steps
  // to the last result would lose distance whenever a limit or the grid cuts one.
  RECTL origin = ti.rclTrack;
  bool done = false, ok = false;
  while (!done) {
    QMSG m;
    if (!WinGetMsg(hab, &m, 0, 0, 0)) {
      // WinGetMsg has consumed the WM_QUIT, so it is posted again for the program's own message
      // loop. The tracking then ends like a cancelled one.
      WinPostMsg(0, WM_QUIT, 0, 0);
      break;
    }
    int32_t dx = 0, dy = 0;
    if (m.msg == WM_MOUSEMOVE || m.msg == WM_BUTTON1UP) {
      dx = m.ptl.x - start.x;
      dy = m.ptl.y - start.y;
      // Rounds the distance toward zero to a multiple of the grid: with a grid of 8, 37 becomes 32
      // and -37 becomes -32.
      if (ti.cxGrid > 1) dx -= dx % ti.cxGrid;
      if (ti.cyGrid > 1) dy -= dy % ti.cyGrid;
    } else if (m.msg == WM_CHAR && !(Low(m.mp1) & KC_KEYUP) && (Low(m.mp1) & KC_VIRTUALKEY)) {
      uint32_t vk = High(m.mp2);
      if (vk == VK_ESC) {
        done = true;
        continue;
      }
      if (vk == VK_NEWLINE || vk == VK_ENTER) {
        ok = true;
        done = true;
        continue;
      }
      // An arrow moves the starting point the opposite way, not the pointer. With start and
      // pointer at 100 and a step of 8, Right puts the start at 92 and the distance is 8; later
      // mouse moves keep that shift.
      if (vk == VK_LEFT) start.x += ti.cxKeyboard;
      if (vk == VK_RIGHT) start.x -= ti.cxKeyboard;
      if (vk == VK_UP) start.y -= ti.cyKeyboard;
      if (vk == VK_DOWN) start.y += ti.cyKeyboard;
      POINTL p;
      WinQueryPointerPos(HWND_DESKTOP, &p);
      dx = p.x - start.x;
      dy = p.y - start.y;
    } else if (m.msg != WM_BUTTON1UP) {
      // Other messages are still dispatched, so windows go on painting. Mouse messages not used
      // here are swallowed, so no window reacts to them during the tracking.
      if (m.msg < WM_MOUSEFIRST || m.msg > WM_MOUSELAST) WinDispatchMsg(hab, &m);
      continue;
    }
    RECTL r = origin;
    // TF_MOVE combines several bits, so all of them must be set; a single edge flag alone would
    // also pass a plain test for nonzero.
    if ((ti.fs & TF_MOVE) == TF_MOVE) {
      r.xLeft += dx, r.xRight += dx, r.yBottom += dy, r.yTop += dy;
    } else {
      if (ti.fs & TF_LEFT) r.xLeft += dx;
      if (ti.fs & TF_RIGHT) r.xRight += dx;
      if (ti.fs & TF_BOTTOM) r.yBottom += dy;
      if (ti.fs & TF_TOP) r.yTop += dy;
      int32_t w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
      w = std::clamp(w, ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x);
      h = std::clamp(h, ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y);
      // After the size is limited, the edge being dragged gives way and the opposite one stays
      // fixed. Dragging the left edge of 100 to 300 by 180 leaves a width of 20; with a minimum of
      // 68 the left edge stops at 232.
      if (ti.fs & TF_LEFT)
        r.xLeft = r.xRight - w;
      else
        r.xRight = r.xLeft + w;
      if (ti.fs & TF_BOTTOM)
        r.yBottom = r.yTop - h;
      else
        r.yTop = r.yBottom + h;
    }
    if (ti.fs & TF_ALLINBOUNDARY) {
      int32_t w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
      // Shifts the rectangle into the boundary without changing its size. One that is larger than
      // the boundary is aligned with the left and lower edges: for 0 to 640 and a width of 700 the
      // upper limit would be -60, and max makes it 0.
      r.xLeft = std::clamp(r.xLeft, ti.rclBoundary.xLeft, std::max(ti.rclBoundary.xLeft, ti.rclBoundary.xRight - w));
      r.yBottom = std::clamp(r.yBottom, ti.rclBoundary.yBottom, std::max(ti.rclBoundary.yBottom, ti.rclBoundary.yTop - h));
      r.xRight = r.xLeft + w;
      r.yTop = r.yBottom + h;
    }
    // Stored at each step, because Enter ends the loop without a new calculation and accepts the
    // last rectangle.
    ti.rclTrack = r;
    if (m.msg == WM_BUTTON1UP) {
      ok = true;
      done = true;
    }
  }
  WinSetCapture(HWND_DESKTOP, capturedBefore);
  PmLock lock;
  // A cancelled track returns before the write, so the caller's structure keeps its old rectangle.
  if (!ok) return 0;
  return GuestWrite(uint32_t(uintptr_t(pti)), ti) ? 1 : 0;
}

OS2API uint32_t WinShowTrackRect(uint32_t hwnd, uint32_t show) { return 1; }

// Changes only the FF_FLASHWINDOW bit of a frame's flag word and keeps the others. A valid window
// of another class is left alone and still reports success.
OS2API uint32_t WinFlashWindow(uint32_t hwnd, uint32_t flash) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (w->cls && w->cls->wc == WC_FRAME) {
    uint16_t v = w->Word16(QWS_FLAGS);
    w->SetWord16(QWS_FLAGS, flash ? uint16_t(v | FF_FLASHWINDOW) : uint16_t(v & ~FF_FLASHWINDOW));
  }
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(908, WinCreateStdWindow), OS2_ENTRY(906, WinCreateFrameControls), OS2_ENTRY(704, WinCalcFrameRect),
    OS2_ENTRY(890, WinTrackRect),       OS2_ENTRY(882, WinShowTrackRect),       OS2_ENTRY(745, WinFlashWindow),
    // The procedures of the classes, which programs call as old
    // procedures after subclassing: imported by name only.
    OS2_ENTRY(0, FrameWndProc),         OS2_ENTRY(0, TitleBarWndProc),
};
// These objects register the entry points and the two window classes while the program is
// initialized. The table has to stand before its registrar in the file.
const ApiRegistrar kRegistrar("PMWIN", kEntries);
const PredefinedClassRegistrar kFrame({WC_FRAME, &FrameWndProc, CS_FRAME | CS_CLIPSIBLINGS, 0});
const PredefinedClassRegistrar kTitleBar({WC_TITLEBAR, &TitleBarWndProc, CS_HITTEST | CS_CLIPSIBLINGS, 0});
}  // namespace

}  // namespace os2::pm
