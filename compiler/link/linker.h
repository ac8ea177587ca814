// The smart linker: puts the reachable procedures and all data of the
// linked units behind the module's own code, completes every reference
// and leaves an image that the executable writers take as it is.
//
//   while the module is compiled:  linker.LinkUnit(name)  per used unit
//   after the module:              linker.Run(exports, hooks)
//   then, a unit:                  UnitLinkSection(...) for its unit file
//         a program or library:    WriteExecutable(...) (PE or LX)
//
// Units are numbered 1..n in link order (used units first); a label's
// UnitNo is that number, 0 for the module's own.  A label's Offset is the
// linker's mark: -1 unmarked, -2 reached and not yet placed, else placed.
// The linker works on the code symbol tables and the code pool only; what
// the module itself adds at link time (type information, its variables,
// form data) comes through LinkModuleHooks.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "link/code_symbols.h"
#include "support/diag.h"
#include "support/memory.h"
#include "support/settings.h"
#include "units/link_section.h"
#include "units/unit_format.h"

namespace tv::link {

// What the linker knows of a unit it may link: the unit file found for it
// and the units it uses, in the order of its used-unit list.
struct LinkUnitInfo {
  std::string name;
  std::string unitPath;
  std::vector<std::string> usedNames;
  // The file's header as read or written earlier in the call, when known:
  // a kept link section read under the same header is taken without
  // opening the file again.
  std::optional<std::array<uint8_t, unit::kHeaderSize>> header;
};

// A unit file's link section as read, with the header bytes it was read
// under: the same bytes (the header holds the file's checksum) mean the
// same section.
struct ParsedLinkSection {
  std::array<uint8_t, unit::kHeaderSize> headerBytes{};
  unit::UnitHeaderRecord header{};
  unit::LinkSectionData data;
  // The labels that are not absent, by index: a unit's section has an
  // entry for every label of the units below it, mostly absent ones.
  std::vector<uint32_t> presentLabels;
  // The name each one has in the label table ("<unit>.NAME" for an
  // external ".NAME"), and that name's hash.
  std::vector<std::string> presentNames;
  std::vector<unsigned> presentHashes;
  // The names of the unit's own present labels, each terminated, in one
  // text (copied into the compiler heap once per link instead of label by
  // label), and where each present label's name begins in it (0 for an
  // external one).
  std::string ownNamesText;
  std::vector<uint32_t> ownNameAt;
  // Each linked-unit name's number (LinkUnitSource::UnitNameId): a unit
  // deep in a chain lists every unit below it, and each file that links
  // the unit looks them all up.
  std::vector<uint32_t> linkedIds;
  // The data symbols that are not absent, by index, with the name each has
  // in the symbol table ("<unit>.NAME" for an external ".NAME").
  struct PresentSymbol {
    uint32_t index;
    std::string name;
  };
  std::vector<PresentSymbol> presentInit, presentUninit;
};

class LinkUnitSource {
 public:
  virtual ~LinkUnitSource() = default;
  // nullptr when there is no unit information with a unit file.
  virtual const LinkUnitInfo *FindUnit(const std::string &name) = 0;
  // Whether FindUnit would find the unit, without building its entry.
  virtual bool HasUnit(const std::string &name) { return FindUnit(name) != nullptr; }
  // The link section read from this file earlier in the call, or nullptr;
  // a source that keeps none answers nullptr always.
  virtual std::shared_ptr<const ParsedLinkSection> KeptSection(const std::string &unitPath) {
    (void)unitPath;
    return nullptr;
  }
  virtual void KeepSection(const std::string &unitPath, std::shared_ptr<const ParsedLinkSection> section) {
    (void)unitPath;
    (void)section;
  }
  // A number for each unit name, 1 up, the same for as long as the
  // sections it keeps (their linkedIds hold these numbers).
  virtual uint32_t UnitNameId(const std::string &name) {
    return nameIds_.try_emplace(name, uint32_t(nameIds_.size() + 1)).first->second;
  }

