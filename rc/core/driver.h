// The compile driver shared by the console program and the library: one
// call compiles one script into one resource file.
//
//   ResolveScript      script argument -> script path, include directory, name
//   Compile            open, parse every statement, build the file, write it
//
// Errors end the compilation: Compile returns the failure with the number
// of the script line last read, and no output file is left (neither a
// partial one nor an older one of the same name).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "context.h"

namespace tv::rc {

struct ScriptPaths {
  std::string scriptPath;  // directory "/" name extension (".RC" added)
  std::string includeDir;  // the script's directory
  std::string name;        // without directory and extension
};
ScriptPaths ResolveScript(std::string_view argument);
// outputDir "/" name ".KRW" or ".KRF".
std::string OutputPathFor(std::string_view outputDir, const std::string &name, Target target);

struct CompileRequest {
  ScriptPaths paths;
  std::string outputPath;
  Target target = Target::Os2;
  std::optional<uint32_t> timeStamp;          // default: the clock now
  std::atomic<uint16_t> *lineMirror = nullptr; // receives the line counter
};

// Progress points of a compilation; empty functions are skipped.
struct CompileHooks {
  std::function<void(const CompileContext &)> opened;      // script open
  std::function<void(const CompileContext &)> generating;  // before the file is written
  std::function<void(const CompileContext &)> written;     // file in place
};

struct CompileOutcome {
  bool ok = true;
  Err code{};
  std::string message;
  uint16_t line = 0;        // reported line of the error
  uint16_t lineCounter = 1; // the scanner's counter at the end
};

// The whole compilation, file written.
CompileOutcome Compile(const CompileRequest &request, const CompileHooks &hooks = {});
// Parses only, writing nothing; the context holds what the statements
// produced (for tests and tools that inspect them).
CompileOutcome ParseOnly(const CompileRequest &request, CompileContext &ctx);

// Line reported for an error: the script line last read, 1 before any.
uint16_t ReportedLine(uint16_t lineCounter);

}  // namespace tv::rc
