// The list-box class (WC_LISTBOX): items of text with handles, single,
// multiple and extended selection, sorting, owner drawing, and a vertical
// scroll bar of its own.
#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/position.h"
#include "pm/presparams.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Keeps a scrollable list of text items for one window and turns messages into changes of it.
// ListBoxWndProc takes the messages and finds the window's ListState through L, which the other
// functions also use, under PmLock. A change of items, top or selection ends in Changed, which
// repaints and brings the child scroll bar into step. Clicks and keys meet in SelectFromUser,
// which tells the owner with LN_SELECT. Painting and measuring send messages to the owner, so they
// work from copied values or look the state up again afterwards.
enum : uint32_t {
  LS_MULTIPLESEL = 1, LS_OWNERDRAW = 2, LS_NOADJUSTPOS = 4, LS_HORZSCROLL = 8, LS_EXTENDEDSEL = 0x10,
  LM_QUERYITEMCOUNT = 0x160, LM_INSERTITEM, LM_SETTOPINDEX, LM_DELETEITEM, LM_SELECTITEM, LM_QUERYSELECTION,
  LM_SETITEMTEXT, LM_QUERYITEMTEXTLENGTH, LM_QUERYITEMTEXT, LM_SETITEMHANDLE, LM_QUERYITEMHANDLE, LM_SEARCHSTRING,
  LM_SETITEMHEIGHT, LM_QUERYTOPINDEX, LM_DELETEALL,
  LN_SELECT = 1, LN_SETFOCUS, LN_KILLFOCUS, LN_SCROLL, LN_ENTER,
  LSS_SUBSTRING = 1, LSS_PREFIX = 2, LSS_CASESENSITIVE = 4,
  SBM_SETSCROLLBAR = 0x1A0, SBM_SETPOS = 0x1A1, SBM_SETTHUMBSIZE = 0x1A6,
  SB_LINEUP = 1, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_SLIDERTRACK, SB_SLIDERPOSITION,
};
// The same numbers recur because each message reads them in its own place: -1 is the end for an
// insert, the start for a search and no item in a result. Results pass through uint16_t, so
// LIT_NONE comes back as 0xFFFF and not 0xFFFFFFFF.
constexpr int16_t LIT_END = -1, LIT_NONE = -1, LIT_FIRST = -1, LIT_MEMERROR = -2, LIT_ERROR = -3, LIT_CURSOR = -4,
                  LIT_SORTASCENDING = -2, LIT_SORTDESCENDING = -3;
// Identifies the child bar made in WM_CREATE; WM_VSCROLL ignores messages that carry another id.
constexpr uint32_t kScrollId = 0xFFF0;

// Selection is a flag on the item, so it moves along when items are inserted or deleted around it.
// The handle is the program's own value: it is kept, returned and passed to the owner for drawing.
struct Entry {
  std::string text;
  uint32_t handle = 0;
  bool selected = false;
};

struct ListState : ControlState, DescribedControl {
  std::vector<Entry> items;
  // Index of the item drawn in the first row; 0 for an empty list.
  int top = 0;
  // Item the keys move from, -1 for none. It is separate from the selection: deselecting an item
  // leaves the cursor there.
  int cursor = -1;
  int anchor = -1;
  // Zero means that neither LM_SETITEMHEIGHT nor the owner has given a height; ItemHeightOf then
  // supplies the default.
  int32_t itemHeight = 0;
  // Zero until WM_CREATE has made the bar, so code that can run earlier has to test it.
  uint32_t scroll = 0;
  bool tracking = false;
  // Gives one line per item, such as: item 0 "abc" selected cursor.
  std::string Describe() const override {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
      out += "item " + std::to_string(i) + " \"" + items[i].text + "\"";
      if (items[i].selected) out += " selected";
      if (int(i) == cursor) out += " cursor";
      out += "\n";
    }
    return out;
  }
};

ListState *L(uint32_t hwnd) { return StateOf<ListState>(hwnd); }

