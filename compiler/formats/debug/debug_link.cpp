/*
 * Moves a module's debug records to their linked places by asking the lookup for each name. A
 * global it does not know is an error, while a procedure it does not know is left out, since the
 * linker may have dropped it.
 */
#include "formats/debug/debug_link.h"

#include <cctype>

#include "formats/debug/debug_error.h"

namespace tv::debug {

std::string SourceFileName(const std::string &moduleName) {
  std::string s = moduleName;
  // The cast matters: toupper is undefined for a negative char other than EOF.
  for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s + ".PAS";
}

LinkedModule LinkDebugModule(const std::string &moduleName, const DebugModuleRecords &records,
                             uint32_t codeStart, uint32_t codeSize, bool isProgram,
                             const DebugSymbolLookup &lookup) {
  // The literal true sets hasDebugInfo.
  LinkedModule m{moduleName, codeStart, codeSize, true, records.types, {}, {}};
  for (const DebugGlobal &g : records.globals) {
    std::optional<uint32_t> offset = lookup.dataOffset(g.name);
    if (!offset)
      throw DebugError(std::string("Debug name not found (") + (isProgram ? "1" : "2") + "):" + g.name);
    m.globals.push_back({moduleName + "." + g.name, *offset, g.typeIndex});
  }
  for (const DebugProc &p : records.procs)
    if (std::optional<PlacedCode> placed = lookup.placedProc(p.label))
      m.procs.push_back({p.displayName, placed->address, placed->size, p.lines, p.locals, placed->recordedStart});
  return m;
}

}  // namespace tv::debug
