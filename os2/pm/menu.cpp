// The menu class (WC_MENU) and WinCreateMenu, WinLoadMenu, WinPopupMenu.
//
// A menu window holds items; an item with MIS_SUBMENU names another menu
// window, its pull-down, which lives among the object windows while it is
// closed and on the desktop while it is shown.  Menu mode runs one menu
// tree at a time: the mouse is captured by its top menu, keys go to the
// innermost open menu, and the window that owns the top menu hears of it
// (WM_INITMENU, WM_MENUSELECT, WM_MENUEND) and gets the chosen command
// posted (WM_COMMAND, WM_SYSCOMMAND or WM_HELP).
#include "pm/menu.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/position.h"
#include "pm/presparams.h"
#include "pm/resources.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Runs menus as windows: parses templates into items, lays them out, paints them and follows mouse
// and keys through a tree of open menus. MenuWndProc dispatches the messages, each window's
// MenuState holds its items, and the single gSession holds the menu mode in progress. Begin starts
// that mode, OpenSubmenu and CloseFrom push and pop pull-downs, Choose posts the command and End
// undoes it all. Item rectangles are valid only after LayOut has run for the window's present
// size. Many steps send messages to the owner, so windows and states are looked up again after
// them.
struct Item {
  uint16_t style = 0, attr = 0, id = 0;
  uint32_t submenu = 0, handle = 0;
  std::string text;
  Rect rect;  // within the menu window, after layout
};

// A text for the dump: tabs and other controls shown as escapes.
std::string Printable(const std::string &text) {
  // Bytes from 0x20 up pass unchanged. The cast to uint8_t matters: as a signed char, a byte such
  // as 0x80 would be negative and pass for a control.
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (uint8_t(c) < 0x20) {
      char b[8];
      snprintf(b, sizeof b, "\\x%02X", uint8_t(c));
      out += b;
    } else {
      out += c;
    }
  }
  return out;
}

// The parent link is kept by whoever attaches or removes an item with a submenu; RootOf and
// IdOfSubmenu depend on it.
struct MenuState : ControlState, DescribedControl {
  std::vector<Item> items;
  // Index of the highlighted item, -1 for none. Inserting and removing items have to shift it.
  int selected = -1;
  uint32_t parentMenu = 0;  // the menu whose item this one is the pull-down of
  uint32_t homeParent = 0;  // where a shown pull-down goes back to
  uint16_t defaultId = 0;
  std::string Describe() const override {
    std::string out;
    // snprintf cuts a longer item line to 159 characters instead of overrunning the buffer.
    char buf[160];
    for (size_t i = 0; i < items.size(); ++i) {
      const Item &it = items[i];
      snprintf(buf, sizeof buf, "item %u \"%s\" style %04X attr %04X", it.id, Printable(it.text).c_str(), it.style,
               it.attr);
      out += buf;
      if (it.submenu) {
        snprintf(buf, sizeof buf, " submenu %08" PRIX32, it.submenu);
        out += buf;
      }
      if (int(i) == selected) out += " selected";
      out += "\n";
    }
    return out;
  }
};

// Begin fills it and End resets it to the defaults, so outside menu mode root is 0 and open is
// empty.
struct Session {
  bool active = false;
  uint32_t root = 0;
  std::vector<uint32_t> open;  // pull-downs shown, outermost first
  uint32_t target = 0;         // who hears of it
  // Tells End that the root was put on the desktop by WinPopupMenu and has to be hidden and
  // returned.
  bool popup = false;
  bool pressed = false;        // button 1 is down
  bool openedByPress = false;  // this press opened the pull-down under it
};
Session gSession;

MenuState *M(uint32_t hwnd) { return StateOf<MenuState>(hwnd); }

// These menus place items in rows; the others stack them. The keys, layout and pull-down position
// all follow this choice.
bool Horizontal(uint32_t style) { return style & (MS_ACTIONBAR | MS_TITLEBUTTON); }

// Says nothing of MIA_DISABLED: a disabled item can be highlighted, and Choose refuses it on its
// own.
bool Selectable(const Item &it) { return !(it.style & (MIS_SEPARATOR | MIS_STATIC | MIS_BUTTONSEPARATOR)); }

// ---- templates ----

