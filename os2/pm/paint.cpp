// WinInvalidateRect, WinInvalidateRegion, WinValidateRect,
// WinValidateRegion, WinQueryUpdateRect, WinQueryUpdateRegion,
// WinExcludeUpdateRegion, WinUpdateWindow, WinBeginPaint, WinEndPaint,
// WinGetPS, WinGetClipPS, WinGetScreenPS, WinReleasePS, WinOpenWindowDC,
// WinQueryWindowDC, WinFillRect, WinDrawBorder, WinDrawText,
// WinLockWindowUpdate, WinScrollWindow.
#include "pm/paint.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "guest/api.h"
#include "pm/messages.h"
#include "pm/presparams.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

// Tracks which parts of windows need painting and hands out the clipped spaces to paint them with.
// Invalidation adds to a window's update region and wakes its queue, PaintPending picks the next
// window due, and WinBeginPaint turns the region into a clip and clears it, until WinEndPaint
// lifts that clip. gSpaces owns the cached spaces, while a space on a window's device context is
// clipped through gDcPaints. Update regions are relative to their window and clips are in screen
// coordinates, so regions are shifted by ScreenOrigin between the two; y grows upward.
std::map<uint32_t, std::unique_ptr<PresentationSpace>> gSpaces;
// The update region (screen coordinates) of each window painting through
// its window device context, from WinBeginPaint to WinEndPaint.
std::map<uint32_t, Region> gDcPaints;

// The default logical colour table: CLR_BACKGROUND and CLR_NEUTRAL follow
// the window colours of the display.
uint32_t TableColor(int32_t index) {
  // Colours are 0xRRGGBB. Entries 0 and 7 are never read from here, as the window colours replace
  // them; an index outside 0 to 15 gives black.
  static const uint32_t kTable[16] = {0,        0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                      0xFFFF00, 0,        0x808080, 0x000080, 0x800000, 0x800080,
                                      0x008000, 0x008080, 0x808000, 0xCCCCCC};
  if (index == 0) return SysColor(SYSCLR_WINDOW);
  if (index == 7) return SysColor(SYSCLR_WINDOWTEXT);
  return index >= 0 && index < 16 ? kTable[index] : 0;
}

Rect ScreenRect(const Window *w) {
  POINTL o = ScreenOrigin(w);
  return {o.x, o.y, o.x + w->cx, o.y + w->cy};
}

// Searches depth first, a parent before its children and siblings from the front to the back. A
// hidden window is skipped with all below it, and found stays 0 when nothing is due. The root it
// starts from is not itself a candidate.
void PaintOrder(const Window *w, uint32_t tid, uint32_t filter, uint32_t *found) {
  for (uint32_t h : w->children) {
    if (*found) return;
    Window *c = Find(h);
    if (!c || !c->Visible()) continue;
    // A window that shrank may keep an update region outside its new bounds; trimmed here, it does
    // not cause a WM_PAINT with nothing to paint.
    c->update.IntersectWith(c->Bounds());
    if (c->tid == tid && !c->update.Empty() && (!filter || IsDescendant(h, filter))) {
      *found = h;
      return;
    }
    PaintOrder(c, tid, filter, found);
  }
}

bool ReadRect(uint32_t p, Rect *r) {
  RECTL rl;
  if (!GuestRead(p, rl)) return false;
  *r = Rect::From(rl);
  return true;
}

