// Line records of a linked module as both blocks store them.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/debug/debug_link.h"

namespace tv::debug {

struct BlockLine {
  uint16_t line;
  uint32_t address;
};

// A procedure's address as the block stores it: the linked address minus
// `base` (0 for absolute addresses, the unit's start for relative ones).
uint32_t BlockAddress(const LinkedModule &m, const LinkedProc &p, uint32_t base);

// The line records of all listed procedures in order, each at the
// procedure's address plus its distance from the procedure's first line;
// a line number that does not fit 16 bits is a DebugError.
std::vector<BlockLine> BlockLines(const LinkedModule &m, uint32_t base);

}  // namespace tv::debug