uint16_t U16(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// One menu level: a header (size, code page, 4, count) and its items; a
// submenu item's own level follows it.  `nested` gets the byte range of
// each submenu item's level, in item order.
bool ParseLevel(const std::vector<uint8_t> &b, size_t *at, std::vector<Item> *items,
                std::vector<std::pair<size_t, size_t>> *nested, int depth) {
  // Checks that the 10-byte header lies within the data and bounds the nesting, as each submenu
  // level recurses. The count at offset 8 is the one header field used.
  if (depth > 32 || *at + 10 > b.size()) return false;
  uint16_t count = U16(b, *at + 8);
  *at += 10;
  for (uint16_t i = 0; i < count; ++i) {
    if (*at + 6 > b.size()) return false;
    Item it;
    it.style = U16(b, *at);
    it.attr = U16(b, *at + 2);
    it.id = U16(b, *at + 4);
    *at += 6;
    // A separator has no text in the template, not even a closing zero; reading one would eat into
    // the next item.
    if (!(it.style & MIS_SEPARATOR)) {
      size_t end = *at;
      while (end < b.size() && b[end]) ++end;
      // Without a closing zero the text would run past the data, so the whole template fails.
      if (end >= b.size()) return false;
      it.text.assign(reinterpret_cast<const char *>(&b[*at]), end - *at);
      *at = end + 1;
    }
    items->push_back(it);
    if (it.style & MIS_SUBMENU) {
      size_t start = *at;
      std::vector<Item> sub;
      std::vector<std::pair<size_t, size_t>> deeper;
      // The nested level is parsed here to check it and to find its end; its items are dropped.
      // The pull-down parses the same bytes again when it is created.
      if (!ParseLevel(b, at, &sub, &deeper, depth + 1)) return false;
      // Start is inclusive and end exclusive, counted from the start of this template.
      nested->emplace_back(start, *at);
    }
  }
  return true;
}

// ---- layout ----

constexpr int32_t kPad = 8, kCheckRoom = 16, kSeparator = 6;

int32_t ItemHeight(const Item &it) { return (it.style & MIS_SEPARATOR) ? kSeparator : SysValue(SV_CYMENU); }

// "Open\tCtrl+O" gives "Open" and "Ctrl+O"; without a tab the second part is empty.
std::pair<std::string, std::string> SplitAccel(const std::string &text) {
  size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, ""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

int32_t ItemWidth(uint32_t style, const Item &it) {
  // Items of a title-bar menu have fixed button sizes and their text is not measured.
  if (style & MS_TITLEBUTTON) return (it.style & MIS_SUBMENU) ? SysValue(SV_CYTITLEBAR) : SysValue(SV_CXMINMAXBUTTON);
  auto [label, accel] = SplitAccel(it.text);
  // The mnemonic mark is not drawn as a character, so it is left out. A label of 40 pixels takes
  // 56; an accelerator of 30 makes it 102, and the check-mark column of a stacked menu 118.
  int32_t w = TextWidth(StripMnemonic(label)) + 2 * kPad;
  if (!accel.empty()) w += TextWidth(accel) + 2 * kPad;
  if (!Horizontal(style)) w += kCheckRoom;
  return w;
}

// Lays the items out in a window of the given size; the size the items
// need (a horizontal menu wraps rows at `cx`).
SIZEL LayOut(MenuState *m, uint32_t style, int32_t cx, int32_t cy) {
  // Writes the rectangles into the items as it measures, so a caller that wants just the size
  // should pass a copy. A cy of 0 measures without a window height.
  if (Horizontal(style)) {
    int32_t row = SysValue(SV_CYMENU), x = 0, y = 0, widest = 0;
    if (style & MS_TITLEBUTTON) row = SysValue(SV_CYTITLEBAR);
    std::vector<std::pair<size_t, int32_t>> rows;  // first item of a row
    for (size_t i = 0; i < m->items.size(); ++i) {
      int32_t w = ItemWidth(style, m->items[i]);
      // The test for x > 0 lets an item wider than the window stay alone in its row instead of
      // leaving an empty row before it. A cx of 0 means no limit.
      if ((x > 0 && cx > 0 && x + w > cx) || (m->items[i].style & MIS_BREAK)) {
        x = 0;
        ++y;
      }
      // For now bottom and top hold the row number, because the height of all rows is not known
      // until the loop ends.
      m->items[i].rect = {x, y, x + w, y};  // rows fixed below
      x += w;
      widest = std::max(widest, x);
    }
    // An empty bar still takes up one row.
    int32_t rowsNeeded = m->items.empty() ? 1 : y + 1;
    int32_t height = rowsNeeded * row;
    int32_t top = std::max(cy, height);
    for (Item &it : m->items) {
      int32_t r = it.rect.bottom;
      // Row 0 goes to the top, as y grows upwards: two rows of 20 in a height of 40 lie at 20 to
      // 40 and 0 to 20.
      it.rect.top = top - r * row;
      it.rect.bottom = it.rect.top - row;
    }
    return {widest, height};
  }
  int32_t width = 0, height = 0;
  for (const Item &it : m->items) {
    width = std::max(width, ItemWidth(style, it));
    height += ItemHeight(it);
  }
  int32_t top = std::max(cy, height), y = top;
  for (Item &it : m->items) {
    int32_t h = ItemHeight(it);
    // Each item spans the full width, so the highlight and the pointer test cover the whole row.
    // Three items of 20 lie at 40 to 60, 20 to 40 and 0 to 20.
    it.rect = {0, y - h, std::max(width, cx), y};
    y -= h;
  }
  return {width, height};
}

// Refreshes the stored rectangles. HitOpen reads them as they are, so it depends on an earlier
// layout, such as that of Paint or OpenSubmenu.
void Relayout(uint32_t hwnd) {
  Window *w = Find(hwnd);
  MenuState *m = M(hwnd);
  if (w && m) LayOut(m, w->style, w->cx, w->cy);
}

// ---- finding items ----

// The menu that holds item `id` (this one, or with `deep` one of its
// pull-downs) and the item's index there.
bool FindItem(uint32_t hwnd, uint32_t id, bool deep, uint32_t *menu, int *index, int depth = 0) {
  MenuState *m = M(hwnd);
  // The depth limit ends the search if submenus refer back to each other.
  if (!m || depth > 32) return false;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].id == id) {
      *menu = RealHandle(hwnd);
      *index = int(i);
      return true;
    }
  // This menu's own items are tried before the pull-downs, so with a repeated id the outer item
  // wins. The outputs stay untouched when nothing is found.
  if (deep)
    for (const Item &it : m->items)
      if (it.submenu && FindItem(it.submenu, id, true, menu, index, depth + 1)) return true;
  return false;
}

uint32_t RootOf(uint32_t hwnd) {
  int guard = 0;
  // Climbs the parent links; the guard stops after 64 steps in case the links form a ring.
  for (MenuState *m = M(hwnd); m && m->parentMenu && guard < 64; m = M(hwnd), ++guard) hwnd = m->parentMenu;
  return RealHandle(hwnd);
}

// The item that opens `menu` in its parent menu.
uint16_t IdOfSubmenu(uint32_t menu) {
  MenuState *m = M(menu);
  MenuState *p = m ? M(m->parentMenu) : nullptr;
  // A menu without a parent menu, or one its parent no longer lists, answers with its own window
  // id.
  if (!p) return IdOf(menu);
  for (const Item &it : p->items)
    if (it.submenu == RealHandle(menu)) return it.id;
  return IdOf(menu);
}

// In menu mode the session's target comes first, which for a pop-up may differ from the root's
// owner. Otherwise it is the owner of the root menu, or 0 when there is none or it is gone.
uint32_t NotifyTarget(uint32_t menu) {
  if (gSession.active && gSession.target) return gSession.target;
  Window *w = Find(RootOf(menu));
  return w && w->owner && Find(w->owner) ? w->owner : 0;
}

