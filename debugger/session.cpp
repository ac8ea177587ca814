// Sessions, the DosDebug command path and the hand-over to the host.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "debuggee_tables.h"
#include "engine.h"
#include "host_files.h"
#include "shortstr.h"
#include "tracer.h"

namespace tvdbg {

namespace {

thread_local std::atomic<bool> *t_cancel = nullptr;
DosDebugFunction g_dosDebug = nullptr;

uint8_t TVDBG_CALL DefaultStepCallback() { return 0; }

}  // namespace

Engine &E() {
  static Engine *engine = [] {
    auto *e = new Engine;
    e->stepCallback = &DefaultStepCallback;
    return e;
  }();
  return *engine;
}

std::string HexAddr(uint32_t value) {
  char text[12];
  snprintf(text, sizeof text, "$%08X", value);
  return text;
}

// ---- the DosDebug entry ----

void SetDosDebug(DosDebugFunction f) { g_dosDebug = f; }

uint32_t DosDebug(TvDbgBuffer *buffer) {
  if (g_dosDebug) return g_dosDebug(buffer);
  Engine &e = E();
  if (!e.tracer) return kRcInvalidProcId;
  return e.tracer->Command(*buffer, t_cancel);
}

bool QueryModuleName(uint32_t handle, std::string *name) {
  char text[0x104] = {};
  TvDbgBuffer b{};
  b.Cmd = kCmdModuleName;
  b.Pid = E().debuggeePid;
  b.Value = static_cast<int32_t>(handle);
  b.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  b.Len = sizeof text;
  if (DosDebug(&b) != 0) return false;
  *name = text;
  return true;
}

bool QueryServiceName(uint32_t addr, std::string *module, std::string *name) {
  char text[128] = {};
  TvDbgBuffer b{};
  b.Cmd = kCmdServiceName;
  b.Pid = E().debuggeePid;
  b.Addr = addr;
  b.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  b.Len = sizeof text;
  if (DosDebug(&b) != 0) return false;
  std::string full = text;
  size_t dot = full.find('.');
  if (dot == std::string::npos) return false;
  *module = full.substr(0, dot);
  *name = full.substr(dot + 1);
  return true;
}

// ---- the work thread's side ----

bool OnWorkThread() { return t_cancel != nullptr; }

void CheckCancelled() {
  if (t_cancel && t_cancel->load()) throw WorkCancelled{};
}

void FatalDebugError(const std::string &text) { ReportEvent(-1, "Fatal debugger error:" + text); }

void DebugCommand(int32_t cmd, const char *name) {
  Engine &e = E();
  e.debugBuffer.Cmd = cmd;
  e.debugBuffer.Pid = e.debuggeePid;
  uint32_t rc = DosDebug(&e.debugBuffer);
  CheckCancelled();
  if (rc == kRcInvalidProcId) e.processGone = true;
  if (rc != 0) {
    FatalDebugError(std::string("Error while ") + name + " (Code:" + Unsigned(rc) + ")");
  } else if (e.debugBuffer.Cmd == DBG_N_Error) {
    FatalDebugError(std::string("Error while ") + name + " (Code:" + Unsigned(static_cast<uint32_t>(e.debugBuffer.Value)) +
                    ")");
  }
}

namespace {

// WinPostMsg to the host's queue: one message written to its pipe; false
// when the queue cannot take it now.
bool PostToHost(uint32_t window, const uint8_t *text) {
  TvDbgPostedMessage m{TVDBG_WM_EVENT, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)), 0};
  pollfd p{static_cast<int>(window), POLLOUT, 0};
  if (poll(&p, 1, 0) != 1 || !(p.revents & POLLOUT)) return false;
  return write(static_cast<int>(window), &m, sizeof m) == sizeof m;
}

// Waits on the hand-over condition until `ready`; a cancelled work thread
// leaves by WorkCancelled.
template <typename F>
void WaitForHost(std::unique_lock<std::mutex> &lk, F ready) {
  Engine &e = E();
  e.handCv.wait(lk, [&] { return ready() || (t_cancel && t_cancel->load()); });
  if (!ready()) throw WorkCancelled{};
}

}  // namespace

void ReportEvent(int32_t code, const std::string &text) {
  Engine &e = E();
  e.ret.EventCode = code;
  if (!e.notifyEnabled) return;
  std::unique_lock<std::mutex> lk(e.handMu);
  e.ret.NextAction = 0;
  // The text stays in engine storage: the host may read it after this
  // thread has been ended.
  uint8_t *slot = e.texts[e.nextText++ % (sizeof e.texts / sizeof e.texts[0])];
  ToShort(slot, text);
  while (!PostToHost(e.notifyWindow, slot)) {
    e.handCv.wait_for(lk, std::chrono::milliseconds(50));
    if (t_cancel && t_cancel->load()) throw WorkCancelled{};
  }
  WaitForHost(lk, [&] { return e.ret.NextAction != 0; });
  if (e.ret.NextAction == 1) {
    WaitForHost(lk, [&] { return e.eventSemPosted; });
    e.eventSemCreated = e.eventSemPosted = false;  // closed after the wait
  }
}

// ---- the work thread ----

void StartWorkThread(void (*procedure)(int32_t)) {
  Engine &e = E();
  e.work = std::make_unique<Engine::Work>();
  Engine::Work *w = e.work.get();
  e.workThread = 1;
  w->thread = std::thread([w, procedure] {
    t_cancel = &w->cancel;
    try {
      procedure(0);
    } catch (const WorkCancelled &) {
    }
    t_cancel = nullptr;
  });
}

