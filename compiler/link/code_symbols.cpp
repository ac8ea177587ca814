// Code symbol tables, reference records, fixups, the DLL name table,
// import names and EQU names.
#include <cstring>
#include <vector>

#include "link/code_symbols.h"
#include "link/link_errors.h"

namespace tv {

// A reference and the definition meet in one record, whichever comes first: the first call adds it
// with Offset -1, and a call with a real offset fills that in. `hash` must be HashOf(name), as
// Find compares names only where the hashes agree.
LabelRecord *SymbolTables::DefineLabel(std::string_view name, int32_t offset, unsigned hash, const char *stored) {
  LabelRecord *label = labels.Find(name, hash);
  if (!label) label = labels.Add(heap_, name, hash, stored);
  if (offset == -1) return label;
  if (label->Offset != -1) errors_.AsmError(kAsmDuplicateProc, name);
  label->Offset = offset;
  return label;
}

DataSymbolRecord *SymbolTables::FindVar(std::string_view name) const {
  if (DataSymbolRecord *s = uninitVars.Find(name)) return s;
  return initVars.Find(name);
}

DataSymbolRecord *SymbolTables::DefineVar(NamedTable<DataSymbolRecord> &table, uint32_t &segmentSize,
                                          std::string_view name, uint32_t size) {
  unsigned hash = table.HashOf(name);
  DataSymbolRecord *sym = table.Find(name, hash);
  if (!sym) sym = table.Add(heap_, name, hash);
  // A reference leaves the segment size alone and a new symbol's Offset at -1, so a definition can
  // still follow.
  if (size == 0) return sym;
  if (sym->Offset != -1) errors_.AsmError(kAsmDuplicateIdent, name);
  // The variable starts where the segment ended: with 8 bytes taken, a 4-byte variable gets offset
  // 8 and the size becomes 12. Nothing is rounded up for alignment.
  sym->Offset = int32_t(segmentSize);
  segmentSize += size;
  return sym;
}

DataSymbolRecord *SymbolTables::DefineInitVar(std::string_view name, uint32_t size) {
  return DefineVar(initVars, initSize, name, size);
}

DataSymbolRecord *SymbolTables::DefineUninitVar(std::string_view name, uint32_t size) {
  return DefineVar(uninitVars, uninitSize, name, size);
}

bool SymbolTables::FindLocalLabel(const LabelRecord *proc, int32_t number, int32_t &offset) {
  if (!proc) return false;
  // The first look-up for a procedure makes an empty index here; its null `indexed` lets the loop
  // below take in the whole list.
  LocalIndex &index = localIndex_[proc];
  if (index.indexed != proc->LocalLabels) {
    // New labels are put in front of the list: index them oldest first, so
    // that a label defined twice finds its newest definition.
    std::vector<const LocalLabelRecord *> added;
    // Stopping at the old head is right only while labels are added in front. Offsets are copied
    // into the index, so changing a label's Offset after it is indexed would go unnoticed.
    for (const LocalLabelRecord *l = proc->LocalLabels; l && l != index.indexed; l = l->next) added.push_back(l);
    for (size_t i = added.size(); i-- > 0;) index.offsets[added[i]->Number] = added[i]->Offset;
    index.indexed = proc->LocalLabels;
  }
  auto it = index.offsets.find(number);
  if (it == index.offsets.end()) return false;
  offset = it->second;
  return true;
}

void SymbolTables::AddProcRef(LabelRecord *proc, uint8_t kind, uint32_t offset, uint32_t target, uint8_t flag) {
  // A reference made outside every procedure has no place in a unit file.
  if (!proc) errors_.AsmError(kAsmProcExpected, "");
  ProcRefRecord *ref = heap_.New<ProcRefRecord>();
  *ref = ProcRefRecord{kind, offset, target, flag, proc->Refs};
  proc->Refs = ref;
}

UndefRefRecord *SymbolTables::AddUndefRef(uint8_t kind, uint32_t offset, int32_t line, LabelRecord *proc) {
  UndefRefRecord *ref = heap_.New<UndefRefRecord>();
  ref->Kind = kind;
  ref->Offset = offset;
  ref->Line = line;
  ref->Procedure = proc;
  (undefLast ? undefLast->next : undefFirst) = ref;
  // Appending keeps the references in the order they were made. The target fields are left to the
  // caller, who gets the record back.
  undefLast = ref;
  return ref;
}

uint32_t SymbolTables::AddFixup(uint32_t target, uint32_t offset, uint16_t object, uint8_t kind,
                                std::string_view name) {
  SymbolTableData &t = *this;
  t.lastFixupTarget = target;
  FixupRecord *after = t.fixupLast;  // where a new record goes
  if (IsImportFixup(kind) && t.importRunFirst) {
    FixupRecord *r = t.importRunFirst;
    for (;; r = r->next) {
      // Only fixups in the same 4096-byte page share a record: offsets 0x1FFC and 0x2000 fall in
      // pages 1 and 2 and stay apart. Records of imports by name hold their import-name number, so
      // a search for kImportByName matches none of them and different names are not merged.
      if (r->Kind == kind && r->Target == target && r->Object == object && r->Offset / 4096 == offset / 4096) {
        FixupOffset *extra = heap_.New<FixupOffset>();
        extra->Offset = offset;
        (r->extraTail ? r->extraTail->next : r->ExtraOffsets) = extra;
        r->extraTail = extra;
        ++r->ExtraCount;
        return target;
      }
      if (!r->next || !IsImportFixup(r->next->Kind)) break;
    }
    // `r` is now the last record of the run. Inserting behind it keeps the import fixups
    // contiguous, which the search above depends on: adding import A, internal B, import C gives
    // A, C, B.
    after = r;
  }
  FixupRecord *rec = heap_.New<FixupRecord>();
  rec->Kind = kind;
  rec->Target = target;
  rec->Object = object;
  rec->Offset = offset;
  if (after) {
    rec->next = after->next;
    after->next = rec;
  } else {
    t.fixupFirst = rec;
  }
  // Also true for the first record of all, when both are null. A record put inside the list leaves
  // fixupLast as it was.
  if (after == t.fixupLast) t.fixupLast = rec;
  if (IsImportFixup(kind) && !t.importRunFirst) t.importRunFirst = rec;

  if (IsImportFixup(kind) && target == kImportByName) {
    // At most 63 characters, so that a zero still fits behind the name; the comparison below reads
    // entry->Name as terminated text.
    if (name.size() >= sizeof(ImportNameRecord::Name)) LinkFail(errors_, LinkError::kImportNameTooLong, name);
    ImportNameRecord *entry = t.importFirst;
    while (entry && name != entry->Name) entry = entry->next;
    if (!entry) {
      entry = heap_.New<ImportNameRecord>();
      // The numbers run 0x10000, 0x10001 and so on, above kImportByName and any 16-bit ordinal, so
      // a Target tells both sorts of import apart.
      entry->Number = kFirstImportNumber + t.importCount++;
      std::memcpy(entry->Name, name.data(), name.size());
      (t.importLast ? t.importLast->next : t.importFirst) = entry;
      t.importLast = entry;
    }
    rec->Target = entry->Number;
    rec->ImportName = entry;
    t.lastFixupTarget = entry->Number;
  }
  return t.lastFixupTarget;
}

int SymbolTables::GetDllIndex(std::string_view name) {
  SymbolTableData &t = *this;
  for (int i = 1; i <= t.dllCount; ++i)
    if (name == t.dllNames[size_t(i)].data()) return i;
  if (name.size() >= size_t(kDllNameSlot)) LinkFail(errors_, LinkError::kDllNameTooLong, name);
  if (t.dllCount >= kMaxDllNames) LinkFail(errors_, LinkError::kTooManyDllNames, name);
  ++t.dllCount;
  auto &slot = t.dllNames[size_t(t.dllCount)];
  // Clearing the slot supplies the terminator, since only the characters of the name are copied.
  slot.fill(0);
  std::memcpy(slot.data(), name.data(), name.size());
  return t.dllCount;
}

// ---- EQU names ------------------------------------------------------------

EquSymbolRecord *SymbolTables::AddEqu(std::string_view name) {
  EquSymbolRecord *e = heap_.New<EquSymbolRecord>();
  e->Name = heap_.CopyText(name);
  // Added in front without a check for duplicates, so FindEqu returns the newest of equal names.
  e->next = equFirst;
  equFirst = e;
  return e;
}

const EquSymbolRecord *SymbolTables::FindEqu(std::string_view name) const {
  for (const EquSymbolRecord *e = equFirst; e; e = e->next)
    if (name == e->Name) return e;
  return nullptr;
}

}  // namespace tv
