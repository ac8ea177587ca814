// Mouse pointer shapes: system pointers, pointers loaded from resources
// or made from bitmaps, the current shape and its hide level.
#pragma once

#include <cstdint>

namespace os2::pm {

// The shared handle of a system pointer (SPTR_ value).
uint32_t SystemPointer(uint32_t id);
void SetPointerShape(uint32_t hptr);
uint32_t PointerShape();

}  // namespace os2::pm
