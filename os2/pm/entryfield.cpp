// The entry-field class (WC_ENTRYFIELD): one line of editable text with a
// selection, a text limit, insert and overtype modes and the clipboard.
#include <algorithm>
#include <cctype>

#include <algorithm>

#include "pm/classes.h"
#include "pm/clipboard.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/presparams.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// A one-line edit control: EntryFieldWndProc takes the messages and hands keys, painting and
// creation to helpers. The text is held in the Window, while selection, scroll position and flags
// are in a FieldState. Edits by key or clipboard go through ReplaceSelection, which checks the
// limit and ends in Changed; plain cursor moves go through Move and Reselect. The lock is held in
// short blocks and released before the owner is notified or a message is sent, because that runs
// other code. State is therefore looked up again afterwards and may be gone.
enum : uint32_t {
  ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_AUTOSCROLL = 4, ES_MARGIN = 8, ES_AUTOTAB = 0x10,
  ES_READONLY = 0x20, ES_COMMAND = 0x40, ES_UNREADABLE = 0x80, ES_AUTOSIZE = 0x200,
  // The names after EM_QUERYCHANGED count up from 0x140, so EM_SETSEL is 0x142 and
  // EM_SETINSERTMODE 0x14C. Inserting or reordering a name would change message numbers that
  // programs send.
  EM_QUERYCHANGED = 0x140, EM_QUERYSEL, EM_SETSEL, EM_SETTEXTLIMIT, EM_CUT, EM_COPY, EM_CLEAR, EM_PASTE,
  EM_QUERYFIRSTCHAR, EM_SETFIRSTCHAR, EM_QUERYREADONLY, EM_SETREADONLY, EM_SETINSERTMODE,
  EN_SETFOCUS = 1, EN_KILLFOCUS = 2, EN_CHANGE = 4, EN_SCROLL = 8, EN_MEMERROR = 0x10, EN_OVERFLOW = 0x20,
  EN_INSERTMODETOGGLE = 0x40,
};

// The limit a field has without control data (common practice).
constexpr uint32_t kDefaultLimit = 32;

// Positions are byte indexes into the window's text, from 0 to its size. The anchor is the end
// that stays put while a selection grows and may lie on either side of the cursor; when both are
// equal nothing is selected.
struct FieldState : ControlState {
  uint32_t limit = kDefaultLimit;
  uint32_t anchor = 0, cursor = 0;  // selection: anchor .. cursor
  uint32_t firstChar = 0;
  // Set by Changed; asking with EM_QUERYCHANGED or WM_QUERYWINDOWPARAMS clears it.
  bool changed = false;
  bool readOnly = false;
  // True from the press of button 1 until its release.
  bool dragging = false;
};

uint32_t SelMin(const FieldState *f) { return std::min(f->anchor, f->cursor); }
uint32_t SelMax(const FieldState *f) { return std::max(f->anchor, f->cursor); }

// Half a character plus one pel: an average width of 8 gives 5.
int32_t Margin() { return DefaultMetrics().averageWidth / 2 + 1; }

// Character index under an x coordinate of the window.
uint32_t IndexAt(uint32_t hwnd, int32_t x) {
  PmLock lock;
  Window *w = Find(hwnd);
  FieldState *f = StateOf<FieldState>(hwnd);
  if (!w || !f) return 0;
  int32_t avg = DefaultMetrics().averageWidth;
  // With firstChar 3, x 20 and a width of 8 this is 3 + 2 = 5. An x left of the window counts as
  // 0, the inner max avoids a division by zero, and the clamp below turns a point past the text
  // into its end.
  int32_t i = int32_t(f->firstChar) + std::max(0, x) / std::max(1, avg);
  return uint32_t(std::clamp<int32_t>(i, 0, int32_t(w->text.size())));
}

