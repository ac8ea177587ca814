// Painting: update regions and WM_PAINT, the presentation spaces of
// windows, and the PMWIN drawing calls.
//
// The window system keeps what PM keeps for painting: each window's update
// region, the spaces handed to programs (window, origin, clipping), visible
// regions.  The pels are the drawing layer's (pm/drawing.h): a window's
// space draws into the desktop framebuffer at the window's origin, clipped
// by PresentationSpace::clip, which is the window's visible region
// (ancestors, siblings above it with WS_CLIPSIBLINGS, children with
// WS_CLIPCHILDREN) cut to the update region while painting.  The window
// system lays out its own windows with a fixed cell of 8 x 16 pels and its
// controls draw in the fixed font of that cell, so layouts are the same on
// every run (check boxes and radio buttons take a presentation font,
// controls.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pm/drawing.h"
#include "pm/pm_state.h"

namespace os2::pm {

// ---- presentation spaces ----
// The window system's record of a cached space (WinGetPS, WinBeginPaint,
// WinGetClipPS, WinGetScreenPS); hps is the drawing layer's space.
struct PresentationSpace {
  uint32_t hps = 0;
  uint32_t hwnd = 0;         // the window it draws in; the desktop for a screen PS
  bool paint = false;        // inside WinBeginPaint .. WinEndPaint
  bool ownedByPaint = false;  // made by WinBeginPaint, gone at WinEndPaint
  POINTL origin{0, 0};       // the window's lower left corner on the screen
  Region clip;               // screen coordinates where drawing shows
};

// Makes a cached space for a window (screen: the desktop without
// clipping by windows).
PresentationSpace *NewPresentationSpace(uint32_t hwnd);
PresentationSpace *PsByHandle(uint32_t hps);
void DeletePresentationSpace(uint32_t hps);
// Where a window device context's spaces draw: the window's visible
// region (cut to the update region during WinBeginPaint) and its origin,
// in screen coordinates; false when the window is gone.
bool WindowDrawingArea(uint32_t hwnd, Region *screenClip, POINTL *origin);

// RGB of a colour index (CLR_, SYSCLR_) of the default colour table.
uint32_t ResolveColor(const PresentationSpace *ps, int32_t color);
// The RGB of a colour presentation parameter of a window (or its owners),
// else of the system colour.
uint32_t WindowColor(uint32_t hwnd, uint32_t ppRgb, uint32_t ppIndex, int32_t sysColor);

// Drawing helpers of the controls (window coordinates of the PS).
void FillRect(uint32_t hps, const Rect &r, uint32_t rgb);
void DrawFrameRect(uint32_t hps, const Rect &r, int32_t width, uint32_t rgb);
// Draws text in the rectangle with the DT_ flags in the space's font;
// returns the characters drawn.  `extent` receives the rectangle the text
// takes.
int32_t DrawTextIn(uint32_t hps, const std::string &text, const Rect &r, uint32_t fg, uint32_t bg, uint32_t flags,
                   Rect *extent = nullptr);
// Width of a text in the fixed cell the window system lays out with.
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
