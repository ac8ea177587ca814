// The unit loader of one compiled file.
#include "units/unit_loader.h"

#include <algorithm>

#include "support/hostpath.h"

namespace tv::unit {

// Turns the USES clause of one compiled file into entered interfaces and, after a unit is
// compiled, writes its unit file. CheckUnitFile runs over the whole clause first and only collects
// sources to compile; the next AddUsedUnit throws them as one restart, or else caches the unit and
// has its pools entered. The position in uses_, counted from 1, is the unit number stamped on
// identifiers, so entries are appended and never reordered. WriteUnitFile stores that list and
// puts the new pools into the shared cache.
UnitLoaderCore::UnitLoaderCore(CompileContext &ctx, CompileLoopState &loop, UnitState &state, SymbolTable &symbols,
                               StdTypes &std)
    : ctx_(ctx), state_(state), search_(ctx, loop, state), symbols_(symbols), std_(std) {}

void UnitLoaderCore::CheckUnitFile(const std::string &name) {
  if (UsedUnitNumber(name)) return;
  try {
    search_.CheckUsesEntry(name);
  } catch (const MakeRestart &restart) {
    auto note = [&](const std::string &source) {
      // Two entries may need the same source, so each is kept once, in the order first met.
      if (std::find(restartSources_.begin(), restartSources_.end(), source) == restartSources_.end())
        restartSources_.push_back(source);
    };
    note(restart.unitSource);
    for (const std::string &source : restart.more) note(source);
  }
}

PoolReaderSetup UnitLoaderCore::Setup(uint8_t unitNo) {
  return PoolReaderSetup{symbols_, std_, *this, unitNo, ctx_.settings.DebugInfo()};
}

void UnitLoaderCore::BadPools(int slot, const std::string &reason) {
  CachedUnit &unit = state_.cache.Slot(slot);
  // The file text is built before the slot is forgotten, since `unit` refers into it. Without a
  // recorded path the name serves, for example "SHAPES.TVW" for Win32.
  std::string file = unit.sourceFile.empty() ? unit.name + UnitExtension(ctx_.settings.target) : unit.sourceFile;
  state_.cache.ForgetCachedUnit(std::string(unit.name));  // never entered again
  ReportBadUnitFile(ctx_.diag, file, reason);
}

int UnitLoaderCore::ReadIntoCache(const std::string &name) {
  std::string path;
  std::vector<uint8_t> image = search_.ReadUnitImage(name, path);
  CachedUnit unit;
  try {
    ParsedUnitFile f = ParseUnitFile(image, ctx_.settings.target);
    // The cache is searched by name, so a renamed file must not be stored under a name its header
    // does not carry. The comparison is exact; header names are upper case.
    if (HeaderName(f.header) != name) throw UnitFormatError("the file holds unit " + HeaderName(f.header));
    unit.name = name;
    for (UsedUnitEntry &u : f.used) {
      unit.usedNames.push_back(u.name);
      unit.usedHeaders.push_back(u.header);
    }
    unit.typePool = std::move(f.pools.types);
    unit.declPool = std::move(f.pools.decls);
    unit.namePool = std::move(f.pools.names);
    unit.headerCopy = f.headerBytes;
    unit.sourceFile = path;
  } catch (const UnitFormatError &e) {
    ReportBadUnitFile(ctx_.diag, path, e.what());
  }
  // Added only after the whole file has parsed, so a bad file leaves no half-filled slot.
  return state_.cache.Add(std::move(unit), ctx_.diag);
}

int UnitLoaderCore::LoadUnitInterface(const std::string &name) {
  int slot = state_.cache.Find(name);
  // Slot 0 means not cached; real slots are nonzero.
  if (slot == 0) slot = ReadIntoCache(name);
  state_.cache.Slot(slot).touched = true;
  return slot;
}

IdentRecord *UnitLoaderCore::AddUsedUnit(const std::string &name) {
  if (!restartSources_.empty()) {
    // With sources A, B, C the restart carries A as its unit and B, C as the rest. The list is
    // emptied before the throw so that a later call does not raise the same restart again.
    MakeRestart restart{restartSources_.front(), {restartSources_.begin() + 1, restartSources_.end()}};
    restartSources_.clear();
    throw restart;
  }
  if (UsedUnitNumber(name)) return nullptr;
  if (name == "SYSTEM" && !search_.LocateUnitFile(name) && !search_.HasSource(name)) return nullptr;
  // The unit number is a byte, and 0 stands for "not listed", which leaves 255 usable numbers.
  if (uses_.size() >= kMaxUsedUnits) ctx_.diag.FatalError(kErrInternal256, "Too many used units (255)");
  // A cached interface that no longer matches the unit file is read anew.
  if (int cached = state_.cache.Find(name)) {
    const CachedUnit &unit = state_.cache.Slot(cached);
    UnitInfoRecord *info = state_.infos.Find(name);
    // Only pools whose types have not been entered or read ahead may be dropped: afterwards
    // identifiers made from them are in use.
    if (info && info->headerCopy && unit.headerCopy && *info->headerCopy != *unit.headerCopy &&
        unit.TypeState() == kPoolNotEntered)
      state_.cache.ForgetCachedUnit(name);
  }
  InternedName interned = symbols_.Intern(name);
  IdentRecord *unitIdent = symbols_.Top()->Table->Find(interned);
  if (!unitIdent || unitIdent->Kind != tkUnitId) unitIdent = symbols_.EnterID(interned);
  unitIdent->Kind = tkUnitId;
  ScopeTable *module = symbols_.ModuleScope()->Table;
  // Remembers the last declaration before the unit is entered: whatever follows it afterwards is
  // the unit's first identifier. In an empty module there is none, and the first declaration is
  // taken instead.
  auto *last = static_cast<IdentRecord *>(module->slot[ScopeTable::kLastDecl]);

  int slot = LoadUnitInterface(name);
  CachedUnit &unit = state_.cache.Slot(slot);
  HeaderBytes header = unit.headerCopy ? *unit.headerCopy : search_.CurrentHeader(name);
  if (!unit.headerCopy) unit.headerCopy = header;
  // Listed before the pools are read, because the number is needed for every identifier and
  // UsedUnitNumber must already find this unit.
  uses_.push_back({name, header});
  uint8_t unitNo = uint8_t(uses_.size());
  unitIdent->UnitNo = unitNo;
  PoolReaderSetup setup = Setup(unitNo);
  try {
    EnterUnitInterface(state_.cache, slot, setup);
  } catch (const UnitFormatError &e) {
    BadPools(slot, e.what());
  }
  IdentRecord *first = last ? last->NextDecl : module->FirstDecl();
  unitIdent->Aux = first;
  return first;
}

IdentRecord *UnitLoaderCore::ForeignType(int slot, int index, uint32_t offset) {
  // `index` counts from 1 in the used-unit list of the unit in `slot`, not in uses_. The name is
  // copied because loading the other unit may add a cache slot.
  std::string used = state_.cache.Slot(slot).usedNames.at(size_t(index - 1));
  int other = LoadUnitInterface(used);
  if (state_.cache.Slot(other).TypeState() == kPoolNotEntered) {
    // Unit number 0, since this unit need not be in the module's USES list; its identifiers carry
    // the cache slot instead.
    PoolReaderSetup setup = Setup(0);
    try {
      PreloadTypePool(state_.cache, other, setup);
    } catch (const UnitFormatError &e) {
      BadPools(other, e.what());
    }
  }
  const auto &idents = state_.cache.Slot(other).typeIdents;
  // The offset is that of the type entry in the other unit's pool; nullptr lets the reader report
  // the bad reference.
  auto it = idents.find(offset);
  return it == idents.end() ? nullptr : it->second;
}

uint32_t UnitLoaderCore::DllNumber(const std::string &name) {
  // Names match without regard to case: "MYLIB" and "mylib" share one number, and the first
  // spelling stays in the table.
  std::string upper = hostpath::ToUpper(name);
  for (size_t i = 0; i < dllNames_->size(); ++i)
    if (hostpath::ToUpper((*dllNames_)[i]) == upper) return uint32_t(i + 1);
  dllNames_->push_back(name);
  return uint32_t(dllNames_->size());
}

int UnitLoaderCore::UsedUnitNumber(const std::string &name) {
  for (size_t i = 0; i < uses_.size(); ++i)
    if (uses_[i].name == name) return int(i + 1);
  // 0 doubles as "not listed", so callers can test the result as a condition.
  return 0;
}

void UnitLoaderCore::DropUnit(const std::string &name) {
  state_.cache.DropCachedUnit(name);
  state_.infos.Free(name);
}

// A foreign identifier's number in the used-unit list; identifiers of a
// unit known only through a read-ahead add that unit to the list.
uint8_t UnitLoaderCore::UsedIndexOf(const IdentRecord *foreign) {
  if (foreign->UnitNo != 0) return foreign->UnitNo;
  if (foreign->UnitRef == 0 || foreign->UnitRef > state_.cache.Count())
    ctx_.diag.FatalError(kErrInternal256, "Illegal type in NewTypePoolEntry 1" + std::string(NameText(foreign->Name)));
  const CachedUnit &unit = state_.cache.Slot(foreign->UnitRef);
  // The unit may have been listed after its types were read ahead; then its existing number is
  // used.
  if (int n = UsedUnitNumber(unit.name)) return uint8_t(n);
  if (uses_.size() >= kMaxUsedUnits) ctx_.diag.FatalError(kErrInternal256, "Too many used units (255)");
  uses_.push_back({unit.name, unit.headerCopy ? *unit.headerCopy : search_.CurrentHeader(unit.name)});
  return uint8_t(uses_.size());
}

std::string UnitLoaderCore::WriteUnitFile(const UnitWriteRequest &request) {
  PoolWriterEnv env{symbols_, request.unitScope, request.mixedName, nullptr, nullptr, request.dllNames};
  env.usedIndexOf = [this](const IdentRecord *id) { return UsedIndexOf(id); };
  env.unitNameOf = [this](const IdentRecord *id) {
    // Number 0 or one past the list gives an empty name instead of an index outside uses_.
    return id->UnitNo >= 1 && id->UnitNo <= uses_.size() ? uses_[id->UnitNo - 1].name : std::string();
  };
  InterfacePools pools = BuildInterfacePools(env);
  UnitFileParts parts;
  parts.target = ctx_.settings.target;
  parts.name = request.name;
  parts.mixedName = request.mixedName;
  // Copied after the pools are built: UsedIndexOf may append units to uses_ during that step, and
  // the file must list them.
  parts.used = uses_;
  parts.pools = &pools;
  parts.link = request.link;
  parts.symbolInfo = BuildSymbolInfo(request.unitScope, symbols_);
  std::vector<uint8_t> image = BuildUnitFileImage(parts, ctx_.diag);
  std::string path = hostpath::Join(hostpath::Normalize(ctx_.outDir), request.mixedName + UnitExtension(parts.target));
  WriteUnitFileImage(path, image, request.mixedName, ctx_.diag);

  HeaderBytes header;
  // Taken from the finished image, so it holds the sizes, positions and checksum as written.
  std::copy_n(image.begin(), kHeaderSize, header.begin());
  state_.cache.DropCachedUnit(request.name);
  CachedUnit unit;
  unit.name = request.name;
  for (const UsedUnitEntry &u : uses_) {
    unit.usedNames.push_back(u.name);
    unit.usedHeaders.push_back(u.header);
  }
  // The pools are moved only now, because the image was built from them through parts.pools.
  unit.namePool = std::move(pools.names);
  unit.typePool = std::move(pools.types);
  unit.declPool = std::move(pools.decls);
  unit.headerCopy = header;
  unit.sourceFile = path;
  state_.cache.Add(std::move(unit), ctx_.diag);

  state_.infos.Free(request.name);
  UnitInfoRecord *info = state_.infos.New(request.name, hostpath::FindFile(path).value_or(path));
  // The cache entry and the unit information get the same header, so AddUsedUnit finds them equal
  // and keeps the cached interface.
  info->headerCopy = header;
  for (const UsedUnitEntry &u : uses_) info->usedNames.push_back(u.name);
  info->headerChecked = info->sourceChecked = true;
  info->sourcePath = ctx_.currentFile;
  return path;
}

}  // namespace tv::unit