void PlaceCursor(uint32_t hwnd) {
  int32_t x, h;
  {
    PmLock lock;
    FieldState *f = StateOf<FieldState>(hwnd);
    Window *w = Find(hwnd);
    // Without the focus the view does not scroll either; WM_SETFOCUS calls here again.
    if (!f || !w || S().focus != w->hwnd) return;
    FontMetrics fm = DefaultMetrics();
    // Keep the cursor in view.
    int32_t visibleChars = std::max(1, w->cx / std::max(1, fm.averageWidth));
    if (f->cursor < f->firstChar) f->firstChar = f->cursor;
    // With room for 10 characters and firstChar 0, a cursor at 15 scrolls to firstChar 5. A cursor
    // at exactly 10 does not scroll yet.
    if (f->cursor > f->firstChar + uint32_t(visibleChars)) f->firstChar = f->cursor - uint32_t(visibleChars);
    x = int32_t(f->cursor - f->firstChar) * fm.averageWidth;
    h = std::min(fm.height, w->cy);
  }
  WinCreateCursor(hwnd, x, 0, 0, h, 0x8000, nullptr);
}

// The flag is set before the owner hears EN_CHANGE, so an owner that answers by sending
// EM_QUERYCHANGED gets 1.
void Changed(uint32_t hwnd) {
  {
    PmLock lock;
    if (FieldState *f = StateOf<FieldState>(hwnd)) f->changed = true;
    InvalidateWindow(hwnd, nullptr, false);
  }
  PlaceCursor(hwnd);
  NotifyOwner(hwnd, EN_CHANGE, RealHandle(hwnd));
}

void Reselect(uint32_t hwnd) {
  {
    PmLock lock;
    InvalidateWindow(hwnd, nullptr, false);
  }
  PlaceCursor(hwnd);
}

// Replaces the selection with text; false when the limit refused it.
bool ReplaceSelection(uint32_t hwnd, const std::string &text) {
  // At most two passes. A result over the limit is refused whole, never cut. If the owner answers
  // EN_OVERFLOW with nonzero, the second pass reads text, selection and limit afresh; if it still
  // does not fit, the alarm sounds and the text stays as it was.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool over = false;
    {
      PmLock lock;
      Window *w = Find(hwnd);
      FieldState *f = StateOf<FieldState>(hwnd);
      if (!w || !f) return false;
      uint32_t a = SelMin(f), b = SelMax(f);
      // Both ends must lie within the text, as substr throws for a start past the end. Replacing
      // 1..3 of "abcd" with "X" gives "aXd", with the cursor at 2.
      std::string next = w->text.substr(0, a) + text + w->text.substr(b);
      if (next.size() <= f->limit) {
        w->text = next;
        f->anchor = f->cursor = a + uint32_t(text.size());
        break;
      }
      over = true;
    }
    // The owner may make room (a larger limit) and ask for a retry.
    if (over && !(attempt == 0 && NotifyOwner(hwnd, EN_OVERFLOW, RealHandle(hwnd)))) {
      WinAlarm(HWND_DESKTOP, 0);
      return false;
    }
  }
  Changed(hwnd);
  return true;
}

std::string Selected(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  FieldState *f = StateOf<FieldState>(hwnd);
  if (!w || !f) return "";
  return w->text.substr(SelMin(f), SelMax(f) - SelMin(f));
}

// A field whose state is gone counts as read-only, which stops the editing paths early.
bool ReadOnly(uint32_t hwnd) {
  PmLock lock;
  FieldState *f = StateOf<FieldState>(hwnd);
  return !f || f->readOnly;
}

// A system value, not a field's own, so toggling it in one field applies to the others too.
bool InsertMode() { return SysValue(SV_INSERTMODE) != 0; }

// Clamps to the text length, so callers may pass a position past the end, as VK_RIGHT does.
// Without extend the anchor follows the cursor and the selection collapses.
void Move(uint32_t hwnd, uint32_t to, bool extend) {
  {
    PmLock lock;
    FieldState *f = StateOf<FieldState>(hwnd);
    Window *w = Find(hwnd);
    if (!f || !w) return;
    to = std::min<uint32_t>(to, uint32_t(w->text.size()));
    f->cursor = to;
    if (!extend) f->anchor = to;
  }
  Reselect(hwnd);
}