 private:
  std::unordered_map<std::string, uint32_t> nameIds_;
};

// Unit information kept in a map (tools, tests and benchmarks).
class MapUnitSource : public LinkUnitSource {
 public:
  std::map<std::string, LinkUnitInfo> units;
  const LinkUnitInfo *FindUnit(const std::string &name) override {
    auto it = units.find(name);
    return it == units.end() ? nullptr : &it->second;
  }
};

// One linked unit.  Arrays are 1-based (entry 0 unused) in the unit's own
// serial numbering; an entry is the unit's own record, the defining unit's
// record for an external one, or null.
struct LinkedUnitRecord {
  std::string Name;
  unit::UnitHeaderRecord Header{};
  uint32_t CodeStart = 0;
  uint32_t UninitBase = 0;
  uint32_t InitBase = 0;  // read: offset in the code image; placed: base in the data
  // The section it was read from, kept for its linked-unit names: a unit
  // deep in a chain lists every unit below it, and the names are read at
  // each file that links it.
  std::shared_ptr<const ParsedLinkSection> Section;
  // Linked-unit name `index` (1-based; 0 is the empty name).
  const std::string &LinkedName(size_t index) const {
    static const std::string none;
    return index == 0 ? none : Section->data.linkedNames[index - 1];
  }
  std::vector<LabelRecord *> Labels;
  std::vector<DataSymbolRecord *> UninitSymbols;
  std::vector<DataSymbolRecord *> InitSymbols;
  uint32_t UninitSize = 0;
  uint32_t InitSize = 0;
  std::vector<std::string> DllNames;
  std::vector<std::string> ImportNames;  // entry 1 has the key 0x10000
  std::vector<unit::StoredFixup> Fixups;
  uint32_t TlsSize = 0;
  uint32_t codeImagePos = 0;  // file position of the code image
  std::vector<std::vector<uint8_t>> resourceFiles;  // for the resource binder
  bool hasDebugInfo = false;
  std::vector<uint8_t> debugInfo;  // for the debug information writer
};

// Link numbers are a byte; 0 is the module itself.
constexpr size_t kMaxLinkedUnits = 250;

// An EXPORTS entry as the link resolves it.
struct LinkExport {
  std::string internalName;
  std::string exportedName;
  uint16_t ordinal = 0;
  uint8_t object = 1;  // 1 procedure, 2 variable
  LabelRecord *label = nullptr;
  DataSymbolRecord *symbol = nullptr;
};

// The module's own steps inside the link, supplied by the code generator.
class LinkModuleHooks {
 public:
  virtual ~LinkModuleHooks() = default;
  virtual void ListLine(std::string_view text) {}
  // Type information of the module's managed variables and types.
  virtual void CreateModuleTypeInfo() {}
  // Switches the emitter to the initialised data.
  virtual void OpenDataSegment() {}
  // The module's variables; thread variables grow `tlsSize`, and
  // `unitsTlsSize` is what the linked units add (".!TLSSIZE!").
  virtual void EmitModuleVariables(uint32_t &tlsSize, uint32_t unitsTlsSize) {}
  virtual void EmitFormData() {}
  virtual void CloseDataSegment() {}
};

// The emitter's state that the linker moves forward.
struct LinkStreams {
  MemoryPool &code;       // code, then the initialised data
  uint32_t &codeOffset;   // end of the code
  uint32_t &dataBase;     // load address of the data object (fixed programs)
  bool unitMode = false;  // a unit is being compiled: nothing is copied
  bool library = false;
  Target target = Target::OS2;
  uint32_t stackSize = 65535;
};

class Linker {
 public:
  Linker(SymbolTables &tables, LinkStreams streams, AsmErrorSink &errors, Diagnostics &diag, LinkUnitSource &units)
      : t_(tables), s_(streams), errors_(errors), diag_(diag), units_(units) {}

  // Links the unit and, before it, the units it uses.
  void LinkUnit(const std::string &name, LinkModuleHooks &hooks);
  // The whole link step of the module just compiled, phase by phase.
  void Run(std::vector<LinkExport> &exports, LinkModuleHooks &hooks);

