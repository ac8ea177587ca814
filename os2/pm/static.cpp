// The static class (WC_STATIC): texts, group boxes, rectangles, frames,
// icons and bitmaps.
#include <algorithm>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/gpi_paint.h"
#include "pm/input.h"
#include "pm/pointers.h"
#include "pm/presparams.h"
#include "pm/resources.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// The low six bits, SS_KIND, hold one kind as a number; SS_AUTOSIZE is a flag above them. The
// kinds from SS_FGNDRECT to SS_BKGNDFRAME must stay consecutive, as Transparent tests them as a
// range.
enum : uint32_t {
  SS_TEXT = 1, SS_GROUPBOX, SS_ICON, SS_BITMAP, SS_FGNDRECT, SS_HALFTONERECT, SS_BKGNDRECT, SS_FGNDFRAME,
  SS_HALFTONEFRAME, SS_BKGNDFRAME, SS_SYSICON, SS_AUTOSIZE = 0x40, SS_KIND = 0x3F,
  SM_SETHANDLE = 0x100, SM_QUERYHANDLE = 0x101,
};

// handle is what is shown and may be replaced by SM_SETHANDLE. ownBitmap keeps naming the bitmap
// loaded at creation, so that one is still deleted and a handle given by the program is not.
struct StaticState : ControlState {
  uint32_t handle = 0;       // the icon, pointer or bitmap shown
  uint32_t ownBitmap = 0;    // the bitmap it loaded itself (deleted with it)
  ~StaticState() override {
    if (!ownBitmap) return;
    gpi::Lock hold;
    // A bitmap still selected into a presentation space is in use and is left alone.
    if (gpi::Bitmap *bm = gpi::FindBitmap(ownBitmap); bm && !bm->selectedIn) gpi::DeleteBitmap(ownBitmap);
  }
};

uint32_t Kind(uint32_t hwnd) { return StyleOf(hwnd) & SS_KIND; }

// The resource an icon or bitmap static names: "#123", or 0xFF and the id.
bool ResourceId(const std::string &text, uint32_t *id) {
  // The bytes FF 2C 01 give 0x2C + 0x01 * 256 = 300. The low byte comes first, and the text may
  // hold zero bytes.
  if (text.size() >= 3 && uint8_t(text[0]) == 0xFF) {
    *id = uint8_t(text[1]) | uint32_t(uint8_t(text[2])) << 8;
    return true;
  }
  // The digits are decimal, so "#300" gives 300. Text without digits after the sign gives id 0 and
  // still counts as a resource name.
  if (text.size() >= 2 && text[0] == '#') {
    *id = uint32_t(strtoul(text.c_str() + 1, nullptr, 10));
    return true;
  }
  return false;
}

// A text that names no resource is no error: the control is created with handle 0 and can get a
// picture later through SM_SETHANDLE.
uint32_t Create(uint32_t hwnd) {
  uint32_t kind = Kind(hwnd);
  uint32_t handle = 0;
  uint32_t id = 0;
  std::string text = TextOf(hwnd);
  if (kind == SS_ICON && ResourceId(text, &id)) {
    handle = WinLoadPointer(HWND_DESKTOP, 0, id);
    if (!handle) return 1;  // the resource is missing: no window
  } else if (kind == SS_BITMAP && ResourceId(text, &id)) {
    std::vector<uint8_t> data;
    std::string why;
    PmLock lock;
    // A result of 1 from WM_CREATE refuses the window, as for a missing icon.
    if (!LoadResource(0, RT_BITMAP, id, &data)) return 1;
    handle = gpi::BitmapFromFile(data.data(), data.size(), 0, 0, why);
    if (!handle) return 1;
  } else if (kind == SS_SYSICON && ResourceId(text, &id)) {
    // Unlike the two cases above, a handle of 0 does not refuse the window here.
    handle = SystemPointer(id);
  }
  PmLock lock;
  StaticState *s = MakeState<StaticState>(hwnd);
  if (s) s->handle = handle;
  // Icons and system pointers are not recorded as owned, so the destructor leaves them alone.
  if (s && kind == SS_BITMAP) s->ownBitmap = handle;
  return 0;
}

