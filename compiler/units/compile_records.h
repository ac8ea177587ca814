// The records that cross the files of one call: the restart that make and
// build throw to compile a used unit first, the stack of interrupted
// compilations and the outcome of the last file.  The unit search throws
// and fills them; the compile loop of the driver runs on them.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace tv {

// Thrown by the unit search under make or build: the current file is
// pushed on the interrupted stack and the loop restarts on `unitSource`.
// `more` are the sources of further units the same USES clause needs,
// compiled in this order after `unitSource` and before the current file
// resumes, so that one clause costs one restart.
struct MakeRestart {
  std::string unitSource;
  std::vector<std::string> more;
};

// Thrown when a file was checked without errors but nothing could be
// written for it: the call ends with Status 1 and no fatal message.
struct CompilationIncomplete {};

// One interrupted compilation (the stack's top is the back).
struct PendingCompile {
  std::string fileName;  // as compiled, with ".PAS" added
  std::string path;      // full path
  bool queued = false;   // not begun yet: a further unit of a restart, skipped when compiled meanwhile
};

// Kinds of compiled file (the result record's outcome).
constexpr int kOutcomeUnit = 1, kOutcomeLibrary = 2, kOutcomeProgram = 3;

// The files of `completed` by upper-case path and by upper-case name
// without extension: every USES entry and every finished file asks, and a
// call may complete hundreds of files.  `completed` only grows; the index
// catches up when asked (IndexCompleted, unit_search.cpp).
struct CompletedIndex {
  size_t indexed = 0;
  std::unordered_set<std::string> paths;
  std::unordered_set<std::string> baseNames;
};

struct CompileLoopState {
  std::vector<PendingCompile> pending;   // interrupted compilations
  std::vector<std::string> completed;    // files completed in this call, oldest first
  CompletedIndex completedIndex;
  std::vector<std::string> resultNames;  // names handed back on success
  int lastOutcome = 0;                   // 1 unit, 2 library, 3 program
  bool incomplete = false;               // a file was checked but not generated
};

// Brings loop.completedIndex up to date with loop.completed.
const CompletedIndex &IndexCompleted(CompileLoopState &loop);

}  // namespace tv
