// Input records of the LX executable writer, and its entry points.
//
// The linker (or a test that builds a program by hand) fills one LxImage:
// the code and data object bytes, the load-time fixups, the import module
// and procedure names, the exports and the bound resource files.  The
// writer lays out every LX table from it:
//
//   MZ stub | LX header | object table | object page table | resource table
//   | resident names | entry table | fixup page table | fixup records
//   | import module names | import procedure names | pages (512-aligned):
//   code, data, each resource file | non-resident names | debug block
//
// Objects: 1 = code (based at 0x10000, read/execute), 2 = data (read/write;
// initialised bytes, then the uninitialised data, then the stack), 3.. one
// per resource file in list order.
//
// Preconditions the writer checks (a violation is a numbered error, never a
// broken file): every fixup field lies in a stored page of its object and
// starts below offset 4090 of its 4 KB page; every name fits its table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/asm_errors.h"
#include "support/errors.h"

namespace tv {
class Diagnostics;
}

namespace tv::lx {

constexpr uint32_t kCodeBase = 0x10000;        // load address of the code object
constexpr uint32_t kDefaultStackSize = 65535;
constexpr uint32_t kPageSize = 4096;
// No fixup field may start at or beyond this offset of a 4 KB page: a field
// that crosses into the next page could not be patched from one record.
constexpr uint32_t kLastFixupPageOffset = 4090;
// Longest text of a name table entry (length byte; the top bit is reserved).
constexpr size_t kMaxNameLength = 127;
// First key of the import procedure names; ordinals stay below 0xFFFF.
constexpr uint32_t kFirstImportNameKey = 0x10000;

// Load address of the data object: the code object at 0x10000 rounded up
// to whole 64 KB.  For instance a code size of 0x5003 gives 0x20000.
constexpr uint32_t DefaultDataBase(uint32_t codeSize) {
  return kCodeBase + 65536u * ((codeSize + 65535u) / 65536u);
}

enum class LxModuleKind : uint8_t { kProgram, kLibrary };

// Application type, the -T option.  The module flag bits written for each:
// kPresentationManager 0x302, kWindowCompatible 0x200, kFullScreen 0x100.
enum class LxAppType : uint8_t {
  kPresentationManager = 1,  // -T1 or no option
  kWindowCompatible = 2,     // -T2
  kFullScreen = 3,           // -T3
};

// How the loader stores the target into the 32-bit field (the LX source
// type).  A field that receives an address (a pointer, DD OFFSET, MOV reg,
// imm32 with a DLL entry) is kOffset32; only the displacement of a CALL or
// JMP rel32 is kSelfRelative32 (stores target - (field address + 4)).
enum class LxSourceType : uint8_t {
  kOffset32 = 7,
  kSelfRelative32 = 8,
};

// What the field refers to (the LX target kind).
enum class LxTargetKind : uint8_t {
  kInternal = 0,       // targetObject + targetOffset of this module
  kImportOrdinal = 1,  // importModule + ordinalOrKey (an ordinal < 0xFFFF)
  kImportName = 2,     // importModule + ordinalOrKey (a key of importProcs)
};

// One load-time fixup.  The fields used per target kind:
//
//   field           kInternal              kImportOrdinal / kImportName
//   sourceObject    object holding the field(s): 1 code, 2 data
//   sourceOffset    offset of the first field in sourceObject
//   extraSources    further fields with the same target, all in the same
//                   4 KB page as sourceOffset (written as one source list)
//   targetObject    1 code, 2 data         unused
//   targetOffset    offset in targetObject unused
//   importModule    unused                 1-based index into importModules
//   ordinalOrKey    unused                 ordinal (1..0xFFFE), or the key
//                                          of an LxImportProc (>= 0x10000)
//
// The writer emits the records of each page in list order; a fixup with
// more than 255 fields becomes several source-list records.
struct LxFixup {
  LxSourceType sourceType = LxSourceType::kOffset32;
  LxTargetKind targetKind = LxTargetKind::kInternal;
  uint8_t sourceObject = 1;
  uint32_t sourceOffset = 0;
  std::vector<uint32_t> extraSources;
  uint8_t targetObject = 1;
  uint32_t targetOffset = 0;
  uint16_t importModule = 0;
  uint32_t ordinalOrKey = 0;
};

// An entry imported by name: keys are given as 0x10000, 0x10001, ... in
// list order; the writer stores the names in this order and refers to a
// name by its offset in the import procedure name table.
struct LxImportProc {
  uint32_t key = kFirstImportNameKey;
  std::string name;  // at most 127 characters
};

// One exported entry.  The list is in ascending ordinal order; gaps in the
// ordinals become empty entry-table bundles, so every entry keeps its
// ordinal.  An empty name gives an entry without a resident name.
struct LxExport {
  std::string name;       // exported name, may be empty
  uint16_t ordinal = 1;   // 1..65535
  uint8_t object = 1;     // 1 procedure (code), 2 variable (data)
  uint32_t offset = 0;    // label offset, or the variable's symbol offset
  // A variable of the uninitialised data: its symbol offset counts from the
  // end of the initialised data, so the entry gets offset + data size.
  bool uninitialised = false;
};

// One directory entry of a bound resource file, as stored in the resource
// table.  `object` is filled in by the writer (3 + index of the file).
#pragma pack(push, 1)
struct LxResourceEntry {
  uint16_t type;
  uint16_t id;
  uint32_t size;
  uint16_t object;
  uint32_t offset;  // of the resource within its file's data
};
#pragma pack(pop)
static_assert(sizeof(LxResourceEntry) == 14);

// A bound resource file: its data become one resource object.
struct LxResourceFile {
  std::vector<uint8_t> data;
  std::vector<LxResourceEntry> entries;
};

// The linked module as handed to the writer.
struct LxImage {
  LxModuleKind kind = LxModuleKind::kProgram;
  LxAppType appType = LxAppType::kPresentationManager;
  bool sharedData = false;          // -%M: the data object is shared
  // Library only: initialisation and termination run once per process
  // (module flags 0x4 and 0x40000000); cleared, once for all processes.
  bool libraryInitPerProcess = true;
  bool libraryTermPerProcess = true;
  std::string moduleName;           // upper-case base name, first resident name

