// The binary resource file (.KRF for OS/2, .KRW for Win32): header, the
// named icon, bitmap and string-table lists, eight type counts, the data
// total, then an LX-style directory or a Win32 resource tree, then data.
#pragma once

#include <cstdint>
#include <vector>

#include "context.h"

namespace tv::rc {

// Offsets and sizes of the fixed parts.
constexpr uint16_t kResMagic = 0x0043;
constexpr uint32_t kResHeaderSize = 8;
constexpr uint32_t kOs2DirEntrySize = 14;
constexpr uint16_t kOs2ResourceObject = 3;
constexpr uint32_t kOs2TailBytes = 20;

// The OS/2 packed date and time of `t` (seconds since the epoch, local).
uint32_t PackedTimeStamp(int64_t t);
// The whole file for the compilation's target; the time stamp goes into
// every directory header of a Win32 tree.
std::vector<uint8_t> BuildResourceFile(const CompileContext &ctx, uint32_t timeStamp);

}  // namespace tv::rc