uint32_t HandleOf(uint32_t hwnd) {
  PmLock lock;
  StaticState *s = StateOf<StaticState>(hwnd);
  return s ? s->handle : 0;
}

// Icons and bitmaps stand in the middle of the control on its background.
void PaintPicture(uint32_t hwnd, uint32_t kind, const Painting &p, uint32_t back) {
  // Painted before the handle is looked at, so a control without a valid picture shows plain
  // background.
  FillRect(p.hps(), p.bounds, back);
  uint32_t handle = HandleOf(hwnd);
  int32_t cx = p.bounds.right - p.bounds.left, cy = p.bounds.top - p.bounds.bottom;
  PmLock lock;
  if (kind == SS_BITMAP) {
    gpi::PresentationSpace *ps = gpi::PeekPs(p.hps());
    gpi::Bitmap *bm = ps ? gpi::FindBitmap(handle) : nullptr;
    if (!bm) return;
    const gpi::Surface &from = *bm->surface;
    // A picture of 32 in a control of 100 starts at 34. One larger than the control gets a
    // negative start and is still centred.
    int32_t x = (cx - from.Width()) / 2, y = (cy - from.Height()) / 2;
    gpi::BlitSource src{&from, 0, 0, from.Bounds()};
    gpi::Blit(*ps, {x, y, x + from.Width(), y + from.Height()}, &src, gpi::ROP_SRCCOPY,
              gpi::ResolveColor(*ps, gpi::CLR_DEFAULT, false), gpi::ResolveColor(*ps, gpi::CLR_DEFAULT, true));
    return;
  }
  gpi::PointerImage image;
  if (PointerImageOf(handle, &image))
    gpi::DrawPointerOnSpace(p.hps(), (cx - image.width) / 2, (cy - image.height) / 2, image, 0);
}

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  uint32_t style = StyleOf(hwnd), kind = style & SS_KIND;
  uint32_t fore = WindowColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWSTATICTEXT);
  uint32_t back = WindowColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
  uint32_t frame = WindowColor(hwnd, PP_BORDERCOLOR, PP_BORDERCOLORINDEX, SYSCLR_WINDOWFRAME);
  switch (kind) {
    case SS_TEXT: {
      bool disabled;
      {
        PmLock lock;
        // InputDisabled looks at the window under the lock, which is released before the drawing
        // starts.
        disabled = InputDisabled(Find(hwnd));
      }
      FillRect(p.hps(), p.bounds, back);
      // Bits 8 to 15 of the style are handed to DrawTextIn together with its other flags.
      DrawTextIn(p.hps(), TextOf(hwnd), p.bounds, disabled ? SysColor(SYSCLR_MENUDISABLEDTEXT) : fore, back,
                 (style & 0xFF00) | 0x2000);
      break;
    }
    case SS_GROUPBOX: {
      int32_t h = DefaultMetrics().height;
      // The top edge of the frame runs through the middle of the title: with a font height of 16
      // and a top of 100 it lies at 92, and the title fills 84 to 100. The title is drawn second
      // so that it lies over the line.
      DrawFrameRect(p.hps(), {p.bounds.left, p.bounds.bottom, p.bounds.right, p.bounds.top - h / 2}, 1, frame);
      DrawTextIn(p.hps(), TextOf(hwnd), {p.bounds.left + 6, p.bounds.top - h, p.bounds.right, p.bounds.top}, fore,
                 back, 0x2000);
      break;
    }
    case SS_FGNDRECT: FillRect(p.hps(), p.bounds, fore); break;
    case SS_HALFTONERECT: FillRect(p.hps(), p.bounds, SysColor(SYSCLR_SHADOW)); break;
    case SS_BKGNDRECT: FillRect(p.hps(), p.bounds, back); break;
    case SS_FGNDFRAME: DrawFrameRect(p.hps(), p.bounds, 1, fore); break;
    case SS_HALFTONEFRAME: DrawFrameRect(p.hps(), p.bounds, 1, SysColor(SYSCLR_SHADOW)); break;
    case SS_BKGNDFRAME: DrawFrameRect(p.hps(), p.bounds, 1, back); break;
    case SS_ICON:
    case SS_SYSICON:
    case SS_BITMAP: PaintPicture(hwnd, kind, p, back); break;
    default: break;
  }
}