// Character pieces of a line that fit a width, broken at blanks.
std::vector<std::string> WrapLines(uint32_t hps, const std::string &text, int32_t width, bool wrap) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test includes the end of the text, so empty text gives one empty line and "ab\n" gives
  // "ab" and an empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!wrap) {
      lines.push_back(line);
    } else {
      // Takes the longest prefix that fits, then goes back to the last blank. If 7 characters of
      // "hello world" fit, the blank at 5 makes the pieces "hello" and "world". A single character
      // is kept even when it is too wide.
      while (TextWidthOn(hps, line) > width && line.size() > 1) {
        size_t cut = line.size();
        while (cut > 0 && TextWidthOn(hps, line.substr(0, cut)) > width) --cut;
        size_t blank = line.rfind(' ', cut);
        // A blank at the very start is no break, since it would give an empty piece.
        if (blank != std::string::npos && blank > 0) cut = blank;
        // At least one character is taken, or a width too small for any would loop forever.
        if (cut == 0) cut = 1;
        lines.push_back(line.substr(0, cut));
        line = line.substr(cut);
        // The blank at the break belongs to neither piece; further blanks stay with the next one.
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

// ---- presentation spaces ----

PresentationSpace *NewPresentationSpace(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w) return nullptr;
  auto ps = std::make_unique<PresentationSpace>();
  ps->hwnd = w->hwnd;
  ps->origin = ScreenOrigin(w);
  ps->clip = VisibleRegion(w->hwnd, (w->style & WS_PARENTCLIP) != 0);
  // The drawing space needs the object's address and returns the handle that becomes its key, so
  // the object is made first. It lives on the heap, and moving the pointer into gSpaces does not
  // change that address.
  PresentationSpace *p = ps.get();
  p->hps = CreateDrawingSpace(p);
  gSpaces[p->hps] = std::move(ps);
  if (const PresParam *font = FindPresParam(w->hwnd, PP_FONTNAMESIZE, true))
    UseFontNameSize(p->hps, std::string(reinterpret_cast<const char *>(font->value.data()),
                                        strnlen(reinterpret_cast<const char *>(font->value.data()), font->value.size())));
  return p;
}

// Null also for a valid space that is not cached, such as one on a window's device context;
// callers then ask IsDrawingSpace.
PresentationSpace *PsByHandle(uint32_t hps) {
  auto it = gSpaces.find(hps);
  return it == gSpaces.end() ? nullptr : it->second.get();
}

void DeletePresentationSpace(uint32_t hps) {
  // The drawing space was created with a pointer to the object, so it goes first, and erasing the
  // entry then frees the object.
  DestroyDrawingSpace(hps);
  gSpaces.erase(hps);
}

// Narrows the visible part to the region being painted while a WinBeginPaint on the window's
// device context is open. On failure the results are untouched.
bool WindowDrawingArea(uint32_t hwnd, Region *screenClip, POINTL *origin) {
  Window *w = Find(hwnd);
  if (!w) return false;
  *origin = ScreenOrigin(w);
  *screenClip = VisibleRegion(w->hwnd, (w->style & WS_PARENTCLIP) != 0);
  if (auto it = gDcPaints.find(w->hwnd); it != gDcPaints.end()) screenClip->IntersectWith(it->second);
  return true;
}

// With a space the colour is looked up there. Without one the system colours are tried first, then
// the special negative values, then the default table: 4 gives 0x00FF00 and -3 the window text
// colour.
uint32_t ResolveColor(const PresentationSpace *ps, int32_t color) {
  if (ps) return ColorOn(ps->hps, color, false);
  if (color >= SYSCLR_FIRST && color <= SYSCLR_LAST) return SysColor(color);
  switch (color) {
    case -1: return 0x000000;   // CLR_BLACK
    case -2: return 0xFFFFFF;   // CLR_WHITE
    case -3: return TableColor(7);  // CLR_DEFAULT
    case -4: return 0xFFFFFF;   // CLR_TRUE
    case -5: return 0x000000;   // CLR_FALSE
  }
  return TableColor(color);
}

// The window's presentation parameters win over the system colour.
uint32_t WindowColor(uint32_t hwnd, uint32_t ppRgb, uint32_t ppIndex, int32_t sysColor) {
  uint32_t value = 0;
  if (FindPresParamColor(hwnd, ppRgb, ppIndex, &value)) return value;
  return SysColor(sysColor);
}

FontMetrics DefaultMetrics() { return FontMetrics{}; }
// Measured with handle 0, so no drawing space is needed; a message box is sized this way before
// its frame exists.
int32_t TextWidth(const std::string &text) { return TextWidthOn(0, text); }

void FillRect(uint32_t hps, const Rect &r, uint32_t rgb) { FillOn(hps, r, rgb); }

// The border lies inside the rectangle. The strips overlap at the corners, which does not show
// because they share one solid colour.
void DrawFrameRect(uint32_t hps, const Rect &r, int32_t width, uint32_t rgb) {
  FillRect(hps, {r.left, r.bottom, r.right, r.bottom + width}, rgb);
  FillRect(hps, {r.left, r.top - width, r.right, r.top}, rgb);
  FillRect(hps, {r.left, r.bottom, r.left + width, r.top}, rgb);
  FillRect(hps, {r.right - width, r.bottom, r.right, r.top}, rgb);
}

// DT_LEFT 0, DT_QUERYEXTENT 2, DT_UNDERSCORE 0x10, DT_STRIKEOUT 0x20,
// DT_TEXTATTRS 0x40, DT_EXTERNALLEADING 0x80, DT_CENTER 0x100, DT_RIGHT
// 0x200, DT_VCENTER 0x400, DT_BOTTOM 0x800, DT_HALFTONE 0x1000, DT_MNEMONIC
// 0x2000 (the character after the first "~" underlined), DT_WORDBREAK
// 0x4000, DT_ERASERECT 0x8000.
int32_t DrawTextIn(uint32_t hps, const std::string &raw, const Rect &r, uint32_t fg, uint32_t bg, uint32_t flags,
                   Rect *extent) {
  // Without a drawing space the text is still laid out and measured, so the extent is filled in
  // before the function returns 0.
  bool drawable = IsDrawingSpace(hps);
  std::string text;
  size_t mnemonic = std::string::npos;  // the underlined character in text
  for (size_t i = 0; i < raw.size(); ++i) {
    // "~x" marks a mnemonic; "~~" is a tilde.
    if ((flags & 0x2000) && raw[i] == '~' && i + 1 < raw.size()) {
      // The position counts in the stripped text: "~File" becomes "File" with mnemonic 0, and
      // "A~~B" becomes "A~B" with none. Later marks are removed without underlining, and a tilde
      // at the very end stays.
      if (raw[i + 1] != '~' && mnemonic == std::string::npos) mnemonic = text.size();
      text += raw[++i];
      continue;
    }
    text += raw[i];
  }
  FontMetrics fm = MetricsOn(hps);
  std::vector<std::string> lines = WrapLines(hps, text, r.right - r.left, (flags & 0x4000) != 0);
  int32_t height = int32_t(lines.size()) * fm.height;
  int32_t top = r.top;
  // With a rectangle from 0 to 100 and text 20 high, top becomes 100 - 80 / 2 = 60 and the text
  // fills 40 to 60. If both flags are set, the bottom alignment below wins.
  if (flags & 0x400) top = r.top - (r.top - r.bottom - height) / 2;
  if (flags & 0x800) top = r.bottom + height;
  int32_t widest = 0;
  for (const std::string &l : lines) widest = std::max(widest, TextWidthOn(hps, l));
  if (extent) {
    // The box around all lines is placed by the widest one, while the drawing loop aligns the
    // lines one by one.
    int32_t left = r.left;
    if (flags & 0x100) left = r.left + (r.right - r.left - widest) / 2;
    if (flags & 0x200) left = r.right - widest;
    *extent = {left, top - height, left + widest, top};
  }
  if (flags & 0x2) return int32_t(raw.size());
  if (!drawable) return 0;
  if (flags & 0x8000) FillOn(hps, r, bg);
  int32_t y = top;
  size_t from = 0;  // where the next line starts in text (lines keep its order)
  for (const std::string &l : lines) {
    int32_t w = TextWidthOn(hps, l);
    int32_t x = r.left;
    if (flags & 0x100) x = r.left + (r.right - r.left - w) / 2;
    if (flags & 0x200) x = r.right - w;
    // Text is placed by its baseline, which lies one ascender below the upper edge of the line.
    TextOn(hps, x, y - fm.ascender, l, fg);
    // Breaks and dropped blanks are missing from the lines, so their place in the text is searched
    // for, starting where the last line ended. The mnemonic can then be matched to its line.
    size_t at = text.find(l, from);
    if (at == std::string::npos) at = from;
    if (mnemonic >= at && mnemonic < at + l.size()) {
      size_t k = mnemonic - at;
      // The underline starts after the width of the characters before it, and its length is the
      // difference of two prefix widths.
      int32_t before = TextWidthOn(hps, l.substr(0, k));
      UnderlineOn(hps, x + before, y - fm.ascender, TextWidthOn(hps, l.substr(0, k + 1)) - before, fg);
    }
    from = at + l.size();
    y -= fm.height;
  }
  return int32_t(raw.size());
}

// ---- visible regions ----

Region VisibleRegion(uint32_t hwnd, bool parentClip) {
  // Starts with the window's rectangle, or its parent's for parent clipping, and cuts away what
  // covers it on the way up to the root. A window that is missing or not really visible gives an
  // empty region.
  Window *w = Find(hwnd);
  if (!w || !ReallyVisible(w)) return Region();
  Region vis(ScreenRect(w));
  // A window with CS_PARENTCLIP draws in its parent's visible region.
  if (parentClip && !IsRoot(Find(w->parent))) vis = Region(ScreenRect(Find(w->parent)));
  // The limits of the ancestors apply too: a sibling in front of the parent also covers the window
  // when the parent clips its siblings.
  for (Window *c = w; c && !IsRoot(c); c = Find(c->parent)) {
    Window *p = Find(c->parent);
    if (!p) break;
    if (!IsRoot(p)) vis.IntersectWith(ScreenRect(p));
    // Siblings above clip a window with WS_CLIPSIBLINGS; main windows
    // always clip each other.
    if (!(c->style & WS_CLIPSIBLINGS) && p->hwnd != S().desktop) continue;
    // Children are listed from the front, so those before this one lie above it and the rest do
    // not matter.
    for (uint32_t h : p->children) {
      if (h == c->hwnd) break;
      if (Window *s = Find(h); s && s->Visible()) vis.Subtract(ScreenRect(s));
    }
  }
  if (w->style & WS_CLIPCHILDREN)
    for (uint32_t h : w->children)
      if (Window *c = Find(h); c && c->Visible()) vis.Subtract(ScreenRect(c));
  return vis;
}

// ---- update regions ----

void InvalidateWindow(uint32_t hwnd, const Rect *r, bool children) {
  // The rectangle is relative to the window, and null means all of it. A window that is not really
  // visible collects nothing, unless it is a root, which passes the area on to its visible
  // children.
  Window *w = Find(hwnd);
  if (!w || !ReallyVisible(w) || IsRoot(w)) {
    if (w && IsRoot(w)) {
      // The desktop paints its own area at once; its windows get theirs.
      Rect all = r ? *r : w->Bounds();
      if (w->hwnd == S().desktop) {
        // Desktop area under visible children is left out of the fill, so the background does not
        // flash over windows that repaint later.
        Region own(all.Intersect(w->Bounds()));
        for (uint32_t h : w->children)
          if (Window *c = Find(h); c && c->Visible()) own.Subtract(Rect{c->x, c->y, c->x + c->cx, c->y + c->cy});
        FillScreen(own, SysColor(SYSCLR_BACKGROUND));
      }
      for (uint32_t h : w->children)
        if (Window *c = Find(h); c && c->Visible()) {
          // Moves the shared part into the child's coordinates. For a child at (10, 20) of size 50
          // by 50, the area (0, 0, 30, 30) overlaps in (10, 20, 30, 30) and becomes (0, 0, 20,
          // 10).
          Rect part = all.Intersect({c->x, c->y, c->x + c->cx, c->y + c->cy}).Offset(-c->x, -c->y);
          if (!part.Empty()) InvalidateWindow(h, &part, true);
        }
    }
    return;
  }
  Rect area = r ? r->Intersect(w->Bounds()) : w->Bounds();
  if (area.Empty()) return;
  w->update.Add(area);
  // The thread may be waiting for a message, and a new update region alone would not wake it.
  if (Queue *q = QueueOfWindow(w)) WakeQueue(q);
  // Without the children flag the descent still goes through windows that do not clip their
  // children, because their painting would cover those children.
  if (!children && (w->style & WS_CLIPCHILDREN)) return;
  for (uint32_t h : w->children) {
    Window *c = Find(h);
    if (!c || !c->Visible()) continue;
    Rect part = area.Intersect({c->x, c->y, c->x + c->cx, c->y + c->cy}).Offset(-c->x, -c->y);
    if (!part.Empty()) InvalidateWindow(h, &part, children);
  }
}

// The area is in the parent's coordinates, like the x and y of the window.
void InvalidateParentArea(const Window *w, const Region &area) {
  for (const Rect &r : area.Rects()) InvalidateWindow(w->parent, &r, true);
}

// Must be called while the window is still visible and in its old place, since a hidden window
// returns at once and the rectangle comes from its current position.
void InvalidateBehind(const Window *w) {
  if (!ReallyVisible(w)) return;
  InvalidateParentArea(w, Region(Rect{w->x, w->y, w->x + w->cx, w->y + w->cy}));
}

uint32_t PaintPending(uint32_t tid, uint32_t filter) {
  uint32_t found = 0;
  PaintOrder(Desktop(), tid, filter, &found);
  return found;
}

// True while an ancestor that does not clip its children still has to
// paint: its painting would cover what the window drew, so the window
// waits until after it (WinEndPaint's pass, or the queue's paint order).
static bool AncestorPaintPending(const Window *w) {
  for (Window *p = Find(w->parent); p && !IsRoot(p); p = Find(p->parent)) {
    // Leftovers outside the bounds are trimmed first, or they would hold back the child for a
    // paint that never comes.
    p->update.IntersectWith(p->Bounds());
    if (!(p->style & WS_CLIPCHILDREN) && !p->update.Empty()) return true;
  }
  return false;
}

// Gives windows with WS_SYNCPAINT their WM_PAINT at once instead of through the queue. It covers
// just windows of the calling thread, and one below an ancestor that still has to paint is left
// for later.
void SyncPaint(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w) return;
  Window *parent = Find(w->parent);
  // Starts one level up where the parent is not a root, because invalidating a window can leave
  // its siblings due as well.
  Window *top = IsRoot(w) || !parent || IsRoot(parent) ? w : parent;
  std::vector<uint32_t> stack{top->hwnd};
  std::vector<uint32_t> due;
  while (!stack.empty()) {
    Window *c = Find(stack.back());
    stack.pop_back();
    if (!c || !c->Visible()) continue;
    if ((c->style & WS_SYNCPAINT) && c->tid == CurrentTid() && !c->update.Empty()) due.push_back(c->hwnd);
    stack.insert(stack.end(), c->children.begin(), c->children.end());
  }
  // The handles were collected first, since a paint procedure may destroy windows or change the
  // child lists; hence the second look at what is left to paint.
  for (uint32_t h : due)
    if (Window *c = Find(h); c && !c->update.Empty() && !AncestorPaintPending(c)) Send(h, WM_PAINT, 0, 0);
}

