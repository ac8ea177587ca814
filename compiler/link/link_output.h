// The results of a link: a unit's link section (for its unit file) and
// the LX image of a program or library, written atomically.
#pragma once

#include <string>
#include <vector>

#include "formats/lx/lx_image.h"
#include "link/linker.h"

namespace tv::link {

// The link section of the unit just linked: its labels with their
// references, data symbols, DLL and import names, fixups and the code pool.
// Own labels must be defined by now (an undefined one is error 15).
unit::LinkSectionData UnitLinkSection(const SymbolTables &tables, const MemoryPool &code, uint32_t codeSize,
                                      const Linker &linker, AsmErrorSink &errors);

// The same as the unit file's link section; a name or table beyond what
// its length byte can hold is assembler error 3 naming it.
unit::LinkSection BuildUnitLinkSection(const SymbolTables &tables, const MemoryPool &code, uint32_t codeSize,
                                       const Linker &linker, AsmErrorSink &errors);

// What the LX writer needs besides the linked image.
struct ExecutableInputs {
  std::string moduleName;  // upper-case base name of the main source
  std::string baseName;    // the output's base name, as given
  std::string outputDir;
  std::string libraryOutputDir;
  uint32_t entryOffset = 0;  // the start-up code's entry
  uint32_t stackSize = lx::kDefaultStackSize;
  lx::LxAppType appType = lx::LxAppType::kPresentationManager;
  bool sharedData = false;
  std::vector<LinkExport> exports;  // ascending ordinals, resolved by the link
  std::vector<uint8_t> debugBlock;
};

// The linked image as the LX writer takes it: code object, data object
// (initialised data; uninitialised size), fixups split by object and page,
// imports and exports.
lx::LxImage BuildLxImage(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                         AsmErrorSink &errors);

// Writes "<dir>/<base>.EXE" or ".DLL" under a temporary name renamed into
// place; returns the path.  A failure is a fatal error and leaves no file.
std::string WriteLxExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                              AsmErrorSink &errors, Diagnostics &diag);

}  // namespace tv::link
