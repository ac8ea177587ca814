// The default processing of messages (WinDefWindowProc).
#pragma once

#include <cstdint>

#include "guest/api.h"

namespace os2::pm {

OS2API uint32_t WinDefWindowProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);

}  // namespace os2::pm
