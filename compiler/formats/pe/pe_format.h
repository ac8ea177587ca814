// On-disk records of the PE files this toolchain writes, as packed structs
// with their sizes checked.  All fields are little-endian; the writer and
// the reader copy them whole, so the host must be little-endian too.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tv::pe {

static_assert(std::endian::native == std::endian::little, "PE records are copied whole");

constexpr uint32_t kPeSignatureOffset = 0x100;
constexpr uint32_t kSectionTableOffset = 0x1F8;
constexpr uint16_t kMachine386 = 0x014C;
constexpr uint16_t kOptionalMagic = 0x010B;
constexpr uint16_t kProgramCharacteristics = 0x818E;
constexpr uint16_t kLibraryCharacteristics = 0xA18E;  // also "DLL" (0x2000)
constexpr uint16_t kCharacteristicsDll = 0x2000;
constexpr uint16_t kSubsystemGui = 2;
constexpr uint16_t kSubsystemConsole = 3;
constexpr uint32_t kCodeFlags = 0x60000020;       // code, execute, read
constexpr uint32_t kDataFlags = 0xC0000040;       // initialised data, read, write
constexpr uint32_t kReadOnlyFlags = 0x40000040;   // initialised data, read
constexpr uint32_t kSharedReadFlags = 0x50000040; // initialised data, shared, read
constexpr uint16_t kRelocHighLow = 3;             // 32-bit field adjusted by the load delta
constexpr uint32_t kDebugTypeCodeView = 2;

// Data directory indexes the writer fills.
enum DataDirectory : int {
  kDirExport = 0,
  kDirImport = 1,
  kDirResource = 2,
  kDirBaseReloc = 5,
  kDirDebug = 6,
  kDirText = 7,  // the fixed text block at the end of ".edata"
  kDirectoryCount = 16,
};

#pragma pack(push, 1)
struct MzHeader {
  char e_magic[2];
  uint16_t e_cblp, e_cp, e_crlc, e_cparhdr, e_minalloc, e_maxalloc, e_ss, e_sp;
  uint16_t e_csum, e_ip, e_cs, e_lfarlc, e_ovno;
  uint8_t reserved[32];
  uint32_t e_lfanew;
};
static_assert(sizeof(MzHeader) == 64);

struct CoffHeader {
  uint16_t machine;
  uint16_t numberOfSections;
  uint32_t timeDateStamp;
  uint32_t pointerToSymbolTable;
  uint32_t numberOfSymbols;
  uint16_t sizeOfOptionalHeader;
  uint16_t characteristics;
};
static_assert(sizeof(CoffHeader) == 20);

struct DataDirectoryEntry {
  uint32_t rva;
  uint32_t size;
};

struct OptionalHeader {
  uint16_t magic;
  uint8_t majorLinkerVersion, minorLinkerVersion;
  uint32_t sizeOfCode, sizeOfInitializedData, sizeOfUninitializedData;
  uint32_t addressOfEntryPoint, baseOfCode, baseOfData, imageBase;
  uint32_t sectionAlignment, fileAlignment;
  uint16_t majorOsVersion, minorOsVersion, majorImageVersion, minorImageVersion;
  uint16_t majorSubsystemVersion, minorSubsystemVersion;
  uint32_t win32VersionValue;
  uint32_t sizeOfImage, sizeOfHeaders, checkSum;
  uint16_t subsystem, dllCharacteristics;
  uint32_t sizeOfStackReserve, sizeOfStackCommit, sizeOfHeapReserve, sizeOfHeapCommit;
  uint32_t loaderFlags, numberOfRvaAndSizes;
  DataDirectoryEntry directories[kDirectoryCount];
};
static_assert(sizeof(OptionalHeader) == 224);

struct SectionHeader {
  char name[8];
  uint32_t virtualSize, virtualAddress, sizeOfRawData, pointerToRawData;
  uint32_t pointerToRelocations, pointerToLinenumbers;
  uint16_t numberOfRelocations, numberOfLinenumbers;
  uint32_t characteristics;
};
static_assert(sizeof(SectionHeader) == 40);

// The header image kept in memory: signature, file header, optional header
// and the five sections every file has.
struct PeHeaders {
  char signature[4];  // "PE\0\0"
  CoffHeader coff;
  OptionalHeader optional;
  SectionHeader sections[5];
};
static_assert(sizeof(PeHeaders) == 448);
static_assert(kPeSignatureOffset + offsetof(PeHeaders, sections) == kSectionTableOffset);

struct ImportDirectoryEntry {
  uint32_t lookupTable, timeDateStamp, forwarderChain, nameRva, slotsRva;
};
static_assert(sizeof(ImportDirectoryEntry) == 20);

struct ExportDirectory {
  uint32_t characteristics, timeDateStamp;
  uint16_t majorVersion, minorVersion;
  uint32_t nameRva, ordinalBase, addressCount, nameCount;
  uint32_t addressTableRva, namePointerRva, ordinalTableRva;
};
static_assert(sizeof(ExportDirectory) == 40);

struct ResourceDirectory {
  uint32_t characteristics, timeDateStamp;
  uint16_t majorVersion, minorVersion, namedEntries, idEntries;
};
static_assert(sizeof(ResourceDirectory) == 16);

struct ResourceDirectoryEntry {
  uint32_t nameOrId;
  uint32_t offset;  // high bit: a subdirectory; else a data entry
};
static_assert(sizeof(ResourceDirectoryEntry) == 8);

struct ResourceDataEntry {
  uint32_t dataRva, size, codePage, reserved;
};
static_assert(sizeof(ResourceDataEntry) == 16);

// The ".debug" section starts with one such entry (padded to 32 bytes).
struct DebugDirectory {
  uint32_t characteristics, timeDateStamp;
  uint16_t majorVersion, minorVersion;
  uint32_t type, sizeOfData, addressOfRawData, pointerToRawData;
};
static_assert(sizeof(DebugDirectory) == 28);
#pragma pack(pop)

constexpr uint32_t kDebugEntrySlot = 32;  // bytes the debug block reserves for it
constexpr uint32_t kResourceLeafDataEntry = 24;  // data entry within a leaf's 40 bytes

}  // namespace tv::pe
