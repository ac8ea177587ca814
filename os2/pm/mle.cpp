// The multi-line entry field (WC_MLE): text with hard line breaks
// (kept as LF), insertion points between bytes, a selection, word wrap to
// the window's width, import and export through a buffer of the program.
#include <algorithm>
#include <cctype>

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

// Runs an editable text window: MleWndProc finds the window's MleState by its handle and answers
// keys, mouse, painting and the MLM_ messages from it. Typing, deleting, pasting and importing all
// end in InsertText, which replaces the range between anchor and cursor; a deletion inserts an
// empty string. Display lines aren't stored but worked out by LineStarts whenever they are needed.
// State is read and changed under PmLock, and the edit path leaves its own lock scope before
// notifying the owner and looks the state up again later. WM_CREATE has to come first, because it
// makes the state.
enum : uint32_t {
  MLS_WORDWRAP = 1, MLS_BORDER = 2, MLS_VSCROLL = 4, MLS_HSCROLL = 8, MLS_READONLY = 0x10, MLS_IGNORETAB = 0x20,
  // A name without a value is one more than the name before it, so the order here fixes the
  // message numbers: MLM_FORMAT comes out as 0x1C1. A name put in the middle would shift those
  // after it.
  MLM_SETTEXTLIMIT = 0x1B0, MLM_QUERYTEXTLIMIT, MLM_SETFORMATRECT, MLM_QUERYFORMATRECT, MLM_SETWRAP, MLM_QUERYWRAP,
  MLM_SETTABSTOP, MLM_QUERYTABSTOP, MLM_SETREADONLY, MLM_QUERYREADONLY, MLM_QUERYCHANGED, MLM_SETCHANGED,
  MLM_QUERYLINECOUNT, MLM_CHARFROMLINE, MLM_LINEFROMCHAR, MLM_QUERYLINELENGTH, MLM_QUERYTEXTLENGTH, MLM_FORMAT,
  // The count ends at 0x1C4 with MLM_EXPORT and starts again here, leaving out 0x1C5.
  MLM_SETIMPORTEXPORT, MLM_IMPORT, MLM_EXPORT, MLM_DELETE = 0x1C6, MLM_QUERYFORMATLINELENGTH,
  MLM_QUERYFORMATTEXTLENGTH, MLM_INSERT, MLM_SETSEL, MLM_QUERYSEL, MLM_QUERYSELTEXT, MLM_QUERYUNDO, MLM_UNDO,
  MLM_RESETUNDO, MLM_QUERYFONT, MLM_SETFONT, MLM_SETTEXTCOLOR, MLM_QUERYTEXTCOLOR, MLM_SETBACKCOLOR,
  MLM_QUERYBACKCOLOR, MLM_QUERYFIRSTCHAR, MLM_SETFIRSTCHAR, MLM_CUT, MLM_COPY, MLM_PASTE, MLM_CLEAR,
  MLM_ENABLEREFRESH, MLM_DISABLEREFRESH, MLM_SEARCH, MLM_QUERYIMPORTEXPORT,
  MLFIE_CFTEXT = 0, MLFIE_NOTRANS = 1, MLFIE_WINFMT = 2,
  MLN_OVERFLOW = 1, MLN_CHANGE = 7, MLN_SETFOCUS = 8, MLN_KILLFOCUS = 9,
};

// The editor's state for one window. Both selection ends must stay between 0 and text.size(),
// because they are used as substr positions, which throw beyond the end.
struct MleState : ControlState {
  std::string text;        // line breaks as LF
  // The anchor stays put while the cursor moves, so either may be the larger. Equal values mean
  // that nothing is selected.
  int32_t anchor = 0, cursor = 0;
  int32_t limit = -1;      // bytes (the MLFIE_NOTRANS size), -1 = none
  // While `refresh` is false, Changed still records and reports edits but doesn't invalidate the
  // window.
  bool wrap = false, readOnly = false, changed = false, refresh = true;
  uint32_t format = MLFIE_CFTEXT;
  // Address and size of the program's transfer buffer. They are only remembered when set;
  // MLM_IMPORT and MLM_EXPORT access the memory.
  uint32_t importBuffer = 0, importSize = 0;
  int32_t firstChar = 0;
  uint32_t textColor = 0, backColor = 0;
};