  std::vector<uint8_t> code;        // code object bytes (CodeSize = size)
  std::vector<uint8_t> data;        // initialised data (DataSize = size)
  uint32_t uninitSize = 0;          // uninitialised data after `data`
  uint32_t stackSize = kDefaultStackSize;  // stack at the top of the data object
  uint32_t dataBase = 0;            // data object base; 0 = DefaultDataBase(code size)
  uint32_t entryOffset = 0;         // code offset of the entry point

  std::vector<LxFixup> fixups;
  std::vector<std::string> importModules;  // module 1, 2, ...; each 1..127 characters
  std::vector<LxImportProc> importProcs;
  std::vector<LxExport> exports;
  std::vector<LxResourceFile> resources;
  // The debug block (-D): written at a 512-byte boundary behind the
  // non-resident name table when not empty.  It refers to itself only by
  // offsets from its own start, so it can be built before its place is known.
  std::vector<uint8_t> debugBlock;
};

// A failure of the writer: a numbered error of tv::Diagnostics and the
// text shown with it.  `asmCode` is the code under which the assembler's
// error reporter shows the same failure (1 "File write error", 3 internal
// error, 255 "Illegal fixup type"); 0 for the name and export errors,
// which are numbered errors of the front end.
struct LxWriteError {
  int number = 0;
  std::string context;
  int asmCode = 0;
};

// The writer's errors, from the error tables.
constexpr int kLxErrFileWrite = kErrFileWrite;          // context: the path
constexpr int kLxErrIllegalName = kErrIllegalDll;       // an import module name that does not fit
constexpr int kLxErrIllegalExport = kErrIllegalExport;  // an export whose name, ordinal or object is bad
constexpr int kLxErrInternal = kErrInternal255;         // inconsistent input: a linker fault

// Codes of the assembler's error reporter.
constexpr int kLxAsmFileWrite = kAsmFileWrite;
constexpr int kLxAsmInternal = kAsmBadOperands;
constexpr int kLxAsmIllegalFixup = 255;  // shown as "Illegal fixup type"

// Lays the whole file out in memory.  False (and `error`) when the input
// cannot be written; `out` is then unspecified.
bool BuildLxFile(const LxImage &image, std::vector<uint8_t> &out, LxWriteError &error);

// Builds the file and writes it under a temporary name that is renamed to
// `path`, so a failure never leaves a file that looks complete.
bool WriteLxFile(const LxImage &image, const std::string &path, LxWriteError &error);

// The same for the compiler: a failure is a fatal error through `diag`
// (FatalError throws; nothing remains at `path`).
void WriteLxFile(const LxImage &image, const std::string &path, tv::Diagnostics &diag);

// The output path: for a library with a library output directory that
// directory, else the output directory; then the base name and ".DLL" or
// ".EXE".  Both directories may be in OS/2 or host spelling.
std::string LxOutputPath(LxModuleKind kind, const std::string &outputDir,
                         const std::string &libraryOutputDir, const std::string &baseName);

}  // namespace tv::lx
