// Unit search orders, currency checks and the switch to compiling a used
// unit under make and build.
#include "units/unit_search.h"

#include "support/hostpath.h"
#include "units/unit_file.h"

namespace tv::unit {

}  // namespace tv::unit

namespace tv {

// Settles which file on disk stands for a used unit and whether it may be used as it is.
// CheckUsesEntry starts the work: build may go straight to CompileUsedUnit, otherwise
// CheckUnitFile finds the file, compares its time with the source, then compares the used units'
// headers and descends into those units. Findings stay in the records of state_.infos, so a
// verified unit is not checked twice while its record lives. A unit that fails leaves through a
// fatal error or the MakeRestart exception, so a normal return means the unit passed. Names are
// expected in upper case.
const CompletedIndex &IndexCompleted(CompileLoopState &loop) {
  CompletedIndex &ix = loop.completedIndex;
  // Catches up only with what was added since the last call: with indexed at 3 and five files
  // completed, entries 3 and 4 are taken. This relies on completed growing at its end; a change
  // below indexed would go unnoticed.
  for (; ix.indexed < loop.completed.size(); ++ix.indexed) {
    const std::string &file = loop.completed[ix.indexed];
    ix.paths.insert(hostpath::ToUpper(file));
    ix.baseNames.insert(hostpath::ToUpper(hostpath::Split(file).name));
  }
  return ix;
}

}  // namespace tv

