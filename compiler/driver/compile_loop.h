// The compile loop of one InvokeTVC call.
#pragma once

#include <string>
#include <vector>

#include "support/context.h"
#include "support/hostpath.h"
#include "units/compile_records.h"

namespace tv {

// The phases of one source file, in order: fresh per-file state, parse
// and check (reading the units it uses), the summary, then the output.
// Defined in compile_file.cpp.
void CompileFile(CompileContext &ctx, CompileLoopState &loop);

// The loop itself: `compileFile` compiles ctx.currentFile, and a unit it
// finds out of date restarts the loop with that unit's source, the file
// waiting in loop.pending; under make or build the waiting files follow.
template <class CompileOne>
void RunFileLoop(CompileContext &ctx, CompileLoopState &loop, CompileOne compileFile) {
  ctx.currentFile = ctx.mainPath;
  auto completed = [&](const std::string &path) { return IndexCompleted(loop).paths.count(hostpath::ToUpper(path)) != 0; };
  for (;;) {
    try {
      compileFile();
    } catch (const MakeRestart &restart) {
      loop.pending.push_back({hostpath::NameExtOf(ctx.currentFile), ctx.currentFile});
      for (auto it = restart.more.rbegin(); it != restart.more.rend(); ++it)
        loop.pending.push_back({hostpath::NameExtOf(*it), *it, true});
      ctx.currentFile = restart.unitSource;
      continue;
    }
    loop.completed.push_back(ctx.currentFile);
    // A queued unit that another one needed first is compiled already.
    while (!loop.pending.empty() && loop.pending.back().queued && completed(loop.pending.back().path))
      loop.pending.pop_back();
    if (loop.pending.empty() || !(ctx.settings.make || ctx.settings.build)) break;
    ctx.currentFile = hostpath::UpperFileName(loop.pending.back().path);
    loop.pending.pop_back();
  }
}

// Runs the loop over the main file and the units that make/build need.
void RunCompileLoop(CompileContext &ctx, CompileLoopState &loop);

// The main path made absolute, its file name upper-cased, ".PAS" added
// when the name has no '.'.  Fatal error when it does not fit a slot.
std::string MainSourcePath(CompileContext &ctx, std::string_view given);

}  // namespace tv
