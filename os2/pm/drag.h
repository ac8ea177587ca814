// Drag and drop (PMDRAG): the records of a drag and what the drag loop
// of the window manager asks of the string handles and DRAGINFO blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os2::drag {

struct DRAGINFO {
  uint32_t cbDraginfo;
  uint16_t cbDragitem, usOperation;
  uint32_t hwndSource;
  int16_t xDrop, yDrop;
  uint16_t cditem, usReserved;
};
struct DRAGITEM {
  uint32_t hwndItem, ulItemID;
  uint32_t hstrType, hstrRMF, hstrContainerName, hstrSourceName, hstrTargetName;
  int16_t cxOffset, cyOffset;
  uint16_t fsControl, fsSupportedOps;
};
struct DRAGIMAGE {
  uint16_t cb, cptl;
  uint32_t hImage;
  int32_t cx, cy;  // sizlStretch
  uint32_t fl;
  int16_t cxOffset, cyOffset;
};
static_assert(sizeof(DRAGINFO) == 20 && sizeof(DRAGITEM) == 36 && sizeof(DRAGIMAGE) == 24);
static_assert(offsetof(DRAGINFO, hwndSource) == 8 && offsetof(DRAGINFO, cditem) == 16);
static_assert(offsetof(DRAGITEM, cxOffset) == 28 && offsetof(DRAGITEM, fsSupportedOps) == 34);

// Where failures go (WinGetLastError of the window manager).
void SetErrorHook(void (*hook)(uint32_t code));
// Marks a DRAGINFO as the one of a running DrgDrag (its target cannot free it).
void SetDragging(const void *pdinfo, bool on);
bool IsDraginfo(const void *pdinfo);
// The text of a string handle ("" for none).
std::string StringName(uint32_t hstr);

}  // namespace os2::drag