// Drops the cached spaces and any open paint of a window. The handles are gathered first because
// deleting a space erases from the map being walked.
void ForgetPaint(uint32_t hwnd) {
  std::vector<uint32_t> gone;
  for (const auto &[hps, ps] : gSpaces)
    if (ps->hwnd == hwnd) gone.push_back(hps);
  for (uint32_t hps : gone) DeletePresentationSpace(hps);
  gDcPaints.erase(hwnd);
}

// ---- entry points ----

OS2API uint32_t WinInvalidateRect(uint32_t hwnd, const RECTL *prcl, uint32_t children) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  Rect r;
  if (prcl && !ReadRect(uint32_t(uintptr_t(prcl)), &r)) return 0;
  InvalidateWindow(hwnd, prcl ? &r : nullptr, children != 0);
  // Runs after the whole area was added, so a synchronous window sees the complete update region.
  SyncPaint(RealHandle(hwnd));
  return 1;
}

OS2API uint32_t WinInvalidateRegion(uint32_t hwnd, uint32_t hrgn, uint32_t children) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  if (!hrgn) {
    InvalidateWindow(hwnd, nullptr, children != 0);
  } else {
    Region rg;
    if (!ReadRegionHandle(hrgn, &rg)) return 0;
    for (const Rect &r : rg.Rects()) InvalidateWindow(hwnd, &r, children != 0);
  }
  // Called once after the loop, so a synchronous window is not painted separately for the
  // rectangles of the region.
  SyncPaint(RealHandle(hwnd));
  return 1;
}

