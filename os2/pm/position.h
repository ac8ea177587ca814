// Position, size, z-order, visibility, enabling and the minimized and
// maximized states of windows.
#pragma once

#include <cstdint>

#include "pm/pm_state.h"

namespace os2::pm {

// WinSetWindowPos's work (the lock is held; messages are sent).
bool SetWindowPosition(uint32_t hwnd, uint32_t behind, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t fl);
bool ShowWindow(uint32_t hwnd, bool show);
bool EnableWindow(uint32_t hwnd, bool enable);
// Converts points between the coordinates of two windows.
void MapPoints(uint32_t from, uint32_t to, POINTL *points, size_t count);

}  // namespace os2::pm