// The pointer is used only under the lock that was held for the lookup. After a gap it has to be
// fetched again, since the window may be gone.
MleState *E(uint32_t hwnd) { return StateOf<MleState>(hwnd); }

// Display lines: their start offsets (after word wrap at the width).
std::vector<int32_t> LineStarts(uint32_t hwnd, const MleState *m) {
  // Offset 0 is always there, so even an empty text has one line and LineOf finds a line for every
  // offset from 0 up.
  std::vector<int32_t> starts{0};
  Window *w = Find(hwnd);
  int32_t avg = DefaultMetrics().averageWidth;
  // Wrapping counts characters of average width: a window 200 wide with an average of 8 has 25
  // columns. The inner max avoids a division by zero, the outer one keeps at least one column.
  int32_t columns = m->wrap && w ? std::max(1, w->cx / std::max(1, avg)) : 0x7FFFFFFF;
  int32_t col = 0, lastBlank = -1;
  const std::string &t = m->text;
  for (int32_t i = 0; i < int32_t(t.size()); ++i) {
    if (t[size_t(i)] == '\n') {
      // A break at the very end opens an empty last line: "ab\n" gives the starts 0 and 3.
      starts.push_back(i + 1);
      col = 0;
      lastBlank = -1;
      continue;
    }
    if (t[size_t(i)] == ' ') lastBlank = i;
    if (++col > columns) {
      // Breaks after the last blank of the line, or in front of this character if there is none.
      // With 5 columns, "abc defg" overflows at offset 5 and the new line starts at 4; "abcdefg"
      // breaks at 5.
      int32_t at = lastBlank >= starts.back() ? lastBlank + 1 : i;
      starts.push_back(at);
      // The characters already moved to the new line count there: in the example, "de" makes col
      // 2.
      col = i - at + 1;
      lastBlank = -1;
    }
  }
  return starts;
}

int32_t LineOf(const std::vector<int32_t> &starts, int32_t ipt) {
  auto it = std::upper_bound(starts.begin(), starts.end(), ipt);
  return int32_t(it - starts.begin()) - 1;
}

// The text of a format: CR LF line ends for CF_TEXT and WINFMT, LF alone
// for NOTRANS.
std::string Export(const std::string &text, uint32_t format) {
  if (format == MLFIE_NOTRANS) return text;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The way back from Export. CR LF becomes LF and a lone CR does too, so "a\r\nb\rc" turns into
// "a\nb\nc"; MLFIE_NOTRANS keeps each CR. A zero byte ends the text in every format.
std::string Import(const std::string &bytes, uint32_t format) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (format != MLFIE_NOTRANS && c == '\r') {
      // Only the CR is dropped here; the LF is copied on the next pass.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      c = '\n';
    }
    if (c == 0) break;
    out += c;
  }
  return out;
}

int32_t SelMin(const MleState *m) { return std::min(m->anchor, m->cursor); }
int32_t SelMax(const MleState *m) { return std::max(m->anchor, m->cursor); }

// Marks the text as changed and then tells the owner. This function's lock ends before the
// notification, so the state isn't held across it.
void Changed(uint32_t hwnd) {
  {
    PmLock lock;
    if (MleState *m = E(hwnd)) {
      m->changed = true;
      if (m->refresh) InvalidateWindow(hwnd, nullptr, false);
    }
  }
  NotifyOwner(hwnd, MLN_CHANGE, RealHandle(hwnd));
}

