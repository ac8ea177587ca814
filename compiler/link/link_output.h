// The results of a link: a unit's link section (for its unit file) and
// the LX image of a program or library, written atomically.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/debug/debug_link.h"
#include "formats/lx/lx_image.h"
#include "formats/pe/pe_image.h"
#include "link/linker.h"

namespace tv::link {

// The link section of the unit just linked: its labels with their
// references, data symbols, DLL and import names, fixups and the code pool.
// Own labels must be defined by now (an undefined one is error 15).
// Under -D `debugPart` is the unit's debug part (header byte 223 set);
// `resourceFiles` are the unit's bound resource files as stored runs.
unit::LinkSectionData UnitLinkSection(const SymbolTables &tables, const MemoryPool &code, uint32_t codeSize,
                                      const Linker &linker, AsmErrorSink &errors,
                                      const std::vector<uint8_t> *debugPart = nullptr,
                                      std::vector<std::vector<uint8_t>> resourceFiles = {});

// The same as the unit file's link section; a name or table beyond what
// its length byte can hold is assembler error 3 naming it.
unit::LinkSection BuildUnitLinkSection(const SymbolTables &tables, const MemoryPool &code, uint32_t codeSize,
                                       const Linker &linker, AsmErrorSink &errors,
                                       const std::vector<uint8_t> *debugPart = nullptr,
                                       std::vector<std::vector<uint8_t>> resourceFiles = {});
// The same for a section filled in by the caller (the unit's component
// registrations added to what UnitLinkSection gave).
unit::LinkSection BuildUnitLinkSection(const unit::LinkSectionData &data, AsmErrorSink &errors);

// What the executable writers need besides the linked image.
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
  std::vector<uint8_t> debugBlock;  // LX: a ready block, used when `debug` is empty
  // Under -D: the linked debug modules; the LX file gets them as the NB04
  // block, the PE file as the FB09 block of its ".debug" section.
  std::optional<debug::DebugInfo> debug;
  // Win32 only.
  uint32_t heapSize = pe::kDefaultHeapSize;
  uint32_t timeStamp = 0;  // packed file time; 0: taken when the file is written
  std::vector<pe::PeResourceFile> peResources;
  // OS/2 only: the bound resource files, one resource object each.
  std::vector<lx::LxResourceFile> lxResources;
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

// The writer for the module's target: the PE writer for Win32 programs
// and libraries, the LX writer for every other.  Returns the path written.
std::string WriteExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                            AsmErrorSink &errors, Diagnostics &diag);

}  // namespace tv::link