namespace {
// Null clears everything, otherwise the area is taken away. With children set it goes down through
// all descendants, hidden ones included.
void Validate(Window *w, const Region *area, bool children) {
  if (area)
    w->update.Subtract(*area);
  else
    w->update.Clear();
  if (!children) return;
  for (uint32_t h : w->children)
    if (Window *c = Find(h)) {
      if (area) {
        Region part = *area;
        // Shifted by the child's position, because update regions are relative to their own
        // window.
        part.Offset(-c->x, -c->y);
        Validate(c, &part, true);
      } else {
        Validate(c, nullptr, true);
      }
    }
}
}  // namespace

OS2API uint32_t WinValidateRect(uint32_t hwnd, const RECTL *prcl, uint32_t children) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  Rect r;
  if (prcl && !ReadRect(uint32_t(uintptr_t(prcl)), &r)) return 0;
  Region area(r);
  Validate(w, prcl ? &area : nullptr, children != 0);
  return 1;
}

OS2API uint32_t WinValidateRegion(uint32_t hwnd, uint32_t hrgn, uint32_t children) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  Region rg;
  if (hrgn && !ReadRegionHandle(hrgn, &rg)) return 0;
  Validate(w, hrgn ? &rg : nullptr, children != 0);
  return 1;
}

OS2API uint32_t WinQueryUpdateRect(uint32_t hwnd, RECTL *prcl) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  // Trimmed first, so the answer does not count parts that lie outside the window after it shrank.
  w->update.IntersectWith(w->Bounds());
  // The bounds are written even when nothing is invalid; the return value tells the two cases
  // apart.
  if (prcl && !GuestWrite(uint32_t(uintptr_t(prcl)), w->update.Bounds().ToRectl())) return 0;
  return w->update.Empty() ? 0 : 1;
}