// ---- painting ----

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  std::vector<Item> items;
  int selected;
  uint32_t style;
  {
    PmLock lock;
    // The size or the items may have changed since the last layout, and the rectangles copied
    // below must fit both.
    Relayout(hwnd);
    MenuState *m = M(hwnd);
    if (!m) return;
    // Copied so that drawing can go on without the lock while the target answers WM_DRAWITEM.
    items = m->items;
    selected = m->selected;
    style = StyleOf(hwnd);
  }
  uint32_t back = WindowColor(hwnd, PP_MENUBACKGROUNDCOLOR, PP_MENUBACKGROUNDCOLORINDEX, SYSCLR_MENU);
  FillRect(p.hps(), p.bounds, back);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item &it = items[i];
    // Highlighting comes either from the selection or from the item's own MIA_HILITED attribute.
    bool hilite = int(i) == selected || (it.attr & MIA_HILITED);
    // Disabled wins for the text colour, though a selected disabled item still gets the
    // highlighted background.
    uint32_t fore = (it.attr & MIA_DISABLED) ? SysColor(SYSCLR_MENUDISABLEDTEXT)
                    : hilite ? SysColor(SYSCLR_MENUHILITE) : SysColor(SYSCLR_MENUTEXT);
    if (hilite) FillRect(p.hps(), it.rect, SysColor(SYSCLR_MENUHILITEBGND));
    if (it.style & MIS_SEPARATOR) {
      int32_t mid = (it.rect.bottom + it.rect.top) / 2;
      FillRect(p.hps(), {it.rect.left + 2, mid, it.rect.right - 2, mid + 1}, SysColor(SYSCLR_MENUDISABLEDTEXT));
      continue;
    }
    if (it.style & MIS_OWNERDRAW) {
      OWNERITEM oi{RealHandle(hwnd), p.hps(), it.attr, it.attr, it.attr, it.attr, it.rect.ToRectl(), it.id,
                   it.handle};
      // A nonzero answer means the target has drawn the item; with no target or a zero answer it
      // is drawn like the others.
      if (uint32_t target = NotifyTarget(hwnd))
        if (Send(target, WM_DRAWITEM, IdOf(hwnd), uint32_t(uintptr_t(&oi)))) continue;
    }
    auto [label, accel] = SplitAccel(it.text);
    Rect r = it.rect;
    // Stacked menus leave a column at the left for the check mark, the same one that ItemWidth
    // adds.
    r.left += Horizontal(style) ? kPad : kPad + kCheckRoom;
    if (it.attr & MIA_CHECKED) FillRect(p.hps(), {it.rect.left + 4, r.bottom + 6, it.rect.left + 10, r.top - 6}, fore);
    DrawTextIn(p.hps(), label, r, fore, back, 0x400 | 0x2000);
    if (!accel.empty()) DrawTextIn(p.hps(), accel, {r.left, r.bottom, r.right - kPad, r.top}, fore, back, 0x400 | 0x200);
  }
}

// ---- menu mode ----

void Invalidate(uint32_t hwnd) { InvalidateWindow(hwnd, nullptr, false); }

void CloseFrom(size_t level);

void Select(uint32_t hwnd, int index) {
  MenuState *m = M(hwnd);
  // The same index again does nothing, so moving the pointer within an item neither repaints nor
  // repeats WM_MENUSELECT.
  if (!m || m->selected == index) return;
  m->selected = index;
  Invalidate(hwnd);
  // An index of -1 clears the highlight without a message. Any item can be highlighted here, also
  // a separator; Choose is what filters.
  if (index >= 0 && index < int(m->items.size()))
    if (uint32_t target = NotifyTarget(hwnd)) Send(target, WM_MENUSELECT, Mp2(m->items[index].id, 0), RealHandle(hwnd));
}

// The level of a menu in the open chain: 0 the root, 1.. the pull-downs;
// -1 when it is not open.
int LevelOf(uint32_t hwnd) {
  // The session stores real handles, so the argument has to be turned into one before comparing.
  hwnd = RealHandle(hwnd);
  if (hwnd == gSession.root) return 0;
  for (size_t i = 0; i < gSession.open.size(); ++i)
    if (gSession.open[i] == hwnd) return int(i + 1);
  return -1;
}

void OpenSubmenu(uint32_t hwnd, int index) {
  MenuState *m = M(hwnd);
  if (!m || index < 0 || index >= int(m->items.size())) return;
  // A copy, because the messages sent below let the target change the item list.
  const Item it = m->items[index];
  if (!(it.style & MIS_SUBMENU) || !it.submenu || (it.attr & MIA_DISABLED)) return;
  int level = LevelOf(hwnd);
  if (level < 0) return;
  // Closes what hangs below this menu but keeps the menu itself: level 0 closes all pull-downs,
  // level 1 keeps the first.
  CloseFrom(size_t(level));
  uint32_t sub = it.submenu;
  // Closing sent messages, so the pull-down may be gone by now.
  if (!Find(sub) || !M(sub)) return;
  // Sent before measuring, so the target can still add, remove or disable items and the size will
  // fit them.
  if (uint32_t target = NotifyTarget(hwnd)) Send(target, WM_INITMENU, it.id, sub);
  // Looked up after the message, as pointers from before it may no longer hold.
  Window *w = Find(hwnd), *s = Find(sub);
  MenuState *sm = M(sub);
  if (!w || !s || !sm) return;
  SIZEL need = LayOut(sm, s->style, 0, 0);
  POINTL o = ScreenOrigin(w);
  int32_t x, top;
  if (Horizontal(w->style)) {
    // From a bar the pull-down hangs under its item; from a stacked menu it opens to the right
    // with the tops level.
    x = o.x + it.rect.left;
    top = o.y + it.rect.bottom;
  } else {
    x = o.x + it.rect.right;
    top = o.y + it.rect.top;
  }
  // Kept on the screen.
  x = std::clamp(x, 0, std::max(0, SysValue(SV_CXSCREEN) - need.cx));
  // A window is placed by its lower edge: a top of 460 and a height of 100 give y 360. A top of 50
  // would give -50 and is raised to 0.
  int32_t y = std::clamp(top - need.cy, 0, std::max(0, SysValue(SV_CYSCREEN) - need.cy));
  // Has to be noted before Reparent changes it, since CloseFrom sends the window back there.
  sm->homeParent = s->parent;
  sm->selected = -1;
  Reparent(s, S().desktop);
  gSession.open.push_back(sub);
  // The size comes straight from LayOut, so SWP_NOADJUST skips a second adjustment.
  SetWindowPosition(sub, HWND_TOP, x, y, need.cx, need.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_NOADJUST);
}

// Closes the pull-downs deeper than `level` (0: all of them).
void CloseFrom(size_t level) {
  // Works from the innermost pull-down outwards, and takes each off the chain before sending
  // messages, so that code run by them sees it as closed.
  while (gSession.open.size() > level) {
    uint32_t sub = gSession.open.back();
    gSession.open.pop_back();
    Window *s = Find(sub);
    MenuState *sm = M(sub);
    // A pull-down destroyed meanwhile has nothing to hide or report and simply leaves the chain.
    if (!s || !sm) continue;
    uint16_t id = IdOfSubmenu(sub);
    sm->selected = -1;
    SetWindowPosition(sub, 0, 0, 0, 0, 0, SWP_HIDE);
    // The window is looked up again because hiding it may have run code of the program.
    if ((s = Find(sub)) && sm->homeParent && Find(sm->homeParent)) Reparent(s, sm->homeParent);
    if (uint32_t target = NotifyTarget(sub)) Send(target, WM_MENUEND, id, sub);
  }
}

