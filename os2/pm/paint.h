// Painting: update regions and WM_PAINT, presentation spaces and the
// drawing surface under them.
//
// The window system keeps what PM keeps for painting: each window's update
// region, the presentation spaces handed to programs (window, origin,
// clipping), visible regions.  The pels are a Surface's business: the
// drawing calls of PMWIN (WinFillRect, WinDrawBorder, WinDrawText) and the
// predefined controls draw through the one installed surface.  Without a
// framebuffer the default surface draws nothing but measures text with a
// fixed cell font, so layouts stay the same on every run.  A framebuffer
// surface clips by PresentationSpace::clip, which is the window's visible
// region (ancestors, siblings above it with WS_CLIPSIBLINGS, children with
// WS_CLIPCHILDREN) cut to the update region while painting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pm/pm_state.h"
#include "pm/region.h"

namespace os2::pm {

// ---- presentation spaces ----
// What the drawing layer (GPI) keeps per presentation space beyond this.
struct PsExtension {
  virtual ~PsExtension() = default;
};

struct PresentationSpace {
  uint32_t hps = 0;
  uint32_t hwnd = 0;        // the window it draws in; the desktop for a screen PS
  uint32_t hdc = 0;         // its device context, 0 for a cached PS
  bool cached = false;      // WinGetPS, WinBeginPaint, WinGetScreenPS: back to the cache on release
  bool paint = false;       // from WinBeginPaint
  bool rgbMode = false;     // colours are RGB values (LCOLF_RGB)
  POINTL origin{0, 0};      // the window's lower left corner on the screen
  Region clip;              // screen coordinates where drawing shows
  std::unique_ptr<PsExtension> gpi;
};

// Makes a presentation space for a window (screen: the desktop without
// clipping by windows); the handle is the new record's.
PresentationSpace *NewPresentationSpace(uint32_t hwnd, bool cached);
PresentationSpace *PsByHandle(uint32_t hps);
void DeletePresentationSpace(uint32_t hps);

// ---- regions by handle (for WinInvalidateRegion and the GPI) ----
uint32_t NewRegionHandle(const Region &r);
Region *RegionByHandle(uint32_t hrgn);
bool DeleteRegionHandle(uint32_t hrgn);

// ---- the drawing surface ----
struct FontMetrics {
  int32_t averageWidth = 8, height = 16, ascender = 12, descender = 4;
};

class Surface {
 public:
  virtual ~Surface() = default;
  // Rectangles are in window coordinates of the presentation space;
  // colours are RGB values.
  virtual void FillRect(const PresentationSpace &ps, const Rect &r, uint32_t rgb) {}
  virtual void InvertRect(const PresentationSpace &ps, const Rect &r) {}
  virtual void DrawText(const PresentationSpace &ps, int32_t x, int32_t baseline, const std::string &text,
                        uint32_t rgb) {}
  virtual FontMetrics Metrics(const PresentationSpace *ps) { return {}; }
  virtual int32_t TextWidth(const PresentationSpace *ps, const std::string &text) {
    return int32_t(text.size()) * Metrics(ps).averageWidth;
  }
};
Surface &CurrentSurface();
// Installs a surface (nullptr: the default one); the window system keeps
// the pointer.
void SetSurface(Surface *s);

// RGB of a colour of the presentation space: an index (CLR_, SYSCLR_) or,
// in RGB mode, the value itself.
uint32_t ResolveColor(const PresentationSpace *ps, int32_t color);
// The RGB of a colour presentation parameter of a window (or its owners),
// else of the system colour.
uint32_t WindowColor(uint32_t hwnd, uint32_t ppRgb, uint32_t ppIndex, int32_t sysColor);

// Drawing helpers of the controls (window coordinates of the PS).
void FillRect(uint32_t hps, const Rect &r, uint32_t rgb);
void DrawFrameRect(uint32_t hps, const Rect &r, int32_t width, uint32_t rgb);
// Draws text in the rectangle with the DT_ flags; returns the characters
// drawn.  `extent` receives the rectangle the text takes.
int32_t DrawTextIn(uint32_t hps, const std::string &text, const Rect &r, uint32_t fg, uint32_t bg, uint32_t flags,
                   Rect *extent = nullptr);
// Width of a text in the default font of the window system.
int32_t TextWidth(const std::string &text);
FontMetrics DefaultMetrics();

// ---- update regions ----
// Adds the rectangle (window coordinates; nullptr: the whole window) to
// the window's update region, and to its children's where they lie in it
// (always with `children`, else when the window has no WS_CLIPCHILDREN).
void InvalidateWindow(uint32_t hwnd, const Rect *r, bool children);
// Invalidates what lies under a window in its parent (before it hides).
void InvalidateBehind(const Window *w);
// Invalidates an area of the parent's coordinates with the windows in it.
void InvalidateParentArea(const Window *w, const Region &area);
// The first window of the thread that needs WM_PAINT, within the filter.
uint32_t PaintPending(uint32_t tid, uint32_t filter);
// Repaints the CS_SYNCPAINT windows around a change now.
void SyncPaint(uint32_t hwnd);
void ForgetPaint(uint32_t hwnd);
// The window's visible region in screen coordinates.
Region VisibleRegion(uint32_t hwnd, bool parentClip);

}  // namespace os2::pm
