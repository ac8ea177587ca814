// Compiles one source file: the module parser reads and checks it and hands
// its bodies to code generation.
#include "compile_loop.h"
#include "module_parser.h"

namespace tv {

void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop) { ParseModuleFile(ctx, loop); }

}  // namespace tv
