// tvc20, the command-line compiler: fills the compiler library's parameter
// block from the command line or a project file, calls InvokeTVC once and
// prints its messages as they arrive.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "call_compiler.h"
#include "command_line.h"
#include "support/hostpath.h"
#include "message_printer.h"
#include "tvdll20.h"

namespace {

// The callback of the library carries no context pointer, so the printer
// of this run is reached through this one pointer, set before the call.
tvc::MessagePrinter *g_printer = nullptr;

extern "C" void PrintCompilerMessage(const char *text, const char *file, int32_t kind, int32_t line,
                                     int32_t column) {
  if (g_printer) g_printer->Print(text ? text : "", file ? file : "", kind, line, column);
}

// Ctrl-C asks the compilation to stop ("User break"); a second one ends
// the process as usual.
extern "C" void OnInterrupt(int) { BreakCompiler(); }

// Progress lines overwrite one another only where the cursor can move.
bool IsCursorTerminal() {
  const char *term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) != 0 && !(term && std::string(term) == "dumb");
}

void InstallBreakHandler() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sa.sa_flags = SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tvc::HostContext host{tvc::ProcessEnvironment(), tv::hostpath::CurrentDir(), PrintCompilerMessage};
  tvc::Invocation inv = tvc::PrepareInvocation(args, host);
  switch (inv.action) {
    case tvc::Invocation::Action::Usage:
      tvc::PrintUsageBox(stdout);
      return 0;
    case tvc::Invocation::Action::Refuse:
      std::fprintf(stderr, "%s\n", inv.message.c_str());
      return tvc::kExitNotStarted;
    case tvc::Invocation::Action::Compile:
      break;
  }
  tvc::MessagePrinter printer(stdout, IsCursorTerminal());
  g_printer = &printer;
  InstallBreakHandler();
  InvokeResultRecord result{};
  tvc::CallCompiler(InvokeTVC, inv.params, result, PrintCompilerMessage);
  printer.Finish();
  g_printer = nullptr;
  TvFreeNames(result.Names);
  return tvc::ExitCodeFor(result);
}
