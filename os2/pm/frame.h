// Frames (WC_FRAME) and title bars (WC_TITLEBAR).
#pragma once

#include <cstdint>

namespace os2::pm {

// The frame's FID_CLIENT window, 0 when it has none.
uint32_t FrameClient(uint32_t frame);

}  // namespace os2::pm
