// The code symbol tables and reference records of one compiled file: named code labels,
// the two data symbol tables, numbered local labels, the references each
// procedure makes (kept for the smart linker and unit files), the
// references resolved once linking is done, load-time fixups, the DLL
// module name table, the entry names imported by name and the inline
// assembler's EQU names.
//
// All records live in the compiler heap and die with it; the tables are
// made anew for every compiled file.  Names are kept as copies in the heap
// and compared by text (equal names need not share one address).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/asm_errors.h"
#include "support/memory.h"

namespace tv {

struct ProcRefRecord;
struct LocalLabelRecord;

struct LabelRecord {
  const char *Name;
  uint32_t Serial;
  int32_t Offset;  // -1 referenced, not defined; while linking -2 = marked
  uint32_t FilePos;
  uint32_t Size;
  ProcRefRecord *Refs;
  uint8_t Used;
  uint8_t UnitNo;
  uint8_t StoredUnitNo;
  uint8_t CodeUnitNo;
  LabelRecord *nextInBucket;
  LocalLabelRecord *LocalLabels;
  LabelRecord *nextInOrder;
  uint32_t Hash;  // of Name, kept by the table
};

struct DataSymbolRecord {
  const char *Name;
  uint32_t Serial;
  int32_t Offset;  // -1 referenced, not defined
  uint32_t UnitOffset;
  uint8_t Flags;   // bit 0: thread variable
  uint8_t UnitNo;
  uint8_t Used;
  DataSymbolRecord *nextInBucket;
  DataSymbolRecord *nextInOrder;
  uint32_t Hash;  // of Name, kept by the table
};

struct LocalLabelRecord {
  int32_t Number;
  int32_t Offset;
  LocalLabelRecord *next;
};

// References a procedure makes, relative to its start.
enum ProcRefKind : uint8_t {
  prCall = 1,            // E8 rel32 of a named procedure; Target = label serial
  prDataAddress = 2,     // dword holding the addend; Target = data serial, Flag 1 init / 2 uninit
  prLocalAddress = 3,    // absolute address inside the procedure; Target = its offset
  prLabelAddress = 4,    // absolute address of a named label; Target = label serial
  prDllCall = 5,         // CALL of a DLL entry by ordinal; Flag = module number
  prDllByName = 6,       // CALL of a DLL entry by name; Target = import-name number
  prDllAddress = 7,      // absolute address of a DLL entry by ordinal (DD, DLLOFFSET)
  prDllAddressByName = 8,  // absolute address of a DLL entry by name; Target = import-name number
};

struct ProcRefRecord {
  uint8_t Kind;
  uint32_t Offset;
  uint32_t Target;
  uint8_t Flag;
  ProcRefRecord *next;
};

// References resolved by Make_Undefs.
enum UndefKind : uint8_t {
  urNearJcc = 1,        // rel32 at Offset+2 to a local label
  urDataSymbol = 2,     // dword: data address of TargetName
  urCallProc = 3,       // rel32 at Offset+1 to TargetLabel
  urLocalAddress = 5,   // dword: code address of a local label
  urLabelAddress = 6,   // dword: code address of TargetLabel
  urDataOffset = 7,     // "DD OFFSET(name)"; as urDataSymbol
  urNearJmp = 8,        // rel32 at Offset+1 to a local label
  urShortJump = 9,      // rel8 at Offset+1 to a local label
};

struct UndefRefRecord {
  uint8_t Kind;
  uint32_t Offset;
  int32_t Line;
  int32_t TargetNumber;      // local label number (kinds 1, 5, 8, 9)
  const char *TargetName;    // data symbol name (kinds 2, 7)
  LabelRecord *TargetLabel;  // named label (kinds 3, 6)
  LabelRecord *Procedure;
  UndefRefRecord *next;
};

// Load-time fixups.  Kinds 7 and 8 are the LX source types of a 32-bit
// offset and a 32-bit self-relative field (the displacement of a CALL to
// an import).  Kind 9 is a 32-bit field that receives the absolute address
// of a DLL entry (DD of an entry, MOV reg,DLLOFFSET): an LX 32-bit offset
// with an import target, never redirected to a call thunk.
enum FixupKind : uint8_t {
  fxInternal = 7,
  fxImportCall = 8,
  fxImportAddress = 9,
};
inline bool IsImportFixup(uint8_t kind) { return kind == fxImportCall || kind == fxImportAddress; }

struct FixupOffset {
  uint32_t Offset;
  FixupOffset *next;
};

struct ImportNameRecord {
  uint32_t Number;
  char Name[64];
  ImportNameRecord *next;
};

struct FixupRecord {
  uint8_t Kind;
  uint32_t Target;   // kind 7: offset in the object; imports: ordinal or import-name number
  uint16_t Object;   // kind 7: 1 code, 0 data; imports: module number (1-based)
  uint32_t Offset;
  uint16_t ExtraCount;
  FixupOffset *ExtraOffsets;
  ImportNameRecord *ImportName;
  FixupRecord *next;
  FixupOffset *extraTail;  // append point of ExtraOffsets
};

struct EquSymbolRecord {
  const char *Name;
  const char *Text;  // null for a numeric frame offset
  int32_t Value;
  EquSymbolRecord *next;
};

constexpr uint32_t kImportByName = 0xFFFF;
constexpr uint32_t kFirstImportNumber = 0x10000;
constexpr int kMaxDllNames = 99;
// A DLL name has at most 10 characters (the longest the front end
// accepts) and a zero.
constexpr int kDllNameSlot = 11;

// One hash table of named records and their declaration order.  The
// buckets double when there are more records than buckets, so that a
// lookup stays short in modules that link thousands of procedures.
template <class Record>
struct NamedTable {
  std::vector<Record *> bucket = std::vector<Record *>(256);
  Record *first = nullptr;
  Record *last = nullptr;
  uint32_t count = 0;