// Callers hold PmLock. Does nothing while a mode is running, so a second tree needs End first.
void Begin(uint32_t root, uint32_t target, bool popup) {
  if (gSession.active) return;
  gSession = Session();
  gSession.active = true;
  gSession.root = RealHandle(root);
  gSession.popup = popup;
  Window *r = Find(root);
  // An explicit target comes from WinPopupMenu; the other callers pass 0 and get the root's owner.
  gSession.target = target ? target : (r && r->owner ? r->owner : 0);
  // With the capture the root receives mouse events for the pull-downs and for clicks outside,
  // which Mouse then sorts out by screen position.
  WinSetCapture(HWND_DESKTOP, root);
  // Sent last, when the session is complete and the capture set.
  if (gSession.target) Send(gSession.target, WM_INITMENU, IdOf(root), gSession.root);
}

void End() {
  if (!gSession.active) return;
  // Done while the target is still known, so each pull-down reports its own WM_MENUEND before the
  // root does.
  CloseFrom(0);
  // Kept aside because the session is reset before the last message goes out.
  uint32_t root = gSession.root, target = gSession.target;
  if (MenuState *m = M(root)) {
    m->selected = -1;
    Invalidate(root);
  }
  if (gSession.popup) {
    Window *r = Find(root);
    MenuState *m = M(root);
    SetWindowPosition(root, 0, 0, 0, 0, 0, SWP_HIDE);
    if (r && m && m->homeParent && Find(m->homeParent)) Reparent(r, m->homeParent);
  }
  // Releases the capture only if the root still holds it; another window may have taken it since.
  if (S().capture == root) WinSetCapture(HWND_DESKTOP, 0);
  // Reset before the final WM_MENUEND, so that the target may start a new menu from its handler.
  gSession = Session();
  if (target && Find(target)) Send(target, WM_MENUEND, IdOf(root), root);
}

// The chosen item of a menu: its command goes to the target.
void Choose(uint32_t hwnd, int index, bool pointer) {
  MenuState *m = M(hwnd);
  if (!m || index < 0 || index >= int(m->items.size())) return;
  // A copy, since WM_MENUSELECT lets the target alter the menu before the item is used again.
  Item it = m->items[index];
  if (!Selectable(it) || (it.attr & MIA_DISABLED)) return;
  if (it.style & MIS_SUBMENU) {
    OpenSubmenu(hwnd, index);
    return;
  }
  uint32_t target = NotifyTarget(hwnd);
  // The second value 1 tells a choice from mere highlighting. A target that answers 0 refuses it:
  // nothing is posted and the menu stays open.
  bool post = !target || Send(target, WM_MENUSELECT, Mp2(it.id, 1), RealHandle(hwnd)) != 0;
  if (!post) return;
  // MIS_SYSCOMMAND takes precedence over MIS_HELP when an item has both.
  uint32_t msg = (it.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (it.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  // Posted and not sent, so the target handles the command from its queue and not in the midst of
  // menu mode.
  if (target) Post(target, msg, it.id, Mp2(CMDSRC_MENU, pointer ? 1 : 0));
  if (!(it.attr & MIA_NODISMISS)) End();
}

// The open menu and item under a screen point (innermost first).
bool HitOpen(POINTL pt, uint32_t *menu, int *index) {
  std::vector<uint32_t> chain{gSession.root};
  chain.insert(chain.end(), gSession.open.begin(), gSession.open.end());
  // Runs backwards because inner pull-downs may cover outer menus. Over a menu but between its
  // items the result is true with an index of -1.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Window *w = Find(*it);
    MenuState *m = M(*it);
    if (!w || !m || !ReallyVisible(w)) continue;
    POINTL o = ScreenOrigin(w);
    int32_t x = pt.x - o.x, y = pt.y - o.y;
    if (!w->Bounds().Contains(x, y)) continue;
    *menu = *it;
    *index = -1;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].rect.Contains(x, y)) *index = int(i);
    return true;
  }
  return false;
}

// Coordinates in mouse messages are signed and relative to the window; with the capture they can
// lie far outside it, also below zero.
POINTL ScreenPoint(uint32_t hwnd, uint32_t mp1) {
  Window *w = Find(hwnd);
  POINTL o = w ? ScreenOrigin(w) : POINTL{0, 0};
  return {o.x + SLow(mp1), o.y + SHigh(mp1)};
}

uint32_t Mouse(uint32_t hwnd, uint32_t msg, uint32_t mp1) {
  PmLock lock;
  POINTL pt = ScreenPoint(hwnd, mp1);
  bool press = msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK;
  if (!gSession.active) {
    // Outside menu mode a press is what starts it; moves and releases are left alone.
    if (!press) return 0;
    Begin(RootOf(hwnd), 0, false);
  }
  uint32_t menu = 0;
  int index = -1;
  bool over = HitOpen(pt, &menu, &index);
  if (press) {
    gSession.pressed = true;
    // A press outside the open menus ends menu mode and is used up here.
    if (!over) {
      End();
      return 1;
    }
    MenuState *m = M(menu);
    if (!m) return 1;
    // Worked out before Select and OpenSubmenu run, so that a press on an item whose pull-down is
    // showing does not close and reopen it.
    bool wasOpen = index >= 0 && m->items[index].submenu &&
                   std::find(gSession.open.begin(), gSession.open.end(), m->items[index].submenu) != gSession.open.end();
    Select(menu, index);
    gSession.openedByPress = false;
    if (index >= 0 && (m->items[index].style & MIS_SUBMENU) && !wasOpen) {
      OpenSubmenu(menu, index);
      gSession.openedByPress = true;
    }
    return 1;
  }
  if (msg == WM_MOUSEMOVE) {
    // Leaving the items keeps the last highlight instead of clearing it.
    if (!over || index < 0) return 1;
    MenuState *m = M(menu);
    if (!m) return 1;
    // With a pull-down open (or the button held) the selection follows the
    // pointer.
    if (gSession.pressed || !gSession.open.empty() || LevelOf(menu) > 0) {
      Select(menu, index);
      // With a pull-down showing, moving along the root menu swaps it for that of the item under
      // the pointer. Deeper submenus do not open by pointing alone.
      if ((m->items[index].style & MIS_SUBMENU) && LevelOf(menu) == 0 && !gSession.open.empty() &&
          gSession.open[0] != m->items[index].submenu)
        OpenSubmenu(menu, index);
    }
    return 1;
  }
  if (msg == WM_BUTTON1UP) {
    gSession.pressed = false;
    // Letting go outside the items leaves the open menus as they are.
    if (!over || index < 0) return 1;
    MenuState *m = M(menu);
    if (!m) return 1;
    if (m->items[index].style & MIS_SUBMENU) return 1;  // it stays open
    Choose(menu, index, true);
    return 1;
  }
  return 1;
}