  const std::vector<LinkedUnitRecord> &Units() const { return units1_; }  // 1-based
  size_t UnitCount() const { return units1_.size() - 1; }
  // Code offset where each unit's code begins; entry n+1 ends the unit code.
  const std::vector<uint32_t> &UnitCodeStart() const { return unitCodeStart_; }
  uint32_t OwnCodeSize() const { return ownCodeSize_; }
  uint32_t TlsSize() const { return tlsSize_; }
  uint32_t UnitsTlsSize() const;
  AddressMode Mode() const;

  // The phases of Run, in order.
  void ResolveExports(std::vector<LinkExport> &exports);
  void PlaceUnits();
  void BuildImportThunks();
  void PlaceUnitData();
  void CloseDataSegment();
  void ResolveReferences();
  void ApplyWin32Relocations();
  // The 4 KB page rule: where a procedure that would start at `start` goes.
  uint32_t AvoidPageEnd(const LabelRecord &label, uint32_t start);

 private:
  // reading link sections (link_units.cpp)
  void LoadUnitLinkSection(const LinkUnitInfo &info);
  int ReadLinkSection(const LinkUnitInfo &info, std::shared_ptr<const ParsedLinkSection> section);
  std::shared_ptr<const ParsedLinkSection> ReadSectionFile(const LinkUnitInfo &info);
  size_t InsertPosition(const std::string &name) const;
  void RenumberFrom(size_t position);
  void ReadLabels(LinkedUnitRecord &u, int number, const ParsedLinkSection &section);
  void ReadOwnLabel(LinkedUnitRecord &u, int number, const unit::StoredLabel &l, LabelRecord *record);
  LabelRecord *ExternalLabel(const LinkedUnitRecord &u, const unit::StoredLabel &l, const std::string &full,
                             unsigned hash);
  void ReadSymbols(LinkedUnitRecord &u, int number, const ParsedLinkSection &section, bool initialised);
  int LinkedNumber(const std::string &name) const { return LinkedNumberOf(units_.UnitNameId(name)); }
  int LinkedNumberOf(uint32_t id) const { return id < linkedById_.size() ? linkedById_[id] : 0; }
  // The link number of linked-unit name `index` (1-based) of `u`, 0 when not linked.
  int LinkedNumberAt(const LinkedUnitRecord &u, size_t index) const {
    return index == 0 ? 0 : LinkedNumberOf(u.Section->linkedIds[index - 1]);
  }
  size_t &FirstLinker(uint32_t id) {
    if (id >= firstLinkerById_.size()) firstLinkerById_.resize(id + 1, 0);
    return firstLinkerById_[id];
  }
  void CheckBreak();

  // placing code (link_place.cpp)
  void MarkReached(LabelRecord *label);
  void PlaceUnitProcedures(int unit);
  bool LeftOut(const LabelRecord &label) const;
  void CopyUnitProcedures(int unit);
  void PatchProcedure(std::vector<uint8_t> &bytes, LabelRecord *label);
  void PatchDllReference(const LinkedUnitRecord &u, const ProcRefRecord &r, uint32_t at);
  LabelRecord *RefLabel(const LinkedUnitRecord &u, uint32_t serial);
  const std::string &UnitPathForCopy(const LinkedUnitRecord &u);
  void PlaceUnitInitData(LinkedUnitRecord &u, size_t number);

  SymbolTables &t_;
  LinkStreams s_;
  AsmErrorSink &errors_;
  Diagnostics &diag_;
  LinkUnitSource &units_;
  LinkModuleHooks *hooks_ = nullptr;
  std::vector<LinkedUnitRecord> units1_ = std::vector<LinkedUnitRecord>(1);
  // By unit name id: the unit's link number (0: not linked), and the first
  // linked unit (number) whose linked names hold it (0: none).
  std::vector<int> linkedById_;
  std::vector<size_t> firstLinkerById_;
  std::unordered_set<std::string> inProgress_;
  std::vector<uint32_t> unitCodeStart_;
  uint32_t ownCodeSize_ = 0;
  uint32_t tlsSize_ = 0;
};

}  // namespace tv::link