// RGN_NULL 1, RGN_RECT 2, RGN_COMPLEX 3, RGN_ERROR 0.
OS2API int32_t WinQueryUpdateRegion(uint32_t hwnd, uint32_t hrgn) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  w->update.IntersectWith(w->Bounds());
  if (!WriteRegionHandle(hrgn, w->update)) return 0;
  return w->update.Empty() ? 1 : w->update.Rects().size() == 1 ? 2 : 3;
}

OS2API int32_t WinExcludeUpdateRegion(uint32_t hps, uint32_t hwnd) {
  PmLock lock;
  PresentationSpace *ps = PsByHandle(hps);
  Window *w = FindOrFail(hwnd);
  if (!ps || !w) return 0;
  // Works on a copy: the window's update region stays as it is, and just the clip of the space
  // loses the area, after the shift to screen coordinates.
  Region up = w->update;
  POINTL o = ScreenOrigin(w);
  up.Offset(o.x, o.y);
  ps->clip.Subtract(up);
  return ps->clip.Empty() ? 1 : ps->clip.Rects().size() == 1 ? 2 : 3;
}

OS2API uint32_t WinUpdateWindow(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  std::vector<uint32_t> stack{w->hwnd}, due;
  while (!stack.empty()) {
    Window *c = Find(stack.back());
    stack.pop_back();
    if (!c || !c->Visible()) continue;
    c->update.IntersectWith(c->Bounds());
    if (!c->update.Empty()) due.push_back(c->hwnd);
    // Pushed in reverse so that they come off the stack in list order: children A, B go in as B, A
    // and A is visited first. A parent comes before its children.
    stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
  }
  for (uint32_t h : due) {
    Window *c = Find(h);
    // Painting an earlier window may have destroyed this one or already painted it.
    if (!c || c->update.Empty()) continue;
    // Another thread's window paints when its thread takes the WM_PAINT.
    if (c->tid != CurrentTid())
      WakeQueue(QueueOfWindow(c));
    else
      Send(h, WM_PAINT, 0, 0);
  }
  return 1;
}

