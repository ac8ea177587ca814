// The resources of a compilation as the binary resource file
// (formats/res/res_format.h): .KRF for OS/2, .KRW for Win32.
#pragma once

#include <cstdint>
#include <vector>

#include "context.h"

namespace tv::rc {

// The whole file for the compilation's target; the time stamp goes into
// every directory header of a Win32 tree.
std::vector<uint8_t> BuildResourceFile(const CompileContext &ctx, uint32_t timeStamp);

}  // namespace tv::rc
