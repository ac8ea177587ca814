// tvrcdll: the library entry INVOKERES.  Each call owns its compilation
// state (the driver's context lives on this call's stack), so a call frees
// exactly what it allocated; a call while another runs is refused.
#include "tvrcdll.h"

#include <atomic>
#include <mutex>
#include <string>

#include "driver.h"
#include "scanner.h"

namespace {

using namespace tv::rc;

constexpr char kBanner[] = "Ulmor Resource Compiler Version 2.0";

// What a refused call reports about the running one, and what the banner
// of the next call carries (file and column of the previous call).
struct LibraryState {
  std::mutex lock;
  bool active = false;
  std::string scriptPath;
  std::atomic<uint16_t> lineCounter{0};
};
LibraryState &State() {
  static LibraryState state;
  return state;
}

std::string SlotText(const char *slot, size_t size) {
  size_t n = 0;
  while (n < size && slot[n]) ++n;
  return std::string(slot, n);
}

void Send(MessageCallback cb, const std::string &text, const std::string &file, int32_t kind,
          int32_t line, int32_t column) {
  if (cb) cb(text.c_str(), file.c_str(), kind, line, column);
}

bool TryEnter(MessageCallback cb) {
  LibraryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.active) {
    s.active = true;
    return true;
  }
  Send(cb, std::string(ErrorText(Err::AlreadyActive)), s.scriptPath, TV_MSG_FATAL,
       ReportedLine(s.lineCounter.load()), 1);
  return false;
}

void Leave() {
  LibraryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.active = false;
}

CompileRequest RequestOf(const InvokeParamRecord &p) {
  CompileRequest r;
  r.paths = ResolveScript(SlotText(p.SourceFile, sizeof p.SourceFile));
  bool win95 = Contains(UpperAscii(SlotText(p.Options, sizeof p.Options)), "-W95");
  r.target = win95 ? Target::Win95 : Target::Os2;
  // An empty output directory means the script's own, as for the console
  // program and the compiler: never the root of the file system.
  std::string outDir = SlotText(p.OutDir, sizeof p.OutDir);
  if (outDir.empty()) outDir = r.paths.includeDir;
  r.outputPath = OutputPathFor(outDir, r.paths.name, r.target);
  r.lineMirror = &State().lineCounter;
  return r;
}

int32_t RunCall(const InvokeParamRecord &p) {
  LibraryState &s = State();
  MessageCallback cb = p.Callback;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Send(cb, kBanner, s.scriptPath, TV_MSG_INFO, 1, s.lineCounter.load());
  }
  CompileRequest request = RequestOf(p);
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.scriptPath = request.paths.scriptPath;
    s.lineCounter = 1;
  }
  auto info = [&](const std::string &text) {
    Send(cb, text, request.paths.scriptPath, TV_MSG_INFO, 1, s.lineCounter.load());
  };
  CompileHooks hooks;
  hooks.opened = [&](const CompileContext &) { info("Compiling: " + request.paths.scriptPath); };
  hooks.generating = [&](const CompileContext &) { info("Generating: " + request.outputPath); };
  CompileOutcome out = Compile(request, hooks);
  if (out.ok) return 0;
  Send(cb, out.message, request.paths.scriptPath, TV_MSG_FATAL, out.line, 1);
  return 1;
}

}  // namespace

extern "C" TVDLL_EXPORT void INVOKERES(const InvokeParamRecord *params, int32_t *result) {
  if (!params || !result) return;
  if (!TryEnter(params->Callback)) {
    *result = 1;
    return;
  }
  try {
    *result = RunCall(*params);
  } catch (...) {
    *result = 1;
  }
  Leave();
}
