// The unit file format: the 240-byte header, the record codes of the
// interface pools and the limits of the unit tables.
//
// A unit file is, in order: header, used-unit list, name pool, type pool,
// declaration pool, link section (code, labels, references; written by the
// linker, empty until then), symbol-information stream.  All integers are
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/bytes.h"
#include "support/settings.h"

namespace tv::unit {

constexpr size_t kHeaderSize = 240;

#pragma pack(push, 1)
struct UnitHeaderRecord {
  char Magic[6];            // +0   "TVU30" (OS/2) or "TVW30" (Win32), zero byte
  char Name[64];            // +6   upper case, zero-terminated
  char MixedName[64];       // +70  as written in the UNIT heading
  uint16_t Zero134;         // +134 compared by the currency check
  uint8_t UsedCount;        // +136 entries of the used-unit list
  uint8_t LinkedCount;      // +137 linked-unit names of the link section
  uint32_t Checksum;        // +138 CRC-32 of the whole file (this field as zero)
  uint32_t LinkPos;         // +142 file position of the link section
  uint32_t ComponentPos;    // +146 component registrations in the link section
  uint32_t SymbolInfoPos;   // +150 symbol-information stream
  uint32_t TypePoolSize;    // +154
  uint32_t NamePoolSize;    // +158
  uint32_t DeclPoolSize;    // +162
  uint32_t LinkLength;      // +166 link section including the code image
  uint32_t LinkPoolLength;  // +170
  uint32_t LabelCount;      // +174
  uint32_t Zero178;         // +178
  uint32_t InitDataOffset;  // +182 in the code image
  uint32_t InitSymbolCount; // +186
  uint32_t Zero190;         // +190
  uint32_t InitDataSize;    // +194
  uint32_t UninitSymbolCount;  // +198
  uint32_t Zero202;         // +202
  uint32_t UninitDataSize;  // +206
  uint8_t DllNameCount;     // +210
  uint32_t ImportByNameCount;  // +211
  uint32_t FixupCount;      // +215
  uint32_t CodeImagePos;    // +219
  uint8_t HasDebugInfo;     // +223
  uint32_t DebugInfoOffset; // +224 in the link pool
  uint32_t ResourcesEnd;    // +228 link-pool offset after the bound resources
  uint32_t ThreadVarSize;   // +232
  uint32_t FileLength;      // +236 length of the whole file (0 in files of older writers)
};
#pragma pack(pop)

static_assert(sizeof(UnitHeaderRecord) == kHeaderSize);
static_assert(offsetof(UnitHeaderRecord, MixedName) == 70);
static_assert(offsetof(UnitHeaderRecord, Zero134) == 134);
static_assert(offsetof(UnitHeaderRecord, UsedCount) == 136);
static_assert(offsetof(UnitHeaderRecord, Checksum) == 138);
static_assert(offsetof(UnitHeaderRecord, SymbolInfoPos) == 150);
static_assert(offsetof(UnitHeaderRecord, TypePoolSize) == 154);
static_assert(offsetof(UnitHeaderRecord, NamePoolSize) == 158);
static_assert(offsetof(UnitHeaderRecord, DeclPoolSize) == 162);
static_assert(offsetof(UnitHeaderRecord, Zero178) == 178);
static_assert(offsetof(UnitHeaderRecord, DllNameCount) == 210);
static_assert(offsetof(UnitHeaderRecord, ImportByNameCount) == 211);
static_assert(offsetof(UnitHeaderRecord, CodeImagePos) == 219);
static_assert(offsetof(UnitHeaderRecord, HasDebugInfo) == 223);
static_assert(offsetof(UnitHeaderRecord, ThreadVarSize) == 232);
static_assert(offsetof(UnitHeaderRecord, FileLength) == 236);

inline const char *MagicOf(Target target) { return target == Target::Win32 ? "TVW30" : "TVU30"; }
inline const char *UnitExtension(Target target) { return target == Target::Win32 ? ".TVW" : ".TVU"; }

inline UnitHeaderRecord HeaderFromBytes(const uint8_t *bytes) {
  UnitHeaderRecord h;
  std::memcpy(&h, bytes, kHeaderSize);
  return h;
}
inline std::string HeaderName(const UnitHeaderRecord &h) { return std::string(h.Name, strnlen(h.Name, sizeof h.Name)); }

// Two headers describe the same interface and link section: magic, the
// counts and the pool, link and checksum fields are equal.  Names are not
// compared.
bool HeadersEqual(const UnitHeaderRecord &a, const UnitHeaderRecord &b);

// ---- type references and pool codes -------------------------------------
constexpr uint32_t kPredefinedRef = 0xF0000000u;  // + predefined type number
constexpr uint32_t kPoolRef = 0xE0000000u;        // + offset in this type pool
constexpr uint32_t kLowestRef = 0x20000000u;      // below: invalid
constexpr uint32_t kPoolEnd = 0xFFFFFFFFu;

enum PoolCode : uint8_t {
  kTypeForeign = 40,   // a type identifier of another unit (or predefined)
  kTypeNamed = 41,     // a named type identifier / descriptor follows
  kTypeHidden = 42,    // an anonymous type identifier
  kListEnd = 43,
  kParamOrField = 44,
  kMethodObjProc = 45,
  kMethodObjFunc = 46,
  kMethodClassProc = 47,
  kMethodClassFunc = 48,
  kMethodCtor = 49,
  kMethodDtor = 50,
  kMemberProperty = 51,
  kTypeKnown = 52,     // a type identifier already described
};

enum DeclCode : uint8_t { kDeclFunction = 1, kDeclProcedure = 2, kDeclVariable = 3, kDeclConstant = 4 };

// Flags of type entries 41/42.
constexpr uint8_t kTypeFlagInterface = 1;
constexpr uint8_t kTypeFlagPublished = 2;
// Flags of declaration records.
constexpr uint8_t kDeclFlagPublished = 2;
constexpr uint8_t kDeclFlagImported = 4;      // routines: from a DLL
constexpr uint8_t kDeclFlagImportByName = 8;  // routines: by entry name
constexpr uint8_t kDeclFlagAbsolute = 4;      // variables
constexpr uint8_t kDeclFlagAux2 = 8;          // variables
constexpr uint8_t kDeclFlagThreadVar = 0x10;  // variables

// Pool states (first byte of a cached type or declaration pool).
constexpr uint8_t kPoolNotEntered = 0;
constexpr uint8_t kPoolReadAhead = 1;
constexpr uint8_t kPoolEntered = 2;

// ---- limits ----------------------------------------------------------------
constexpr size_t kMaxCachedUnits = 249;   // slots of the unit cache
constexpr size_t kMaxUsedUnits = 255;     // entries of one used-unit list (a byte)
constexpr size_t kMaxUnitName = 63;       // unit names in the header
constexpr int kMaxNesting = 200;          // type descriptors inside each other

constexpr const char *kIllegalUnitFile = "Illegal Unit file or wrong version:";

// A malformed unit file or pool.  Raised inside the readers and turned into
// fatal error 6 naming the file by the entry points.
// A unit file that does not read back: the one reader's error, or a
// check of the unit reader naming what is wrong.
using UnitFormatError = BytesError;

}  // namespace tv::unit