// These kinds are decoration that may surround or lie under other controls, so the mouse has to
// reach the windows behind them.
bool Transparent(uint32_t kind) {
  return kind == SS_GROUPBOX || (kind >= SS_FGNDRECT && kind <= SS_BKGNDFRAME);
}

}  // namespace

PMPROC uint32_t StaticWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: return Create(hwnd);
    case WM_SETWINDOWPARAMS: {
      uint32_t kind = Kind(hwnd);
      // For the other kinds the text names a resource read at creation, so a later change is not
      // accepted.
      if (kind != SS_TEXT && kind != SS_GROUPBOX) return 0;
      bool changed = false;
      uint32_t r = TextParams(hwnd, msg, mp1, &changed);
      // Repaints when the text did change, and not for each message.
      if (changed) {
        PmLock lock;
        InvalidateWindow(hwnd, nullptr, false);
      }
      return r;
    }
    case WM_QUERYWINDOWPARAMS: return TextParams(hwnd, msg, mp1);
    case SM_SETHANDLE: {
      uint32_t kind = Kind(hwnd);
      if (kind != SS_ICON && kind != SS_BITMAP && kind != SS_SYSICON) return 0;
      PmLock lock;
      // The old handle is not deleted here, and the new one is not recorded as owned.
      if (StaticState *s = StateOf<StaticState>(hwnd)) s->handle = mp1;
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case SM_QUERYHANDLE: {
      PmLock lock;
      StaticState *s = StateOf<StaticState>(hwnd);
      return s ? s->handle : 0;
    }
    case WM_HITTEST:
      if (Transparent(Kind(hwnd))) return uint32_t(HT_TRANSPARENT);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE: SetPointerShape(SystemPointer(SPTR_ARROW)); return 1;
    case WM_SETFOCUS: {
      // A static takes no focus: the next window that can have it gets it.
      if (!Low(mp2)) return 0;
      PmLock lock;
      Window *w = Find(hwnd);
      Window *p = w ? Find(w->parent) : nullptr;
      if (!p) return 0;
      auto &c = p->children;
      size_t at = std::find(c.begin(), c.end(), w->hwnd) - c.begin();
      // Looks at the later siblings in the parent's order and does not wrap round. Hidden and
      // disabled windows and other statics are skipped; skipping statics keeps the focus from
      // being handed along a row of labels.
      for (size_t i = at + 1; i < c.size(); ++i) {
        Window *n = Find(c[i]);
        if (n && n->Visible() && !InputDisabled(n) && !(n->cls && n->cls->wc == WC_STATIC)) {
          DeferFocus(c[i]);
          return 0;
        }
      }
      // With no sibling to take it the focus goes to the parent, unless that is a root window.
      if (!IsRoot(p)) DeferFocus(p->hwnd);
      return 0;
    }
    case WM_MATCHMNEMONIC: {
      char m = Mnemonic(TextOf(hwnd));
      // The typed character is made lower case before the comparison. A text without a mnemonic
      // gives 0 and never matches.
      return m && m == char(tolower(int(Low(mp1) & 0xFF))) ? 1 : 0;
    }
    case WM_QUERYDLGCODE: return DLGC_STATIC;
    // The text colour depends on the disabled state, so the control must be painted again.
    case WM_ENABLE: {
      PmLock lock;
      InvalidateWindow(hwnd, nullptr, false);
      return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_QUERYCONVERTPOS: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, StaticWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
// CS_HITTEST makes the system send WM_HITTEST, which StaticWndProc needs to let the mouse through.
const PredefinedClassRegistrar kClass({WC_STATIC, &StaticWndProc, CS_HITTEST | CS_SYNCPAINT, 0});
}  // namespace

}  // namespace os2::pm
