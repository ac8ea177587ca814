// Mouse pointer shapes: system pointers, pointers loaded from resources
// or made from bitmaps, the current shape and its hide level.
#pragma once

#include <cstdint>

#include "pm/gpi_pointer.h"

namespace os2::pm {

// The shared handle of a system pointer (SPTR_ value).
uint32_t SystemPointer(uint32_t id);
void SetPointerShape(uint32_t hptr);
uint32_t PointerShape();
// The picture of a pointer or icon handle; false for a bad handle (no
// error reported).  The lock is held.
bool PointerImageOf(uint32_t hptr, gpi::PointerImage *out);

}  // namespace os2::pm
