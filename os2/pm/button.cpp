// The button class (WC_BUTTON): push buttons, check boxes, radio buttons,
// three-state and user buttons.
#include <algorithm>
#include <cmath>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/presparams.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Runs button windows: messages change a small state kept for each window, and the drawing follows
// from that state. ButtonWndProc records presses in ButtonState, SetHilite and SetCheck store a
// change and have it drawn, and Click turns a finished press into a posted command (push buttons)
// or a notification to the owner (the other kinds). The state is fetched anew under PmLock in
// short scopes that end before the owner is notified, because the owner's code may do anything to
// the button, even destroy it.
enum : uint32_t {
  BS_PUSHBUTTON = 0, BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_AUTORADIOBUTTON, BS_3STATE, BS_AUTO3STATE,
  BS_USERBUTTON, BS_PRIMARYSTYLES = 0xF, BS_BITMAP = 0x40, BS_ICON = 0x80, BS_HELP = 0x100, BS_SYSCOMMAND = 0x200,
  BS_DEFAULT = 0x400, BS_NOPOINTERFOCUS = 0x800, BS_NOBORDER = 0x1000, BS_NOCURSORSELECT = 0x2000,
  BM_CLICK = 0x120, BM_QUERYCHECKINDEX, BM_QUERYHILITE, BM_SETHILITE, BM_QUERYCHECK, BM_SETCHECK, BM_SETDEFAULT,
  BN_CLICKED = 1, BN_DBLCLICKED = 2, BN_PAINT = 3, BDS_HILITED = 0x100, BDS_DISABLED = 0x200, BDS_DEFAULT = 0x400,
};

struct ButtonState : ControlState {
  // 0 is clear, 1 is checked and 2 is the third state.
  uint32_t check = 0;
  bool hilite = false;
  bool tracking = false;   // button 1 went down on it and is held
  bool byKey = false;      // the space bar is held
  // Set at the press and read at the release, where it chooses BN_DBLCLICKED over BN_CLICKED.
  bool doubleClick = false;
};

// The kinds are consecutive numbers in the low four bits, not flags, so compare them with ==.
// Style 0x404 is BS_AUTORADIOBUTTON with BS_DEFAULT.
uint32_t Kind(uint32_t hwnd) { return StyleOf(hwnd) & BS_PRIMARYSTYLES; }