int NextSelectable(MenuState *m, int from, int step) {
  int n = int(m->items.size());
  for (int k = 1; k <= n; ++k) {
    // The second addition of n keeps the index from going negative: 4 items, from 0 with step -1,
    // give -1 and then 3. The last try is the starting item itself.
    int i = ((from + step * k) % n + n) % n;
    if (from < 0 && step > 0) i = (k - 1) % n;
    if (Selectable(m->items[i])) return i;
  }
  // Reached by an empty menu or one that has just separators and static items.
  return -1;
}

uint32_t Key(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  PmLock lock;
  uint32_t fs = Low(mp1), ch = Low(mp2), vk = High(mp2);
  if (!gSession.active) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if (fs & KC_KEYUP) {
    // A lone Alt or F10 leaves menu mode.
    if ((fs & KC_LONEKEY) && vk == VK_ALT) End();
    return 1;
  }
  uint32_t menu = gSession.open.empty() ? gSession.root : gSession.open.back();
  MenuState *m = M(menu);
  Window *w = Find(menu);
  // There is nothing to move to in an empty menu, so menu mode ends rather than hold the keys.
  if (!m || !w || m->items.empty()) {
    End();
    return 1;
  }
  bool horizontal = Horizontal(w->style);
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_ESC:
        // Esc steps back one level and leaves menu mode only from the root.
        if (!gSession.open.empty())
          CloseFrom(gSession.open.size() - 1);
        else
          End();
        return 1;
      case VK_F10: End(); return 1;
      case VK_NEWLINE:
      case VK_ENTER: Choose(menu, m->selected, false); return 1;
      case VK_LEFT:
      case VK_RIGHT: {
        int step = vk == VK_RIGHT ? 1 : -1;
        MenuState *rm = M(gSession.root);
        Window *rw = Find(gSession.root);
        // Below a horizontal root, Left and Right move along the root even when the keys were in a
        // pull-down.
        if (rm && rw && Horizontal(rw->style)) {
          // Noted before CloseFrom empties the chain, so the neighbour's pull-down opens if one
          // was showing.
          bool reopen = !gSession.open.empty();
          CloseFrom(0);
          Select(gSession.root, NextSelectable(rm, rm->selected, step));
          // Select has set the new index. An item without a submenu, or a disabled one, opens
          // nothing here.
          if (reopen) OpenSubmenu(gSession.root, rm->selected);
        } else if (horizontal) {
          Select(menu, NextSelectable(m, m->selected, step));
        }
        return 1;
      }
      case VK_UP:
      case VK_DOWN:
        if (horizontal) {
          // From a bar Down enters the pull-down; Up does nothing there but is still used up.
          if (vk == VK_DOWN) OpenSubmenu(menu, m->selected);
        } else {
          Select(menu, NextSelectable(m, m->selected, vk == VK_DOWN ? 1 : -1));
        }
        return 1;
      default: break;
    }
  }
  if ((fs & KC_CHAR) && ch) {
    char c = char(tolower(int(ch & 0xFF)));
    for (size_t i = 0; i < m->items.size(); ++i)
      if (Selectable(m->items[i]) && Mnemonic(m->items[i].text) == c) {
        Select(menu, int(i));
        Choose(menu, int(i), false);
        return 1;
      }
  }
  // Keys without a meaning here are swallowed too, so they do not reach other windows during menu
  // mode.
  return 1;
}

// ---- the messages of the class ----

uint32_t InsertItem(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  MENUITEM mi;
  if (!GuestRead(mp1, mi)) return uint32_t(MIT_ERROR);
  Item it;
  it.style = mi.afStyle;
  it.attr = mi.afAttribute;
  it.id = mi.id;
  // The submenu handle counts only along with MIS_SUBMENU; other items store 0, which the rest of
  // the code reads as no pull-down.
  it.submenu = (mi.afStyle & MIS_SUBMENU) ? mi.hwndSubMenu : 0;
  it.handle = mi.hItem;
  if (mp2 && (mi.afStyle & MIS_TEXT) && !GuestString(mp2, it.text)) return uint32_t(MIT_ERROR);
  PmLock lock;
  MenuState *m = M(hwnd);
  if (!m) return uint32_t(MIT_ERROR);
  // A negative position or one past the end appends: -1 in a menu of 5 items gives index 5.
  size_t at = mi.iPosition < 0 || size_t(mi.iPosition) > m->items.size() ? m->items.size() : size_t(mi.iPosition);
  m->items.insert(m->items.begin() + long(at), it);
  // Without this link the pull-down would count as a root of its own and its owner would be asked
  // instead.
  if (it.submenu)
    if (MenuState *sm = M(it.submenu)) sm->parentMenu = RealHandle(hwnd);
  // Keeps the highlight on the same item: selected 2 and an insert at 1 give 3.
  if (m->selected >= int(at)) ++m->selected;
  Invalidate(hwnd);
  return uint32_t(at);
}

uint32_t RemoveItem(uint32_t hwnd, uint32_t id, bool deep, bool destroy) {
  uint32_t menu = 0, sub = 0;
  int index = -1;
  {
    PmLock lock;
    if (!FindItem(hwnd, id, deep, &menu, &index)) return uint32_t(MIT_ERROR);
    MenuState *m = M(menu);
    sub = m->items[index].submenu;
    m->items.erase(m->items.begin() + index);
    // If the removed item was selected, the -1 set here also fails the next test. Otherwise a
    // later selection moves up: 3 becomes 2 when item 1 goes.
    if (m->selected == index) m->selected = -1;
    if (m->selected > index) --m->selected;
    Invalidate(menu);
    // A removed pull-down that lives on must not lead back to this menu.
    if (sub)
      if (MenuState *sm = M(sub)) sm->parentMenu = 0;
  }
  // Runs after the lock block has ended; that is why the menu is looked up again for the count.
  if (destroy && sub) WinDestroyWindow(sub);
  PmLock lock;
  MenuState *m = M(menu);
  // Counts the items left in the menu that held the item, which with deep may be a pull-down of
  // the one addressed.
  return m ? uint32_t(m->items.size()) : 0;
}

