// tvrc20: compiles one resource script into a binary resource file.
//   tvrc20 Script[.RC] [OutDir] [options]     -W95 selects the Win32 file
// Exit code 0 after success, 1 after an error.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"
#include "scanner.h"

namespace {

using namespace tv::rc;

void Line(const std::string &text) { std::printf("%s\n", text.c_str()); }

int Usage() {
  if (isatty(STDOUT_FILENO)) std::printf("\x1b[2J\x1b[H");
  Line("Ulmor-Resource Compiler Version 2.0 for OS/2");
  Line(std::string(44, '-'));
  Line("");
  Line("Usage: TVRC [Sourcefile[.RC]]");
  Line("");
  Line("Press any key...");
  std::fflush(stdout);
  if (isatty(STDIN_FILENO)) std::getchar();
  return 0;
}

// The second parameter is the output directory unless it holds a "-";
// options are searched from there on (from the script itself otherwise).
struct CommandLine {
  std::string outputDir;
  bool win95 = false;
};
CommandLine ReadCommandLine(const std::vector<std::string> &args, const ScriptPaths &paths) {
  CommandLine cl;
  size_t firstOption = 0;
  if (args.size() >= 2 && args[1].find('-') == std::string::npos) {
    cl.outputDir = args[1];
    firstOption = 1;
  } else {
    cl.outputDir = paths.includeDir;
  }
  for (size_t i = firstOption; i < args.size(); ++i)
    if (Contains(UpperAscii(args[i]), "-W95")) cl.win95 = true;
  return cl;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  CompileRequest request;
  request.paths = ResolveScript(args[0]);
  CommandLine cl = ReadCommandLine(args, request.paths);
  request.target = cl.win95 ? Target::Win95 : Target::Os2;
  request.outputPath = OutputPathFor(cl.outputDir, request.paths.name, request.target);
  Line("Compiling " + request.paths.scriptPath);
  CompileHooks hooks;
  hooks.generating = [&](const CompileContext &) {
    Line("Successfull...");
    Line("Generating " + request.outputPath);
  };
  hooks.written = [](const CompileContext &) { Line("Ressource file created !"); };
  CompileOutcome out = Compile(request, hooks);
  if (!out.ok) {
    Line("Error in:" + std::to_string(out.line) + " :" + out.message);
    return 1;
  }
  Line("Completed...");
  return 0;
}
