// The compile loop: one pass per file, restarted by make and build.
#include "driver/compile_loop.h"

#include "support/hostpath.h"

namespace tv {

namespace {

void CheckSlot(CompileContext &ctx, const std::string &path) {
  if (path.size() > hostpath::kMaxPath) ctx.diag.FatalError(kErrCouldNotOpen, "path too long: " + path.substr(0, 64) + "...");
}

}  // namespace

std::string MainSourcePath(CompileContext &ctx, std::string_view given) {
  std::string path = hostpath::MakeAbsolute(given);
  // Without the current directory a relative path names no known place.
  if (!hostpath::IsAbsolute(path))
    ctx.diag.FatalError(kErrCouldNotOpen, "current directory not readable: " + std::string(given.substr(0, 64)));
  path = hostpath::UpperFileName(path);
  if (hostpath::NameExtOf(path).find('.') == std::string::npos) path += ".PAS";
  CheckSlot(ctx, path);
  return path;
}

void RunCompileLoop(CompileContext &ctx, CompileLoopState &loop) {
  RunFileLoop(ctx, loop, [&] { CompileFile(ctx, loop); });
  loop.pending.clear();
  if (loop.incomplete) throw CompilationIncomplete{};
}

}  // namespace tv
