// Compiles one source file.  Until the parser is wired in, the file is read
// token by token to its end (directives, includes and conditionals work);
// nothing counts as compiled.
#include "compile_loop.h"
#include "scanner.h"

namespace tv {

void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop) { ScanWholeFile(ctx, ctx.currentFile); }

}  // namespace tv