// Answers the item messages that need no code outside the lock. A successful FindItem under this
// lock is why M(menu) is used without a test.
uint32_t ItemMessage(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  PmLock lock;
  MenuState *m = M(hwnd);
  if (!m) return 0;
  uint32_t menu = 0;
  int index = -1;
  switch (msg) {
    case MM_QUERYITEM: {
      if (!FindItem(hwnd, Low(mp1), High(mp1), &menu, &index)) return 0;
      const Item &it = M(menu)->items[index];
      MENUITEM mi{int16_t(index), it.style, it.attr, it.id, it.submenu, it.handle};
      return GuestWrite(mp2, mi) ? 1 : 0;
    }
    case MM_SETITEM: {
      MENUITEM mi;
      // The item is found by the id in the structure. Its text and position stay as they are.
      if (!GuestRead(mp2, mi) || !FindItem(hwnd, mi.id, High(mp1), &menu, &index)) return 0;
      Item &it = M(menu)->items[index];
      it.style = mi.afStyle;
      it.attr = mi.afAttribute;
      it.submenu = (mi.afStyle & MIS_SUBMENU) ? mi.hwndSubMenu : 0;
      it.handle = mi.hItem;
      if (it.submenu)
        if (MenuState *sm = M(it.submenu)) sm->parentMenu = menu;
      Invalidate(menu);
      return 1;
    }
    case MM_QUERYITEMCOUNT: return uint32_t(m->items.size());
    case MM_QUERYSELITEMID: {
      if (m->selected >= 0 && m->selected < int(m->items.size())) {
        const Item &it = m->items[m->selected];
        // With the flag set it looks one level down and reports the pull-down's own selection;
        // with none there, it falls back to the item's id.
        if (High(mp1) && it.submenu)
          if (MenuState *sm = M(it.submenu); sm && sm->selected >= 0) return sm->items[sm->selected].id;
        return it.id;
      }
      return uint32_t(uint16_t(MIT_NONE));
    }
    case MM_QUERYITEMTEXT: {
      if (!FindItem(hwnd, Low(mp1), true, &menu, &index)) return 0;
      uint32_t room = High(mp1);
      if (!room) return 0;
      // The room counts the closing zero, so 4 bytes hold at most 3 characters.
      std::string t = M(menu)->items[index].text.substr(0, room - 1);
      return guest::Write(reinterpret_cast<void *>(uintptr_t(mp2)), t.c_str(), t.size() + 1) ? uint32_t(t.size()) : 0;
    }
    case MM_QUERYITEMTEXTLENGTH:
      return FindItem(hwnd, Low(mp1), true, &menu, &index) ? uint32_t(M(menu)->items[index].text.size()) : 0;
    case MM_SETITEMHANDLE:
      if (!FindItem(hwnd, Low(mp1), true, &menu, &index)) return 0;
      M(menu)->items[index].handle = mp2;
      Invalidate(menu);
      return 1;
    case MM_SETITEMTEXT: {
      std::string t;
      if (!FindItem(hwnd, Low(mp1), true, &menu, &index) || (mp2 && !GuestString(mp2, t))) return 0;
      M(menu)->items[index].text = t;
      Invalidate(menu);
      return 1;
    }
    case MM_ITEMPOSITIONFROMID:
      return FindItem(hwnd, Low(mp1), High(mp1), &menu, &index) ? uint32_t(index) : uint32_t(uint16_t(MIT_NONE));
    case MM_ITEMIDFROMPOSITION: {
      int16_t at = SLow(mp1);
      return at >= 0 && at < int(m->items.size()) ? m->items[at].id : uint32_t(uint16_t(MIT_ERROR));
    }
    case MM_QUERYITEMATTR:
      return FindItem(hwnd, Low(mp1), High(mp1), &menu, &index) ? (M(menu)->items[index].attr & Low(mp2)) : 0;
    case MM_SETITEMATTR: {
      if (!FindItem(hwnd, Low(mp1), High(mp1), &menu, &index)) return 0;
      Item &it = M(menu)->items[index];
      // Changes just the bits in the mask: attributes 3, mask 6 and value 4 give 1 | 4 = 5.
      it.attr = uint16_t((it.attr & ~Low(mp2)) | (High(mp2) & Low(mp2)));
      Invalidate(menu);
      return 1;
    }
    case MM_ISITEMVALID: {
      if (!FindItem(hwnd, Low(mp1), High(mp1), &menu, &index)) return 0;
      const Item &it = M(menu)->items[index];
      return Selectable(it) && !(it.attr & MIA_DISABLED) ? 1 : 0;
    }
    case MM_QUERYITEMRECT: {
      if (!FindItem(hwnd, Low(mp1), High(mp1), &menu, &index)) return 0;
      // The stored rectangles may predate the latest change of items or size.
      Relayout(menu);
      return GuestWrite(mp2, M(menu)->items[index].rect.ToRectl()) ? 1 : 0;
    }
    case MM_QUERYDEFAULTITEMID: return m->defaultId;
    case MM_SETDEFAULTITEMID: m->defaultId = Low(mp1); return 1;
    default: return 0;
  }
}

// A nonzero result makes the creation of the window fail, so a bad template yields no menu.
uint32_t Create(uint32_t hwnd, uint32_t mp1) {
  std::vector<uint8_t> bytes;
  if (mp1) {
    // A template given by os2run itself or by the program.
    uint8_t head[4];
    if (!ReadCreateData(mp1, head, 4)) return 1;
    uint32_t size = uint32_t(head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24);
    // The size has to cover at least the 10-byte header; the upper bound of 64 KB keeps a bad
    // value from causing a huge allocation.
    if (size < 10 || size > 0x10000) return 1;
    bytes.resize(size);
    if (!ReadCreateData(mp1, bytes.data(), size)) return 1;
  }
  std::vector<Item> items;
  std::vector<std::pair<size_t, size_t>> nested;
  // Without a template the menu starts empty and is filled with MM_INSERTITEM.
  if (!bytes.empty()) {
    size_t at = 0;
    if (!ParseLevel(bytes, &at, &items, &nested, 0)) return 1;
  }
  uint32_t owner;
  {
    PmLock lock;
    MenuState *m = MakeState<MenuState>(hwnd);
    if (!m) return 1;
    m->items = items;
    Window *w = Find(hwnd);
    owner = w ? w->owner : 0;
  }
  // Pull-downs: object windows made from the nested levels, one per
  // submenu item.
  size_t next = 0;
  // The nested ranges are in the order of the submenu items, so next moves on only at those:
  // submenus at items 0 and 2 take ranges 0 and 1.
  for (size_t i = 0; i < items.size() && next < nested.size(); ++i) {
    if (!(items[i].style & MIS_SUBMENU)) continue;
    auto [from, to] = nested[next++];
    std::string level(bytes.begin() + long(from), bytes.begin() + long(to));
    // The child runs through Create with its own bytes and makes its own pull-downs in turn. It
    // gets the id of the item that opens it.
    uint32_t child = CreateMenuFromTemplate(HWND_OBJECT, owner, level, 0, items[i].id);
    PmLock lock;
    MenuState *m = M(hwnd);
    // Creating the child ran with the lock released, so this menu may be gone or shorter.
    if (!m || i >= m->items.size()) break;
    m->items[i].submenu = child;
    if (MenuState *cm = M(child)) cm->parentMenu = RealHandle(hwnd);
  }
  return 0;
}

}  // namespace

