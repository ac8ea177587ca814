// The compile loop of one InvokeTVC call.
#pragma once

#include <string>
#include <vector>

#include "support/context.h"
#include "units/compile_records.h"

namespace tv {

// The phases of one source file, in order: fresh per-file state, parse
// and check (reading the units it uses), the summary, then the output.
// Defined in compile_file.cpp.
void CompileFile(CompileContext &ctx, CompileLoopState &loop);

// Runs the loop over the main file and the units that make/build need.
void RunCompileLoop(CompileContext &ctx, CompileLoopState &loop);

// The main path made absolute, its file name upper-cased, ".PAS" added
// when the name has no '.'.  Fatal error when it does not fit a slot.
std::string MainSourcePath(CompileContext &ctx, std::string_view given);

}  // namespace tv
