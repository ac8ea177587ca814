// Input records of the PE (Win32) executable writer, and its entry points.
//
// The linker fills one PeImage after its Win32 passes: every call of a DLL
// entry already goes through a six-byte thunk (FF 25 + the absolute address
// of an import address slot), and every absolute address in the code holds
// its final value for the image base 0x400000.  The writer lays the file
// out as
//
//   MZ stub | "PE" | COFF header | optional header | section headers
//   | CODE | DATA | .idata | .edata | .reloc | .rsrc | .debug
//
// with every section at a 64 KB step in memory and a 512-byte step in the
// file (".rsrc" only with resources, ".debug" only with a debug block).
// The import address slots lie where PeImportSlotAddress() says; the linker
// stores those addresses into its thunks, so both sides share that one
// computation.
//
// Preconditions the writer checks (a violation is a numbered error, never a
// broken file): fixups are of kind 7 or 8 and their fields lie in the code;
// import modules exist; export ordinals run 1..m in list order; resource
// data entries stay inside the resource section.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv::pe {

constexpr uint32_t kImageBase = 0x400000;
constexpr uint32_t kCodeRva = 0x10000;          // the code section's address
constexpr uint32_t kSectionAlignment = 0x10000;
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kHeadersSize = 0x400;        // stub and headers, then CODE
constexpr uint32_t kRelocPageSize = 4096;
constexpr uint32_t kDefaultStackSize = 65535;
constexpr uint32_t kDefaultHeapSize = 0x100000;
constexpr uint32_t kImportByOrdinal = 0x80000000;  // slot value: 0x80000000 + ordinal

enum class PeModuleKind : uint8_t { kProgram, kLibrary };

// Application type, the -T option: kGui (-T1 or none) gives subsystem 2,
// the two character-mode types (-T2, -T3) subsystem 3.
enum class PeAppType : uint8_t { kGui = 1, kWindowCompatible = 2, kFullScreen = 3 };

// The two fixup kinds the Win32 link leaves.
enum class PeFixupKind : uint8_t {
  kAbsolute = 7,  // a 32-bit code field holding an absolute address: relocated
  kImport = 8,    // the address field of one import thunk: gets one import slot
};

// One record of the link's fixup list, in list order.
//
//   field       kAbsolute                 kImport
//   offset      the field in the code     the thunk's address field (unused here)
//   module      unused                    1-based index into dllNames
//   ordinal     unused                    the ordinal when importName is empty
//   importName  unused                    the entry's name; empty: by ordinal
//
// Every kImport record gets its own slot and, if named, its own hint/name
// entry, also when another record imports the same entry.
struct PeFixup {
  uint8_t kind = uint8_t(PeFixupKind::kAbsolute);  // anything but 7 or 8 is refused
  uint32_t offset = 0;
  uint16_t module = 0;
  uint16_t ordinal = 0;
  std::string importName;
};

// One exported entry; the list is in ascending ordinal order 1..m.  The
// export address table keeps that order; the name table is sorted.
struct PeExport {
  std::string name;      // exported name, may be empty
  uint16_t ordinal = 1;
  uint8_t object = 1;    // 1 procedure (code), 2 variable (data)
  uint32_t offset = 0;   // label offset, or the variable's symbol offset
  // A variable of the uninitialised data: its symbol offset counts from the
  // end of the initialised data.
  bool uninitialised = false;
};

// The resource directory as the resource reader leaves it after merging all
// bound files into the first record.  The parts are stored bytes of the PE
// resource tree; the writer copies them in order and only adds the
// section's address to each data entry's offset.
struct PeResourceLeaf {
  std::array<uint8_t, 8> entry{};     // the type subdirectory's entry for it
  // language subdirectory (16), language entry (8), data entry (16): the
  // data entry's first dword is the data offset from the section start.
  std::array<uint8_t, 40> parts{};
};

struct PeResourceType {
  std::array<uint8_t, 8> entry{};          // root directory entry
  std::array<uint8_t, 16> subdirectory{};
  std::vector<PeResourceLeaf> resources;
};

struct PeResourceFile {
  bool hasRoot = false;                    // after the merge only the first record
  std::array<uint8_t, 16> root{};
  std::vector<PeResourceType> types;
  std::vector<uint8_t> data;               // written at the next multiple of 4
};