uint32_t Key(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  uint32_t fs = Low(mp1), ch = Low(mp2), vk = High(mp2);
  if (fs & KC_KEYUP) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  uint32_t cursor, length, style = StyleOf(hwnd);
  {
    PmLock lock;
    FieldState *f = StateOf<FieldState>(hwnd);
    Window *w = Find(hwnd);
    if (!f || !w) return 0;
    // Copies taken under the lock; the branches below work from these values after it is released.
    cursor = f->cursor;
    length = uint32_t(w->text.size());
  }
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      // The cursor is unsigned: subtracting at 0 would wrap, and Move would clamp the result to
      // the end of the text.
      case VK_LEFT: Move(hwnd, cursor ? cursor - 1 : 0, shift); return 1;
      case VK_RIGHT: Move(hwnd, cursor + 1, shift); return 1;
      case VK_HOME: Move(hwnd, 0, shift); return 1;
      case VK_END: Move(hwnd, length, shift); return 1;
      case VK_BACKSPACE:
        if (ReadOnly(hwnd)) return 1;
        if (Selected(hwnd).empty()) {
          if (!cursor) return 1;
          PmLock lock;
          // Turns the character before the cursor into the selection that is deleted next. In
          // "abc" with the cursor at 2 that is "b", leaving "ac" and the cursor at 1.
          if (FieldState *f = StateOf<FieldState>(hwnd)) f->anchor = cursor - 1;
        }
        ReplaceSelection(hwnd, "");
        return 1;
      case VK_DELETE:
        if (ReadOnly(hwnd)) return 1;
        if (shift) return Send(hwnd, EM_CUT, 0, 0), 1;
        {
          PmLock lock;
          FieldState *f = StateOf<FieldState>(hwnd);
          // Ctrl+Delete removes everything from the cursor to the end. Moving the anchor to the
          // cursor first drops any earlier selection.
          if (f && ctrl) f->anchor = f->cursor, f->cursor = length;
          else if (f && f->anchor == f->cursor) f->cursor = std::min(length, cursor + 1);
        }
        ReplaceSelection(hwnd, "");
        return 1;
      case VK_INSERT:
        if (shift) return Send(hwnd, EM_PASTE, 0, 0), 1;
        if (ctrl) return Send(hwnd, EM_COPY, 0, 0), 1;
        Send(hwnd, EM_SETINSERTMODE, InsertMode() ? 0 : 1, 0);
        NotifyOwner(hwnd, EN_INSERTMODETOGGLE, RealHandle(hwnd));
        return 1;
      default: break;
    }
  }
  // A character: the virtual key wins only with Shift (Shift+arrow).
  bool typed = (fs & KC_CHAR) && ch >= 0x20 && ch != 0x7F && !(fs & (KC_CTRL | KC_ALT)) &&
               !((fs & KC_VIRTUALKEY) && vk != VK_SPACE && shift);
  // Control codes such as Tab and Enter, and characters typed with Ctrl or Alt, are left to the
  // default procedure.
  if (!typed) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if (ReadOnly(hwnd)) return 1;
  {
    PmLock lock;
    // Selecting the next character makes ReplaceSelection overwrite it: "X" typed at 1 in "abc"
    // gives "aXc". With a selection, or at the end of the text, typing works as in insert mode.
    FieldState *f = StateOf<FieldState>(hwnd);
    // Overtype replaces the character after the cursor.
    if (f && !InsertMode() && f->anchor == f->cursor && f->cursor < length) f->cursor += 1;
  }
  if (!ReplaceSelection(hwnd, std::string(1, char(ch & 0xFF)))) return 1;
  if (style & ES_AUTOTAB) {
    bool full;
    {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      Window *w = Find(hwnd);
      // The cursor must be at the limit too, so typing in the middle of a full field does not jump
      // away. The limit is read again because the owner may have changed it during the
      // notifications.
      full = f && w && w->text.size() >= f->limit && f->cursor >= f->limit;
    }
    // The last position is filled: on to the next field.
    if (full) WinDefWindowProc(hwnd, WM_CHAR, Mp2(KC_VIRTUALKEY | KC_CHAR | KC_SCANCODE, 0x0F01), Mp2(9, VK_TAB));
  }
  return 1;
}

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  std::string text;
  uint32_t first = 0, a = 0, b = 0, style = StyleOf(hwnd);
  {
    PmLock lock;
    FieldState *f = StateOf<FieldState>(hwnd);
    Window *w = Find(hwnd);
    if (!f || !w) return;
    text = w->text;
    first = f->firstChar;
    a = SelMin(f);
    b = SelMax(f);
  }
  // One star per byte keeps the length, so scroll position and selection still index the right
  // cells.
  if (style & ES_UNREADABLE) text.assign(text.size(), '*');
  uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
  uint32_t fore = WindowColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
  FillRect(p.hps(), p.bounds, back);
  std::string shown = first < text.size() ? text.substr(first) : "";
  uint32_t flags = 0x400 | ((style & ES_CENTER) ? 0x100 : 0) | ((style & ES_RIGHT) ? 0x200 : 0);
  DrawTextIn(p.hps(), shown, p.bounds, fore, back, flags);
  // The selected part is drawn again over the plain text, cut off at the left edge. With first 2,
  // selection 1..5 and a width of 8, it covers x 0 to 24 and shows the three characters from index
  // 2.
  if (a < b) {
    int32_t avg = DefaultMetrics().averageWidth;
    int32_t x0 = int32_t(std::max(a, first) - first) * avg, x1 = int32_t(std::max(b, first) - first) * avg;
    FillRect(p.hps(), {x0, 0, x1, p.bounds.top}, SysColor(SYSCLR_HILITEBACKGROUND));
    DrawTextIn(p.hps(), text.substr(std::max(a, first), b - std::max(a, first)), {x0, 0, x1, p.bounds.top},
               SysColor(SYSCLR_HILITEFOREGROUND), SysColor(SYSCLR_HILITEBACKGROUND), 0x400);
  }
}

