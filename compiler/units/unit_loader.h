// The unit loader of one compiled file: what the module parser calls for
// USES clauses, for its UNIT heading and, after a unit has been compiled,
// to write the unit file.
//
//   UnitLoaderCore units(ctx, loop, ProcessUnitState(), symbols, std);
//   for each USES name:  units.CheckUnitFile(name);      // may restart (make)
//   then for each name:  units.AddUsedUnit(name);        // enters the interface
//   at the UNIT heading: units.DropUnit(name);
//   after the unit:      units.WriteUnitFile(request);
#pragma once

#include <string>
#include <vector>

#include "frontend/sema/types.h"
#include "units/unit_file.h"
#include "units/unit_pools.h"
#include "units/unit_search.h"

namespace tv::unit {

struct UnitWriteRequest {
  std::string name;       // upper case
  std::string mixedName;  // as written in the UNIT heading
  ScopeTable *unitScope = nullptr;   // the unit's own scope
  std::vector<std::string> dllNames; // the module's DLL table (1-based numbers)
  const LinkSection *link = nullptr; // from the linker; nullptr: empty
};

class UnitLoaderCore : public PoolReaderEnv {
 public:
  UnitLoaderCore(CompileContext &ctx, CompileLoopState &loop, UnitState &state, SymbolTable &symbols, StdTypes &std);

  // One USES entry, before any is added: -B rebuild, currency check.
  // Units already in the USES list are skipped.  A unit to compile first
  // (make, build) is noted and the clause's other entries are checked
  // too; the first AddUsedUnit then throws one MakeRestart for all of them.
  void CheckUnitFile(const std::string &name);
  // Declares the unit identifier (kind 105) and enters the unit's
  // interface; returns the first identifier entered, nullptr when the
  // unit is listed already (or is SYSTEM without a unit file).
  IdentRecord *AddUsedUnit(const std::string &name);
  // Makes sure the unit's pools are cached; returns its slot.
  int LoadUnitInterface(const std::string &name);
  // The unit being compiled: its cached interface, every cached unit
  // built on it and its unit information are dropped.
  void DropUnit(const std::string &name);
  // Builds the interface pools, registers them in the cache and writes
  // the unit file; returns the file's path.
  std::string WriteUnitFile(const UnitWriteRequest &request);

  // The module's USES list with the headers as read.
  const std::vector<UsedUnitEntry> &Uses() const { return uses_; }
  // Where DLL names of imported routines go (the module's DLL table).
  void SetDllTable(std::vector<std::string> *dllNames) { dllNames_ = dllNames; }

  // PoolReaderEnv
  IdentRecord *ForeignType(int slot, int index, uint32_t offset) override;
  uint32_t DllNumber(const std::string &name) override;
  int UsedUnitNumber(const std::string &name) override;

  UnitSearch &search() { return search_; }

 private:
  int ReadIntoCache(const std::string &name);
  PoolReaderSetup Setup(uint8_t unitNo);
  uint8_t UsedIndexOf(const IdentRecord *foreign);
  [[noreturn]] void BadPools(int slot, const std::string &reason);

  CompileContext &ctx_;
  UnitState &state_;
  UnitSearch search_;
  std::vector<std::string> restartSources_;  // units the current USES clause needs compiled first
  SymbolTable &symbols_;
  StdTypes &std_;
  std::vector<UsedUnitEntry> uses_;
  std::vector<std::string> ownDllNames_;
  std::vector<std::string> *dllNames_ = &ownDllNames_;
};

}  // namespace tv::unit