// The result is used as a divisor, so a stored height of zero or below gives way to the default
// one.
int32_t ItemHeightOf(ListState *l) { return l->itemHeight > 0 ? l->itemHeight : DefaultMetrics().height; }

// Items that fit in the window.
int Visible(uint32_t hwnd) {
  Window *w = Find(hwnd);
  ListState *l = L(hwnd);
  if (!w || !l) return 1;
  // Two pixels go to the border, one at the top and one at the bottom: 102 high with items of 16
  // gives 100 / 16 = 6. At least 1 is returned, so paging still moves in a tiny window.
  return std::max(1, (w->cy - 2) / ItemHeightOf(l));
}

int32_t ScrollWidth() { return SysValue(SV_CXVSCROLL); }

// Takes what it needs from the state first and sends to the bar afterwards, so no ListState
// pointer is used once messages have run.
void UpdateScroll(uint32_t hwnd) {
  uint32_t bar;
  int count, vis, top;
  {
    ListState *l = L(hwnd);
    if (!l || !l->scroll) return;
    bar = l->scroll;
    count = int(l->items.size());
    vis = Visible(hwnd);
    top = l->top;
  }
  // The highest top index that still fills the window: 20 items with 6 visible give 14. When all
  // items fit it is 0 and there is nothing to scroll.
  int last = std::max(0, count - vis);
  Send(bar, SBM_SETSCROLLBAR, uint32_t(top), Mp2(0, uint32_t(last)));
  // The thumb shows the visible share of the count; an empty list passes 1 so that the total is
  // not zero.
  Send(bar, SBM_SETTHUMBSIZE, Mp2(uint32_t(vis), uint32_t(std::max(count, 1))), 0);
}

// Callers hold PmLock. A change of top or of the item count that skips this leaves the scroll bar
// showing the old range.
void Changed(uint32_t hwnd) {
  InvalidateWindow(hwnd, nullptr, false);
  UpdateScroll(hwnd);
}

bool Multi(uint32_t style) { return style & (LS_MULTIPLESEL | LS_EXTENDEDSEL); }

// Makes `index` visible by scrolling.
void Reveal(uint32_t hwnd, int index) {
  // Runs inside SelectFromUser's lock, so LN_SCROLL goes out before that function's LN_SELECT.
  ListState *l = L(hwnd);
  if (!l || index < 0) return;
  int vis = Visible(hwnd), old = l->top;
  if (index < l->top) l->top = index;
  // Scrolls just far enough to make the item the last full row: with 6 visible and top 0, index 8
  // gives top 3, which shows 3 to 8.
  if (index >= l->top + vis) l->top = index - vis + 1;
  if (l->top != old) {
    Changed(hwnd);
    NotifyOwner(hwnd, LN_SCROLL, RealHandle(hwnd));
  }
}

// Selects an item as a click or key does; LN_SELECT for the change.
void SelectFromUser(uint32_t hwnd, int index, bool toggle) {
  uint32_t style = StyleOf(hwnd);
  {
    PmLock lock;
    ListState *l = L(hwnd);
    if (!l || index < 0 || index >= int(l->items.size())) return;
    // A toggle flips this item and leaves the others. Without a multiple or extended style the
    // request is ignored, so a Ctrl click in a single-selection list still selects one item.
    if (Multi(style) && toggle) {
      l->items[index].selected = !l->items[index].selected;
    } else {
      for (Entry &e : l->items) e.selected = false;
      l->items[index].selected = true;
    }
    l->cursor = index;
    l->anchor = index;
    Changed(hwnd);
    Reveal(hwnd, index);
  }
  // Sent after the lock block has ended, and also when the item was selected already;
  // LM_SELECTITEM, in contrast, reports real changes only.
  NotifyOwner(hwnd, LN_SELECT, RealHandle(hwnd));
}

