// The compile loop: one pass per file, restarted by make and build.
#include "driver/compile_loop.h"

#include "support/hostpath.h"
#include "units/unit_search.h"

namespace tv {

namespace {

constexpr int kErrCouldNotOpen = 5;

void CheckSlot(CompileContext &ctx, const std::string &path) {
  if (path.size() > hostpath::kMaxPath) ctx.diag.FatalError(kErrCouldNotOpen, "path too long: " + path.substr(0, 64) + "...");
}

// Steps 2 to 4 of a file: fresh per-file state, then the announcement.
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

}  // namespace

// The code is generated, but the linker is not built yet: a unit gets its
// interface written (so that make, build and the programs using it work);
// a program or library gets nothing, and no file reports success.
void FinishFile(CompileContext &ctx, CompileLoopState &loop, const std::function<void()> &writeUnit) {
  ctx.diag.FinishProgress(ctx.currentFile, ctx.lastLine);
  ctx.diag.Summary();
  if (ctx.diag.Errors() > 0) ctx.diag.FatalError(kErrThereAreErrors);
  loop.incomplete = true;
  if (loop.lastOutcome != kOutcomeUnit) {
    ctx.diag.Info("Linking is not built yet: nothing was written.");
    throw CompilationIncomplete{};
  }
  ctx.diag.Info("Writing Unit...");
  writeUnit();
  ctx.diag.Info("Linking is not built yet: the unit file holds the interface only.");
}

std::string MainSourcePath(CompileContext &ctx, std::string_view given) {
  std::string path = hostpath::MakeAbsolute(given);
  path = hostpath::UpperFileName(path);
  if (hostpath::NameExtOf(path).find('.') == std::string::npos) path += ".PAS";
  CheckSlot(ctx, path);
  return path;
}

void RunCompileLoop(CompileContext &ctx, CompileLoopState &loop) {
  ctx.currentFile = ctx.mainPath;
  for (;;) {
    try {
      StartFile(ctx);
      CompileSourceFile(ctx, loop);
    } catch (const MakeRestart &restart) {
      loop.pending.push_back({hostpath::NameExtOf(ctx.currentFile), ctx.currentFile});
      ctx.currentFile = restart.unitSource;
      continue;
    }
    loop.completed.push_back(ctx.currentFile);
    if (loop.pending.empty() || !(ctx.settings.make || ctx.settings.build)) break;
    ctx.currentFile = hostpath::UpperFileName(loop.pending.back().path);
    loop.pending.pop_back();
  }
  loop.pending.clear();
  if (loop.incomplete) throw CompilationIncomplete{};
}

}  // namespace tv
