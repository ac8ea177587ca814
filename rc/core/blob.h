// One numbered resource as the statement writers hand it to the resource
// file writer: its platform type number, its id and its bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace tv::rc {

struct ResourceBlob {
  uint16_t type = 0;
  uint16_t id = 0;
  std::vector<uint8_t> data;
};

// Win32 resource type numbers of the directory tree.
enum Win32Type : uint16_t {
  rtBitmap = 2, rtIcon = 3, rtMenu = 4, rtDialog = 5, rtString = 6, rtGroupIcon = 14
};
// OS/2 resource type numbers of the directory entries.
enum Os2Type : uint16_t {
  ostPointer = 1, ostBitmap = 2, ostMenu = 3, ostDialog = 4, ostString = 5, ostAccel = 8,
  ostHelpTable = 18, ostHelpSubTable = 19
};

constexpr uint16_t kCodePage = 850;

}  // namespace tv::rc