// Inserts at the selection (replacing it); the bytes inserted.  Past
// the limit nothing changes and the owner hears of it.
int32_t InsertText(uint32_t hwnd, const std::string &text) {
  bool fits = false;
  {
    PmLock lock;
    MleState *m = E(hwnd);
    if (!m) return 0;
    // With "hello", anchor 1 and cursor 3, inserting "XY" gives "hXYlo" and puts both ends at 3,
    // behind the new text.
    int32_t a = SelMin(m), b = SelMax(m);
    std::string next = m->text.substr(0, size_t(a)) + text + m->text.substr(size_t(b));
    // The full result is built and measured first, so a refused insertion leaves text and
    // selection as they were. A line break counts as one byte, and a text of exactly the limit
    // still fits.
    fits = m->limit < 0 || int32_t(next.size()) <= m->limit;
    if (fits) {
      m->text = next;
      m->anchor = m->cursor = a + int32_t(text.size());
    }
  }
  if (!fits) {
    NotifyOwner(hwnd, MLN_OVERFLOW, 0);
    return 0;
  }
  Changed(hwnd);
  // A deletion returns 0 as well, so a caller that needs the removed length must measure it
  // beforehand.
  return int32_t(text.size());
}

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  // The lines are copied under the lock and drawn after it is released, so drawing doesn't depend
  // on the state staying alive.
  std::vector<std::string> lines;
  {
    PmLock lock;
    MleState *m = E(hwnd);
    if (!m) return;
    std::vector<int32_t> starts = LineStarts(hwnd, m);
    for (size_t i = 0; i < starts.size(); ++i) {
      int32_t end = i + 1 < starts.size() ? starts[i + 1] : int32_t(m->text.size());
      std::string l = m->text.substr(size_t(starts[i]), size_t(end - starts[i]));
      // A line that ends by wrapping has no LF to take off.
      if (!l.empty() && l.back() == '\n') l.pop_back();
      lines.push_back(l);
    }
  }
  uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
  uint32_t fore = WindowColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
  FillRect(p.hps(), p.bounds, back);
  // y grows upwards, so the first line hangs from the top edge and each further one lies h lower.
  // Drawing stops once a line would start at or below the bottom edge.
  int32_t h = DefaultMetrics().height, y = p.bounds.top;
  for (const std::string &l : lines) {
    if (y <= 0) break;
    DrawTextIn(p.hps(), l, {2, y - h, p.bounds.right, y}, fore, back, 0);
    y -= h;
  }
  // Drawn last, over the background and the text.
  if (StyleOf(hwnd) & MLS_BORDER) DrawFrameRect(p.hps(), p.bounds, 1, SysColor(SYSCLR_BUTTONDARK));
}

// Clamps the target, so callers can pass cursor - 1 at the start or cursor + 1 at the end. Without
// `extend` the anchor follows and the selection is dropped.
void MoveTo(uint32_t hwnd, int32_t to, bool extend) {
  PmLock lock;
  MleState *m = E(hwnd);
  if (!m) return;
  m->cursor = std::clamp(to, 0, int32_t(m->text.size()));
  if (!extend) m->anchor = m->cursor;
  InvalidateWindow(hwnd, nullptr, false);
}