// With hps 0 a cached space of the window; with a space of the window's
// device context that space, clipped to the update region until
// WinEndPaint; with another cached space, that one, moved to the window.
OS2API uint32_t WinBeginPaint(uint32_t hwnd, uint32_t hps, RECTL *prcl) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  w->update.IntersectWith(w->Bounds());
  // A copy, because the window's own region is kept until the call has succeeded and is cleared at
  // the end.
  Region update = w->update;
  // A window that does not clip its children paints over them: those it
  // covers paint again after it (a child shown after the window was
  // invalidated, and painted already, would be lost otherwise).
  if (!(w->style & WS_CLIPCHILDREN))
    for (uint32_t h : std::vector<uint32_t>(w->children))
      if (Window *c = Find(h); c && c->Visible())
        for (const Rect &r : update.Rects()) {
          Rect part = r.Intersect({c->x, c->y, c->x + c->cx, c->y + c->cy}).Offset(-c->x, -c->y);
          if (!part.Empty()) InvalidateWindow(h, &part, true);
        }
  POINTL o = ScreenOrigin(w);
  Region screenUpdate = update;
  screenUpdate.Offset(o.x, o.y);
  PresentationSpace *ps = nullptr;
  // Not a cached space: either a space on a device context or an invalid handle, which fails
  // before anything is recorded.
  if (hps && !PsByHandle(hps)) {
    if (!IsDrawingSpace(hps)) {
      SetError(PMERR_INV_HPS);
      return 0;
    }
    // Recorded only when the space belongs to this window, so painting into another target, such
    // as a memory picture, is not clipped.
    if (WindowOfSpace(hps) == w->hwnd) gDcPaints[w->hwnd] = screenUpdate;
  } else {
    ps = hps ? PsByHandle(hps) : NewPresentationSpace(w->hwnd);
    if (hps) {
      ps->hwnd = w->hwnd;
      ps->origin = o;
      ps->clip = VisibleRegion(w->hwnd, false);
    }
    ps->paint = true;
    // Tells WinEndPaint whether the space was made here and has to be deleted, or belongs to the
    // caller and merely gets its clip back.
    ps->ownedByPaint = hps == 0;
    ps->clip.IntersectWith(screenUpdate);
    hps = ps->hps;
  }
  if (prcl && !GuestWrite(uint32_t(uintptr_t(prcl)), update.Bounds().ToRectl())) {
    // Undoes the start of the paint. The update region has not been cleared yet, so the window
    // stays due.
    if (ps && ps->ownedByPaint) DeletePresentationSpace(ps->hps);
    gDcPaints.erase(w->hwnd);
    return 0;
  }
  // What is invalidated from here on, even during the painting, counts as new and leads to another
  // WM_PAINT.
  w->update.Clear();
  return hps;
}

OS2API uint32_t WinEndPaint(uint32_t hps) {
  PmLock lock;
  PresentationSpace *ps = PsByHandle(hps);
  uint32_t hwnd = 0;
  if (ps) {
    // Read before the space is deleted, since the synchronous children below are found through
    // this window.
    hwnd = ps->hwnd;
    if (ps->ownedByPaint) {
      DeletePresentationSpace(hps);
    } else {
      ps->paint = false;
      // The clip to the update region ends, and the caller's space can draw in the whole visible
      // part again.
      if (Window *w = Find(hwnd)) ps->clip = VisibleRegion(w->hwnd, false);
    }
  } else if (IsDrawingSpace(hps)) {
    hwnd = WindowOfSpace(hps);
    gDcPaints.erase(hwnd);
  } else {
    SetError(PMERR_INV_HPS);
    return 0;
  }
  // Children that paint synchronously get their turn now.
  if (Window *w = Find(hwnd)) {
    // Collected before sending, because a paint procedure may change the child list.
    std::vector<uint32_t> due;
    for (uint32_t h : w->children)
      if (Window *c = Find(h); c && (c->style & WS_SYNCPAINT) && !c->update.Empty() && c->tid == CurrentTid())
        due.push_back(h);
    for (uint32_t h : due) Send(h, WM_PAINT, 0, 0);
  }
  return 1;
}

OS2API uint32_t WinGetPS(uint32_t hwnd) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  if (!MyQueue()) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  // The handle was checked under the same lock, so the window still exists and a space is
  // returned.
  return NewPresentationSpace(RealHandle(hwnd))->hps;
}