int IndexAt(uint32_t hwnd, int32_t y) {
  PmLock lock;
  Window *w = Find(hwnd);
  ListState *l = L(hwnd);
  if (!w || !l) return -1;
  // Window y grows upwards, so the row is counted down from the top edge: cy 102, height 16 and y
  // 80 give 21 / 16 = 1, the second visible row.
  int row = (w->cy - 1 - y) / ItemHeightOf(l);
  int i = l->top + row;
  // A click in the blank space below the last item gives -1, which callers take as no item.
  return i >= 0 && i < int(l->items.size()) ? i : -1;
}

// The items are host strings: they are compared here, not through the
// guest entry, which reads its strings from guest memory.
int Compare(const std::string &a, const std::string &b) { return CollateStrings(a, b); }

// Settles the position, inserts under the lock, then asks the owner of an owner-drawn list for the
// height with that lock released. Returns the index used or LIT_ERROR in 16 bits.
uint32_t Insert(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  std::string text;
  // A zero address inserts an item with empty text; an address that cannot be read is an error.
  if (mp2 && !GuestString(mp2, text)) return uint32_t(uint16_t(LIT_ERROR));
  int at;
  bool ownerDraw;
  {
    PmLock lock;
    ListState *l = L(hwnd);
    if (!l) return uint32_t(uint16_t(LIT_ERROR));
    int16_t where = SLow(mp1);
    int n = int(l->items.size());
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
      at = 0;
      // A linear search that relies on the list being in that order already. Equal texts are
      // stepped over, so a new item lands behind its equals.
      while (at < n && (where == LIT_SORTASCENDING ? Compare(l->items[at].text, text) <= 0
                                                  : Compare(l->items[at].text, text) >= 0))
        ++at;
    } else if (where == LIT_END || where > n) {
      // A position past the end appends as well: 9 in a list of 3 becomes 3.
      at = n;
    } else if (where < 0) {
      return uint32_t(uint16_t(LIT_ERROR));
    } else {
      at = where;
    }
    l->items.insert(l->items.begin() + at, Entry{text, 0, false});
    // Keeps the cursor on the same item: with the cursor at 2, an insert at 2 moves it to 3. A
    // cursor of -1 stays, since at is never negative.
    if (l->cursor >= at) ++l->cursor;
    ownerDraw = StyleOf(hwnd) & LS_OWNERDRAW;
    Changed(hwnd);
  }
  if (ownerDraw) {
    // All items share the height the owner names for the first.
    uint32_t owner = OwnerOf(hwnd);
    // Asked at each insert into an owner-drawn list, so the latest nonzero answer sets the height
    // for all items.
    uint32_t r = owner ? Send(owner, WM_MEASUREITEM, IdOf(hwnd), uint32_t(at)) : 0;
    PmLock lock;
    // The state is looked up again because the owner's code ran in between. An answer of 0 keeps
    // the present height, and one below the default height is raised to it.
    if (ListState *l = L(hwnd); l && Low(r)) l->itemHeight = std::max<int32_t>(Low(r), DefaultMetrics().height);
  }
  return uint32_t(at);
}

uint32_t Delete(uint32_t hwnd, int index) {
  PmLock lock;
  ListState *l = L(hwnd);
  if (!l || index < 0 || index >= int(l->items.size())) return uint32_t(uint16_t(LIT_ERROR));
  l->items.erase(l->items.begin() + index);
  // Deleting the last of 3 items with the cursor on it moves the cursor from 2 to 1; deleting the
  // sole item leaves -1.
  if (l->cursor >= int(l->items.size())) l->cursor = int(l->items.size()) - 1;
  // Keeps top on an existing item, or at 0 once the list is empty.
  l->top = std::clamp(l->top, 0, std::max(0, int(l->items.size()) - 1));
  Changed(hwnd);
  return uint32_t(l->items.size());
}

