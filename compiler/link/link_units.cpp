// Linking a used unit: its link section is read from its unit file and its
// labels and data symbols enter the module's tables.
#include <cstdio>
#include <memory>

#include "link/link_errors.h"
#include "link/linker.h"
#include "support/context.h"
#include "units/unit_file.h"

namespace tv::link {

namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadAt(std::FILE *f, uint64_t pos, void *out, size_t n) {
  return std::fseek(f, long(pos), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// ".NAME" stands for "<defining unit>.NAME".
std::string FullName(const std::string &definer, const std::string &stored) {
  return stored[0] == '.' ? definer + stored : stored;
}

}  // namespace

void Linker::CheckBreak() {
  if (g_breakFlag.load(std::memory_order_relaxed)) diag_.FatalError(113);
}

void Linker::LinkUnit(const std::string &name, LinkModuleHooks &hooks) {
  hooks_ = &hooks;
  const LinkUnitInfo *info = units_.FindUnit(name);
  if (!info) LinkFail(errors_, LinkError::kUnitNotFound, name);
  // A unit on the way (used in a cycle of implementation parts) is linked
  // when its own turn comes.
  if (LinkedNumber(name) || !inProgress_.insert(name).second) return;
  LinkUnitInfo copy = *info;  // the source may move its records
  for (const std::string &used : copy.usedNames) {
    CheckBreak();
    if (!LinkedNumber(used)) LinkUnit(used, hooks);
  }
  inProgress_.erase(name);
  LoadUnitLinkSection(copy);
}

void Linker::LoadUnitLinkSection(const LinkUnitInfo &info) {
  if (LinkedNumber(info.name)) return;
  std::shared_ptr<const ParsedLinkSection> section = ReadSectionFile(info);
  ReadLinkSection(info, std::move(section));
  hooks_->ListLine(" IMPORT " + info.name);
}

// The link section of a unit file: read once per call, as long as the
// file's header (its checksum included) stays the same; every later link
// of the unit takes what was read then.  A header the caller knows from
// this call spares opening the file to compare it.
std::shared_ptr<const ParsedLinkSection> Linker::ReadSectionFile(const LinkUnitInfo &info) {
  if (info.header)
    if (std::shared_ptr<const ParsedLinkSection> kept = units_.KeptSection(info.unitPath);
        kept && kept->headerBytes == *info.header)
      return kept;
  File file(std::fopen(info.unitPath.c_str(), "rb"));
  if (!file) LinkFail(errors_, LinkError::kImportUnitNotFound);
  auto parsed = std::make_shared<ParsedLinkSection>();
  bool read = ReadAt(file.get(), 0, parsed->headerBytes.data(), parsed->headerBytes.size());
  if (read) {
    std::shared_ptr<const ParsedLinkSection> kept = units_.KeptSection(info.unitPath);
    if (kept && kept->headerBytes == parsed->headerBytes) return kept;
  }
  std::vector<uint8_t> tables;
  try {
    unit::UnitHeaderRecord &h = parsed->header;
    h = unit::CheckHeaderBytes(parsed->headerBytes.data(), read ? parsed->headerBytes.size() : 0, s_.target);
    // Everything up to the code image; procedures are read from the file
    // one by one when they are copied.
    if (h.LinkLength && h.CodeImagePos < h.LinkPos) throw unit::UnitFormatError("damaged link section positions");
    tables.resize(h.LinkLength ? h.CodeImagePos - h.LinkPos : 0);
    read = tables.empty() || ReadAt(file.get(), h.LinkPos, tables.data(), tables.size());
    if (read) parsed->data = unit::ParseLinkSection(tables.data(), tables.size(), h, s_.target, false);
    for (size_t i = 0; i < parsed->data.labels.size(); ++i)
      if (parsed->data.labels[i].entry != unit::LinkEntry::kAbsent) {
        const unit::StoredLabel &l = parsed->data.labels[i];
        parsed->presentLabels.push_back(uint32_t(i));
        parsed->presentNames.push_back(l.entry == unit::LinkEntry::kExternal
                                           ? FullName(parsed->data.linkedNames.at(l.unitIndex - 1), l.name)
                                           : l.name);
        parsed->presentHashes.push_back(NamedTable<LabelRecord>::HashOf(parsed->presentNames.back()));
        parsed->ownNameAt.push_back(l.entry == unit::LinkEntry::kOwn ? uint32_t(parsed->ownNamesText.size()) : 0);
        if (l.entry == unit::LinkEntry::kOwn) parsed->ownNamesText.append(l.name).push_back('\0');
      }
    for (const std::string &n : parsed->data.linkedNames) parsed->linkedIds.push_back(units_.UnitNameId(n));
    for (auto [stored, present] : {std::pair{&parsed->data.initSymbols, &parsed->presentInit},
                                   std::pair{&parsed->data.uninitSymbols, &parsed->presentUninit}})
      for (size_t i = 0; i < stored->size(); ++i) {
        const unit::StoredSymbol &sym = (*stored)[i];
        if (sym.entry == unit::LinkEntry::kAbsent) continue;
        present->push_back({uint32_t(i), sym.entry == unit::LinkEntry::kOwn
                                             ? sym.name
                                             : FullName(parsed->data.linkedNames.at(sym.unitIndex - 1), sym.name)});
      }
  } catch (const unit::UnitFormatError &e) {
    file.reset();
    unit::ReportBadUnitFile(diag_, info.unitPath, e.what());
  }
  file.reset();
  if (!read) errors_.AsmError(kAsmFileRead, info.name);
  units_.KeepSection(info.unitPath, parsed);
  return parsed;
}

// Before the first unit that linked it, else at the end.
size_t Linker::InsertPosition(const std::string &name) const {
  uint32_t id = units_.UnitNameId(name);
  size_t first = id < firstLinkerById_.size() ? firstLinkerById_[id] : 0;
  return first == 0 ? units1_.size() : first;
}

// Records of units behind `position` move up by one.
void Linker::RenumberFrom(size_t position) {
  if (position == units1_.size()) return;  // appended: nothing moves
  for (size_t &first : firstLinkerById_)
    if (first >= position) ++first;
  for (int &number : linkedById_)
    if (size_t(number) >= position) ++number;
  SymbolTables &t = t_;
  for (LabelRecord *l = t.labels.first; l; l = l->nextInOrder) {
    if (l->UnitNo >= position) ++l->UnitNo;
    if (l->CodeUnitNo >= position) ++l->CodeUnitNo;
  }
  for (auto *table : {&t.initVars, &t.uninitVars})
    for (DataSymbolRecord *s = table->first; s; s = s->nextInOrder)
      if (s->UnitNo >= position) ++s->UnitNo;
}

namespace {

}  // namespace

// `full` is the label's name with its defining unit (the section's linked
// name, which is that unit's record name), `hash` that name's hash.
LabelRecord *Linker::ExternalLabel(const LinkedUnitRecord &u, const unit::StoredLabel &l, const std::string &full,
                                   unsigned hash) {
  int definer = LinkedNumberAt(u, l.unitIndex);
  if (!definer) LinkFail(errors_, LinkError::kDefinerNotLinked, u.LinkedName(l.unitIndex));
  LabelRecord *record = t_.labels.Find(full, hash);
  if (!record || record->UnitNo != definer)
    LinkFail(errors_, LinkError::kProcedureNotFound, u.Name + ":" + full);
  return record;
}

void Linker::ReadOwnLabel(LinkedUnitRecord &u, int number, const unit::StoredLabel &l, LabelRecord *record) {
  int owner = number;
  if (l.storedUnit > 0) {
    owner = LinkedNumberAt(u, l.storedUnit);
    if (!owner) LinkFail(errors_, LinkError::kIllegalLibDescriptor, u.Name);
  }
  record->CodeUnitNo = uint8_t(number);
  record->FilePos = l.offset;
  record->StoredUnitNo = l.storedUnit;
  record->Size = l.size;
  record->UnitNo = uint8_t(owner);
  if (s_.unitMode) return;  // references matter only where code is copied
  // Prepending oldest first rebuilds the stored order (newest first).
  for (auto r = l.refs.rbegin(); r != l.refs.rend(); ++r) t_.AddProcRef(record, r->kind, r->offset, r->target, r->flag);
}

void Linker::ReadLabels(LinkedUnitRecord &u, int number, const ParsedLinkSection &section) {
  const unit::LinkSectionData &data = section.data;
  // The labels of the units a unit linked, which it never referenced,
  // follow its own (they were entered when it linked them): no reference
  // can name them, so the array ends at the last present entry.  A unit
  // being compiled copies no code and follows no reference: it needs the
  // labels in its tables, not the array.
  bool keepArray = !s_.unitMode;
  if (keepArray) u.Labels.assign(section.presentLabels.empty() ? 1 : section.presentLabels.back() + 2, nullptr);
  t_.labels.Reserve(t_.labels.count + section.presentLabels.size());
  const char *ownNames = section.ownNamesText.empty() ? nullptr : t_.CopyName(section.ownNamesText);
  for (size_t k = 0; k < section.presentLabels.size(); ++k) {
    uint32_t i = section.presentLabels[k];
    const unit::StoredLabel &l = data.labels[i];
    LabelRecord *record;
    if (l.entry == unit::LinkEntry::kExternal) {
      record = ExternalLabel(u, l, section.presentNames[k], section.presentHashes[k]);
    } else {
      record = t_.DefineLabel(section.presentNames[k], -1, section.presentHashes[k], ownNames + section.ownNameAt[k]);
      if (record->UnitNo == 0) ReadOwnLabel(u, number, l, record);  // else another unit's file supplied it
    }
    if (keepArray) u.Labels[i + 1] = record;
  }
}

void Linker::ReadSymbols(LinkedUnitRecord &u, int number, const ParsedLinkSection &section, bool initialised) {
  const std::vector<unit::StoredSymbol> &stored = initialised ? section.data.initSymbols : section.data.uninitSymbols;
  std::vector<DataSymbolRecord *> &table = initialised ? u.InitSymbols : u.UninitSymbols;
  table.assign(stored.size() + 1, nullptr);
  for (const ParsedLinkSection::PresentSymbol &p : initialised ? section.presentInit : section.presentUninit) {
    const unit::StoredSymbol &s = stored[p.index];
    if (s.entry == unit::LinkEntry::kOwn) {
      DataSymbolRecord *record = initialised ? t_.DefineInitVar(p.name, 0) : t_.DefineUninitVar(p.name, 0);
      table[p.index + 1] = record;
      if (record->UnitNo != 0) continue;
      record->UnitNo = uint8_t(number);
      record->UnitOffset = s.offset;
      record->Flags = s.flags;
      record->Offset = -1;
      continue;
    }
    int definer = LinkedNumberAt(u, s.unitIndex);
    if (!definer && initialised) LinkFail(errors_, LinkError::kInitDataUnitNotFound, u.LinkedName(s.unitIndex));
    if (!definer) LinkFail(errors_, LinkError::kUninitDataUnitNotFound);
    DataSymbolRecord *record = initialised ? t_.FindInitVar(p.name) : t_.FindUninitVar(p.name);
    if (!record || record->UnitNo != definer)
      LinkFail(errors_, initialised ? LinkError::kInitDataNotFound : LinkError::kUninitDataNotFound, p.name);
    table[p.index + 1] = record;
  }
}

int Linker::ReadLinkSection(const LinkUnitInfo &info, std::shared_ptr<const ParsedLinkSection> kept) {
  const ParsedLinkSection &section = *kept;
  const unit::LinkSectionData &data = section.data;
  const unit::UnitHeaderRecord &h = section.header;
  if (UnitCount() >= kMaxLinkedUnits)
    diag_.FatalError(kErrSyntax, "Too many linked units: at most " + std::to_string(kMaxLinkedUnits) + " (" + info.name + ")");
  size_t position = InsertPosition(info.name);
  RenumberFrom(position);
  units1_.insert(units1_.begin() + std::ptrdiff_t(position), LinkedUnitRecord{});
  LinkedUnitRecord &u = units1_[position];
  int number = int(position);
  u.Name = info.name;
  uint32_t id = units_.UnitNameId(info.name);
  if (id >= linkedById_.size()) linkedById_.resize(id + 1, 0);
  linkedById_[id] = number;
  u.InitBase = h.InitDataOffset;
  u.UninitBase = h.InitDataOffset + h.InitDataSize;
  u.InitSize = h.InitDataSize;
  u.UninitSize = h.UninitDataSize;
  u.TlsSize = h.ThreadVarSize;
  u.codeImagePos = h.CodeImagePos;
  u.Section = std::move(kept);
  // A name seen before in this link was checked then.
  for (size_t k = 0; k < data.linkedNames.size(); ++k) {
    size_t &first = FirstLinker(section.linkedIds[k]);
    if (first == 0) {
      first = position;
      if (!units_.HasUnit(data.linkedNames[k])) LinkFail(errors_, LinkError::kUnitImport);
    } else if (first > position) {
      first = position;
    }
  }
  bool compilingUnit = s_.unitMode;
  if (!compilingUnit) u.resourceFiles = data.resourceFiles;
  ReadLabels(u, number, section);
  ReadSymbols(u, number, section, false);
  ReadSymbols(u, number, section, true);
  if (!compilingUnit) {
    u.DllNames.push_back("");
    u.DllNames.insert(u.DllNames.end(), data.dllNames.begin(), data.dllNames.end());
    u.ImportNames.push_back("");
    u.ImportNames.insert(u.ImportNames.end(), data.importNames.begin(), data.importNames.end());
    u.Fixups = data.fixups;
  }
  u.hasDebugInfo = data.hasDebugInfo && !compilingUnit;
  if (u.hasDebugInfo) u.debugInfo = data.debugInfo;
  u.Header = h;
  return number;
}

}  // namespace tv::link
