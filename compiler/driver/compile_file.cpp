// Compiles one source file: the module parser reads and checks it, using
// unit files for its USES clauses, and hands its bodies to the code
// generator in the order it fixes; FinishFile then reports and writes
// while the file's symbol tables still exist.
#include "codegen/gen.h"
#include "driver/compile_loop.h"
#include "frontend/parse/module_parser.h"
#include "units/unit_loader_adapter.h"

namespace tv {

void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop) {
  Emitter emitter(ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  std::string outDir = ctx.outDir, unitDirs = ctx.libDir;
  emitter.InitCodeStreams(ctx.currentFile, outDir, unitDirs);
  emitter.ResetCodeGen();
  CodeGenerator codegen(emitter, ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  UnitLoader noUnits;
  ModuleCompilation mc(ctx, codegen, noUnits);
  ModuleState &module = mc.Parser().State();
  codegen.SetModule({&module, &mc.Front().symbols, &mc.Front().trees, {}});
  unit::TvuUnitLoader units(ctx, loop, unit::ProcessUnitState(), mc.Front(), module);
  mc.SetUnitLoader(units);
  mc.Run(ctx.currentFile);
  loop.lastOutcome = mc.Outcome();
  if (ctx.diag.Errors() == 0 && codegen.Complete()) emitter.WriteListing();
  FinishFile(ctx, loop, [&] {
    units.core().WriteUnitFile(
        {module.name, module.mixedName, mc.Front().symbols.ModuleScope()->Table, module.dllNames, nullptr});
  });
}

}  // namespace tv