  static unsigned HashOf(std::string_view name) {
    unsigned h = 0;
    for (unsigned char c : name) h = h * 31 + c;
    return h;
  }
  // Each record keeps its name's hash: a lookup compares names only where
  // the hashes agree, and growing the buckets hashes no name again.
  Record *Find(std::string_view name) const { return Find(name, HashOf(name)); }
  Record *Find(std::string_view name, unsigned hash) const {
    for (Record *r = bucket[hash & (bucket.size() - 1)]; r; r = r->nextInBucket)
      if (r->Hash == hash && name == r->Name) return r;
    return nullptr;
  }
  Record *FindSerial(uint32_t serial) const {
    for (Record *r = first; r; r = r->nextInOrder)
      if (r->Serial == serial) return r;
    return nullptr;
  }
  // Buckets for `n` records in all, grown once instead of doubling on the way.
  void Reserve(size_t n) {
    size_t buckets = bucket.size();
    while (buckets < n) buckets *= 2;
    if (buckets != bucket.size()) Rehash(buckets);
  }
  Record *Add(Arena &heap, std::string_view name) { return Add(heap, name, HashOf(name)); }
  // `stored`, when given, is `name` kept in `heap` already (terminated).
  Record *Add(Arena &heap, std::string_view name, unsigned hash, const char *stored = nullptr) {
    Record *r = heap.New<Record>();
    r->Name = stored ? stored : heap.CopyText(name);
    r->Hash = hash;
    r->Serial = ++count;
    r->Offset = -1;
    (last ? last->nextInOrder : first) = r;
    last = r;
    if (count > bucket.size()) Rehash(bucket.size() * 2);
    else Link(r);
    return r;
  }

 private:
  void Link(Record *r) {
    Record *&head = bucket[r->Hash & (bucket.size() - 1)];
    r->nextInBucket = head;
    head = r;
  }
  void Rehash(size_t buckets) {
    bucket.assign(buckets, nullptr);
    for (Record *r = first; r; r = r->nextInOrder) Link(r);
  }
};

// How references to addresses are completed.
enum class AddressMode : uint8_t {
  FixedProgram,  // an OS/2 program: addresses are final at link time
  Relocatable,   // a library, or any Win32 program: kind-7 fixups
  Unit,          // a unit: procedure references for the linker
};

constexpr uint32_t kCodeBase = 0x10000;  // code object of an OS/2 program
constexpr uint32_t kInitialDataBase = 0x20000;

// The tables' contents, made anew for every compiled file.
struct SymbolTableData {
  NamedTable<LabelRecord> labels;
  NamedTable<DataSymbolRecord> initVars;
  NamedTable<DataSymbolRecord> uninitVars;
  uint32_t initSize = 0;    // size of the initialised data
  uint32_t uninitSize = 0;  // size of the uninitialised data

