// The state of one InvokeTVC call, handed to every part of the compiler
// that needs it (no ambient globals besides the break flag, which another
// thread may set).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/diag.h"
#include "support/memory.h"
#include "support/settings.h"
#include "tvdll20.h"

namespace tv {

// Set by BreakCompiler from any thread; polled before every token, every
// generated statement and between link phases.
extern std::atomic<uint8_t> g_breakFlag;
// Raises fatal error 113 "User break" when the flag is set.
void PollBreak(Diagnostics &diag);

// A fixed 256-byte slot of the parameter block as a string; a slot without
// a terminator is cut at its end (the caller's fault, never an overrun).
inline std::string ParamSlot(const char (&field)[256]) { return std::string(field, strnlen(field, sizeof field)); }

struct CompileContext {
  // Copy of the caller's parameter block, taken at the start of the call.
  InvokeParamRecord params{};

  Diagnostics diag;
  Settings settings;       // as parsed from the option text
  Settings fileSettings;   // the working copy, restored at each file's start

  // Directories of the call (host spelling, see hostpath.h).
  std::string libDir;      // unit directories, ';'-separated
  std::string outDir;
  std::string libOutDir;
  std::string incSrcDir;   // include and source directories, ';'-separated
  std::string libSrcDir;   // the directory of the file being compiled
  const MemFileRecord *memFiles = nullptr;

  // The main file and the file being compiled now.
  std::string mainPath;    // absolute, file name upper-cased, ".PAS" added
  std::string mainDir;     // directory of the main file, no trailing '/'
  std::string currentFile; // path of the file being compiled
  int lastLine = 1;        // lines read from the current file so far

  // Compiler heap and node heap: discarded whole per file.
  Arena compilerHeap;
  Arena nodeHeap;

  CompileContext() {
    compilerHeap.SetDiagnostics(&diag);
    nodeHeap.SetDiagnostics(&diag);
  }
};

}  // namespace tv
