// The scroll-bar class (WC_SCROLLBAR).  A scroll bar reports what the
// user did (WM_VSCROLL / WM_HSCROLL posted to its owner) and moves its
// slider only while it is dragged; the owner sets the position.
#include <algorithm>

#include <algorithm>

#include "pm/classes.h"
#include "pm/clock.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/position.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

enum : uint32_t {
  SBS_HORZ = 0, SBS_VERT = 1, SBS_THUMBSIZE = 2, SBS_AUTOTRACK = 4,
  SBM_SETSCROLLBAR = 0x1A0, SBM_SETPOS, SBM_QUERYPOS, SBM_QUERYRANGE, SBM_SETTHUMBSIZE = 0x1A6,
  SB_LINEUP = 1, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_SLIDERTRACK, SB_SLIDERPOSITION, SB_ENDSCROLL,
};

// Low and High follow the scroll position, not the coordinate: Low is the end of the first
// position, which is the left of a horizontal bar but the top of a vertical one. Layout uses `low`
// for the bottom instead, so PartAt has to swap the two for vertical bars.
enum class Part { None, ArrowLow, PageLow, Slider, PageHigh, ArrowHigh };

// first <= last and pos within them hold after each message that sets them; std::clamp and the
// slider arithmetic rely on it. A visible or total of 0 means that no proportion is known and the
// slider has its system size.
struct ScrollState : ControlState {
  int16_t pos = 0, first = 0, last = 0;
  int16_t visible = 0, total = 0;
  Part tracking = Part::None;
  int32_t grab = 0;        // pointer offset into the slider when dragging
  // The last position worked out in this drag, kept so that pointer moves within the same position
  // are not reported again.
  int16_t dragPos = 0;
};

bool Vertical(uint32_t hwnd) { return StyleOf(hwnd) & SBS_VERT; }

// Layout along the bar's axis: arrows at both ends, the slider in the
// shaft between them.  `low` is the left or bottom end.
struct Layout {
  int32_t length = 0, arrow = 0, shaftLow = 0, shaftHigh = 0, sliderLow = 0, sliderHigh = 0;
};

Layout LayoutOf(uint32_t hwnd) {
  Layout l;
  PmLock lock;
  Window *w = Find(hwnd);
  ScrollState *s = StateOf<ScrollState>(hwnd);
  // A window that is gone gives a layout of zeros.
  if (!w || !s) return l;
  bool vert = w->style & SBS_VERT;
  l.length = vert ? w->cy : w->cx;
  // Half the length is the limit, so that the arrows of a short bar never overlap: with 16-pixel
  // arrows a bar of 20 gets two of 10 and an empty shaft.
  l.arrow = std::min(vert ? SysValue(SV_CYVSCROLLARROW) : SysValue(SV_CXHSCROLLARROW), l.length / 2);
  l.shaftLow = l.arrow;
  l.shaftHigh = l.length - l.arrow;
  int32_t shaft = std::max(0, l.shaftHigh - l.shaftLow);
  int32_t range = s->last - s->first;
  int32_t size = vert ? SysValue(SV_CYVSLIDER) : SysValue(SV_CXHSLIDER);
  // The system value is the minimum size. With a shaft of 200 and 10 of 40 lines visible the
  // slider is 200 * 10 / 40 = 50 long.
  if (s->total > 0 && s->visible > 0) size = std::max<int32_t>(size, shaft * s->visible / s->total);
  size = std::min(size, shaft);
  int32_t travel = shaft - size;
  // An empty range puts the slider at the first position and avoids dividing by zero. With a
  // travel of 150, a range of 0 to 30 and position 10 the offset is 50.
  int32_t offset = range > 0 ? travel * (s->pos - s->first) / range : 0;
  // Vertical bars run from the top: the first position is at the top.
  if (vert) {
    l.sliderHigh = l.shaftHigh - offset;
    l.sliderLow = l.sliderHigh - size;
  } else {
    l.sliderLow = l.shaftLow + offset;
    l.sliderHigh = l.sliderLow + size;
  }
  return l;
}

