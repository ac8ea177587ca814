// One numbered resource as the statement writers hand it to the resource
// file writer (its platform type number, its id and its bytes), and the
// type numbers: the resource file's own (formats/res).
#pragma once

#include <cstdint>

#include "formats/res/res_writer.h"

namespace tv::rc {

using res::ResourceBlob;
using enum res::Win32Type;
using enum res::Os2Type;

constexpr uint16_t kCodePage = 850;

}  // namespace tv::rc
