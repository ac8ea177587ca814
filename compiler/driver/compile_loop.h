// The compile loop of one InvokeTVC call and the lists that cross files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "context.h"

namespace tv {

// Thrown by the unit search under make or build: the current file is
// pushed on the interrupted stack and the loop restarts on `unitSource`.
struct MakeRestart {
  std::string unitSource;
};

// Thrown when a file was checked without errors but nothing could be
// written for it: the call ends with Status 1 and no fatal message.
struct CompilationIncomplete {};

// One interrupted compilation (the stack's top is the back).
struct PendingCompile {
  std::string fileName;  // as compiled, with ".PAS" added
  std::string path;      // full path
};

// Kinds of compiled file (the result record's outcome).
constexpr int kOutcomeUnit = 1, kOutcomeLibrary = 2, kOutcomeProgram = 3;

struct CompileLoopState {
  std::vector<PendingCompile> pending;   // interrupted compilations
  std::vector<std::string> completed;    // files completed in this call, oldest first
  std::vector<std::string> resultNames;  // names handed back on success
  int lastOutcome = 0;                   // 1 unit, 2 library, 3 program
  bool incomplete = false;               // a file was checked but not generated
};

// Compiles one source file: parses and checks it, then (FinishFile) gives
// the summary and writes what can be written.  Defined by the front end.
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
