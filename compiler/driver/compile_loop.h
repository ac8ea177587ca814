// The compile loop of one InvokeTVC call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/context.h"
#include "units/compile_records.h"

namespace tv {

// Compiles one source file: parses and checks it, then (FinishFile) gives
// the summary and writes what can be written (compile_file.cpp).
void CompileSourceFile(CompileContext &ctx, CompileLoopState &loop);

// Steps 6 to 13 of a file, called while its symbol tables still exist:
// the final progress report, the summary, fatal error 102 after errors,
// then the output.  `writeUnit` writes the unit file of a unit.
void FinishFile(CompileContext &ctx, CompileLoopState &loop, const std::function<void()> &writeUnit);

// Runs the loop over the main file and the units that make/build need.
void RunCompileLoop(CompileContext &ctx, CompileLoopState &loop);

// The main path made absolute, its file name upper-cased, ".PAS" added
// when the name has no '.'.  Fatal error when it does not fit a slot.
std::string MainSourcePath(CompileContext &ctx, std::string_view given);

}  // namespace tv
