// The text cursor (caret): one for the whole system.
#pragma once

#include <cstdint>

namespace os2::pm {

// TID_CURSOR came for the window: the cursor blinks.
void BlinkCursor(uint32_t hwnd);

}  // namespace os2::pm