// Builds the debug block for the ".debug" section at this file position
// and relative address.  The block starts with a 32-byte debug directory
// entry, which the writer fills in (CodeView type, size, address and file
// position of what follows it); the rest is the writer's business.
using PeDebugBlockWriter =
    std::function<std::vector<uint8_t>(uint32_t filePosition, uint32_t rva)>;

// The linked module as handed to the writer.
struct PeImage {
  PeModuleKind kind = PeModuleKind::kProgram;
  PeAppType appType = PeAppType::kGui;
  std::string baseName;            // output base name: the export module name
  uint32_t timeStamp = 0;          // the output file's packed date and time

  std::vector<uint8_t> code;       // CodeSize = size
  std::vector<uint8_t> data;       // initialised data, DataSize = size
  uint32_t uninitSize = 0;         // uninitialised data behind `data`
  uint32_t stackSize = kDefaultStackSize;
  uint32_t heapSize = kDefaultHeapSize;
  uint32_t entryOffset = 0;        // code offset of the entry point

  std::vector<PeFixup> fixups;
  std::vector<std::string> dllNames;  // module 1, 2, ...; without ".dll"
  std::vector<PeExport> exports;
  std::vector<PeResourceFile> resources;
  PeDebugBlockWriter debugBlock;   // empty: no -D, no ".debug" section
};

// A failure of the writer: a numbered error and the text shown with it.
// `asmCode` is the code under which the assembler's error reporter shows
// it (1 "File write error", 3 internal error, 255 "Illegal fixup type").
struct PeWriteError {
  int number = 0;
  std::string context;
  int asmCode = 0;
};

constexpr int kPeErrFileWrite = 35;      // "File write error" (context: the path)
constexpr int kPeErrIllegalExport = 54;  // an export whose ordinal or object is bad
constexpr int kPeErrInternal = 255;      // inconsistent input: a linker fault
constexpr int kPeAsmFileWrite = 1;
constexpr int kPeAsmInternal = 3;
constexpr int kPeAsmIllegalFixup = 255;

// Lays the whole file out in memory.  False (and `error`) when the input
// cannot be written; `out` is then unspecified.
bool BuildPeFile(const PeImage &image, std::vector<uint8_t> &out, PeWriteError &error);

// Builds the file and writes it under a temporary name that is renamed to
// the host path `path`, so a failure never leaves a file that looks complete
// (an older file of that name is removed then).
bool WritePeFile(const PeImage &image, const std::string &path, PeWriteError &error);

// The output path: the output directory ('/' or '\' separators), the base
// name and ".DLL" for a library or ".EXE".
std::string PeOutputPath(PeModuleKind kind, const std::string &outputDir,
                         const std::string &baseName);

// Addresses the linker needs before the file is written.  V(x) is the next
// multiple of 64 KB above x (64 KB more when x is one already).
constexpr uint32_t PeVirtualSize(uint32_t size) { return (size / kSectionAlignment + 1) * kSectionAlignment; }
constexpr uint32_t PeFileSize(uint32_t size) { return (size + kFileAlignment - 1) / kFileAlignment * kFileAlignment; }
constexpr uint32_t PeDataRva(uint32_t codeSize) { return kCodeRva + PeVirtualSize(codeSize); }
// The import section follows the data section, whose memory holds the
// initialised data, the stack and the uninitialised data.
constexpr uint32_t PeImportRva(uint32_t codeSize, uint32_t dataSize, uint32_t stackSize,
                               uint32_t uninitSize) {
  return PeDataRva(codeSize) + PeVirtualSize(dataSize + stackSize + uninitSize);
}

// Offset in the import section of the slot of every kImport record, in the
// order of `fixups` (0 for other kinds).  Module m's slots follow those of
// modules 1..m-1, each module's list closed by one zero slot.
std::vector<uint32_t> PeImportSlotOffsets(const std::vector<PeFixup> &fixups, size_t moduleCount);

// The absolute address the thunk of fixups[index] jumps through.
uint32_t PeImportSlotAddress(const PeImage &image, size_t index);

}  // namespace tv::pe
