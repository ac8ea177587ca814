// PRESPARAMS lines: colours and a font for a dialog item, in the layout of
// the Presentation Manager's PRESPARAMS structure (cb, then id, length and
// value per entry).
#pragma once

#include <cstdint>
#include <vector>

#include "context.h"

namespace tv::rc {

constexpr size_t kMaxPresParams = 255;

// Reads the current PRESPARAMS line and every one directly after it into
// `block` (cb first); leaves the first other statement current.
void ParsePresParams(CompileContext &ctx, std::vector<uint8_t> &block);

}  // namespace tv::rc