  UndefRefRecord *undefFirst = nullptr;
  UndefRefRecord *undefLast = nullptr;

  FixupRecord *fixupFirst = nullptr;
  FixupRecord *fixupLast = nullptr;
  FixupRecord *importRunFirst = nullptr;  // the contiguous run of import fixups
  uint32_t lastFixupTarget = 0;

  ImportNameRecord *importFirst = nullptr;
  ImportNameRecord *importLast = nullptr;
  uint32_t importCount = 0;

  std::array<std::array<char, kDllNameSlot>, kMaxDllNames + 1> dllNames{};  // 1-based
  int dllCount = 0;

  EquSymbolRecord *equFirst = nullptr;
};

// The tables with the operations that keep them consistent.  Records are
// allocated in `heap`; bad definitions end the compilation through
// `errors`.
class SymbolTables : public SymbolTableData {
 public:
  SymbolTables(Arena &heap, AsmErrorSink &errors) : heap_(heap), errors_(errors) {}
  void Reset() {
    static_cast<SymbolTableData &>(*this) = SymbolTableData{};
    localIndex_.clear();
  }

  const char *CopyName(std::string_view name) { return heap_.CopyText(name); }

  LabelRecord *FindLabel(std::string_view name) const { return labels.Find(name); }
  // offset -1: a reference (the label is made when missing).
  LabelRecord *DefineLabel(std::string_view name, int32_t offset) { return DefineLabel(name, offset, labels.HashOf(name)); }
  // The same with the name's hash (NamedTable::HashOf) known; a label made
  // here takes `stored` as its name when given (`name` kept in the heap,
  // terminated: CopyName).
  LabelRecord *DefineLabel(std::string_view name, int32_t offset, unsigned hash, const char *stored = nullptr);
  DataSymbolRecord *FindInitVar(std::string_view name) const { return initVars.Find(name); }
  DataSymbolRecord *FindUninitVar(std::string_view name) const { return uninitVars.Find(name); }
  // Uninitialised first.
  DataSymbolRecord *FindVar(std::string_view name) const;
  // size 0: a reference.
  DataSymbolRecord *DefineInitVar(std::string_view name, uint32_t size);
  DataSymbolRecord *DefineUninitVar(std::string_view name, uint32_t size);
  // The offset of numbered label `number` in `proc` (the newest when
  // defined twice).  An index per procedure, extended by the labels
  // defined since the last look-up, keeps this constant in time.
  bool FindLocalLabel(const LabelRecord *proc, int32_t number, int32_t &offset);

  void AddProcRef(LabelRecord *proc, uint8_t kind, uint32_t offset, uint32_t target, uint8_t flag);
  UndefRefRecord *AddUndefRef(uint8_t kind, uint32_t offset, int32_t line, LabelRecord *proc);
  // Adds a fixup (import fixups of one target in one page share a record);
  // returns the target, for an import by name its import-name number.
  uint32_t AddFixup(uint32_t target, uint32_t offset, uint16_t object, uint8_t kind, std::string_view name);
  // The 1-based number of a DLL module name, added when new.
  int GetDllIndex(std::string_view name);

  EquSymbolRecord *AddEqu(std::string_view name);
  const EquSymbolRecord *FindEqu(std::string_view name) const;
  void FreeEquList() { equFirst = nullptr; }

 private:
  DataSymbolRecord *DefineVar(NamedTable<DataSymbolRecord> &table, uint32_t &segmentSize, std::string_view name,
                              uint32_t size);

  struct LocalIndex {
    const LocalLabelRecord *indexed = nullptr;  // the list head when last indexed
    std::unordered_map<int32_t, int32_t> offsets;
  };

  Arena &heap_;
  AsmErrorSink &errors_;
  std::unordered_map<const LabelRecord *, LocalIndex> localIndex_;
};

}  // namespace tv
