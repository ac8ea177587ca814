// Finding unit files and their sources, deciding whether a unit file is
// current, and switching to the compilation of a used unit under make
// (-M) and build (-B).
//
// Currency compares the real modification times of the unit file and its
// source (a source edited a second after compiling makes the unit out of
// date), a modified in-memory copy of the source, and the headers of the
// units it was compiled against.
#pragma once

#include <list>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "support/context.h"
#include "units/compile_records.h"
#include "units/unit_cache.h"
#include "units/unit_file.h"

namespace tv::unit {

// What one call of the library knows about one unit name.
struct UnitInfoRecord {
  std::string name;        // upper case
  std::string unitPath;    // the unit file found for it
  std::string sourcePath;  // its source once found
  bool headerChecked = false;  // header and used-unit list verified in this call
  bool sourceChecked = false;  // time stamp against the source verified
  std::optional<HeaderBytes> headerCopy;
  std::vector<std::string> usedNames;
};

class UnitInfoList {
 public:
  UnitInfoRecord *Find(const std::string &name);
  // The existing record, or a new one.
  UnitInfoRecord *New(const std::string &name, const std::string &unitPath);
  void Free(const std::string &name);
  void FreeAll() {
    records_.clear();
    index_.clear();
  }
  size_t Count() const { return records_.size(); }

 private:
  std::list<UnitInfoRecord> records_;  // records keep their addresses
  std::unordered_map<std::string, UnitInfoRecord *> index_;  // by name
};

// The unit state of the library: the cache lives as long as the library
// is loaded, the information list for one call.
struct UnitState {
  UnitCache cache;
  UnitInfoList infos;

  // Start of every call: fresh information, cache compacted and unmarked.
  void BeginCall() {
    infos.FreeAll();
    cache.ResetUnitCacheState();
  }
  // End of every call, after success or a fatal error.
  void EndCall() {
    infos.FreeAll();
    cache.ResetUnitCacheState();
  }
};

// The state of this process.
UnitState &ProcessUnitState();

class UnitSearch {
 public:
  UnitSearch(CompileContext &ctx, CompileLoopState &loop, UnitState &state) : ctx_(ctx), loop_(loop), state_(state) {}

  Target target() const { return ctx_.settings.target; }
  std::string UnitFileName(const std::string &name) const { return name + UnitExtension(target()); }

  // Output directory, then each unit directory.
  std::optional<std::string> LocateUnitFile(const std::string &name) const;
  // The unit directories only.
  bool UnitFileExists(const std::string &name) const;
  // Directory of the main file, current directory, include directories.
  std::optional<std::string> FindUnitSource(const std::string &name) const;
  // The host's in-memory file "<name>.PAS", or nullptr.
  const MemFileRecord *FindMemSource(const std::string &name) const;
  bool HasSource(const std::string &name);
  bool IsAlreadyCompiled(const std::string &name) const;
  // Source and include files: beside the main file (names without a
  // directory), as given, then each include directory.
  std::optional<std::string> SearchSourceFile(const std::string &name) const;
  // Resource and form files: a name with a drive as given; else the output
  // directory, each unit directory, the main file's directory and the
  // current directory.
  std::optional<std::string> FindResourceFile(const std::string &name) const;

  // One USES entry: under -B the unit is rebuilt first (once per call,
  // only when it has a source), then checked.
  void CheckUsesEntry(const std::string &name);
  // Verifies a used unit, or makes sure it is recompiled (never returns
  // then).
  void CheckUnitFile(const std::string &name, int depth = 0);
  // Restarts the compile loop on the unit's source (MakeRestart).
  [[noreturn]] void CompileUsedUnit(const std::string &name);

  // The whole unit file of `name`, read and checked.
  std::vector<uint8_t> ReadUnitImage(const std::string &name, std::string &path);
  // The unit's current header (for the used-unit list of a using unit).
  HeaderBytes CurrentHeader(const std::string &name);

  UnitState &state() { return state_; }
  CompileContext &ctx() { return ctx_; }

 private:
  bool Making() const { return ctx_.settings.make || ctx_.settings.build; }
  ParsedUnitFile ReadHeaderAndUses(const std::string &path);
  UnitInfoRecord *EnsureHeader(const std::string &name, bool mustExist);
  void CheckAlreadyCompiled(const std::string &name);
  bool SourceIsNewer(UnitInfoRecord &info);
  void CheckUsedHeaders(UnitInfoRecord &info, const std::vector<std::pair<std::string, HeaderBytes>> &used, int depth);

  CompileContext &ctx_;
  CompileLoopState &loop_;
  UnitState &state_;
};

}  // namespace tv::unit