// Ended cooperatively: the cancel flag wakes the thread wherever it
// waits (for the host, or inside a DosDebug command, which then stops the
// debuggee), and the thread unwinds to its start; then it is joined.
void EndWorkThread() {
  Engine &e = E();
  if (!e.work) return;
  e.work->cancel = true;
  if (t_cancel == &e.work->cancel) {
    // Called on the work thread itself (from the step callback): it ends
    // when it next looks at its flag, which must outlive it.
    e.work->thread.detach();
    e.work.release();
    e.workThread = 0;
    return;
  }
  {
    std::lock_guard<std::mutex> g(e.handMu);
    e.handCv.notify_all();
  }
  if (e.tracer) e.tracer->Interrupt();
  if (e.work->thread.joinable()) e.work->thread.join();
  e.work.reset();
  e.workThread = 0;
}

// ---- sessions ----

namespace {

std::vector<std::string> SplitArguments(const std::string &args) {
  std::vector<std::string> out;
  std::istringstream in(args);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// os2run: TVDBG20_OS2RUN, else beside the engine (an installed pair), else
// where the build tree keeps it.
std::string Os2runPath() {
  if (const char *env = getenv("TVDBG20_OS2RUN"); env && *env) return env;
  Dl_info info;
  if (dladdr(reinterpret_cast<void *>(&Os2runPath), &info) && info.dli_fname) {
    std::string dir = info.dli_fname;
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    for (const char *candidate : {"/os2run", "/../os2/os2run"})
      if (access((dir + candidate).c_str(), X_OK) == 0) return dir + candidate;
  }
  return "os2run";
}

void ResetSessionState(Engine &e) {
  e.ansiDisplay = false;
  e.notifyEnabled = true;
  e.inputLocked = false;
  e.procTermResult = 0;
  e.startBreakArmed = false;
  e.startBreakAddr = 0;
  e.pendingBreakAddr = 0;
  e.pendingBreakKind = 0;
  e.startAddress = 0;
  e.workThread = 0;
  e.processGone = false;
  e.vmtCallHelper = 0;
}

void SetMessage(const char *text) { ToShort(E().ret.Message, text); }

bool StartDebuggee(Engine &e) {
  e.appType = (e.info.moduleFlags >> 8) & 3;
  e.tracer = std::make_unique<Tracer>();
  uint32_t rc = e.tracer->Start(Os2runPath(), e.exeHostPath, SplitArguments(e.exeArgs));
  if (rc != 0) {
    e.tracer.reset();
    SetMessage(("DosStartSession error " + Unsigned(rc)).c_str());
    return false;
  }
  e.debuggeePid = static_cast<uint32_t>(e.tracer->Pid());
  e.debuggeeSession = e.debuggeePid;
  e.debugBuffer = TvDbgBuffer{};
  e.debugBuffer.Cmd = DBG_C_Connect;
  e.debugBuffer.Pid = e.debuggeePid;
  e.debugBuffer.Value = 1;
  if (DosDebug(&e.debugBuffer) != 0) {
    SetMessage("Could not connect to debuggee !");
    return false;
  }
  return true;
}

}  // namespace

bool DebugLoad(const std::string &exeName, const std::string &args, TvDbgStepCallback callback, uint32_t window) {
  Engine &e = E();
  if (e.debuggeePid || e.tracer) DebugUnload();  // one debuggee at a time
  if (callback) e.stepCallback = callback;
  ResetSessionState(e);
  e.exeName = Upper(exeName);
  e.exeArgs = args;
  ClearBreakpointList();
  e.watchpoints.clear();
  e.notifyWindow = window;
  FreeLoadedModules();
  e.sourceStepping = true;
  e.inException = false;
  // The program file on the host, and its name as the debuggee's system
  // gives it (module names are compared with it).
  e.exeHostPath = FindHostFile(exeName);
  if (!e.exeHostPath.empty()) e.exeName = Upper(Os2NameOfHostFile(e.exeHostPath));
  if (e.exeHostPath.empty() || !LoadDebugInfo(e.exeHostPath, e.info)) {
    SetMessage("No debug information found");
    return false;
  }
  return StartDebuggee(e);
}

void DebugUnload() {
  Engine &e = E();
  if (e.debuggeePid) {
    e.notifyEnabled = false;
    EndWorkThread();
    DebugCommand(DBG_C_Term, "TERMINATE");
    ProcessNotification();
    e.workThread = 0;
  }
  EndWorkThread();
  if (e.tracer) e.tracer->Shutdown();
  e.tracer.reset();
  e.startBreakArmed = false;
  e.startBreakAddr = 0;
  e.debuggeeSession = e.debuggeePid = e.notifyWindow = 0;
  e.startAddress = 0;
  e.pendingBreakAddr = 0;
  e.pendingBreakKind = 0;
  e.inputLocked = false;
  FreeSourceModules(e.info);
  FreeLoadedModules();
  FreeBreakpoints();
  e.info.hasBlock = false;
  e.info.block.clear();
  e.info.contents = {};
}

void CreateEventSem() {
  Engine &e = E();
  std::lock_guard<std::mutex> g(e.handMu);
  e.eventSemCreated = true;
  e.eventSemPosted = false;
}

void PostEventSem() {
  Engine &e = E();
  std::lock_guard<std::mutex> g(e.handMu);
  if (e.eventSemCreated) e.eventSemPosted = true;
  e.handCv.notify_all();
}

void SetNextAction(uint8_t action) {
  Engine &e = E();
  std::lock_guard<std::mutex> g(e.handMu);
  e.ret.NextAction = action;
  e.handCv.notify_all();
}

void GetDebugReturn(DebugReturnRecord *rec) {
  Engine &e = E();
  std::lock_guard<std::mutex> g(e.handMu);
  memcpy(rec, &e.ret, sizeof e.ret);
}

}  // namespace tvdbg