uint32_t Key(uint32_t hwnd, uint32_t mp1, uint32_t mp2) {
  uint32_t fs = Low(mp1), ch = Low(mp2), vk = High(mp2);
  // The release of a key is swallowed; the press did the work.
  if (fs & KC_KEYUP) return 1;
  // A snapshot taken under one lock. The movement keys below calculate from it without holding the
  // lock.
  int32_t cursor, length, lineStart, lineEnd, line, column;
  bool readOnly;
  std::vector<int32_t> starts;
  {
    PmLock lock;
    MleState *m = E(hwnd);
    if (!m) return 0;
    cursor = m->cursor;
    length = int32_t(m->text.size());
    readOnly = m->readOnly;
    starts = LineStarts(hwnd, m);
    line = LineOf(starts, cursor);
    lineStart = starts[size_t(line)];
    lineEnd = line + 1 < int32_t(starts.size()) ? starts[size_t(line) + 1] : length;
    // End stops in front of the line break: in "ab\ncd" the first line runs to offset 2, although
    // the next one starts at 3.
    if (lineEnd > lineStart && lineEnd <= length && lineEnd > 0 && m->text[size_t(lineEnd - 1)] == '\n') --lineEnd;
    column = cursor - lineStart;
  }
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  // Keeps the cursor's column on the neighbouring line as far as that line reaches. With column 7
  // on a line from 20 to the next start at 25, the target is 24. Line numbers outside the text
  // stay on the first or last line.
  auto lineAt = [&](int32_t l) {
    l = std::clamp(l, 0, int32_t(starts.size()) - 1);
    int32_t s = starts[size_t(l)];
    int32_t e = l + 1 < int32_t(starts.size()) ? starts[size_t(l) + 1] - 1 : length;
    return std::min(s + column, std::max(s, e));
  };
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT: MoveTo(hwnd, cursor - 1, shift); return 1;
      case VK_RIGHT: MoveTo(hwnd, cursor + 1, shift); return 1;
      case VK_UP: MoveTo(hwnd, lineAt(line - 1), shift); return 1;
      case VK_DOWN: MoveTo(hwnd, lineAt(line + 1), shift); return 1;
      case VK_HOME: MoveTo(hwnd, ctrl ? 0 : lineStart, shift); return 1;
      case VK_END: MoveTo(hwnd, ctrl ? length : lineEnd, shift); return 1;
      case VK_NEWLINE:
      case VK_ENTER:
        if (!readOnly) InsertText(hwnd, "\n");
        return 1;
      case VK_TAB:
        // The default procedure gets the key here, so the tab isn't entered as text.
        if (StyleOf(hwnd) & MLS_IGNORETAB) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
        if (!readOnly) InsertText(hwnd, "\t");
        return 1;
      case VK_BACKTAB: return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
      case VK_BACKSPACE:
        if (readOnly) return 1;
        {
          PmLock lock;
          MleState *m = E(hwnd);
          // Without a selection, the byte before the cursor is selected and the empty insertion
          // below removes it. At offset 0 the range stays empty.
          if (m && m->anchor == m->cursor) m->anchor = std::max(0, m->cursor - 1);
        }
        InsertText(hwnd, "");
        return 1;
      case VK_DELETE:
        if (readOnly) return 1;
        // Tested after `readOnly`, so a read-only field doesn't cut by this key.
        if (shift) return Send(hwnd, MLM_CUT, 0, 0), 1;
        {
          PmLock lock;
          MleState *m = E(hwnd);
          if (m && m->anchor == m->cursor) m->cursor = std::min(length, m->cursor + 1);
        }
        InsertText(hwnd, "");
        return 1;
      case VK_INSERT:
        if (shift) return Send(hwnd, MLM_PASTE, 0, 0), 1;
        if (ctrl) return Send(hwnd, MLM_COPY, 0, 0), 1;
        // Insert alone switches a system value and not a field of this window; the overtype step
        // at the end of this function reads it.
        SetDynamicSysValue(SV_INSERTMODE, SysValue(SV_INSERTMODE) ? 0 : 1);
        return 1;
      default: break;
    }
  }
  // Text is a character from 0x20 up except 0x7F, without Ctrl or Alt. A virtual key with Shift
  // doesn't count, other than the space bar.
  bool typed = (fs & KC_CHAR) && ch >= 0x20 && ch != 0x7F && !(fs & (KC_CTRL | KC_ALT)) &&
               !((fs & KC_VIRTUALKEY) && vk != VK_SPACE && shift);
  if (!typed) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  // Comes after the test above, so a read-only field swallows text but still hands other keys to
  // the default procedure.
  if (readOnly) return 1;
  {
    PmLock lock;
    MleState *m = E(hwnd);
    // In overtype mode the cursor moves past the next byte, so that InsertText replaces it. A line
    // break is spared, or typing at the end of a line would join it with the next, and an existing
    // selection is replaced anyway.
    if (m && !SysValue(SV_INSERTMODE) && m->anchor == m->cursor && m->cursor < length &&
        m->text[size_t(m->cursor)] != '\n')
      m->cursor += 1;
  }
  InsertText(hwnd, std::string(1, char(ch & 0xFF)));
  return 1;
}

// A negative position stands for the cursor, one behind the end for the end, so the result can be
// used with substr.
int32_t ResolveIpt(const MleState *m, int32_t ipt) { return ipt < 0 ? m->cursor : std::min<int32_t>(ipt, int32_t(m->text.size())); }

}  // namespace

