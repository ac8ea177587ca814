// The combination box (WC_COMBOBOX): an entry field (CBID_EDIT) over a
// list box (CBID_LIST) in one control.  The list of a drop-down box shows
// on request; the box keeps the area it takes when shown.
#include <algorithm>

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

// Enumerators without a value count on from the one before: CBM_ISLISTSHOWING is 0x172 and
// CBN_ENTER is 7. The EN_ and LN_ codes come in from the two parts; the CBN_ codes go out to the
// owner.
enum : uint32_t {
  CBS_SIMPLE = 1, CBS_DROPDOWN = 2, CBS_DROPDOWNLIST = 4,
  CBID_LIST = 0x29A, CBID_EDIT = 0x29B,
  CBM_SHOWLIST = 0x170, CBM_HILITE, CBM_ISLISTSHOWING,
  CBN_EFCHANGE = 1, CBN_EFSCROLL, CBN_MEMERROR, CBN_LBSELECT, CBN_LBSCROLL, CBN_SHOWLIST, CBN_ENTER,
  EN_CHANGE = 4, EN_SCROLL = 8, EN_MEMERROR = 0x10, LN_SELECT = 1, LN_SCROLL = 4, LN_ENTER = 5,
  LM_QUERYSELECTION = 0x165, LM_QUERYITEMTEXT = 0x168, ES_READONLY = 0x20,
};

// Both handles stay 0 until WM_CREATE has made the two parts. showing matters only for the
// drop-down styles, since a simple box always shows its list.
struct ComboState : ControlState {
  uint32_t edit = 0, list = 0;
  bool showing = false;
  bool hilite = false;
};

// The lock must be held, and the pointer is good only while it is.
ComboState *C(uint32_t hwnd) { return StateOf<ComboState>(hwnd); }

bool Simple(uint32_t hwnd) { return StyleOf(hwnd) & CBS_SIMPLE; }

int32_t FieldHeight() { return DefaultMetrics().height + 6; }
int32_t ButtonWidth() { return SysValue(SV_CXVSCROLL); }

// The origin is the bottom left corner, so the field sits at the top and the list fills the rest
// from 0 up. With cy 100 and a field height of 20, the field starts at y 80 and the list is 80
// high. The list is sized even while hidden, so it is ready when shown.
void LayOutParts(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  ComboState *c = C(hwnd);
  if (!w || !c) return;
  // In a box lower than one field the field takes the whole height and the list gets 0.
  int32_t fh = std::min(FieldHeight(), w->cy);
  int32_t button = Simple(hwnd) ? 0 : ButtonWidth();
  if (c->edit) SetWindowPosition(c->edit, 0, 0, w->cy - fh, w->cx - button, fh, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
  if (c->list)
    SetWindowPosition(c->list, 0, 0, 0, w->cx, std::max(0, w->cy - fh),
                      SWP_MOVE | SWP_SIZE | SWP_NOADJUST | ((Simple(hwnd) || c->showing) ? SWP_SHOW : SWP_HIDE));
}

// Returns true only when the state changed. A simple box and a request for the present state
// change nothing and send nothing; opening and closing both send CBN_SHOWLIST.
bool ShowList(uint32_t hwnd, bool show) {
  bool changed;
  {
    PmLock lock;
    ComboState *c = C(hwnd);
    if (!c || Simple(hwnd) || c->showing == show) return false;
    c->showing = show;
    changed = true;
    // Without SWP_MOVE and SWP_SIZE the zeros for place and size are ignored; the list keeps what
    // LayOutParts gave it and comes to the top of its siblings.
    SetWindowPosition(c->list, HWND_TOP, 0, 0, 0, 0, (show ? SWP_SHOW : SWP_HIDE) | SWP_ZORDER);
  }
  // Sent after the lock's scope has ended, because the owner may run code of its own in answer.
  if (changed) NotifyOwner(hwnd, CBN_SHOWLIST, RealHandle(hwnd));
  return changed;
}

// The list's selection becomes the field's text.
void CopySelection(uint32_t hwnd) {
  // The handles are copied under the lock and the messages sent after it, so no pointer into the
  // state is held while other window procedures run.
  uint32_t list, edit;
  {
    PmLock lock;
    ComboState *c = C(hwnd);
    if (!c) return;
    list = c->list;
    edit = c->edit;
  }
  // The result is a 16-bit index: 0xFFFF reads as -1, no selection, and the field keeps its text.
  int16_t sel = int16_t(Send(list, LM_QUERYSELECTION, uint32_t(uint16_t(-1)), 0));
  if (sel < 0) return;
  // The buffer's address travels in a 32-bit message parameter, so it has to fit in 32 bits.
  char buf[256];
  uint32_t n = Send(list, LM_QUERYITEMTEXT, Mp2(uint16_t(sel), sizeof buf), uint32_t(uintptr_t(buf)));
  // Keeps the terminator inside the buffer: a length of 5 ends it at buf[5], a length of 300 at
  // buf[255].
  buf[std::min<uint32_t>(n, sizeof buf - 1)] = 0;
  SetText(edit, buf);
}

// Gives 0 when the window or its state is gone, or the part has not been made yet.
uint32_t Child(uint32_t hwnd, bool list) {
  PmLock lock;
  ComboState *c = C(hwnd);
  return c ? (list ? c->list : c->edit) : 0;
}

// The box is both parent and owner of the part, so the part's notifications come back to
// ComboBoxWndProc as WM_CONTROL with this id. The class name is "#" and the low word of wc in
// decimal: 0xFFFF0006 gives "#6".
uint32_t MakePart(uint32_t hwnd, uint32_t wc, uint32_t style, uint32_t id, const std::string &text) {
  CreateArgs a;
  a.parent = hwnd;
  a.owner = hwnd;
  a.cls = ClassByName("#" + std::to_string(wc & 0xFFFF));
  a.classArg = wc;
  a.text = &text;
  a.style = style;
  a.id = id;
  return CreateWindow(a);
}

}  // namespace

