// The phases of one source file, in order (CompileFile).  The module
// parser reads and checks the file, using unit files for its USES
// clauses, and hands its bodies to the code generator in the order it
// fixes; the summary and the output follow while the file's symbol tables
// still exist.
#include <functional>

#include "codegen/gen.h"
#include "driver/compile_loop.h"
#include "driver/inline_asm.h"
#include "frontend/parse/module_parser.h"
#include "support/hostpath.h"
#include "units/unit_loader_adapter.h"
#include "units/unit_search.h"

namespace tv {

namespace {

// Fresh per-file state, then the announcement.
void StartFile(CompileContext &ctx) {
  ctx.fileSettings = ctx.settings;
  // Cached unit slots point into the compiler heap, discarded here.
  unit::ProcessUnitState().cache.ClearUnitSlots();
  ctx.compilerHeap.Reset();
  ctx.nodeHeap.Reset();
  ctx.libSrcDir = hostpath::DirOf(ctx.currentFile);
  // Empty output and unit directories mean the directory of the file
  // being compiled.
  std::string given = ParamSlot(ctx.params.OutDir);
  ctx.outDir = given.empty() ? ctx.libSrcDir : given;
  given = ParamSlot(ctx.params.LibDir);
  ctx.libDir = given.empty() ? ctx.libSrcDir : given;
  ctx.diag.ClearPosition();
  ctx.diag.SetCurrentFile(ctx.currentFile);
  g_breakFlag.store(0, std::memory_order_relaxed);
  ctx.diag.AnnounceFile(ctx.currentFile);
  ctx.diag.Progress(ctx.currentFile, 1, 1);
}

// The final progress report and the summary; fatal error 102 after
// errors.
void ReportFile(CompileContext &ctx) {
  ctx.diag.FinishProgress(ctx.currentFile, ctx.lastLine);
  ctx.diag.Summary();
  if (ctx.diag.Errors() > 0) ctx.diag.FatalError(kErrThereAreErrors);
}

// The code is generated, but the linker is not built yet: a unit gets its
// interface written (so that make, build and the programs using it work);
// a program or library gets nothing, and no file reports success.
void WriteOutput(CompileContext &ctx, CompileLoopState &loop, const std::function<void()> &writeUnit) {
  loop.incomplete = true;
  if (loop.lastOutcome != kOutcomeUnit) {
    ctx.diag.Info("Linking is not built yet: nothing was written.");
    throw CompilationIncomplete{};
  }
  ctx.diag.Info("Writing Unit...");
  writeUnit();
  ctx.diag.Info("Linking is not built yet: the unit file holds the interface only.");
}

}  // namespace

void CompileFile(CompileContext &ctx, CompileLoopState &loop) {
  StartFile(ctx);

  // Parse, check and generate code body by body; USES clauses read unit
  // files (or restart the loop on a unit's source under make and build).
  Emitter emitter(ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  std::string outDir = ctx.outDir, unitDirs = ctx.libDir;
  emitter.InitCodeStreams(ctx.currentFile, outDir, unitDirs);
  emitter.ResetCodeGen();
  CodeGenerator codegen(emitter, ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  UnitLoader noUnits;
  ModuleCompilation mc(ctx, codegen, noUnits);
  ModuleState &module = mc.Parser().State();
  codegen.SetModule({&module, &mc.Front().symbols, &mc.Front().trees, {}});
  std::unique_ptr<InlineAssembler> assembler = MakeInlineAssembler(codegen, mc.Front().symbols, ctx, module);
  codegen.SetInlineAssembler(assembler.get());
  unit::TvuUnitLoader units(ctx, loop, unit::ProcessUnitState(), mc.Front(), module);
  mc.SetUnitLoader(units);
  mc.Run(ctx.currentFile);
  loop.lastOutcome = mc.Outcome();

  if (ctx.diag.Errors() == 0 && codegen.Complete()) emitter.WriteListing();
  ReportFile(ctx);
  // Linking comes here, between the check and the output.
  WriteOutput(ctx, loop, [&] {
    units.core().WriteUnitFile(
        {module.name, module.mixedName, mc.Front().symbols.ModuleScope()->Table, module.dllNames, nullptr});
  });
}

}  // namespace tv