uint32_t Params(uint32_t hwnd, uint32_t msg, uint32_t mp1) {
  if (msg == WM_QUERYWINDOWPARAMS) {
    uint32_t r = TextParams(hwnd, msg, mp1);
    PmLock lock;
    // Once the text has been queried, the field counts as unchanged.
    if (FieldState *f = StateOf<FieldState>(hwnd)) f->changed = false;
    return r;
  }
  bool changed = false;
  uint32_t r = TextParams(hwnd, msg, mp1, &changed);
  {
    PmLock lock;
    FieldState *f = StateOf<FieldState>(hwnd);
    Window *w = Find(hwnd);
    if (!f || !w) return r;
    // Text set from outside is cut to the limit, whereas typed or pasted text that is too long is
    // refused.
    if (w->text.size() > f->limit) w->text.resize(f->limit);
    // The old indexes could lie beyond the new text, so selection and view start over.
    f->anchor = f->cursor = 0;
    f->firstChar = 0;
  }
  if (r) Changed(hwnd);
  return r;
}

uint32_t Create(uint32_t hwnd, uint32_t mp1) {
  ENTRYFDATA data{};
  bool given = mp1 && ReadCreateData(mp1, &data, 8);
  PmLock lock;
  FieldState *f = MakeState<FieldState>(hwnd);
  Window *w = Find(hwnd);
  // A nonzero result from WM_CREATE makes the window's creation fail.
  if (!f || !w) return 1;
  // The cb the program supplies says how much of the structure counts: 4 covers the limit only, 8
  // the selection as well.
  if (given && data.cb >= 4) f->limit = data.cchEditLimit;
  if (given && data.cb >= 8) {
    f->anchor = std::min<uint32_t>(data.ichMinSel, uint32_t(w->text.size()));
    f->cursor = std::min<uint32_t>(data.ichMaxSel, uint32_t(w->text.size()));
  }
  // The style is read only here; later checks use this flag, which EM_SETREADONLY changes.
  f->readOnly = w->style & ES_READONLY;
  return 0;
}

}  // namespace