// ---- what other parts use ----

uint32_t MenuParentOf(uint32_t hwnd) {
  MenuState *m = M(hwnd);
  return m ? m->parentMenu : 0;
}

// Finds the screen point in the middle of a shown item. Returns false, with pt unchanged, when no
// visible menu has the id.
bool MenuItemCentre(uint32_t id, POINTL *pt) {
  // Open menus first (innermost), then every shown menu.
  std::vector<uint32_t> order(gSession.open.rbegin(), gSession.open.rend());
  if (gSession.active) order.push_back(gSession.root);
  // Pushed in reverse, so the stack yields the first child first.
  std::vector<uint32_t> stack(Desktop()->children.rbegin(), Desktop()->children.rend());
  while (!stack.empty()) {
    uint32_t h = stack.back();
    stack.pop_back();
    Window *w = Find(h);
    // A hidden window is skipped together with all its children.
    if (!w || !w->Visible()) continue;
    if (w->cls && w->cls->wc == WC_MENU) order.push_back(h);
    stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
  }
  for (uint32_t h : order) {
    Window *w = Find(h);
    MenuState *m = M(h);
    if (!w || !m || !ReallyVisible(w)) continue;
    // Brings the rectangles up to date, as the menu may not have been painted since its last
    // change.
    LayOut(m, w->style, w->cx, w->cy);
    for (const Item &it : m->items)
      if (it.id == id) {
        POINTL o = ScreenOrigin(w);
        *pt = {o.x + (it.rect.left + it.rect.right) / 2, o.y + (it.rect.bottom + it.rect.top) / 2};
        return true;
      }
  }
  return false;
}

// Measures on a copy, so the rectangles in use stay intact. A handle that is not a menu gives the
// height of one row.
int32_t MenuBarHeight(uint32_t hwnd, int32_t width) {
  PmLock lock;
  Window *w = Find(hwnd);
  MenuState *m = M(hwnd);
  if (!w || !m) return SysValue(SV_CYMENU);
  MenuState copy = *m;
  return LayOut(&copy, w->style | MS_ACTIONBAR, width, 0).cy;
}

// The window data points into bytes, which have to stay alive until CreateWindow returns. In that
// case ctlData is merely 1 and no address; with empty bytes both stay unset and the menu is made
// without items.
uint32_t CreateMenuFromTemplate(uint32_t parent, uint32_t owner, const std::string &bytes, uint32_t style,
                                uint32_t id) {
  PmLock lock;
  CreateArgs a;
  a.parent = parent;
  a.owner = owner;
  a.cls = ClassByName("#4");
  a.classArg = WC_MENU;
  a.style = style;
  a.id = id;
  a.behind = HWND_BOTTOM;
  a.hostCtlData = bytes.empty() ? nullptr : bytes.data();
  a.ctlData = bytes.empty() ? 0 : 1;
  return CreateWindow(a);
}

void StartMenuMode(uint32_t hwnd, bool showSubmenu) {
  PmLock lock;
  if (gSession.active) return;
  MenuState *m = M(hwnd);
  if (!m) return;
  Begin(RootOf(hwnd), 0, false);
  // Passing -1 with step 1 finds the first item that can be selected; if there is none, Select
  // clears the highlight and no pull-down opens.
  int first = NextSelectable(m, -1, 1);
  Select(hwnd, first);
  if (showSubmenu && first >= 0 && (m->items[first].style & MIS_SUBMENU)) OpenSubmenu(hwnd, first);
}

bool InMenuMode() { return gSession.active; }

// Gives the same menu that Key works on, the innermost open one.
uint32_t MenuKeyTarget() {
  if (!gSession.active) return 0;
  return gSession.open.empty() ? gSession.root : gSession.open.back();
}

