// The unit loader in the shape the module parser calls it (UnitLoader of
// frontend/sema/unit_loader.h), backed by unit files and the unit cache.
#pragma once

#include <string>
#include <vector>

#include "frontend/sema/unit_loader.h"
#include "units/unit_loader.h"

namespace tv::unit {

class TvuUnitLoader : public UnitLoader {
 public:
  // `dllNames`: the module's DLL name table, which imports of used units
  // extend.
  TvuUnitLoader(CompileContext &ctx, CompileLoopState &loop, UnitState &state, SymbolTable &symbols, StdTypes &std,
                std::vector<std::string> &dllNames)
      : core_(ctx, loop, state, symbols, std) {
    core_.SetDllTable(&dllNames);
  }

  void CheckUnitFile(Diagnostics &, const std::string &name) override { core_.CheckUnitFile(name); }
  void AddUsedUnit(Diagnostics &, const std::string &name) override { core_.AddUsedUnit(name); }
  void DropUnit(const std::string &name) override { core_.DropUnit(name); }

  UnitLoaderCore &core() { return core_; }

 private:
  UnitLoaderCore core_;
};

}  // namespace tv::unit