namespace tv::unit {

UnitState &ProcessUnitState() {
  static UnitState state;
  return state;
}

UnitInfoRecord *UnitInfoList::Find(const std::string &name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

// An existing record comes back unchanged and unitPath is then ignored, which is why callers
// assign the path again afterwards.
UnitInfoRecord *UnitInfoList::New(const std::string &name, const std::string &unitPath) {
  if (UnitInfoRecord *r = Find(name)) return r;
  records_.emplace_front();
  records_.front().name = name;
  records_.front().unitPath = unitPath;
  index_[name] = &records_.front();
  return &records_.front();
}

// Pointers to the freed record become invalid, while those to other records stay good because the
// list does not move its elements.
void UnitInfoList::Free(const std::string &name) {
  index_.erase(name);
  records_.remove_if([&](const UnitInfoRecord &r) { return r.name == name; });
}

namespace {

// Empty pieces are dropped and trailing separators cut: "C:\A\;;D:\B" gives "C:\A" and "D:\B". An
// empty list gives no directories.
std::vector<std::string> SplitDirs(const std::string &list) {
  std::vector<std::string> dirs;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    if (!dir.empty()) dirs.push_back(dir);
    start = end + 1;
  }
  return dirs;
}

std::optional<std::string> FindIn(const std::string &dir, const std::string &file) {
  return hostpath::FindFile(hostpath::Join(hostpath::Normalize(dir), file));
}

}  // namespace

std::optional<std::string> UnitSearch::LocateUnitFile(const std::string &name) const {
  std::string file = UnitFileName(name);
  if (!ctx_.outDir.empty())
    if (auto found = FindIn(ctx_.outDir, file)) return found;
  for (const std::string &dir : SplitDirs(ctx_.libDir))
    if (auto found = FindIn(dir, file)) return found;
  // The plain name is tried only when neither directory setting is given; with either one set, a
  // miss above is final.
  if (ctx_.outDir.empty() && ctx_.libDir.empty()) return hostpath::FindFile(file);
  return std::nullopt;
}

bool UnitSearch::UnitFileExists(const std::string &name) const {
  for (const std::string &dir : SplitDirs(ctx_.libDir))
    if (FindIn(dir, UnitFileName(name))) return true;
  return false;
}

std::optional<std::string> UnitSearch::FindUnitSource(const std::string &name) const {
  std::string file = name + ".PAS";
  if (!ctx_.mainDir.empty())
    if (auto found = FindIn(ctx_.mainDir, file)) return found;
  if (auto found = FindIn(hostpath::CurrentDir(), file)) return found;
  for (const std::string &dir : SplitDirs(ctx_.incSrcDir))
    if (auto found = FindIn(dir, file)) return found;
  return std::nullopt;
}

// Compares only the file name, without directory or case: an entry "src\Foo.pas" answers to "FOO".
const MemFileRecord *UnitSearch::FindMemSource(const std::string &name) const {
  std::string wanted = name + ".PAS";
  int guard = 0;
  // The list belongs to the host, so the guard ends the walk after 100000 entries even if the
  // links form a ring.
  for (const MemFileRecord *m = ctx_.memFiles; m && guard < 100000; m = m->Next, ++guard) {
    // The name may fill its whole field without a terminating zero, so the length is bounded by
    // the field size.
    std::string n(m->Name, strnlen(m->Name, sizeof m->Name));
    if (hostpath::ToUpper(hostpath::NameExtOf(hostpath::Normalize(n))) == wanted) return m;
  }
  return nullptr;
}

namespace {
bool HasDirectory(const std::string &name) { return name.find_first_of("\\/") != std::string::npos; }
}  // namespace

std::optional<std::string> UnitSearch::SearchSourceFile(const std::string &name) const {
  std::string given = hostpath::Normalize(name);
  bool bare = !HasDirectory(name);
  if (bare && !ctx_.mainDir.empty())
    if (auto found = FindIn(ctx_.mainDir, given)) return found;
  // A bare name found here depends on the current directory, so it is made absolute; a name with a
  // directory is returned as found.
  if (auto found = hostpath::FindFile(given)) return bare ? hostpath::MakeAbsolute(*found) : *found;
  if (bare)
    for (const std::string &dir : SplitDirs(ctx_.incSrcDir))
      if (auto found = FindIn(dir, given)) return found;
  return std::nullopt;
}

std::optional<std::string> UnitSearch::FindResourceFile(const std::string &name) const {
  if (name.find(':') != std::string::npos) return hostpath::FindFile(hostpath::Normalize(name));
  std::string given = hostpath::Normalize(name);
  std::vector<std::string> dirs;
  if (!ctx_.outDir.empty()) dirs.push_back(ctx_.outDir);
  for (const std::string &dir : SplitDirs(ctx_.libDir)) dirs.push_back(dir);
  if (!ctx_.mainDir.empty()) dirs.push_back(ctx_.mainDir);
  dirs.push_back(hostpath::CurrentDir());
  for (const std::string &dir : dirs)
    if (auto found = FindIn(dir, given)) return found;
  return std::nullopt;
}

// A source path already recorded counts without another look at the disk; SourceIsNewer is where a
// vanished one is noticed.
bool UnitSearch::HasSource(const std::string &name) {
  UnitInfoRecord *info = state_.infos.Find(name);
  if (info && !info->sourcePath.empty()) return true;
  return FindMemSource(name) || FindUnitSource(name);
}

// Only the base name counts, so a completed "C:\SRC\FOO.PAS" makes FOO compiled whatever directory
// it came from.
bool UnitSearch::IsAlreadyCompiled(const std::string &name) const {
  return IndexCompleted(loop_).baseNames.count(name) != 0;
}

void UnitSearch::CheckUsesEntry(const std::string &name) {
  if (ctx_.settings.build && !IsAlreadyCompiled(name) && HasSource(name)) {
    // With separate output and unit directories, a unit whose file lies in a unit directory is not
    // rebuilt here but only checked below. CompileUsedUnit throws, so the check is reached only
    // when no rebuild was started.
    if (ctx_.outDir == ctx_.libDir || !UnitFileExists(name)) CompileUsedUnit(name);
  }
  CheckUnitFile(name);
}

// Hands the path used back through `path` and records it, so later calls read the same file
// without searching again.
std::vector<uint8_t> UnitSearch::ReadUnitImage(const std::string &name, std::string &path) {
  UnitInfoRecord *info = state_.infos.Find(name);
  if (info && !info->unitPath.empty()) {
    path = info->unitPath;
  } else {
    auto found = LocateUnitFile(name);
    if (!found) ctx_.diag.FatalError(kErrUnitNotFound, UnitFileName(name));
    path = *found;
    state_.infos.New(name, path)->unitPath = path;
  }
  std::string bytes;
  if (!hostpath::ReadFile(path, bytes)) ctx_.diag.FatalError(kErrFileRead, path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The record of `name` with its header copy and used names, read from the
// unit file when not known yet.  Nothing when the file is missing and
// `mustExist` is false.
UnitInfoRecord *UnitSearch::EnsureHeader(const std::string &name, bool mustExist) {
  UnitInfoRecord *info = state_.infos.Find(name);
  // Byte 136 is compared with the number of names held, so a record whose header and name list do
  // not agree is read again.
  if (info && info->headerCopy && info->headerCopy->at(136) == info->usedNames.size()) return info;
  std::optional<std::string> path = info && !info->unitPath.empty() ? std::optional(info->unitPath) : LocateUnitFile(name);
  if (!path || !hostpath::FindFile(*path)) {
    if (!mustExist) return nullptr;
    ctx_.diag.FatalError(kErrUnitNotFound, name);
  }
  info = state_.infos.New(name, *path);
  // New leaves an existing record's path alone, so the path just found must be stored explicitly.
  info->unitPath = *path;
  ParsedUnitFile f = ReadHeaderAndUses(*path);
  info->headerCopy = f.headerBytes;
  info->usedNames.clear();
  for (const UsedUnitEntry &u : f.used) info->usedNames.push_back(u.name);
  return info;
}

// Reads no more than kHeaderAndUsesLimit bytes, enough for the currency checks without loading the
// whole unit. A format error becomes a diagnostic that names the file.
ParsedUnitFile UnitSearch::ReadHeaderAndUses(const std::string &path) {
  std::vector<uint8_t> prefix;
  if (!ReadFilePrefix(path, kHeaderAndUsesLimit, prefix)) ctx_.diag.FatalError(kErrFileRead, path);
  try {
    return ParseUnitHeaderAndUses(prefix.data(), prefix.size(), target());
  } catch (const UnitFormatError &e) {
    ReportBadUnitFile(ctx_.diag, path, e.what());
  }
}

// Returns a copy, so the caller's header stays valid when the record is later dropped or refilled.
// It does not test whether the unit is current; CheckUsedHeaders does that next through
// CheckUnitFile.
HeaderBytes UnitSearch::CurrentHeader(const std::string &name) {
  UnitInfoRecord *info = EnsureHeader(name, false);
  if (!info) {
    if (Making()) CompileUsedUnit(name);
    ctx_.diag.FatalError(kErrUnitNotFound, name);
  }
  return *info->headerCopy;
}

void UnitSearch::CheckAlreadyCompiled(const std::string &name) {
  UnitInfoRecord *info = state_.infos.Find(name);
  // A record without a path, or whose file has gone, is discarded so that the unit is located
  // afresh.
  if (info && (!info->unitPath.empty() ? !hostpath::FindFile(info->unitPath) : true)) {
    state_.infos.Free(name);
    info = nullptr;
  }
  if (!info && !LocateUnitFile(name)) ctx_.diag.FatalError(kErrInternal256, "Already compiled unit is not accessible");
  info = EnsureHeader(name, true);
  // Both marks are set without comparing times or used headers, because the unit was compiled in
  // this run.
  info->headerChecked = info->sourceChecked = true;
}

// A modified in-memory copy decides at once, whatever the file times say. Otherwise the source
// must be strictly later: one second later is newer, an equal time is not, and a time that cannot
// be read counts as not newer.
bool UnitSearch::SourceIsNewer(UnitInfoRecord &info) {
  if (const MemFileRecord *mem = FindMemSource(info.name); mem && mem->Modified) return true;
  if (info.sourcePath.empty()) {
    if (auto src = FindUnitSource(info.name)) info.sourcePath = *src;
  } else if (!hostpath::FindFile(info.sourcePath)) {
    ctx_.diag.FatalError(kErrUnitNotFound, info.sourcePath);
  }
  if (info.sourcePath.empty()) return false;  // no source: the unit file is used as it is
  auto unitTime = hostpath::ModificationTime(info.unitPath);
  auto sourceTime = hostpath::ModificationTime(info.sourcePath);
  return unitTime && sourceTime && *unitTime < *sourceTime;
}

void UnitSearch::CheckUnitFile(const std::string &name, int depth) {
  // headerChecked is set only after the used units have been visited, so unit files that use each
  // other in a circle keep descending until this limit reports them.
  if (depth > int(kMaxCachedUnits)) ctx_.diag.FatalError(kErrCircularUnit, name);
  if (IsAlreadyCompiled(name)) return CheckAlreadyCompiled(name);
  UnitInfoRecord *info = state_.infos.Find(name);
  if (info && info->headerChecked && info->sourceChecked) return;
  if (!info || info->unitPath.empty() || !hostpath::FindFile(info->unitPath)) {
    auto path = LocateUnitFile(name);
    if (!path) {
      if (Making() && HasSource(name)) CompileUsedUnit(name);
      // SYSTEM missing is reported as such: the classes' root, TVarRec and
      // the run-time entry points would all be missing later.
      bool win32System = name == "SYSTEM" && target() == Target::Win32;
      ctx_.diag.FatalError(kErrUnitNotFound, win32System ? UnitFileName(name) : name);
    }
    info = state_.infos.New(name, *path);
    info->unitPath = *path;
  }
  // The source is compared before the header is read, since a unit about to be recompiled needs no
  // header check.
  if (!info->sourceChecked) {
    if (SourceIsNewer(*info)) {
      if (Making()) CompileUsedUnit(name);
      ctx_.diag.FatalError(kErrUnitVersion, name);
    }
    info->sourceChecked = true;
  }
  if (info->headerChecked) return;
  ParsedUnitFile f = ReadHeaderAndUses(info->unitPath);
  std::vector<std::pair<std::string, HeaderBytes>> used;
  info->headerCopy = f.headerBytes;
  info->usedNames.clear();
  for (UsedUnitEntry &u : f.used) {
    info->usedNames.push_back(u.name);
    used.emplace_back(u.name, u.header);
  }
  CheckUsedHeaders(*info, used, depth);
  // Looked up again by name, because the nested checks can free records and `info` might no longer
  // be valid.
  if (UnitInfoRecord *again = state_.infos.Find(name)) again->headerChecked = true;
}

void UnitSearch::CheckUsedHeaders(UnitInfoRecord &info, const std::vector<std::pair<std::string, HeaderBytes>> &used,
                                  int depth) {
  // A copy, since the nested checks below may free the record that holds the name.
  const std::string name = info.name;
  for (const auto &[usedName, stored] : used) {
    HeaderBytes current = CurrentHeader(usedName);
    // `stored` is the used unit's header as it was when this unit was compiled. If FOO was
    // compiled against BAR and BAR's header has changed since, FOO is the one recompiled, not BAR.
    if (!HeadersEqual(HeaderFromBytes(stored.data()), HeaderFromBytes(current.data()))) {
      if (Making() && HasSource(name)) CompileUsedUnit(name);
      ctx_.diag.FatalError(kErrUnitVersion, name);
    }
    // Matching headers do not show that the used unit is itself current, so it gets the full check
    // one level deeper.
    CheckUnitFile(usedName, depth + 1);
  }
}

// Takes the recorded source first, then one on disk, then the host's in-memory file.
void UnitSearch::CompileUsedUnit(const std::string &name) {
  std::string source;
  if (UnitInfoRecord *info = state_.infos.Find(name); info && !info->sourcePath.empty()) source = info->sourcePath;
  else if (auto found = FindUnitSource(name)) source = *found;
  else if (const MemFileRecord *mem = FindMemSource(name)) source = hostpath::Normalize(std::string(mem->Name, strnlen(mem->Name, sizeof mem->Name)));
  if (source.empty()) ctx_.diag.FatalError(kErrFileNotFound, name + ".PAS");
  std::string path = hostpath::UpperFileName(hostpath::MakeAbsolute(source));
  std::string upper = hostpath::ToUpper(path);
  // The file being compiled now cannot be needed as a finished unit by itself or by something it
  // uses.
  if (hostpath::ToUpper(ctx_.currentFile) == upper) ctx_.diag.FatalError(kErrCircularUnit, name);
  // A unit waiting in the queue of a restart is not on the way: it is
  // compiled now.
  for (const PendingCompile &p : loop_.pending)
    if (!p.queued && hostpath::ToUpper(p.path) == upper) ctx_.diag.FatalError(kErrCircularUnit, name);
  // Unwinds the current compilation; nothing after a call to this method runs, and callers depend
  // on that.
  throw MakeRestart{path, {}};
}

}  // namespace tv::unit
