// The help manager (HELPMGR): instances that answer as a help manager
// without help libraries does.
#pragma once

#include <cstdint>

namespace os2::pm {

// The help instance associated with the window or the nearest window
// above it (parents, owners); 0 when none.
uint32_t HelpInstanceFor(uint32_t hwnd);

}  // namespace os2::pm
