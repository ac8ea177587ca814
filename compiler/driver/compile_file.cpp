// Compiles one source file: the module parser reads and checks it, using
// unit files for its USES clauses, and hands its bodies to code
// generation; FinishFile then reports and writes while the file's symbol
// tables still exist.
#include "driver/compile_loop.h"
#include "frontend/parse/module_parser.h"
#include "units/unit_loader_adapter.h"

namespace tv {

void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop) {
  CodeGenHandover codegen;
  UnitLoader noUnits;
  ModuleCompilation mc(ctx, codegen, noUnits);
  ModuleState &module = mc.Parser().State();
  unit::TvuUnitLoader units(ctx, loop, unit::ProcessUnitState(), mc.Front(), module);
  mc.SetUnitLoader(units);
  mc.Run(ctx.currentFile);
  loop.lastOutcome = mc.Outcome();
  FinishFile(ctx, loop, [&] {
    units.core().WriteUnitFile(
        {module.name, module.mixedName, mc.Front().symbols.ModuleScope()->Table, module.dllNames, nullptr});
  });
}

}  // namespace tv