// PSF_LOCKWINDOWUPDATE 1, PSF_CLIPUPWARDS 2, PSF_CLIPDOWNWARDS 4,
// PSF_CLIPSIBLINGS 8, PSF_CLIPCHILDREN 0x10, PSF_PARENTCLIP 0x20.
OS2API uint32_t WinGetClipPS(uint32_t hwnd, uint32_t clip, uint32_t fl) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  PresentationSpace *ps = NewPresentationSpace(RealHandle(hwnd));
  // Cuts out the visible children even when the window itself lacks WS_CLIPCHILDREN.
  if (Window *w = Find(ps->hwnd); w && (fl & 0x10))
    for (uint32_t h : w->children)
      if (Window *c = Find(h); c && c->Visible()) ps->clip.Subtract(ScreenRect(c));
  return ps->hps;
}

OS2API uint32_t WinGetScreenPS(uint32_t desktop) {
  PmLock lock;
  if (RealHandle(desktop) != S().desktop) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  PresentationSpace *ps = NewPresentationSpace(S().desktop);
  // Replaces the visible region with the whole screen, so drawing also goes over the windows on
  // the desktop.
  ps->clip = Region(Desktop()->Bounds());
  return ps->hps;
}

OS2API uint32_t WinReleasePS(uint32_t hps) {
  PmLock lock;
  // Takes cached spaces only; a space on a device context is refused with an error.
  if (!PsByHandle(hps)) {
    SetError(PMERR_INV_HPS);
    return 0;
  }
  DeletePresentationSpace(hps);
  return 1;
}

OS2API uint32_t WinOpenWindowDC(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  // Made on the first call and kept in the window, so later calls return the same one.
  if (!w->dc) w->dc = NewWindowDc(w->hwnd);
  return w->dc;
}

OS2API uint32_t WinQueryWindowDC(uint32_t hwnd) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  return w ? w->dc : 0;
}

OS2API uint32_t WinFillRect(uint32_t hps, const RECTL *prcl, int32_t color) {
  PmLock lock;
  Rect r;
  if (!IsDrawingSpace(hps)) {
    SetError(PMERR_INV_HPS);
    return 0;
  }
  if (!ReadRect(uint32_t(uintptr_t(prcl)), &r)) return 0;
  FillOn(hps, r, ColorOn(hps, color, true));
  return 1;
}

// Border of cx (sides) by cy (top and bottom) inside the rectangle;
// DB_INTERIOR (8) fills the inside too.
OS2API uint32_t WinDrawBorder(uint32_t hps, const RECTL *prcl, int32_t cx, int32_t cy, int32_t fore, int32_t back,
                              uint32_t fl) {
  PmLock lock;
  Rect r;
  if (!IsDrawingSpace(hps)) {
    SetError(PMERR_INV_HPS);
    return 0;
  }
  if (!ReadRect(uint32_t(uintptr_t(prcl)), &r)) return 0;
  // Bits outside 0x31F are refused before anything is drawn, for example 0x20.
  if (fl & ~0x31Fu) {
    SetError(PMERR_INVALID_FLAG);
    return 0;
  }
  uint32_t f = ColorOn(hps, fore, false), b = ColorOn(hps, back, true);
  if (fl & 8) FillOn(hps, {r.left + cx, r.bottom + cy, r.right - cx, r.top - cy}, b);
  // The sides stop short of the top and bottom strips, so corners are filled once. In a rectangle
  // 100 wide and 50 high with cx 2 and cy 3, the bottom strip covers y 0 to 3 and the left one y 3
  // to 47.
  FillOn(hps, {r.left, r.bottom, r.right, r.bottom + cy}, f);
  FillOn(hps, {r.left, r.top - cy, r.right, r.top}, f);
  FillOn(hps, {r.left, r.bottom + cy, r.left + cx, r.top - cy}, f);
  FillOn(hps, {r.right - cx, r.bottom + cy, r.right, r.top - cy}, f);
  return 1;
}

OS2API int32_t WinDrawText(uint32_t hps, int32_t cch, const char *text, RECTL *prcl, int32_t fore, int32_t back,
                           uint32_t flags) {
  PmLock lock;
  Rect r;
  if (!IsDrawingSpace(hps)) {
    SetError(PMERR_INV_HPS);
    return 0;
  }
  if (!ReadRect(uint32_t(uintptr_t(prcl)), &r)) return 0;
  std::string s;
  // A negative count means text ending in a zero byte. Otherwise exactly that many bytes are read,
  // zeros included, and a count of 0 reads nothing.
  if (cch < 0) {
    if (!GuestString(uint32_t(uintptr_t(text)), s)) return 0;
  } else {
    s.resize(size_t(cch));
    if (cch && !guest::Read(s.data(), text, s.size())) return 0;
  }
  Rect extent;
  int32_t n = DrawTextIn(hps, s, r, ColorOn(hps, fore, false), ColorOn(hps, back, true), flags, &extent);
  // The caller's rectangle is replaced by the extent just for a query; plain drawing leaves it
  // alone.
  if ((flags & 0x2) && !GuestWrite(uint32_t(uintptr_t(prcl)), extent.ToRectl())) return 0;
  return n;
}

