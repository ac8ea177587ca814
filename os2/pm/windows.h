// The window tree: creation and destruction, parents, owners, z-order,
// ids, window words and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/pm_state.h"

namespace os2::pm {

struct CreateArgs {
  uint32_t parent = HWND_DESKTOP;
  const Class *cls = nullptr;
  uint32_t classArg = 0;      // pszClass as the program passed it (for CREATESTRUCT)
  uint32_t textArg = 0;       // pszName as the program passed it
  const std::string *text = nullptr;  // text given by os2run itself
  uint32_t style = 0;
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t owner = 0;
  uint32_t behind = HWND_TOP;
  uint32_t id = 0;
  uint32_t ctlData = 0;       // guest pointer
  const void *hostCtlData = nullptr;  // control data given by os2run itself
  uint32_t presParams = 0;    // guest pointer
};
// WinCreateWindow's work; 0 on failure (the error is set).
uint32_t CreateWindow(const CreateArgs &a);
// WinDestroyWindow's work.
bool DestroyWindow(uint32_t hwnd);
// Drops the windows of a thread that ended, without messages.
void DropWindowsOfThread(uint32_t tid);

// Control data of WM_CREATE: from the program (guest pointer mp1) or from
// os2run itself when it creates the window; false when none or unreadable.
bool ReadCreateData(uint32_t mp1, void *out, size_t size);

// Moves a window in its parent's z-order (HWND_TOP, HWND_BOTTOM or behind
// a sibling); false when the sibling is not one.
bool PlaceInZOrder(Window *w, uint32_t behind);
// Changes a window's parent (keeps its position); the window goes on top.
void Reparent(Window *w, uint32_t newParent);

// The window text as WinQueryWindowText gets it (WM_QUERYWINDOWPARAMS).
std::string QueryText(uint32_t hwnd);
bool SetText(uint32_t hwnd, const std::string &text);

// The window words of the predefined class windows (QWL_USER and, for
// frames, their own words) come before the class's extra bytes.
uint32_t PredefinedWords(uint32_t wc);

}  // namespace os2::pm