PMPROC uint32_t MenuWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: return Create(hwnd, mp1);
    case WM_DESTROY: {
      PmLock lock;
      // Menu mode ends while the windows still exist, so that it can release the capture and hide
      // the pull-downs.
      if (gSession.active && (RootOf(hwnd) == gSession.root || LevelOf(hwnd) >= 0)) End();
      // Its pull-downs go with it.
      std::vector<uint32_t> subs;
      if (MenuState *m = M(hwnd))
        for (const Item &it : m->items)
          if (it.submenu) subs.push_back(it.submenu);
      // Works on copied handles, as destroying a window can change the state the loop would be
      // reading. Each is tested because an earlier step may have removed it.
      for (uint32_t s : subs)
        if (Find(s)) WinDestroyWindow(s);
      return 0;
    }
    case WM_ADJUSTWINDOWPOS: {
      SWP s;
      if (!GuestRead(mp1, s) || !(s.fl & SWP_SIZE)) return 0;
      PmLock lock;
      Window *w = Find(hwnd);
      MenuState *m = M(hwnd);
      if (!w || !m) return 0;
      if (w->style & MS_TITLEBUTTON) return 0;
      MenuState copy = *m;
      // A bar keeps the width it is given and gets the height its rows need at that width. Other
      // menus take both sizes from their items.
      SIZEL need = LayOut(&copy, w->style, (w->style & MS_ACTIONBAR) ? s.cx : 0, 0);
      if (w->style & MS_ACTIONBAR)
        s.cy = need.cy;
      else
        s.cx = need.cx, s.cy = need.cy;
      GuestWrite(mp1, s);
      return 0;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON1UP:
    case WM_MOUSEMOVE: {
      uint32_t r = Mouse(hwnd, msg, mp1);
      // A move also gets the default handling, but the menu's own result is what is returned.
      if (msg == WM_MOUSEMOVE) WinDefWindowProc(hwnd, msg, mp1, mp2);
      return r;
    }
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: return 1;
    case WM_CHAR: return Key(hwnd, mp1, mp2);
    case WM_TRANSLATEMNEMONIC: {
      QMSG q;
      if (!GuestRead(mp1, q)) return 0;
      // Offered a key by way of a message structure in the program's memory; the low byte of the
      // character is compared in lower case.
      char c = char(tolower(int(Low(q.mp2) & 0xFF)));
      PmLock lock;
      MenuState *m = M(hwnd);
      if (!m || !c) return 0;
      for (size_t i = 0; i < m->items.size(); ++i)
        if (Selectable(m->items[i]) && Mnemonic(m->items[i].text) == c) {
          // The key is taken: nothing of it reaches a window.
          q.msg = WM_NULL;
          // Written back before the menu acts, since Begin and Choose send messages of their own.
          GuestWrite(mp1, q);
          Begin(RootOf(hwnd), 0, false);
          Select(hwnd, int(i));
          Choose(hwnd, int(i), false);
          return 1;
        }
      return 0;
    }
    case MM_INSERTITEM: return InsertItem(hwnd, mp1, mp2);
    case MM_DELETEITEM: return RemoveItem(hwnd, Low(mp1), High(mp1), true);
    case MM_REMOVEITEM: return RemoveItem(hwnd, Low(mp1), High(mp1), false);
    case MM_DELETEITEMBYPOS: {
      uint32_t id;
      {
        // Only turns the position into an id here; RemoveItem then does the removal under its own
        // lock.
        PmLock lock;
        MenuState *m = M(hwnd);
        if (!m || SLow(mp1) < 0 || size_t(SLow(mp1)) >= m->items.size()) return uint32_t(MIT_ERROR);
        id = m->items[SLow(mp1)].id;
      }
      return RemoveItem(hwnd, id, false, true);
    }
    case MM_STARTMENUMODE: StartMenuMode(hwnd, Low(mp1) != 0); return 1;
    case MM_ENDMENUMODE: {
      PmLock lock;
      End();
      return 0;
    }
    case MM_SELECTITEM: {
      PmLock lock;
      // Clears the highlight directly, without a WM_MENUSELECT.
      if (SLow(mp1) == int16_t(MIT_NONE)) {
        if (MenuState *m = M(hwnd)) m->selected = -1, Invalidate(hwnd);
        return 1;
      }
      uint32_t menu = 0;
      int index = -1;
      if (!FindItem(hwnd, Low(mp1), High(mp1), &menu, &index)) return 0;
      if (High(mp2)) {
        bool began = !gSession.active;
        if (began) Begin(RootOf(menu), 0, false);
        Choose(menu, index, false);
        // If Choose left a mode that was begun here running, say for a disabled or refused item,
        // it is ended again. A submenu item is the exception, because its pull-down has to stay
        // open.
        if (began && gSession.active && !(M(menu) && (M(menu)->items[index].style & MIS_SUBMENU))) End();
      } else {
        Select(menu, index);
      }
      return 1;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_QUERYDLGCODE: return DLGC_MENU;
    case WM_QUERYCONVERTPOS: return 0;
    case WM_PRESPARAMCHANGED: {
      PmLock lock;
      Invalidate(hwnd);
      return 0;
    }
    default:
      // The cases above have already taken the messages of this range that need their own
      // handling, such as insert and delete.
      if ((msg >= MM_INSERTITEM && msg <= MM_DELETEITEMBYPOS) || msg == MM_QUERYDEFAULTITEMID ||
          msg == MM_SETDEFAULTITEMID)
        return ItemMessage(hwnd, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

OS2API uint32_t WinCreateMenu(uint32_t parent, uint32_t templateAddress) {
  PmLock lock;
  if (!FindOrFail(parent)) return 0;
  CreateArgs a;
  a.parent = parent;
  a.owner = parent;
  a.cls = ClassByName("#4");
  a.classArg = WC_MENU;
  a.id = FID_MENU;
  // An address in the program's memory, or 0 for an empty menu; Create reads and checks the
  // template there.
  a.ctlData = templateAddress;
  return CreateWindow(a);
}

OS2API uint32_t WinLoadMenu(uint32_t frame, uint32_t hmod, uint32_t id) {
  std::vector<uint8_t> data;
  bool isFrame;
  {
    PmLock lock;
    Window *f = FindOrFail(frame);
    if (!f) return 0;
    // A missing resource sets the error and returns 0 before any window is made.
    if (!LoadResource(hmod, RT_MENU, id, &data)) {
      SetError(PMERR_RESOURCE_NOT_FOUND);
      return 0;
    }
    isFrame = f->cls && f->cls->wc == WC_FRAME;
  }
  // A menu loaded for a frame is its action bar.
  return CreateMenuFromTemplate(frame, frame, std::string(data.begin(), data.end()),
                                isFrame ? (uint32_t(MS_ACTIONBAR) | WS_VISIBLE | WS_CLIPSIBLINGS) : 0u, FID_MENU);
}

// PU_POSITIONONITEM 1, PU_HCONSTRAIN 2, PU_VCONSTRAIN 4, PU_SELECTITEM 0x20.
OS2API uint32_t WinPopupMenu(uint32_t parent, uint32_t owner, uint32_t hwndMenu, int32_t x, int32_t y, int32_t idItem,
                             uint32_t fs) {
  PmLock lock;
  Window *p = FindOrFail(parent);
  Window *w = FindOrFail(hwndMenu);
  MenuState *m = M(hwndMenu);
  if (!p || !w || !m) return 0;
  // One tree runs at a time, so a menu still open is closed first; otherwise Begin would ignore
  // this one.
  if (gSession.active) End();
  SIZEL need = LayOut(m, w->style, 0, 0);
  POINTL o = ScreenOrigin(p);
  // The point given is the menu's upper left corner, while windows are placed by the lower one: y
  // 300 and a height of 100 give 200.
  int32_t sx = o.x + x, sy = o.y + y - need.cy;
  int index = -1;
  if (fs & 1)
    for (size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].id == uint32_t(idItem)) {
        // The item lies under the point.
        index = int(i);
        // Shifts the menu so that the item's middle is at the point: an item at 0 to 80 by 20 to
        // 40 and the point 200, 200 give 160 and 170.
        sx = o.x + x - (m->items[i].rect.left + m->items[i].rect.right) / 2;
        sy = o.y + y - (m->items[i].rect.top + m->items[i].rect.bottom) / 2;
        break;
      }
  if (fs & 2) sx = std::clamp(sx, 0, std::max(0, SysValue(SV_CXSCREEN) - need.cx));
  if (fs & 4) sy = std::clamp(sy, 0, std::max(0, SysValue(SV_CYSCREEN) - need.cy));
  // Kept so that End can send the menu back from the desktop.
  m->homeParent = w->parent;
  Reparent(w, S().desktop);
  SetWindowPosition(hwndMenu, HWND_TOP, sx, sy, need.cx, need.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_NOADJUST);
  // Called once the menu is shown and in place; the popup flag makes End hide it again.
  Begin(hwndMenu, owner ? RealHandle(owner) : 0, true);
  if (index >= 0 && ((fs & 0x20) || (fs & 1))) Select(hwndMenu, index);
  // Returns while the menu is still open; the choice arrives later as a posted message.
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(907, WinCreateMenu), OS2_ENTRY(778, WinLoadMenu), OS2_ENTRY(937, WinPopupMenu),
    OS2_ENTRY(0, MenuWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
const PredefinedClassRegistrar kClass({WC_MENU, &MenuWndProc, CS_SYNCPAINT | CS_CLIPSIBLINGS, 0});
}  // namespace

}  // namespace os2::pm