Part PartAt(uint32_t hwnd, int32_t x, int32_t y) {
  bool vert = Vertical(hwnd);
  Layout l = LayoutOf(hwnd);
  int32_t v = vert ? y : x;
  // Window coordinates grow upwards, so small values on a vertical bar are its bottom arrow, which
  // scrolls towards the last position.
  if (v < l.arrow) return vert ? Part::ArrowHigh : Part::ArrowLow;
  if (v >= l.length - l.arrow) return vert ? Part::ArrowLow : Part::ArrowHigh;
  if (v >= l.sliderLow && v < l.sliderHigh) return Part::Slider;
  bool below = v < l.sliderLow;
  // Below the slider of a vertical bar is "page down".
  if (vert) return below ? Part::PageHigh : Part::PageLow;
  return below ? Part::PageLow : Part::PageHigh;
}

void Report(uint32_t hwnd, uint32_t cmd, int16_t pos) {
  uint32_t owner = OwnerOf(hwnd);
  // Without an owner nobody can act on the scrolling, so the report is dropped.
  if (!owner) return;
  Post(owner, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, IdOf(hwnd), Mp2(uint16_t(pos), cmd));
}

// Gives 0 for None and Slider. Callers use that as the test for parts which repeat while the
// button is held.
uint32_t CommandOf(Part p) {
  switch (p) {
    case Part::ArrowLow: return SB_LINEUP;
    case Part::ArrowHigh: return SB_LINEDOWN;
    case Part::PageLow: return SB_PAGEUP;
    case Part::PageHigh: return SB_PAGEDOWN;
    default: return 0;
  }
}

// The position the slider has at a pointer coordinate while dragged.
int16_t PositionAt(uint32_t hwnd, int32_t v) {
  Layout l = LayoutOf(hwnd);
  PmLock lock;
  ScrollState *s = StateOf<ScrollState>(hwnd);
  if (!s) return 0;
  // The reverse of LayoutOf. Just the shaft and the slider's size are taken from the layout,
  // neither of which depends on pos, so a pos that follows the drag does not disturb the result.
  int32_t size = l.sliderHigh - l.sliderLow;
  // At least 1, because the slider may fill the shaft and travel is the divisor below.
  int32_t travel = std::max(1, l.shaftHigh - l.shaftLow - size);
  // Subtracting grab turns the pointer coordinate into the slider's low edge. A vertical bar
  // measures from the top of the shaft to the slider's high edge.
  int32_t offset = Vertical(hwnd) ? l.shaftHigh - (v - s->grab) - size : (v - s->grab) - l.shaftLow;
  offset = std::clamp(offset, 0, travel);
  // Division drops the fraction: with a range of 0 to 30 and a travel of 150, offset 52 gives 30 *
  // 52 / 150 = 10.
  return int16_t(s->first + (s->last - s->first) * offset / travel);
}

void Repaint(uint32_t hwnd) {
  PmLock lock;
  InvalidateWindow(hwnd, nullptr, false);
}

void Paint(uint32_t hwnd) {
  Painting p(hwnd);
  if (!p.hps()) return;
  bool vert = Vertical(hwnd);
  Layout l = LayoutOf(hwnd);
  FillRect(p.hps(), p.bounds, SysColor(SYSCLR_SCROLLBAR));
  // Turns a stretch along the bar's axis into a rectangle over its full thickness, so the drawing
  // below serves both directions.
  auto span = [&](int32_t a, int32_t b) {
    return vert ? Rect{0, a, p.bounds.right, b} : Rect{a, 0, b, p.bounds.top};
  };
  FillRect(p.hps(), span(0, l.arrow), SysColor(SYSCLR_BUTTONMIDDLE));
  FillRect(p.hps(), span(l.length - l.arrow, l.length), SysColor(SYSCLR_BUTTONMIDDLE));
  FillRect(p.hps(), span(l.sliderLow, l.sliderHigh), SysColor(SYSCLR_BUTTONMIDDLE));
  DrawFrameRect(p.hps(), p.bounds, 1, SysColor(SYSCLR_WINDOWFRAME));
}

}  // namespace