PMPROC uint32_t ComboBoxWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      std::string text;
      uint32_t style;
      {
        PmLock lock;
        // The state exists before the parts do, so a message that reaches the box meanwhile finds
        // a record with zero handles, which LayOutParts skips.
        MakeState<ComboState>(hwnd);
        text = TextOf(hwnd);
        style = StyleOf(hwnd);
      }
      uint32_t edit = MakePart(hwnd, WC_ENTRYFIELD, WS_VISIBLE | ((style & CBS_DROPDOWNLIST) ? ES_READONLY : 0u),
                               CBID_EDIT, text);
      uint32_t list = MakePart(hwnd, WC_LISTBOX, (style & CBS_SIMPLE) ? uint32_t(WS_VISIBLE) : 0u, CBID_LIST, "");
      PmLock lock;
      ComboState *c = C(hwnd);
      // The state is looked up again because the parts were created outside the first lock.
      // Returning 1 from WM_CREATE makes the creation of the box fail.
      if (!c || !edit || !list) return 1;
      c->edit = edit;
      c->list = list;
      // The box's text is its field's: a limit the text fits in.
      Send(edit, 0x143 /* EM_SETTEXTLIMIT */, 256, 0);
      return 0;
    }
    case WM_SIZE: LayOutParts(hwnd); return 0;
    // The field keeps the text, so setting or querying the box's text is answered there.
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS: return Send(Child(hwnd, false), msg, mp1, mp2);
    case WM_CONTROL: {
      uint32_t id = Low(mp1), code = High(mp1);
      if (id == CBID_EDIT) {
        if (code == EN_CHANGE) return NotifyOwner(hwnd, CBN_EFCHANGE, RealHandle(hwnd));
        if (code == EN_SCROLL) return NotifyOwner(hwnd, CBN_EFSCROLL, RealHandle(hwnd));
        if (code == EN_MEMERROR) return NotifyOwner(hwnd, CBN_MEMERROR, RealHandle(hwnd));
        return 0;
      }
      if (id == CBID_LIST) {
        if (code == LN_SELECT) {
          // The field is filled before the owner hears of the selection, so an owner that reads
          // the box's text in its handler gets the new item.
          CopySelection(hwnd);
          return NotifyOwner(hwnd, CBN_LBSELECT, RealHandle(hwnd));
        }
        if (code == LN_SCROLL) return NotifyOwner(hwnd, CBN_LBSCROLL, RealHandle(hwnd));
        if (code == LN_ENTER) {
          // If the list was open, the owner gets CBN_SHOWLIST before CBN_ENTER.
          ShowList(hwnd, false);
          return NotifyOwner(hwnd, CBN_ENTER, RealHandle(hwnd));
        }
      }
      return 0;
    }
    case CBM_SHOWLIST: return ShowList(hwnd, Low(mp1) != 0) ? 1 : 0;
    case CBM_ISLISTSHOWING: {
      PmLock lock;
      ComboState *c = C(hwnd);
      return c && (Simple(hwnd) || c->showing) ? 1 : 0;
    }
    case CBM_HILITE: {
      PmLock lock;
      ComboState *c = C(hwnd);
      // The answer is 1 only when the highlight changed; a repeated request also saves the
      // repaint.
      if (!c || c->hilite == (Low(mp1) != 0)) return 0;
      c->hilite = Low(mp1) != 0;
      InvalidateWindow(c->edit, nullptr, false);
      return 1;
    }
    case WM_BUTTON1DOWN: {
      // The button beside the field opens and closes the list.
      bool onButton;
      {
        PmLock lock;
        Window *w = Find(hwnd);
        // The button is the top right corner. In a box 200 wide and 100 high, with a button width
        // of 16 and a field height of 20, it takes x from 184 and y from 80.
        onButton = w && !Simple(hwnd) && SLow(mp1) >= w->cx - ButtonWidth() && SHigh(mp1) >= w->cy - FieldHeight();
      }
      if (onButton) {
        bool showing = Send(hwnd, CBM_ISLISTSHOWING, 0, 0) != 0;
        ShowList(hwnd, !showing);
        // The field gets the focus after closing as well as after opening.
        TakeFocus(Child(hwnd, false));
      }
      return 1;
    }
    case WM_HITTEST: {
      // Where the hidden list would be, the box is not there.
      PmLock lock;
      Window *w = Find(hwnd);
      ComboState *c = C(hwnd);
      // HT_TRANSPARENT lets the mouse through to the window beneath.
      if (w && c && !Simple(hwnd) && !c->showing && SHigh(mp1) < w->cy - FieldHeight())
        return uint32_t(HT_TRANSPARENT);
      return uint32_t(HT_NORMAL);
    }
    case WM_SETFOCUS:
      // A nonzero low word of mp2 means the box gains the focus; it hands it on to its field and
      // does nothing when losing it.
      if (Low(mp2)) DeferFocus(Child(hwnd, false));
      return 0;
    case WM_CHAR: {
      uint32_t fs = Low(mp1), vk = High(mp2);
      // Down with Alt (or F4) opens the list; up and down walk it.
      if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP)) {
        // The same keys close a list that is open. This test has to precede the one for the plain
        // arrows, or Alt+Down would only move the selection.
        if ((vk == VK_DOWN && (fs & KC_ALT)) || vk == VK_F4) {
          ShowList(hwnd, Send(hwnd, CBM_ISLISTSHOWING, 0, 0) == 0);
          return 1;
        }
        // The list gets these keys even while hidden, so the selection can change without opening
        // it.
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN)
          return Send(Child(hwnd, true), WM_CHAR, mp1, mp2);
        if (vk == VK_NEWLINE || vk == VK_ENTER) {
          // Does nothing when the list is already closed; CBN_ENTER goes out either way.
          ShowList(hwnd, false);
          NotifyOwner(hwnd, CBN_ENTER, RealHandle(hwnd));
          return 1;
        }
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_PAINT: {
      // Made for a simple box too, although nothing is drawn then: beginning and ending the paint
      // clears the update region, or WM_PAINT would keep coming.
      Painting p(hwnd);
      if (p.hps() && !Simple(hwnd)) {
        int32_t fh = FieldHeight();
        Rect button{p.bounds.right - ButtonWidth(), p.bounds.top - fh, p.bounds.right, p.bounds.top};
        FillRect(p.hps(), button, SysColor(SYSCLR_BUTTONMIDDLE));
        DrawFrameRect(p.hps(), button, 1, SysColor(SYSCLR_BUTTONDARK));
      }
      return 0;
    }
    case WM_QUERYDLGCODE: return DLGC_ENTRYFIELD;
    default:
      // The list's messages go to the list, the field's to the field.
      if (msg >= 0x160 && msg <= 0x16E) return Send(Child(hwnd, true), msg, mp1, mp2);
      // The box's own messages, 0x170 to 0x172, lie outside both ranges and have their cases
      // above.
      if (msg >= 0x140 && msg <= 0x14C) return Send(Child(hwnd, false), msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, ComboBoxWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
// CS_HITTEST brings the WM_HITTEST messages that the drop-down case depends on; CS_CLIPCHILDREN
// keeps the box's painting off its two parts.
const PredefinedClassRegistrar kClass({WC_COMBOBOX, &ComboBoxWndProc, CS_HITTEST | CS_CLIPCHILDREN, 0});
}  // namespace

}  // namespace os2::pm