PMPROC uint32_t EntryFieldWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: return Create(hwnd, mp1);
    case WM_ADJUSTWINDOWPOS: {
      // ES_MARGIN puts the border and a margin outside the rectangle.
      if (!(StyleOf(hwnd) & ES_MARGIN)) return 0;
      SWP s;
      if (!GuestRead(mp1, s) || !(s.fl & (SWP_SIZE | SWP_MOVE))) return 0;
      // Grows the rectangle equally on all sides. With a margin of 5, 100 x 16 at (20, 20) becomes
      // 110 x 26 at (15, 15). A move or a size on its own adjusts just its own fields.
      int32_t m = Margin();
      if (s.fl & SWP_MOVE) s.x -= m, s.y -= m;
      if (s.fl & SWP_SIZE) s.cx += 2 * m, s.cy += 2 * m;
      GuestWrite(mp1, s);
      return 0;
    }
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS: return Params(hwnd, msg, mp1);
    case WM_SETFOCUS:
      if (Low(mp2)) {
        int32_t h = 0;
        {
          PmLock lock;
          Window *w = Find(hwnd);
          h = w ? std::min(DefaultMetrics().height, w->cy) : 0;
        }
        // Created at x 0; PlaceCursor then moves it to its place in the text, scrolling if needed,
        // and it is shown last.
        WinCreateCursor(hwnd, 0, 0, 0, h, 0x4, nullptr);  // CURSOR_FLASH
        PlaceCursor(hwnd);
        WinShowCursor(hwnd, 1);
        NotifyOwner(hwnd, EN_SETFOCUS, RealHandle(hwnd));
      } else {
        WinDestroyCursor(hwnd);
        NotifyOwner(hwnd, EN_KILLFOCUS, RealHandle(hwnd));
      }
      return 0;
    case WM_CHAR: return Key(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: {
      // The focus comes first, because gaining it can scroll the view that IndexAt counts from.
      TakeFocus(hwnd);
      uint32_t at = IndexAt(hwnd, SLow(mp1));
      {
        PmLock lock;
        if (FieldState *f = StateOf<FieldState>(hwnd)) f->dragging = true;
      }
      // With the capture, moves and the release still arrive when the pointer leaves the field.
      WinSetCapture(HWND_DESKTOP, hwnd);
      Move(hwnd, at, false);
      return 1;
    }
    case WM_MOUSEMOVE: {
      bool dragging;
      {
        PmLock lock;
        FieldState *f = StateOf<FieldState>(hwnd);
        dragging = f && f->dragging;
      }
      // The anchor stays where the button went down. The x is read as signed, since under capture
      // it can be negative.
      if (dragging) Move(hwnd, IndexAt(hwnd, SLow(mp1)), true);
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, 0));
      return 1;
    }
    case WM_BUTTON1UP: {
      bool dragging;
      {
        PmLock lock;
        FieldState *f = StateOf<FieldState>(hwnd);
        dragging = f && f->dragging;
        if (f) f->dragging = false;
      }
      // Released only if this field was dragging, so a capture set by someone else is left alone.
      if (dragging) WinSetCapture(HWND_DESKTOP, 0);
      return 1;
    }
    case WM_BUTTON1DBLCLK: {
      // A double click selects the word under the pointer.
      uint32_t at = IndexAt(hwnd, SLow(mp1));
      PmLock lock;
      Window *w = Find(hwnd);
      FieldState *f = StateOf<FieldState>(hwnd);
      if (!w || !f) return 1;
      // Grows both ways up to white space. In "one two" index 5 selects 4..7; index 3, the space
      // itself, selects the word before it.
      uint32_t a = at, b = at;
      while (a > 0 && !isspace(uint8_t(w->text[a - 1]))) --a;
      while (b < w->text.size() && !isspace(uint8_t(w->text[b]))) ++b;
      f->anchor = a;
      f->cursor = b;
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: return 1;
    case EM_QUERYCHANGED: {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      if (!f) return 0;
      bool was = f->changed;
      f->changed = false;
      return was ? 1 : 0;
    }
    case EM_QUERYSEL: {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      // The smaller index is in the low half, so the answer does not tell which end holds the
      // cursor.
      return f ? Mp2(SelMin(f), SelMax(f)) : 0;
    }
    case EM_SETSEL: {
      {
        PmLock lock;
        FieldState *f = StateOf<FieldState>(hwnd);
        Window *w = Find(hwnd);
        if (!f || !w) return 0;
        uint32_t len = uint32_t(w->text.size());
        // Clamping lets a program pass 0 and 0xFFFF to select the whole text.
        f->anchor = std::min<uint32_t>(Low(mp1), len);
        f->cursor = std::min<uint32_t>(High(mp1), len);
      }
      Reselect(hwnd);
      return 1;
    }
    case EM_SETTEXTLIMIT: {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      if (!f) return 0;
      // Text that is already longer stays; the new limit is first applied at the next edit.
      f->limit = Low(mp1);
      return 1;
    }
    case EM_CUT:
    case EM_COPY: {
      std::string sel = Selected(hwnd);
      if (sel.empty()) return 0;
      if (!PutClipboardText(sel)) return 0;
      // Reached only once the clipboard has the text, so a failed cut loses nothing. On a
      // read-only field EM_CUT merely copies and still returns 1.
      if (msg == EM_CUT && !ReadOnly(hwnd)) ReplaceSelection(hwnd, "");
      return 1;
    }
    case EM_CLEAR:
      if (ReadOnly(hwnd) || Selected(hwnd).empty()) return 0;
      return ReplaceSelection(hwnd, "") ? 1 : 0;
    case EM_PASTE: {
      std::string text;
      if (ReadOnly(hwnd) || !GetClipboardText(&text)) return 0;
      // The text goes in up to its first line end.
      size_t cr = text.find_first_of("\r\n");
      if (cr != std::string::npos) text.resize(cr);
      // The pasted line goes in whole or not at all; over the limit the answer is 0.
      return ReplaceSelection(hwnd, text) ? 1 : 0;
    }
    case EM_QUERYFIRSTCHAR: {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      return f ? f->firstChar : 0;
    }
    case EM_SETFIRSTCHAR: {
      uint32_t style = StyleOf(hwnd);
      // Only a left-aligned field with ES_AUTOSCROLL can be scrolled by message.
      if (!(style & ES_AUTOSCROLL) || (style & (ES_CENTER | ES_RIGHT))) return 0;
      {
        PmLock lock;
        FieldState *f = StateOf<FieldState>(hwnd);
        Window *w = Find(hwnd);
        if (!f || !w) return 0;
        uint32_t at = std::min<uint32_t>(Low(mp1), uint32_t(w->text.size()));
        // Already there: success, but without a repaint or EN_SCROLL.
        if (at == f->firstChar) return 1;
        f->firstChar = at;
        InvalidateWindow(hwnd, nullptr, false);
      }
      NotifyOwner(hwnd, EN_SCROLL, RealHandle(hwnd));
      return 1;
    }
    case EM_QUERYREADONLY: return ReadOnly(hwnd) ? 1 : 0;
    case EM_SETREADONLY: {
      PmLock lock;
      FieldState *f = StateOf<FieldState>(hwnd);
      if (!f) return 0;
      bool old = f->readOnly;
      f->readOnly = Low(mp1) != 0;
      return old ? 1 : 0;
    }
    case EM_SETINSERTMODE: {
      bool old = InsertMode();
      {
        PmLock lock;
        SetDynamicSysValue(SV_INSERTMODE, Low(mp1) ? 1 : 0);
        InvalidateWindow(hwnd, nullptr, false);
      }
      return old ? 1 : 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ENABLE: {
      PmLock lock;
      InvalidateWindow(hwnd, nullptr, false);
      return 0;
    }
    case WM_QUERYDLGCODE: return DLGC_ENTRYFIELD;
    case WM_QUERYCONVERTPOS: {
      RECTL r{0, 0, 0, 0};
      {
        PmLock lock;
        FieldState *f = StateOf<FieldState>(hwnd);
        Window *w = Find(hwnd);
        if (f && w) {
          POINTL o = ScreenOrigin(w);
          // The inner min keeps the unsigned difference from wrapping when the cursor is left of
          // the view: cursor 2 with firstChar 5 gives 0. The result is a box one pel wide in
          // screen coordinates, or all zeros if the field is gone.
          int32_t x = int32_t(f->cursor - std::min(f->cursor, f->firstChar)) * DefaultMetrics().averageWidth;
          r = RECTL{o.x + x, o.y, o.x + x + 1, o.y + DefaultMetrics().height};
        }
      }
      GuestWrite(mp1, r);
      return 1;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, EntryFieldWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
// Constructed at static initialisation, which registers the class with its window procedure
// without an explicit call.
const PredefinedClassRegistrar kClass({WC_ENTRYFIELD, &EntryFieldWndProc, CS_SYNCPAINT, 0});
}  // namespace

}  // namespace os2::pm