bool IsRadio(uint32_t style) {
  uint32_t k = style & BS_PRIMARYSTYLES;
  return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

void Repaint(uint32_t hwnd) {
  PmLock lock;
  InvalidateWindow(hwnd, nullptr, false);
}

// A user button is drawn by its owner.
void UserPaint(uint32_t hwnd, uint32_t hps, uint32_t stateOld) {
  uint32_t state = 0;
  {
    PmLock lock;
    ButtonState *b = StateOf<ButtonState>(hwnd);
    Window *w = Find(hwnd);
    if (!b || !w) return;
    if (b->hilite) state |= BDS_HILITED;
    if (w->Disabled()) state |= BDS_DISABLED;
    if (w->style & BS_DEFAULT) state |= BDS_DEFAULT;
  }
  // The owner gets the address of this local, so the structure is valid only until NotifyOwner
  // returns.
  USERBUTTON ub{RealHandle(hwnd), hps, state, stateOld};
  NotifyOwner(hwnd, BN_PAINT, uint32_t(uintptr_t(&ub)));
}

void SetHilite(uint32_t hwnd, bool on) {
  bool changed = false;
  uint32_t old = 0;
  {
    PmLock lock;
    ButtonState *b = StateOf<ButtonState>(hwnd);
    // An unchanged highlight draws nothing, so moving the mouse during a press repaints only when
    // the pointer crosses the edge.
    if (!b || b->hilite == on) return;
    old = b->hilite ? uint32_t(BDS_HILITED) : 0u;
    b->hilite = on;
    changed = true;
  }
  if (!changed) return;
  // A user button is drawn at once rather than invalidated, because the owner must be told the
  // previous state, which a later WM_PAINT no longer knows. When a press ends, stateOld is
  // BDS_HILITED and the new state lacks it.
  if (Kind(hwnd) == BS_USERBUTTON) {
    uint32_t hps = WinGetPS(hwnd);
    UserPaint(hwnd, hps, old);
    WinReleasePS(hps);
  } else {
    Repaint(hwnd);
  }
}

// Stores the value as it comes, so callers keep it within 0 to 2. It sends no click notification,
// so a program that sets the check does not get BN_CLICKED back.
void SetCheck(uint32_t hwnd, uint32_t value) {
  PmLock lock;
  ButtonState *b = StateOf<ButtonState>(hwnd);
  Window *w = Find(hwnd);
  if (!b || !w) return;
  b->check = value;
  // A radio button is a tab stop while it is checked.
  if (IsRadio(w->style)) {
    if (value)
      w->style |= WS_TABSTOP;
    else
      w->style &= ~WS_TABSTOP;
  }
  InvalidateWindow(hwnd, nullptr, false);
}

// The other auto radio buttons of the group (between WS_GROUP marks).
std::vector<uint32_t> GroupOf(uint32_t hwnd) {
  // Gives the whole run of siblings, `hwnd` itself and controls of other kinds included, so
  // callers filter the result. It is empty when the window or its parent is gone.
  PmLock lock;
  std::vector<uint32_t> out;
  Window *w = Find(hwnd);
  Window *p = w ? Find(w->parent) : nullptr;
  if (!p) return out;
  auto &c = p->children;
  size_t at = std::find(c.begin(), c.end(), w->hwnd) - c.begin();
  // The window that carries WS_GROUP opens its group, so the walk back stops on it and the walk
  // forward stops before the next one. With marks on children 0 and 3, starting from child 1 gives
  // 0 to 2.
  size_t first = at, last = at;
  while (first > 0 && !(Find(c[first])->style & WS_GROUP)) --first;
  while (last + 1 < c.size() && !(Find(c[last + 1])->style & WS_GROUP)) ++last;
  for (size_t i = first; i <= last; ++i) out.push_back(c[i]);
  return out;
}

void Click(uint32_t hwnd, bool pointer, bool dbl) {
  uint32_t style = StyleOf(hwnd);
  uint32_t kind = style & BS_PRIMARYSTYLES;
  uint32_t owner = OwnerOf(hwnd);
  uint16_t id = IdOf(hwnd);
  if (kind == BS_PUSHBUTTON) {
    if (!owner) return;
    // BS_HELP wins when BS_SYSCOMMAND is set as well.
    uint32_t msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted, not sent, so the owner acts on the command after this call has returned.
    Post(owner, msg, id, Mp2(CMDSRC_PUSHBUTTON, pointer ? 1 : 0));
    return;
  }
  // Only the BS_AUTO kinds change their own check below. The others just notify, and the program
  // sets the check itself.
  uint32_t check = Send(hwnd, BM_QUERYCHECK, 0, 0);
  if (kind == BS_AUTOCHECKBOX) SetCheck(hwnd, check ? 0 : 1);
  // Cycles 0, 1, 2 and back to 0.
  if (kind == BS_AUTO3STATE) SetCheck(hwnd, (check + 1) % 3);
  if (kind == BS_AUTORADIOBUTTON) {
    for (uint32_t other : GroupOf(hwnd)) {
      if (other == RealHandle(hwnd)) continue;
      // SetCheck takes PmLock again inside this scope, so the lock has to nest.
      PmLock lock;
      Window *o = Find(other);
      // The low style bits mean a button kind only in this class; another control in the group
      // could have the same bits set for its own purpose.
      if (o && o->cls && o->cls->wc == WC_BUTTON && (o->style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON)
        SetCheck(other, 0);
    }
    SetCheck(hwnd, 1);
  }
  // Comes after the check has changed, so an owner that queries it while handling the notification
  // sees the new value.
  NotifyOwner(hwnd, dbl ? BN_DBLCLICKED : BN_CLICKED, RealHandle(hwnd));
}

// The disc inscribed in a square, `inset` pels inside its edge, row by row.
void FillDisc(uint32_t hps, const Rect &square, int32_t inset, uint32_t rgb) {
  double r = (square.right - square.left) / 2.0 - inset;
  double cx = (square.left + square.right) / 2.0, cy = (square.bottom + square.top) / 2.0;
  for (int32_t y = square.bottom + inset; y < square.top - inset; ++y) {
    // Measures from the middle of the pel row. For a 12-pel square at 0 with no inset, the bottom
    // row has dy = -5.5 and half about 2.4, which fills pels 4 to 7; the rows at the centre fill
    // all 12.
    double dy = y + 0.5 - cy;
    double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    int32_t x0 = int32_t(std::lround(cx - half)), x1 = int32_t(std::lround(cx + half));
    if (x1 > x0) FillRect(hps, {x0, y, x1, y + 1}, rgb);
  }
}

bool Inside(uint32_t hwnd, uint32_t mp1) {
  PmLock lock;
  Window *w = Find(hwnd);
  // The coordinates are signed, because during capture the pointer can be left of or below the
  // window.
  return w && w->Bounds().Contains(SLow(mp1), SHigh(mp1));
}

void Paint(uint32_t hwnd) {
  uint32_t style = StyleOf(hwnd);
  uint32_t kind = style & BS_PRIMARYSTYLES;
  // Check boxes and radio buttons draw their text beside the mark in the
  // window's presentation font, the font the program sized them for; the
  // mark keeps the size of the cell.
  bool marked = kind != BS_PUSHBUTTON && kind != BS_USERBUTTON;
  Painting p(hwnd, marked ? PaintFont::Presentation : PaintFont::Cell);
  if (!p.hps()) return;
  if (kind == BS_USERBUTTON) {
    UserPaint(hwnd, p.hps(), 0);
    return;
  }
  bool hilite, disabled;
  // The state is copied under the lock and the drawing is done after it is released.
  uint32_t check;
  {
    PmLock lock;
    ButtonState *b = StateOf<ButtonState>(hwnd);
    hilite = b && b->hilite;
    check = b ? b->check : 0;
    disabled = InputDisabled(Find(hwnd));
  }
  std::string text = TextOf(hwnd);
  uint32_t fore = disabled ? WindowColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                         SYSCLR_MENUDISABLEDTEXT)
                           : WindowColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_MENUTEXT);
  if (kind == BS_PUSHBUTTON) {
    uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_BUTTONMIDDLE);
    FillRect(p.hps(), p.bounds, hilite ? SysColor(SYSCLR_BUTTONDARK) : back);
    if (!(style & BS_NOBORDER))
      DrawFrameRect(p.hps(), p.bounds, (style & BS_DEFAULT) ? 2 : 1,
                    WindowColor(hwnd, PP_BORDERCOLOR, PP_BORDERCOLORINDEX, SYSCLR_BUTTONDEFAULT));
    DrawTextIn(p.hps(), text, p.bounds, fore, back, 0x100 | 0x400 | 0x2000);
    return;
  }
  uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
  FillRect(p.hps(), p.bounds, back);
  int32_t box = DefaultMetrics().height - 4;
  // Centres the mark vertically. With a cell height of 16 in a window 20 pels high, box is 12, y0
  // is 4 and the mark runs from (2, 4) to (14, 16).
  int32_t y0 = (p.bounds.top - box) / 2;
  Rect mark{2, y0, 2 + box, y0 + box};
  if (IsRadio(style)) {
    // A radio button's mark is round, with a dot while it is checked.
    FillDisc(p.hps(), mark, 0, SysColor(SYSCLR_BUTTONDARK));
    // One pel smaller than the disc beneath it, so a ring one pel wide stays visible.
    FillDisc(p.hps(), mark, 1, SysColor(SYSCLR_ENTRYFIELD));
    if (check) FillDisc(p.hps(), mark, 3, fore);
  } else {
    FillRect(p.hps(), mark, SysColor(SYSCLR_ENTRYFIELD));
    DrawFrameRect(p.hps(), mark, 1, SysColor(SYSCLR_BUTTONDARK));
    // The inset of 3 keeps a gap inside the frame: a 12-pel mark gets a 6-pel square. The third
    // state uses the same square in another colour.
    if (check == 1) FillRect(p.hps(), {mark.left + 3, mark.bottom + 3, mark.right - 3, mark.top - 3}, fore);
    if (check == 2)
      FillRect(p.hps(), {mark.left + 3, mark.bottom + 3, mark.right - 3, mark.top - 3}, SysColor(SYSCLR_BUTTONDARK));
  }
  DrawTextIn(p.hps(), text, {mark.right + 4, 0, p.bounds.right, p.bounds.top}, fore, back, 0x400 | 0x2000);
}

