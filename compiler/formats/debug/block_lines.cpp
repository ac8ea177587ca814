/*
 * Flattens a linked module's line records into pairs of line number and stored address. BlockLines
 * takes each procedure's start from BlockAddress, so a procedure below the base stops the whole
 * list with a DebugError.
 */
#include "formats/debug/block_lines.h"

#include "formats/debug/debug_error.h"
#include "formats/debug/hll_bytes.h"

namespace tv::debug {

uint32_t BlockAddress(const LinkedModule &m, const LinkedProc &p, uint32_t base) {
  if (p.address < base)
    throw DebugError("Debug information: procedure " + p.name + " lies before its module " + m.name);
  return p.address - base;
}

std::vector<BlockLine> BlockLines(const LinkedModule &m, uint32_t base) {
  std::vector<BlockLine> out;
  for (const LinkedProc &p : m.procs) {
    if (p.lines.empty()) continue;
    uint32_t address = BlockAddress(m, p, base);
    // With a recorded start of 0x40, a line at 0x46 keeps its distance of 6 from the procedure's
    // address.
    uint32_t first = p.recordedStart.value_or(p.lines.front().codeOffset);
    for (const DebugLine &l : p.lines) {
      if (l.line > 0xFFFF) Fit16(l.line, "line number in " + m.name);
      out.push_back({uint16_t(l.line), address + (l.codeOffset - first)});
    }
  }
  return out;
}

}  // namespace tv::debug
