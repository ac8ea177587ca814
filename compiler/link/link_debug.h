// Debug information across the link (-D): a unit's records go into the
// debug part of its link section; a program's or library's records and
// those of every linked unit become the linked debug modules that the
// executable writers turn into their debug block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/debug/debug_link.h"
#include "formats/debug/debug_records.h"
#include "link/linker.h"

namespace tv::link {

// The unit file's debug part for the unit's records.
std::vector<uint8_t> UnitDebugPart(const debug::DebugModuleRecords &records);

// Module 1 is the module just linked (its code from 0 to its own code
// size), then each linked unit in link order at its code start; a unit
// compiled without -D carries only its module record.  Procedures the
// smart linker dropped are left out.  Error 256 for a global the data
// symbols do not know, error 6 naming the unit for a damaged debug part.
debug::DebugInfo LinkDebugInfo(const SymbolTables &tables, const Linker &linker, const std::string &moduleName,
                               const debug::DebugModuleRecords &own, Diagnostics &diag);

}  // namespace tv::link
