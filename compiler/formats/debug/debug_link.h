// The debug information of a linked program or library: one entry per
// module (the program first, then every linked unit in link order), with
// the procedures the linker kept at their linked code addresses.  Both
// block writers take it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/debug/debug_records.h"

namespace tv::debug {

struct LinkedProc {
  std::string name;   // display name
  uint32_t address;   // linked code address (offset in the code object)
  uint32_t size;      // code bytes
  std::vector<DebugLine> lines;    // code offsets as the module recorded them
  std::vector<DebugLocal> locals;  // creation order
  // The procedure's own code offset as the module recorded it, so that a
  // line after the prologue keeps its distance from the entry; without it
  // the first line stands at the procedure's address.
  std::optional<uint32_t> recordedStart;
};

struct LinkedGlobal {
  std::string name;     // "<Unit>.<Var>"
  uint32_t dataOffset;  // in the data object (uninitialised data after the initialised)
  uint16_t typeIndex;
};

struct LinkedModule {
  std::string name;       // module name as written; blocks store "<NAME>.PAS"
  uint32_t codeStart = 0; // 0 for the program, else the unit's start in the linked code
  uint32_t codeSize = 0;
  bool hasDebugInfo = false;  // a unit compiled without -D carries only its module record
  std::vector<DebugTypeRecord> types;
  std::vector<LinkedGlobal> globals;  // creation order
  std::vector<LinkedProc> procs;      // the placed procedures, in record order
};

struct DebugInfo {
  std::vector<LinkedModule> modules;  // modules[0] is module index 1
};

struct PlacedCode {
  uint32_t address;
  uint32_t size;
  // The procedure's offset in the code its module recorded lines against
  // (a unit's code image), when known.
  std::optional<uint32_t> recordedStart = std::nullopt;
};

// What the linker knows: where a kept procedure label was placed (nullopt
// when the smart linker dropped it) and where a global variable lies in the
// data object (nullopt when the data symbol tables do not know it).
struct DebugSymbolLookup {
  std::function<std::optional<PlacedCode>(const std::string &label)> placedProc;
  std::function<std::optional<uint32_t>(const std::string &variable)> dataOffset;
};

// A module's records at their linked places.  `isProgram` selects the text
// of the error for an unknown global ("(1)" for the program, "(2)" units).
LinkedModule LinkDebugModule(const std::string &moduleName, const DebugModuleRecords &records,
                             uint32_t codeStart, uint32_t codeSize, bool isProgram,
                             const DebugSymbolLookup &lookup);

// "<NAME>.PAS" in upper case.
std::string SourceFileName(const std::string &moduleName);

}  // namespace tv::debug