// Both texts are folded to upper case unless LSS_CASESENSITIVE is set. LSS_SUBSTRING wins over
// LSS_PREFIX when both are given, and with neither the whole text must match.
bool Matches(const std::string &item, const std::string &what, uint32_t fl) {
  auto fold = [fl](std::string s) {
    if (!(fl & LSS_CASESENSITIVE))
      for (char &c : s) c = char(toupper(uint8_t(c)));
    return s;
  };
  std::string a = fold(item), b = fold(what);
  if (fl & LSS_SUBSTRING) return a.find(b) != std::string::npos;
  // An item shorter than the wanted text compares unequal, so "ab" does not match the prefix
  // "abc".
  if (fl & LSS_PREFIX) return a.compare(0, b.size(), b) == 0;
  return a == b;
}

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  std::vector<Entry> items;
  int top, cursor;
  int32_t h, width;
  bool ownerDraw;
  {
    PmLock lock;
    ListState *l = L(hwnd);
    if (!l) return;
    // A copy, because the owner may insert or delete items while it answers WM_DRAWITEM below.
    items = l->items;
    top = l->top;
    cursor = l->cursor;
    h = ItemHeightOf(l);
    width = p.bounds.right - (l->scroll ? ScrollWidth() : 0);
    ownerDraw = StyleOf(hwnd) & LS_OWNERDRAW;
  }
  uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
  uint32_t fore = WindowColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
  FillRect(p.hps(), {0, 0, width, p.bounds.top}, back);
  int32_t y = p.bounds.top - 1;
  // Rows run downwards from just inside the border: a top of 102 with height 16 gives 85 to 101
  // for the first. The loop goes on while any of the window is left, so the last row may be cut
  // off.
  for (int i = top; i < int(items.size()) && y > 0; ++i, y -= h) {
    Rect r{1, y - h, width - 1, y};
    if (ownerDraw) {
      OWNERITEM oi{RealHandle(hwnd), p.hps(), items[i].selected ? 1u : 0u, 0, items[i].selected ? 1u : 0u, 0,
                   r.ToRectl(), i, items[i].handle};
      uint32_t owner = OwnerOf(hwnd);
      // A nonzero answer means the owner has drawn the item; otherwise the normal drawing follows.
      // The address travels in a 32-bit parameter, so oi has to lie in the low 4 GB.
      if (owner && Send(owner, WM_DRAWITEM, IdOf(hwnd), uint32_t(uintptr_t(&oi)))) continue;
    }
    bool sel = items[i].selected;
    if (sel) FillRect(p.hps(), r, SysColor(SYSCLR_HILITEBACKGROUND));
    DrawTextIn(p.hps(), items[i].text, {r.left + 2, r.bottom, r.right, r.top},
               sel ? SysColor(SYSCLR_HILITEFOREGROUND) : fore, back, 0x400);
    if (i == cursor) DrawFrameRect(p.hps(), r, 1, fore);
  }
  // The border comes last because a cut-off bottom row may have painted over it.
  DrawFrameRect(p.hps(), {0, 0, width, p.bounds.top}, 1, SysColor(SYSCLR_BUTTONDARK));
}

// Puts the bar along the right edge at full height. The range is set anew because a new height
// changes how many items fit.
void PlaceScrollBar(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  ListState *l = L(hwnd);
  if (!w || !l || !l->scroll) return;
  SetWindowPosition(l->scroll, 0, w->cx - ScrollWidth(), 0, ScrollWidth(), w->cy, SWP_MOVE | SWP_SIZE);
  UpdateScroll(hwnd);
}