uint32_t DialogCode(uint32_t hwnd) {
  uint32_t style = StyleOf(hwnd);
  switch (style & BS_PRIMARYSTYLES) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
      return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? uint32_t(DLGC_DEFAULT) : 0u);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    // The three-state kinds count as check boxes here.
    default: return DLGC_BUTTON | DLGC_CHECKBOX;
  }
}

}  // namespace

PMPROC uint32_t ButtonWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      BTNCDATA data{};
      bool given = mp1 && ReadCreateData(mp1, &data, sizeof data);
      PmLock lock;
      ButtonState *b = MakeState<ButtonState>(hwnd);
      // A nonzero answer to WM_CREATE makes the creation of the window fail.
      if (!b) return 1;
      if (given) {
        b->check = data.fsCheckState;
        b->hilite = data.fsHiliteState != 0;
      }
      return 0;
    }
    case WM_SETWINDOWPARAMS: {
      bool changed = false;
      uint32_t r = TextParams(hwnd, msg, mp1, &changed);
      if (changed) Repaint(hwnd);
      return r;
    }
    case WM_QUERYWINDOWPARAMS: return TextParams(hwnd, msg, mp1);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      // Comes before the state is fetched, because a focus change can run other window procedures.
      if (!(StyleOf(hwnd) & BS_NOPOINTERFOCUS)) TakeFocus(hwnd);
      {
        PmLock lock;
        ButtonState *b = StateOf<ButtonState>(hwnd);
        if (!b) return 1;
        b->tracking = true;
        b->doubleClick = msg == WM_BUTTON1DBLCLK;
      }
      // With the capture, moves and the release reach the button even when the pointer has left
      // it; without it a release outside would leave `tracking` set.
      WinSetCapture(HWND_DESKTOP, hwnd);
      SetHilite(hwnd, true);
      return 1;
    }
    case WM_MOUSEMOVE: {
      bool tracking;
      {
        PmLock lock;
        ButtonState *b = StateOf<ButtonState>(hwnd);
        tracking = b && b->tracking;
      }
      // Dragging off the button takes the highlight away and dragging back restores it, while the
      // press itself goes on.
      if (tracking) SetHilite(hwnd, Inside(hwnd, mp1));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_BUTTON1UP: {
      bool tracking, dbl;
      {
        PmLock lock;
        ButtonState *b = StateOf<ButtonState>(hwnd);
        tracking = b && b->tracking;
        dbl = b && b->doubleClick;
        // Cleared before the capture and highlight calls below, so a message that arrives during
        // them no longer finds a press in progress.
        if (b) b->tracking = false;
      }
      // A release whose press did not begin on this button is not a click.
      if (!tracking) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinSetCapture(HWND_DESKTOP, 0);
      SetHilite(hwnd, false);
      // Letting go outside cancels the press. The click comes last, since the owner may destroy
      // the window in response.
      if (Inside(hwnd, mp1)) Click(hwnd, true, dbl);
      return 1;
    }
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: {
      uint32_t fs = Low(mp1), vk = High(mp2);
      if ((fs & KC_VIRTUALKEY) && vk == VK_SPACE && !(fs & (KC_CTRL | KC_ALT))) {
        if (!(fs & KC_KEYUP)) {
          // Key repeats carry KC_PREVDOWN and do not set byKey, so only a fresh press of the space
          // bar leads to a click on release.
          if (!(fs & KC_PREVDOWN)) {
            PmLock lock;
            if (ButtonState *b = StateOf<ButtonState>(hwnd)) b->byKey = true;
          }
          SetHilite(hwnd, true);
          return 1;
        }
        bool pressed;
        {
          PmLock lock;
          ButtonState *b = StateOf<ButtonState>(hwnd);
          pressed = b && b->byKey;
          // Clearing the flag here makes one press give at most one click.
          if (b) b->byKey = false;
        }
        if (pressed) {
          SetHilite(hwnd, false);
          Click(hwnd, false, false);
        }
        return 1;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    // Counts as a click without the pointer, so a push button's command carries 0 as its pointer
    // flag.
    case BM_CLICK: Click(hwnd, false, false); return 0;
    case BM_QUERYCHECK: {
      PmLock lock;
      ButtonState *b = StateOf<ButtonState>(hwnd);
      uint32_t k = Kind(hwnd);
      // Push buttons and user buttons report 0 whatever is stored.
      return b && k != BS_PUSHBUTTON && k != BS_USERBUTTON ? b->check : 0;
    }
    case BM_SETCHECK: {
      // Read before SetCheck overwrites it, as the previous value is the result.
      uint32_t old = Send(hwnd, BM_QUERYCHECK, 0, 0);
      uint32_t k = Kind(hwnd);
      if (k == BS_PUSHBUTTON) return 0;
      // Values above 2 count as plain checked.
      SetCheck(hwnd, Low(mp1) > 2 ? 1 : Low(mp1));
      if (k == BS_USERBUTTON) {
        uint32_t hps = WinGetPS(hwnd);
        UserPaint(hwnd, hps, 0);
        WinReleasePS(hps);
      }
      return old;
    }
    case BM_QUERYHILITE: {
      PmLock lock;
      ButtonState *b = StateOf<ButtonState>(hwnd);
      return b && b->hilite && (Kind(hwnd) == BS_PUSHBUTTON || Kind(hwnd) == BS_USERBUTTON) ? 1 : 0;
    }
    case BM_SETHILITE: {
      uint32_t old;
      {
        PmLock lock;
        ButtonState *b = StateOf<ButtonState>(hwnd);
        old = b && b->hilite ? 1 : 0;
      }
      SetHilite(hwnd, Low(mp1) != 0);
      return old;
    }
    case BM_SETDEFAULT: {
      uint32_t k = Kind(hwnd);
      // Only push buttons and user buttons can be the default; the other kinds answer 0 and stay
      // as they are.
      if (k != BS_PUSHBUTTON && k != BS_USERBUTTON) return 0;
      {
        PmLock lock;
        Window *w = Find(hwnd);
        if (!w) return 0;
        if (Low(mp1))
          w->style |= BS_DEFAULT;
        else
          w->style &= ~BS_DEFAULT;
      }
      Repaint(hwnd);
      return 1;
    }
    case BM_QUERYCHECKINDEX: {
      if (!IsRadio(StyleOf(hwnd))) return uint32_t(-1);
      int32_t index = 0;
      for (uint32_t h : GroupOf(hwnd)) {
        // Windows of other kinds do not advance the index: in a group of a push button and two
        // radio buttons, the second radio button has index 1. With none checked the answer is -1.
        if (!IsRadio(StyleOf(h))) continue;
        if (Send(h, BM_QUERYCHECK, 0, 0)) return uint32_t(index);
        ++index;
      }
      return uint32_t(-1);
    }
    case WM_SETFOCUS: Repaint(hwnd); return 0;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_PRESPARAMCHANGED: Repaint(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_MATCHMNEMONIC: {
      char m = Mnemonic(TextOf(hwnd));
      // The test of `m` comes first so that a text without a mnemonic cannot match character 0.
      // The typed character is lowered before the comparison.
      return m && m == char(tolower(int(Low(mp1) & 0xFF))) ? 1 : 0;
    }
    case WM_QUERYDLGCODE: return DialogCode(hwnd);
    case WM_QUERYCONVERTPOS: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
// This export gives the procedure the gate stub that PublicAddress needs when the class is made.
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, ButtonWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
const PredefinedClassRegistrar kClass({WC_BUTTON, &ButtonWndProc, CS_SYNCPAINT, 0});
}  // namespace

}  // namespace os2::pm
