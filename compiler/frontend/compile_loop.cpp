// The compile loop: one pass per file, restarted by make and build.
#include "compile_loop.h"

#include "hostpath.h"

namespace tv {

namespace {

constexpr int kErrCouldNotOpen = 5;

void CheckSlot(CompileContext &ctx, const std::string &path) {
  if (path.size() > hostpath::kMaxPath) ctx.diag.FatalError(kErrCouldNotOpen, "path too long: " + path.substr(0, 64) + "...");
}

// Steps 2 to 4 of a file: fresh per-file state, then the announcement.
void StartFile(CompileContext &ctx) {
  ctx.fileSettings = ctx.settings;
  ctx.compilerHeap.Reset();
  ctx.nodeHeap.Reset();
  ctx.libSrcDir = hostpath::DirOf(ctx.currentFile);
  ctx.diag.ClearPosition();
  ctx.diag.SetCurrentFile(ctx.currentFile);
  g_breakFlag.store(0, std::memory_order_relaxed);
  ctx.diag.AnnounceFile(ctx.currentFile);
  ctx.diag.Progress(ctx.currentFile, 1, 1);
}

// Steps 6 to 13: the summary and, when the file compiled cleanly, the
// output.  Code generation and output are not built yet, so a clean file
// still ends the call as a failure: nothing was written.
void FinishFile(CompileContext &ctx, CompileLoopState &loop, int lines) {
  ctx.diag.FinishProgress(ctx.currentFile, lines);
  ctx.diag.Summary();
  if (ctx.diag.Errors() > 0) ctx.diag.FatalError(kErrThereAreErrors);
  ctx.diag.Info("Code generation is not built yet: nothing was written.");
  throw CompilationIncomplete{};
}

}  // namespace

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
      FinishFile(ctx, loop, ctx.lastLine);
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
}

}  // namespace tv