// The window procedure. Most handlers return 0 when the state is missing, which for several
// queries is also a normal answer.
PMPROC uint32_t MleWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      MLECTLDATA data{};
      bool given = mp1 && ReadCreateData(mp1, &data, sizeof data);
      PmLock lock;
      MleState *m = MakeState<MleState>(hwnd);
      Window *w = Find(hwnd);
      // A result other than 0 from WM_CREATE stops the creation of the window.
      if (!m || !w) return 1;
      m->wrap = w->style & MLS_WORDWRAP;
      m->readOnly = w->style & MLS_READONLY;
      m->text = Import(w->text, MLFIE_CFTEXT);
      // Used only if the program passed at least 8 bytes of data. A cchText of 0 leaves the text
      // without a limit.
      if (given && data.cbCtlData >= 8) {
        m->format = data.afIEFormat;
        if (data.cchText) m->limit = int32_t(data.cchText);
      }
      return 0;
    }
    case WM_SETWINDOWPARAMS: {
      WNDPARAMS wp;
      std::string text;
      if (!GuestRead(mp1, wp) || !(wp.fsStatus & WPM_TEXT)) return 0;
      // A null pointer is accepted and sets an empty text.
      if (wp.pszText && !GuestString(wp.pszText, text, 0xFFFF)) return 0;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m) return 0;
        m->text = Import(text, MLFIE_CFTEXT);
        m->anchor = m->cursor = 0;
      }
      Changed(hwnd);
      return 1;
    }
    case WM_QUERYWINDOWPARAMS: {
      WNDPARAMS wp;
      if (!GuestRead(mp1, wp)) return 0;
      std::string text;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m) return 0;
        text = Export(m->text, MLFIE_CFTEXT).substr(0, 0xFFFF);
      }
      if (wp.fsStatus & WPM_CCHTEXT) wp.cchText = uint32_t(text.size());
      if ((wp.fsStatus & WPM_TEXT) && wp.pszText && wp.cchText) {
        // One byte is kept for the terminator: a cchText of 10 at this point copies at most 9
        // bytes and a zero.
        uint32_t n = std::min<uint32_t>(uint32_t(text.size()), wp.cchText - 1);
        std::string part = text.substr(0, n);
        if (!guest::Write(reinterpret_cast<void *>(uintptr_t(wp.pszText)), part.c_str(), n + 1)) return 0;
        wp.cchText = n;
      }
      return GuestWrite(mp1, wp) ? 1 : 0;
    }
    case WM_CHAR: return Key(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: {
      TakeFocus(hwnd);
      int32_t to;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        Window *w = Find(hwnd);
        if (!m || !w) return 1;
        std::vector<int32_t> starts = LineStarts(hwnd, m);
        int32_t line = std::clamp((w->cy - 1 - SHigh(mp1)) / DefaultMetrics().height, 0, int32_t(starts.size()) - 1);
        int32_t col = std::max(0, SLow(mp1) / DefaultMetrics().averageWidth);
        int32_t end = line + 1 < int32_t(starts.size()) ? starts[size_t(line) + 1] - 1 : int32_t(m->text.size());
        // A click to the right of a line goes to its end, in front of the line break.
        to = std::min(starts[size_t(line)] + col, std::max(starts[size_t(line)], end));
      }
      MoveTo(hwnd, to, (High(mp2) & KC_SHIFT) != 0);
      return 1;
    }
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: return 1;
    case WM_SETFOCUS:
      if (Low(mp2)) {
        WinCreateCursor(hwnd, 0, 0, 0, DefaultMetrics().height, 0x4, nullptr);
        WinShowCursor(hwnd, 1);
      } else {
        WinDestroyCursor(hwnd);
      }
      NotifyOwner(hwnd, Low(mp2) ? MLN_SETFOCUS : MLN_KILLFOCUS, RealHandle(hwnd));
      return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_QUERYDLGCODE: return DLGC_MLE;
    case WM_ENABLE: {
      PmLock lock;
      InvalidateWindow(hwnd, nullptr, false);
      return 0;
    }
    case MLM_INSERT: {
      std::string text;
      if (!GuestString(mp1, text, 0xFFFFF)) return 0;
      // Counts the bytes after conversion: "a\r\nb" inserts 3.
      return uint32_t(InsertText(hwnd, Import(text, MLFIE_CFTEXT)));
    }
    case MLM_DELETE: {
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m) return 0;
        int32_t start = int32_t(mp1);
        // A negative start leaves the selection alone, and that is then what gets deleted.
        if (start >= 0) {
          start = std::min<int32_t>(start, int32_t(m->text.size()));
          m->anchor = start;
          // The count is cut at the end of the text: with 10 bytes, start 8 and count 5 select and
          // remove 2.
          m->cursor = std::min<int32_t>(start + int32_t(mp2), int32_t(m->text.size()));
        }
      }
      int32_t n;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        // Measured before the deletion, which collapses the selection.
        n = m ? SelMax(m) - SelMin(m) : 0;
      }
      InsertText(hwnd, "");
      return uint32_t(n);
    }
    case MLM_SETSEL: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      int32_t len = int32_t(m->text.size());
      m->anchor = std::clamp(int32_t(mp1), 0, len);
      // A negative second value leaves the cursor where it is and moves only the anchor.
      if (int32_t(mp2) >= 0) m->cursor = std::clamp(int32_t(mp2), 0, len);
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case MLM_QUERYSEL: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      switch (Low(mp1)) {
        case 1: return uint32_t(SelMin(m));
        case 2: return uint32_t(SelMax(m));
        case 3: return uint32_t(m->anchor);
        case 4: return uint32_t(m->cursor);
        // Both ends share one result of 16 bits each, so larger offsets are capped at 65535. The
        // cases above return one end in full.
        default: return Mp2(uint32_t(std::min(SelMin(m), 65535)), uint32_t(std::min(SelMax(m), 65535)));
      }
    }
    case MLM_QUERYSELTEXT: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      std::string sel = Export(m->text.substr(size_t(SelMin(m)), size_t(SelMax(m) - SelMin(m))), m->format);
      // With mp1 0 only the length is returned. The terminator is written but not counted.
      if (mp1 && !guest::Write(reinterpret_cast<void *>(uintptr_t(mp1)), sel.c_str(), sel.size() + 1)) return 0;
      return uint32_t(sel.size());
    }
    case MLM_SETTEXTLIMIT: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      int32_t limit = int32_t(mp1);
      // A limit below the current length is refused, and the excess is returned: 120 bytes with a
      // limit of 100 give 20 and keep the old limit. Zero or a negative value removes the limit.
      if (limit > 0 && int32_t(m->text.size()) > limit) return uint32_t(int32_t(m->text.size()) - limit);
      m->limit = limit > 0 ? limit : -1;
      return 0;
    }
    case MLM_QUERYTEXTLIMIT: {
      PmLock lock;
      MleState *m = E(hwnd);
      // Without a limit the result is -1, which the caller sees as 0xFFFFFFFF.
      return m ? uint32_t(m->limit) : 0;
    }
    case MLM_SETWRAP: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      m->wrap = Low(mp1) != 0;
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case MLM_QUERYWRAP: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m && m->wrap ? 1 : 0;
    }
    case MLM_SETREADONLY: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      bool old = m->readOnly;
      m->readOnly = Low(mp1) != 0;
      return old ? 1 : 0;
    }
    case MLM_QUERYREADONLY: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m && m->readOnly ? 1 : 0;
    }
    case MLM_QUERYCHANGED: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m && m->changed ? 1 : 0;
    }
    case MLM_SETCHANGED: {
      bool old;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m) return 0;
        old = m->changed;
        m->changed = Low(mp1) != 0;
      }
      // Setting the mark notifies the owner as an edit would; clearing it is silent.
      if (Low(mp1)) NotifyOwner(hwnd, MLN_CHANGE, RealHandle(hwnd));
      return old ? 1 : 0;
    }
    case MLM_QUERYLINECOUNT: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m ? uint32_t(LineStarts(hwnd, m).size()) : 0;
    }
    case MLM_CHARFROMLINE: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      std::vector<int32_t> starts = LineStarts(hwnd, m);
      // A negative number asks for the line with the cursor. A line behind the last one gives the
      // length of the text.
      int32_t line = int32_t(mp1) < 0 ? LineOf(starts, m->cursor) : int32_t(mp1);
      if (line >= int32_t(starts.size())) return uint32_t(m->text.size());
      return uint32_t(starts[size_t(line)]);
    }
    case MLM_LINEFROMCHAR: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      int32_t ipt = int32_t(mp1) < 0 ? SelMin(m) : int32_t(mp1);
      return uint32_t(LineOf(LineStarts(hwnd, m), ipt));
    }
    case MLM_QUERYLINELENGTH: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      std::vector<int32_t> starts = LineStarts(hwnd, m);
      int32_t ipt = ResolveIpt(m, int32_t(mp1));
      int32_t line = LineOf(starts, ipt);
      int32_t end = line + 1 < int32_t(starts.size()) ? starts[size_t(line) + 1] : int32_t(m->text.size());
      // Measured from ipt to the start of the next line, line break included: in "ab\ncd",
      // position 0 gives 3 and position 1 gives 2.
      return uint32_t(end - ipt);
    }
    case MLM_QUERYTEXTLENGTH: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m ? uint32_t(m->text.size()) : 0;
    }
    case MLM_QUERYFORMATTEXTLENGTH: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      int32_t start = ResolveIpt(m, int32_t(mp1));
      std::string part = m->text.substr(size_t(start), mp2 == 0xFFFFFFFF ? std::string::npos : size_t(mp2));
      // The length after conversion: "a\nb" counts 4 bytes in MLFIE_CFTEXT and 3 in MLFIE_NOTRANS.
      return uint32_t(Export(part, m->format).size());
    }
    case MLM_FORMAT: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m || Low(mp1) > MLFIE_WINFMT) return 0;
      uint32_t old = m->format;
      m->format = Low(mp1);
      return old;
    }
    case MLM_SETIMPORTEXPORT: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      m->importBuffer = mp1;
      m->importSize = mp2;
      return 1;
    }
    case MLM_QUERYIMPORTEXPORT: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      if (mp1) GuestWrite(mp1, m->importBuffer);
      if (mp2) GuestWrite(mp2, m->importSize);
      return 1;
    }
    case MLM_IMPORT: {
      int32_t ipt = -1;
      uint32_t buffer, size;
      uint32_t format;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m || !GuestRead(mp1, ipt)) return 0;
        buffer = m->importBuffer;
        // No more is read than the size announced with MLM_SETIMPORTEXPORT.
        size = std::min<uint32_t>(mp2, m->importSize);
        format = m->format;
      }
      std::string bytes(size, '\0');
      if (size && !guest::Read(bytes.data(), reinterpret_cast<const void *>(uintptr_t(buffer)), size)) return 0;
      std::string text = Import(bytes, format);
      {
        PmLock lock;
        MleState *m = E(hwnd);
        if (!m) return 0;
        int32_t at = ResolveIpt(m, ipt);
        // Collapses the selection at the import position, so the text is inserted there and
        // replaces nothing.
        m->anchor = m->cursor = at;
      }
      int32_t n = InsertText(hwnd, text);
      PmLock lock;
      MleState *m = E(hwnd);
      // The position behind the new text goes back to the program, which can pass it on unchanged
      // with the next buffer.
      if (m) GuestWrite(mp1, m->cursor);
      // Reports the bytes taken from the buffer, not those inserted: "a\r\nb" returns 4 while the
      // position advances by 3. If nothing was inserted, the result is 0.
      return n ? size : 0;
    }
    case MLM_EXPORT: {
      PmLock lock;
      MleState *m = E(hwnd);
      int32_t ipt = 0;
      uint32_t count = 0;
      if (!m || !GuestRead(mp1, ipt) || !GuestRead(mp2, count)) return 0;
      // A negative position starts at the lower end of the selection.
      int32_t start = ipt < 0 ? SelMin(m) : std::min<int32_t>(ipt, int32_t(m->text.size()));
      std::string out;
      int32_t at = start;
      // Whole characters (a line break is two bytes in CF_TEXT) that fit.
      while (at < int32_t(m->text.size()) && count > 0) {
        std::string piece = Export(m->text.substr(size_t(at), 1), m->format);
        // A CR LF pair is never split: with one byte of the count left in front of a line break,
        // the loop stops and the break waits for the next call.
        if (piece.size() > count || out.size() + piece.size() > m->importSize) break;
        out += piece;
        count -= uint32_t(piece.size());
        ++at;
      }
      if (!out.empty() && !guest::Write(reinterpret_cast<void *>(uintptr_t(m->importBuffer)), out.data(), out.size()))
        return 0;
      // Position and remaining count are updated for the next call: 4 bytes written from a count
      // of 10 leave 6. The buffer gets no terminator.
      GuestWrite(mp1, at);
      GuestWrite(mp2, count);
      return uint32_t(out.size());
    }
    case MLM_QUERYFIRSTCHAR: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m ? uint32_t(m->firstChar) : 0;
    }
    case MLM_SETFIRSTCHAR: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      m->firstChar = std::clamp(int32_t(mp1), 0, int32_t(m->text.size()));
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case MLM_CUT:
    case MLM_COPY: {
      std::string sel;
      {
        PmLock lock;
        MleState *m = E(hwnd);
        // Without a selection the clipboard keeps what it has.
        if (!m || SelMin(m) == SelMax(m)) return 0;
        // The clipboard gets CR LF line ends whatever format MLM_FORMAT has set.
        sel = Export(m->text.substr(size_t(SelMin(m)), size_t(SelMax(m) - SelMin(m))), MLFIE_CFTEXT);
      }
      if (!PutClipboardText(sel)) return 0;
      // Removed only after the clipboard has taken the text, so a failure loses nothing.
      if (msg == MLM_CUT) InsertText(hwnd, "");
      return 1;
    }
    case MLM_CLEAR: InsertText(hwnd, ""); return 1;
    case MLM_PASTE: {
      std::string text;
      if (!GetClipboardText(&text)) return 0;
      return uint32_t(InsertText(hwnd, Import(text, MLFIE_CFTEXT)));
    }
    case MLM_ENABLEREFRESH:
    case MLM_DISABLEREFRESH: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      m->refresh = msg == MLM_ENABLEREFRESH;
      // Catches up on the repaints that Changed left out while refresh was off.
      if (m->refresh) InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case MLM_SETTEXTCOLOR:
    case MLM_SETBACKCOLOR: {
      PmLock lock;
      MleState *m = E(hwnd);
      if (!m) return 0;
      uint32_t &slot = msg == MLM_SETTEXTCOLOR ? m->textColor : m->backColor;
      uint32_t old = slot;
      slot = mp1;
      InvalidateWindow(hwnd, nullptr, false);
      return old;
    }
    case MLM_QUERYTEXTCOLOR:
    case MLM_QUERYBACKCOLOR: {
      PmLock lock;
      MleState *m = E(hwnd);
      return m ? (msg == MLM_QUERYTEXTCOLOR ? m->textColor : m->backColor) : 0;
    }
    case MLM_QUERYUNDO:
    case MLM_UNDO:
    case MLM_RESETUNDO:
    case MLM_SEARCH:
    case MLM_SETFONT:
    case MLM_QUERYFONT:
    case MLM_SETTABSTOP:
    case MLM_QUERYTABSTOP:
    case MLM_SETFORMATRECT:
    case MLM_QUERYFORMATRECT:
    case MLM_QUERYFORMATLINELENGTH: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, MleWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
// Connects the class WC_MLE with the procedure above when the program's static objects are
// initialized.
const PredefinedClassRegistrar kClass({WC_MLE, &MleWndProc, CS_SYNCPAINT, 0});
}  // namespace

}  // namespace os2::pm
