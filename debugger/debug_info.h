// The program's debug information: the block read from the program file
// at DEBUGLOAD (checked whole by the toolchain's one reader), turned into
// the host-visible record lists at the first thread creation, and the
// lookups between addresses, lines and names over those lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/debug/debug_reader.h"
#include "tvdbg20.h"

namespace tvdbg {

// The decoded type records of one source module, for the evaluator; the
// raw copy the host sees hangs off the module record.
struct ModuleTypes {
  const SourceModuleRecord *module = nullptr;
  std::vector<tv::debug::DecodedType> types;  // record k has type index 0x200 + k
  std::vector<uint32_t> offsets;              // of record k in the raw copy
};

struct DebugInfo {
  // From DEBUGLOAD to the first thread creation.
  bool hasBlock = false;
  std::vector<uint8_t> block;
  tv::debug::Nb04Contents contents;
  // The program's entry point (LX header).
  uint32_t entryObject = 0, entryOffset = 0;
  uint32_t moduleFlags = 0;  // the LX module flags (0x700: the application type)
  // From the first thread creation to DEBUGUNLOAD.
  SourceModuleRecord *modules = nullptr;
  std::vector<ModuleTypes> types;

  const ModuleTypes *TypesOf(const SourceModuleRecord *m) const;
};

// Reads the program file: False for a file that is not an LX program or
// whose debug block is damaged; True with hasBlock False when it has none.
bool LoadDebugInfo(const std::string &hostPath, DebugInfo &info);
// The same over the file's bytes.
bool ReadProgramFile(const std::vector<uint8_t> &file, DebugInfo &info);

// Builds the source-module lists from the block (then dropped), finding
// the objects of the program's loaded module.  Problems are reported
// through `report` (the texts of the engine's -1 events) and building
// goes on.
void FillSymbolList(DebugInfo &info, LoadedModuleRecord *program, const std::string &exeName,
                    const std::function<void(const std::string &)> &report);
void FreeSourceModules(DebugInfo &info);

// SEARCHLINENUM: the line at `addr` (with `nearest`, the closest line
// below it, less than 64 KB away), else the loaded module holding it.
void SearchLine(const DebugInfo &info, const LoadedModuleRecord *loaded, uint32_t addr, bool nearest,
                std::string *module, uint16_t *line, SourceModuleRecord **modRec);
// GETLINEFROMEIP: the same within one source module, where every nearer
// candidate wins.
void LineInModule(const DebugInfo &info, const LoadedModuleRecord *loaded, uint32_t addr, bool nearest,
                  const SourceModuleRecord *module, std::string *name, uint16_t *line);
bool AddressOfLine(const DebugInfo &info, const std::string &fileName, uint16_t line, uint32_t *addr);
bool LineAvailable(const DebugInfo &info, const std::string &fileName, uint16_t line);
uint32_t AddressOfName(const DebugInfo &info, const std::string &unitName, const std::string &name);
std::string NearestProc(const DebugInfo &info, uint32_t addr);

// Whether `addr` lies in the module's code (both ends included).
inline bool InModule(const SourceModuleRecord *m, uint32_t addr) {
  return addr >= m->CodeStart && addr - m->CodeStart <= m->CodeSize;
}
// Whether code at `addr` has source lines: a line record there, or a
// procedure around it whose code holds line records (a procedure's entry
// lies before its first line, behind which the prologue stands).
bool CodeHasLines(const DebugInfo &info, uint32_t addr);
// The first procedure of the modules holding `addr` with start <= addr < start + length.
const SymbolRecord *ProcAt(const DebugInfo &info, uint32_t addr, const SourceModuleRecord **module = nullptr);

}  // namespace tvdbg
