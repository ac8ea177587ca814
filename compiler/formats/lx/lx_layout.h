// Where the objects of an LX image go: virtual sizes, bases, flags and the
// pages that hold their stored bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/lx/lx_image.h"

namespace tv::lx {

// Units of the object page table: pages are placed at multiples of 512
// bytes counted from the data pages offset (page offset shift 9).
constexpr uint32_t kPageUnit = 512;
constexpr uint32_t kPageShift = 9;

struct LxObjectPlan {
  uint32_t virtualSize = 0;
  uint32_t base = 0;
  uint32_t flags = 0;
  uint32_t firstPage = 0;   // 1-based index of its first page entry
  uint32_t pageCount = 0;
  uint32_t storedSize = 0;  // bytes held in the file
  uint32_t firstUnit = 0;   // 512-byte unit of its first page
  const uint8_t *bytes = nullptr;
};

struct LxLayout {
  uint32_t codeSize = 0;
  uint32_t dataSize = 0;
  uint32_t dataBase = 0;
  uint32_t dataVirtualSize = 0;  // stack + data + uninitialised data = ESP
  std::vector<LxObjectPlan> objects;  // [0] code, [1] data, [2..] resource files
  uint32_t pageCount = 0;

  const LxObjectPlan &Object(uint32_t number) const { return objects[number - 1]; }
};

// Plans objects and pages; fails (FailLx) on sizes that do not fit.
LxLayout PlanLayout(const LxImage &image);

// Data size of page `index` (0-based) of an object.  For instance a stored
// size of 0x5003 gives five pages of 4096 bytes and a last one of 3.
uint32_t PageDataSize(const LxObjectPlan &object, uint32_t index);

}  // namespace tv::lx