uint32_t Key(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  uint32_t fs = Low(mp1), ch = Low(mp2), vk = High(mp2);
  if (fs & KC_KEYUP) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  int cursor, count, vis;
  {
    PmLock lock;
    ListState *l = L(hwnd);
    if (!l) return 0;
    cursor = l->cursor;
    count = int(l->items.size());
    vis = Visible(hwnd);
  }
  if (fs & KC_VIRTUALKEY) {
    // -2 marks a key that does not move the cursor. -1 would not do, since End in an empty list
    // yields count - 1 = -1.
    int to = -2;
    switch (vk) {
      case VK_UP: to = std::max(0, cursor - 1); break;
      case VK_DOWN: to = std::min(count - 1, cursor + 1); break;
      case VK_PAGEUP: to = std::max(0, cursor - vis); break;
      case VK_PAGEDOWN: to = std::min(count - 1, cursor + vis); break;
      case VK_HOME: to = 0; break;
      case VK_END: to = count - 1; break;
      case VK_NEWLINE:
      case VK_ENTER: NotifyOwner(hwnd, LN_ENTER, RealHandle(hwnd)); return 1;
      // Space toggles the cursor item where several may be selected; elsewhere it goes on to the
      // character search below.
      case VK_SPACE:
        if (Multi(StyleOf(hwnd)) && cursor >= 0) {
          SelectFromUser(hwnd, cursor, true);
          return 1;
        }
        break;
      default: break;
    }
    if (to != -2) {
      // At either end the target equals the cursor, so nothing is selected or reported, yet the
      // key still counts as used.
      if (count > 0 && to >= 0 && to != cursor) SelectFromUser(hwnd, to, false);
      return 1;
    }
  }
  if ((fs & KC_CHAR) && ch >= 0x20 && !(fs & (KC_CTRL | KC_ALT))) {
    // The next item that starts with the character.
    char c = char(toupper(int(ch & 0xFF)));
    int found = -1;
    {
      PmLock lock;
      ListState *l = L(hwnd);
      for (int k = 1; l && k <= count; ++k) {
        // Starts behind the cursor and tries the cursor item last: 5 items with the cursor at 3
        // give 4, 0, 1, 2, 3. With a cursor of -1 it starts at 0, and an empty list never reaches
        // the division.
        int i = (cursor + k + count) % count;
        if (!l->items[i].text.empty() && toupper(uint8_t(l->items[i].text[0])) == c) {
          found = i;
          break;
        }
      }
    }
    if (found >= 0) SelectFromUser(hwnd, found, false);
    return 1;
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace

PMPROC uint32_t ListBoxWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      {
        PmLock lock;
        // The state has to exist before the bar is created, so that messages arriving meanwhile
        // find it.
        MakeState<ListState>(hwnd);
      }
      std::string none;
      CreateArgs a;
      a.parent = hwnd;
      a.owner = hwnd;
      a.cls = ClassByName("#8");
      a.classArg = WC_SCROLLBAR;
      a.text = &none;
      a.style = 1 | WS_VISIBLE;  // SBS_VERT
      a.id = kScrollId;
      uint32_t bar = CreateWindow(a);
      PmLock lock;
      if (ListState *l = L(hwnd)) l->scroll = bar;
      return 0;
    }
    case WM_ADJUSTWINDOWPOS: {
      if (StyleOf(hwnd) & LS_NOADJUSTPOS) return 0;
      SWP s;
      if (!GuestRead(mp1, s) || !(s.fl & SWP_SIZE)) return 0;
      int32_t h;
      {
        PmLock lock;
        ListState *l = L(hwnd);
        h = l ? ItemHeightOf(l) : DefaultMetrics().height;
      }
      // A whole number of items; the border lies outside them.
      int32_t rows = std::max(1, s.cy / h);
      // Height 100 with items of 16 gives 6 rows and 98 pixels. The border is added after the
      // division, so 96 becomes 98 too.
      int32_t cy = rows * h + 2;
      // The origin is at the bottom, so y takes up the difference and the top edge stays where it
      // was asked for.
      if (s.fl & SWP_MOVE) s.y += s.cy - cy;
      s.cy = cy;
      GuestWrite(mp1, s);
      return 0;
    }
    case WM_SIZE: PlaceScrollBar(hwnd); return 0;
    // A list box made at its size gets no WM_SIZE: its scroll bar is
    // placed when it is shown.
    case WM_SHOW:
      if (mp1) PlaceScrollBar(hwnd);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case LM_QUERYITEMCOUNT: {
      PmLock lock;
      ListState *l = L(hwnd);
      return l ? uint32_t(l->items.size()) : 0;
    }
    case LM_INSERTITEM: return Insert(hwnd, mp1, mp2);
    case LM_DELETEITEM: return Delete(hwnd, SLow(mp1));
    case LM_DELETEALL: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l) return 0;
      l->items.clear();
      l->top = 0;
      l->cursor = l->anchor = -1;
      Changed(hwnd);
      return 1;
    }
    case LM_SETTOPINDEX: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size())) return 0;
      // Accepts any existing index, even one that leaves blank rows at the end; scrolling with the
      // bar stops at the last full page.
      l->top = SLow(mp1);
      Changed(hwnd);
      return 1;
    }
    case LM_QUERYTOPINDEX: {
      PmLock lock;
      ListState *l = L(hwnd);
      return l && !l->items.empty() ? uint32_t(l->top) : uint32_t(uint16_t(LIT_NONE));
    }
    case LM_SELECTITEM: {
      bool changed = false;
      {
        PmLock lock;
        ListState *l = L(hwnd);
        if (!l) return 0;
        int16_t index = SLow(mp1);
        bool select = Low(mp2) != 0;
        if (index == LIT_NONE) {
          // The old flag has to be read before it is cleared, or the change would go unnoticed.
          for (Entry &e : l->items) changed = changed || e.selected, e.selected = false;
        } else {
          if (index < 0 || index >= int(l->items.size())) return 0;
          // Without a multiple style, selecting one item drops the others; deselecting touches
          // just the item named.
          if (select && !Multi(StyleOf(hwnd)))
            for (int i = 0; i < int(l->items.size()); ++i)
              if (i != index && l->items[i].selected) l->items[i].selected = false, changed = true;
          if (l->items[index].selected != select) changed = true;
          l->items[index].selected = select;
          if (select) l->cursor = index;
        }
        Changed(hwnd);
      }
      if (changed) NotifyOwner(hwnd, LN_SELECT, RealHandle(hwnd));
      return 1;
    }
    case LM_QUERYSELECTION: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l) return uint32_t(uint16_t(LIT_NONE));
      int16_t from = SLow(mp1);
      if (from == LIT_CURSOR) return l->cursor >= 0 ? uint32_t(l->cursor) : uint32_t(uint16_t(LIT_NONE));
      // The search begins behind the given item, so a program passes in the last result to step
      // on: with 2 and 5 selected it gets 2, then 5, then LIT_NONE.
      for (int i = from == LIT_FIRST ? 0 : from + 1; i < int(l->items.size()); ++i)
        if (l->items[i].selected) return uint32_t(i);
      return uint32_t(uint16_t(LIT_NONE));
    }
    case LM_SETITEMTEXT: {
      std::string text;
      if (mp2 && !GuestString(mp2, text)) return 0;
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size())) return 0;
      l->items[SLow(mp1)].text = text;
      Changed(hwnd);
      return 1;
    }
    case LM_QUERYITEMTEXTLENGTH: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size())) return uint32_t(uint16_t(LIT_ERROR));
      return uint32_t(l->items[SLow(mp1)].text.size());
    }
    case LM_QUERYITEMTEXT: {
      PmLock lock;
      ListState *l = L(hwnd);
      uint32_t room = High(mp1);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size()) || !room) return 0;
      // The room includes the closing zero: 5 bytes for "abcdefg" yield "abcd" and a result of 4.
      std::string t = l->items[SLow(mp1)].text.substr(0, room - 1);
      return guest::Write(reinterpret_cast<void *>(uintptr_t(mp2)), t.c_str(), t.size() + 1) ? uint32_t(t.size()) : 0;
    }
    case LM_SETITEMHANDLE: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size())) return 0;
      l->items[SLow(mp1)].handle = mp2;
      return 1;
    }
    case LM_QUERYITEMHANDLE: {
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l || SLow(mp1) < 0 || SLow(mp1) >= int(l->items.size())) return 0;
      return l->items[SLow(mp1)].handle;
    }
    case LM_SEARCHSTRING: {
      std::string what;
      if (!GuestString(mp2, what)) return uint32_t(uint16_t(LIT_ERROR));
      PmLock lock;
      ListState *l = L(hwnd);
      if (!l) return uint32_t(uint16_t(LIT_ERROR));
      int n = int(l->items.size());
      int16_t start = SHigh(mp1);
      // The start item itself is tried last: 5 items and start 2 give the order 3, 4, 0, 1, 2.
      int first = start == LIT_FIRST ? 0 : start + 1;
      // The search wraps around to the start.
      for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (Matches(l->items[i].text, what, Low(mp1))) return uint32_t(i);
      }
      return uint32_t(uint16_t(LIT_NONE));
    }
    case LM_SETITEMHEIGHT: {
      PmLock lock;
      ListState *l = L(hwnd);
      // Zero is refused because it stands for no height given in itemHeight.
      if (!l || mp1 == 0) return 0;
      l->itemHeight = int32_t(mp1);
      Changed(hwnd);
      return 1;
    }
    case WM_VSCROLL: {
      if (Low(mp1) != kScrollId) return 0;
      {
        PmLock lock;
        ListState *l = L(hwnd);
        if (!l) return 0;
        int vis = Visible(hwnd), last = std::max(0, int(l->items.size()) - vis), old = l->top;
        switch (High(mp2)) {
          case SB_LINEUP: l->top -= 1; break;
          case SB_LINEDOWN: l->top += 1; break;
          case SB_PAGEUP: l->top -= vis; break;
          case SB_PAGEDOWN: l->top += vis; break;
          case SB_SLIDERTRACK:
          // The bar's range was set to 0 up to the last top index, so its position is an item
          // index as it stands.
          case SB_SLIDERPOSITION: l->top = SLow(mp2); break;
          default: break;
        }
        // The cases above may overshoot; the limits are applied here once for all of them.
        l->top = std::clamp(l->top, 0, last);
        if (l->top == old) return 0;
        Changed(hwnd);
      }
      NotifyOwner(hwnd, LN_SCROLL, RealHandle(hwnd));
      return 0;
    }
    case WM_BUTTON1DOWN: {
      TakeFocus(hwnd);
      int i = IndexAt(hwnd, SHigh(mp1));
      // LS_MULTIPLESEL toggles on a plain click, while LS_EXTENDEDSEL needs Ctrl and otherwise
      // replaces the selection.
      if (i >= 0) SelectFromUser(hwnd, i, (KC_CTRL & High(mp2)) != 0 || (StyleOf(hwnd) & LS_MULTIPLESEL));
      return 1;
    }
    case WM_BUTTON1DBLCLK: {
      int i = IndexAt(hwnd, SHigh(mp1));
      if (i >= 0) NotifyOwner(hwnd, LN_ENTER, RealHandle(hwnd));
      return 1;
    }
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: return 1;
    case WM_CHAR: return Key(hwnd, mp1, mp2);
    case WM_SETFOCUS: {
      {
        PmLock lock;
        InvalidateWindow(hwnd, nullptr, false);
      }
      NotifyOwner(hwnd, Low(mp2) ? LN_SETFOCUS : LN_KILLFOCUS, RealHandle(hwnd));
      return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_QUERYDLGCODE: return 0;
    case WM_QUERYCONVERTPOS: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, ListBoxWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
// CS_CLIPCHILDREN keeps the list's own painting off the scroll bar, which is a child window.
const PredefinedClassRegistrar kClass({WC_LISTBOX, &ListBoxWndProc, CS_SYNCPAINT | CS_CLIPCHILDREN, 0});
}  // namespace

}  // namespace os2::pm
