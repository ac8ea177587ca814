// The unit loader in the shape the module parser calls it (UnitLoader of
// module_state.h), backed by unit files and the unit cache.
#pragma once

#include "frontend/parse/module_state.h"
#include "units/unit_loader.h"

namespace tv::unit {

class TvuUnitLoader : public UnitLoader {
 public:
  TvuUnitLoader(CompileContext &ctx, CompileLoopState &loop, UnitState &state, FrontEnd &fe, ModuleState &module)
      : core_(ctx, loop, state, fe.symbols, fe.std) {
    core_.SetDllTable(&module.dllNames);
  }

  void CheckUnitFile(Diagnostics &, const std::string &name) override { core_.CheckUnitFile(name); }
  void AddUsedUnit(Diagnostics &, const std::string &name) override { core_.AddUsedUnit(name); }
  void DropUnit(const std::string &name) override { core_.DropUnit(name); }

  UnitLoaderCore &core() { return core_; }

 private:
  UnitLoaderCore core_;
};

}  // namespace tv::unit
