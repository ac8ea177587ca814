// Compiles one source file.  Until the parser is wired in, the file is only
// opened and read; nothing counts as compiled.
#include "compile_loop.h"
#include "hostpath.h"

namespace tv {

void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop) {
  auto found = hostpath::FindFile(ctx.currentFile);
  if (!found) ctx.diag.FatalError(77, ctx.currentFile);
  std::string text;
  if (!hostpath::ReadFile(*found, text)) ctx.diag.FatalError(78, ctx.currentFile);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  ctx.lastLine = lines;
}

}  // namespace tv