OS2API uint32_t WinLockWindowUpdate(uint32_t desktop, uint32_t hwnd) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  S().lockedWindow = RealHandle(hwnd);
  return 1;
}

// SW_SCROLLCHILDREN 1, SW_INVALIDATERGN 2: the window's picture moves by
// (dx, dy) within the scroll rectangle (and the clip rectangle); what it
// uncovers becomes invalid.
OS2API int32_t WinScrollWindow(uint32_t hwnd, int32_t dx, int32_t dy, const RECTL *scroll, const RECTL *clip,
                               uint32_t hrgnUpdate, RECTL *update, uint32_t fl) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  // Both default to the whole window and are cut to it below, so a larger rectangle from the
  // caller does no harm.
  Rect area = w->Bounds(), limit = w->Bounds();
  if (scroll && !ReadRect(uint32_t(uintptr_t(scroll)), &area)) return 0;
  if (clip && !ReadRect(uint32_t(uintptr_t(clip)), &limit)) return 0;
  area = area.Intersect(w->Bounds());
  limit = limit.Intersect(w->Bounds());
  POINTL o = ScreenOrigin(w);
  // The pels move where they stay inside the window's visible part.
  Region shown = VisibleRegion(w->hwnd, false);
  // The limit is shifted to the screen because the visible region is in screen coordinates.
  shown.IntersectWith(limit.Offset(o.x, o.y));
  ScrollScreen(area.Offset(o.x, o.y), dx, dy, shown);
  // The scrolled area minus its moved copy: for an area from 0 to 100 moved right by 10, the copy
  // covers 10 to 110 and the strip from 0 to 10 is uncovered.
  Region uncovered(area.Intersect(limit));
  uncovered.Subtract(area.Offset(dx, dy));
  // What moved in from a hidden part shows nothing valid either.
  Region hidden(area.Offset(dx, dy).Intersect(limit).Offset(o.x, o.y));
  // The visible region moved by the same distance shows which target pels had a visible source.
  // The rest of the target is added to the uncovered part, back in window coordinates.
  Region from = VisibleRegion(w->hwnd, false);
  from.Offset(dx, dy);
  hidden.Subtract(from);
  hidden.Offset(-o.x, -o.y);
  uncovered.Add(hidden);
  if (fl & 1) {
    for (uint32_t h : w->children)
      if (Window *c = Find(h)) {
        // Positions change before the invalidation below, so the uncovered area is passed to the
        // children where they are now.
        c->x += dx;
        c->y += dy;
      }
  }
  // The invalid part moves with the picture.
  w->update.Offset(dx, dy);
  if (fl & 2)
    for (const Rect &r : uncovered.Rects()) InvalidateWindow(w->hwnd, &r, true);
  if (hrgnUpdate && !WriteRegionHandle(hrgnUpdate, uncovered)) return 0;
  if (update) GuestWrite(uint32_t(uintptr_t(update)), uncovered.Bounds().ToRectl());
  // Sent last, when positions and update regions are final, and over a copy of the list because a
  // procedure may change it.
  if (fl & 1)
    for (uint32_t h : std::vector<uint32_t>(w->children)) Send(h, WM_MOVE, 0, 0);
  return uncovered.Empty() ? 1 : uncovered.Rects().size() == 1 ? 2 : 3;
}

namespace {
// Ordinals by which the functions are registered under the module name; the order of the rows is
// free.
const ApiEntry kEntries[] = {
    OS2_ENTRY(765, WinInvalidateRect),  OS2_ENTRY(766, WinInvalidateRegion), OS2_ENTRY(895, WinValidateRect),
    OS2_ENTRY(896, WinValidateRegion),  OS2_ENTRY(831, WinQueryUpdateRect),  OS2_ENTRY(832, WinQueryUpdateRegion),
    OS2_ENTRY(742, WinExcludeUpdateRegion), OS2_ENTRY(892, WinUpdateWindow), OS2_ENTRY(703, WinBeginPaint),
    OS2_ENTRY(738, WinEndPaint),        OS2_ENTRY(757, WinGetPS),            OS2_ENTRY(749, WinGetClipPS),
    OS2_ENTRY(759, WinGetScreenPS),     OS2_ENTRY(848, WinReleasePS),        OS2_ENTRY(794, WinOpenWindowDC),
    OS2_ENTRY(835, WinQueryWindowDC),   OS2_ENTRY(743, WinFillRect),         OS2_ENTRY(731, WinDrawBorder),
    OS2_ENTRY(913, WinDrawText),        OS2_ENTRY(784, WinLockWindowUpdate), OS2_ENTRY(849, WinScrollWindow),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
