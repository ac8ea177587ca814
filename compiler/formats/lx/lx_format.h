// On-disk records of the LX executable format, shared by the writer and
// the reader.  All values are little-endian; offsets marked "rel" count from
// the start of the LX header, the others from the start of the file.
#pragma once

#include <cstdint>

namespace tv::lx {

#pragma pack(push, 1)

// The DOS header of the stub in front of the LX header.
struct MzHeader {
  char e_magic[2];     // "MZ"
  uint16_t e_cblp;     // bytes in the last 512-byte block
  uint16_t e_cp;       // number of 512-byte blocks
  uint16_t e_crlc;     // relocations
  uint16_t e_cparhdr;  // header size in paragraphs
  uint16_t e_minalloc;
  uint16_t e_maxalloc;
  uint16_t e_ss;       // ours: 0x000A, so 16 * e_ss is the LX header offset
  uint16_t e_sp;
  uint16_t e_csum;
  uint16_t e_ip;
  uint16_t e_cs;
  uint16_t e_lfarlc;   // relocation table offset
  uint8_t e_reserved1[6];
  uint8_t e_reserved2[28];
  uint16_t e_lfanew;   // offset of the LX header (low word)
  uint16_t e_lfanew_high;
};
static_assert(sizeof(MzHeader) == 64);

struct LxHeader {
  char signature[2];               // 0x00 "LX"
  uint8_t byteOrder;               // 0x02 0 = little-endian
  uint8_t wordOrder;               // 0x03
  uint32_t formatLevel;            // 0x04
  uint16_t cpuType;                // 0x08 2 = 80386
  uint16_t osType;                 // 0x0A 1 = OS/2
  uint32_t moduleVersion;          // 0x0C
  uint32_t moduleFlags;            // 0x10
  uint32_t pageCount;              // 0x14 pages of all objects
  uint32_t eipObject;              // 0x18
  uint32_t eip;                    // 0x1C
  uint32_t espObject;              // 0x20
  uint32_t esp;                    // 0x24
  uint32_t pageSize;               // 0x28
  uint32_t pageOffsetShift;        // 0x2C
  uint32_t fixupSectionSize;       // 0x30
  uint32_t fixupSectionChecksum;   // 0x34
  uint32_t loaderSectionSize;      // 0x38
  uint32_t loaderSectionChecksum;  // 0x3C
  uint32_t objectTable;            // 0x40 rel
  uint32_t objectCount;            // 0x44
  uint32_t objectPageTable;        // 0x48 rel
  uint32_t iteratedPages;          // 0x4C
  uint32_t resourceTable;          // 0x50 rel, 0 without resources
  uint32_t resourceCount;          // 0x54
  uint32_t residentNameTable;      // 0x58 rel
  uint32_t entryTable;             // 0x5C rel
  uint32_t moduleDirectives;       // 0x60 rel
  uint32_t moduleDirectiveCount;   // 0x64
  uint32_t fixupPageTable;         // 0x68 rel
  uint32_t fixupRecordTable;       // 0x6C rel
  uint32_t importModuleTable;      // 0x70 rel
  uint32_t importModuleCount;      // 0x74
  uint32_t importProcTable;        // 0x78 rel
  uint32_t perPageChecksum;        // 0x7C rel
  uint32_t dataPages;              // 0x80
  uint32_t preloadPageCount;       // 0x84
  uint32_t nonResidentNameTable;   // 0x88
  uint32_t nonResidentNameLength;  // 0x8C
  uint32_t nonResidentNameChecksum;// 0x90
  uint32_t autoDataObject;         // 0x94
  uint32_t debugInfo;              // 0x98
  uint32_t debugLength;            // 0x9C
  uint32_t instancePreload;        // 0xA0
  uint32_t instanceDemand;         // 0xA4
  uint32_t heapSize;               // 0xA8
  uint32_t stackSize;              // 0xAC
  uint8_t reserved[20];            // 0xB0
};
static_assert(sizeof(LxHeader) == 196);

struct LxObjectEntry {
  uint32_t virtualSize;
  uint32_t baseAddress;
  uint32_t flags;
  uint32_t firstPage;  // 1-based index into the object page table
  uint32_t pageCount;
  uint32_t reserved;
};
static_assert(sizeof(LxObjectEntry) == 24);

struct LxPageEntry {
  uint32_t dataOffset;  // from the data pages offset, shifted by the page offset shift
  uint16_t dataSize;
  uint16_t flags;       // 0 = plain page
};
static_assert(sizeof(LxPageEntry) == 8);

#pragma pack(pop)

constexpr uint32_t kLxHeaderOffset = 0xA0;  // where the writer puts the LX header

// Module flags.
constexpr uint32_t kModLibraryInitPerProcess = 0x4;
constexpr uint32_t kModInternalFixupsRemoved = 0x10;
constexpr uint32_t kModExternalFixupsRemoved = 0x20;
constexpr uint32_t kModAppTypeMask = 0x700;
constexpr uint32_t kModLibrary = 0x8000;
constexpr uint32_t kModPhysicalDriver = 0x18000;
constexpr uint32_t kModVirtualDriver = 0x28000;
constexpr uint32_t kModTypeMask = 0x38000;
constexpr uint32_t kModLibraryTermPerProcess = 0x40000000;

// Object flags.
constexpr uint32_t kObjRead = 0x1;
constexpr uint32_t kObjWrite = 0x2;
constexpr uint32_t kObjExecute = 0x4;
constexpr uint32_t kObjResource = 0x8;
constexpr uint32_t kObjDiscardable = 0x10;
constexpr uint32_t kObjShared = 0x20;
constexpr uint32_t kObjBig = 0x2000;  // 32-bit

// Page flags.
constexpr uint16_t kPagePlain = 0;
constexpr uint16_t kPageIterated = 1;
constexpr uint16_t kPageInvalid = 2;
constexpr uint16_t kPageZeroFilled = 3;
constexpr uint16_t kPageRange = 4;
constexpr uint16_t kPageCompressed = 5;

// Fixup source types (low nibble) and flags.
constexpr uint8_t kSrcTypeMask = 0x0F;
constexpr uint8_t kSrcAlias = 0x10;
constexpr uint8_t kSrcList = 0x20;
// Fixup target flags.
constexpr uint8_t kTgtKindMask = 0x03;
constexpr uint8_t kTgtInternal = 0;
constexpr uint8_t kTgtImportOrdinal = 1;
constexpr uint8_t kTgtImportName = 2;
constexpr uint8_t kTgtInternalEntry = 3;
constexpr uint8_t kTgtAdditive = 0x04;
constexpr uint8_t kTgtOffset32 = 0x10;
constexpr uint8_t kTgtAdditive32 = 0x20;
constexpr uint8_t kTgtObject16 = 0x40;
constexpr uint8_t kTgtOrdinal8 = 0x80;

// Entry table bundle types.
constexpr uint8_t kBundleUnused = 0;
constexpr uint8_t kBundle16 = 1;
constexpr uint8_t kBundleGate286 = 2;
constexpr uint8_t kBundle32 = 3;
constexpr uint8_t kBundleForwarder = 4;
constexpr uint8_t kEntryExported = 0x1;

}  // namespace tv::lx