PMPROC uint32_t ScrollBarWndProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  switch (msg) {
    case WM_CREATE: {
      SBCDATA data{};
      bool given = mp1 && ReadCreateData(mp1, &data, sizeof data);
      PmLock lock;
      ScrollState *s = MakeState<ScrollState>(hwnd);
      // A result of 1 from WM_CREATE stops the creation of the window.
      if (!s) return 1;
      if (given) {
        s->first = data.posFirst;
        // A last position below the first is raised to it, since std::clamp needs its bounds in
        // order.
        s->last = std::max(data.posFirst, data.posLast);
        s->pos = std::clamp(data.posThumb, s->first, s->last);
        if (StyleOf(hwnd) & SBS_THUMBSIZE) s->visible = data.cVisible, s->total = data.cTotal;
      }
      return 0;
    }
    case SBM_SETSCROLLBAR: {
      PmLock lock;
      ScrollState *s = StateOf<ScrollState>(hwnd);
      if (!s) return 0;
      // The range comes in mp2 and the position in mp1. A negative first position becomes 0, and a
      // last one below it is raised: a range of 5 to 2 becomes 5 to 5.
      int16_t first = std::max<int16_t>(SLow(mp2), 0);
      int16_t last = std::max<int16_t>(SHigh(mp2), first);
      s->first = first;
      s->last = last;
      s->pos = std::clamp(SLow(mp1), first, last);
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case SBM_SETPOS: {
      PmLock lock;
      ScrollState *s = StateOf<ScrollState>(hwnd);
      if (!s) return 0;
      s->pos = std::clamp(SLow(mp1), s->first, s->last);
      InvalidateWindow(hwnd, nullptr, false);
      return 1;
    }
    case SBM_QUERYPOS: {
      PmLock lock;
      ScrollState *s = StateOf<ScrollState>(hwnd);
      // The cast to 16 bits keeps a negative position from filling the high word with ones.
      return s ? uint16_t(s->pos) : 0;
    }
    case SBM_QUERYRANGE: {
      PmLock lock;
      ScrollState *s = StateOf<ScrollState>(hwnd);
      return s ? Mp2(uint16_t(s->first), uint16_t(s->last)) : 0;
    }
    case SBM_SETTHUMBSIZE: {
      {
        PmLock lock;
        ScrollState *s = StateOf<ScrollState>(hwnd);
        if (!s) return 0;
        s->visible = SLow(mp1);
        s->total = SHigh(mp1);
        InvalidateWindow(hwnd, nullptr, false);
      }
      // Everything visible: nothing to scroll.
      PmLock lock;
      // A total of 0 means no proportion was given and leaves the bar enabled. 10 visible of 40
      // enables it, 40 of 40 disables it.
      EnableWindow(hwnd, SLow(mp1) < SHigh(mp1) || SHigh(mp1) == 0);
      return 1;
    }
    case WM_BUTTON1DOWN:
    // The second press of a quick pair arrives as a double click and has to scroll like the first.
    case WM_BUTTON1DBLCLK: {
      Part part = PartAt(hwnd, SLow(mp1), SHigh(mp1));
      {
        PmLock lock;
        ScrollState *s = StateOf<ScrollState>(hwnd);
        if (!s) return 1;
        s->tracking = part;
        Layout l = LayoutOf(hwnd);
        int32_t v = Vertical(hwnd) ? SHigh(mp1) : SLow(mp1);
        // Pressing at 75 on a slider that starts at 60 gives a grab of 15, so the slider keeps its
        // place under the pointer instead of jumping to it.
        s->grab = v - l.sliderLow;
        s->dragPos = s->pos;
      }
      // With the capture, moves and the release arrive here even when the pointer leaves the bar.
      WinSetCapture(HWND_DESKTOP, hwnd);
      // The first step is reported at once. The timer then waits the longer first delay before it
      // repeats, so a short click scrolls once.
      if (uint32_t cmd = CommandOf(part)) {
        Report(hwnd, cmd, 0);
        PmLock lock;
        Window *w = Find(hwnd);
        if (w) StartTimer(w->tid, w->hwnd, TID_SCROLL, uint32_t(SysValue(SV_FIRSTSCROLLRATE)));
      }
      return 1;
    }
    case WM_MOUSEMOVE: {
      Part tracking;
      {
        PmLock lock;
        ScrollState *s = StateOf<ScrollState>(hwnd);
        tracking = s ? s->tracking : Part::None;
      }
      if (tracking == Part::Slider) {
        // PositionAt takes the lock itself and releases it, so the state is looked up again below
        // in case the window has gone.
        int16_t pos = PositionAt(hwnd, Vertical(hwnd) ? SHigh(mp1) : SLow(mp1));
        bool changed = false;
        {
          PmLock lock;
          ScrollState *s = StateOf<ScrollState>(hwnd);
          if (s && s->dragPos != pos) {
            s->dragPos = pos;
            changed = true;
            // Without this style pos keeps its value through the drag, and the owner learns the
            // new one from the reports.
            if (StyleOf(hwnd) & SBS_AUTOTRACK) s->pos = pos;
          }
        }
        if (changed) {
          Report(hwnd, SB_SLIDERTRACK, pos);
          Repaint(hwnd);
        }
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_BUTTON1UP: {
      Part tracking;
      int16_t pos = 0;
      {
        PmLock lock;
        ScrollState *s = StateOf<ScrollState>(hwnd);
        tracking = s ? s->tracking : Part::None;
        // Cleared under the lock together with stopping the timer. A WM_TIMER that was already
        // queued then finds None and reports nothing.
        if (s) s->tracking = Part::None;
        StopTimer(RealHandle(hwnd), TID_SCROLL);
      }
      // A release whose press was not seen here is left to the default procedure, and the capture
      // is not touched.
      if (tracking == Part::None) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinSetCapture(HWND_DESKTOP, 0);
      // A drag ends with its final position and without SB_ENDSCROLL; the other parts end with
      // SB_ENDSCROLL. The final position is not stored here, as the owner answers with SBM_SETPOS.
      if (tracking == Part::Slider) {
        pos = PositionAt(hwnd, Vertical(hwnd) ? SHigh(mp1) : SLow(mp1));
        Report(hwnd, SB_SLIDERPOSITION, pos);
      } else {
        Report(hwnd, SB_ENDSCROLL, 0);
      }
      return 1;
    }
    case WM_TIMER:
      if (Low(mp1) == TID_SCROLL) {
        Part tracking;
        {
          PmLock lock;
          ScrollState *s = StateOf<ScrollState>(hwnd);
          tracking = s ? s->tracking : Part::None;
          Window *w = Find(hwnd);
          // Each tick starts the timer anew at the repeat rate, which replaces the first delay set
          // on the press.
          if (w && tracking != Part::None && tracking != Part::Slider)
            StartTimer(w->tid, w->hwnd, TID_SCROLL, uint32_t(SysValue(SV_SCROLLRATE)));
        }
        // The part is the one that was pressed; moving the pointer off it does not stop the
        // repeats.
        if (uint32_t cmd = CommandOf(tracking)) Report(hwnd, cmd, 0);
        return 0;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: {
      uint32_t fs = Low(mp1), vk = High(mp2);
      if (!(fs & KC_VIRTUALKEY)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      bool vert = Vertical(hwnd);
      uint32_t cmd = 0;
      // Just the arrow keys along the bar's own axis count. The page keys work in both directions.
      if (vk == (vert ? VK_UP : VK_LEFT)) cmd = SB_LINEUP;
      if (vk == (vert ? VK_DOWN : VK_RIGHT)) cmd = SB_LINEDOWN;
      if (vk == VK_PAGEUP) cmd = SB_PAGEUP;
      if (vk == VK_PAGEDOWN) cmd = SB_PAGEDOWN;
      if (!cmd) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      // A held key repeats its command through further key-down messages, and its release closes
      // the sequence like a button release.
      Report(hwnd, (fs & KC_KEYUP) ? uint32_t(SB_ENDSCROLL) : cmd, 0);
      return 1;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_QUERYDLGCODE: return DLGC_SCROLLBAR;
    case WM_QUERYCONVERTPOS: return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(0, ScrollBarWndProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
const PredefinedClassRegistrar kClass({WC_SCROLLBAR, &ScrollBarWndProc, CS_SYNCPAINT, 0});
}  // namespace

}  // namespace os2::pm
