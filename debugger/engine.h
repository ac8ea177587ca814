// The engine's state: one debugger per host process, one debuggee at a
// time.  Exports run on host threads, the run and step procedures on the
// engine's work thread; the host calls the examining exports only while
// the work thread waits for its answer or has ended (see README.md).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debug_info.h"
#include "tvdbg20.h"

namespace tvdbg {

class Tracer;

// The DosDebug entry the engine issues every command through: the tracer
// of the session, or a test's stand-in.
using DosDebugFunction = uint32_t (*)(TvDbgBuffer *buffer);
void SetDosDebug(DosDebugFunction f);  // nullptr: the tracer of the session
uint32_t DosDebug(TvDbgBuffer *buffer);
// DosQueryModuleName through the same entry.
bool QueryModuleName(uint32_t handle, std::string *name);
// The system entry (an os2run service) at `addr`: its module and name.
bool QueryServiceName(uint32_t addr, std::string *module, std::string *name);

// Thrown on the work thread when DELETEWORKTHREAD (or a new MAINLOOP, or
// DEBUGUNLOAD) ends it; caught where the thread starts.
struct WorkCancelled {};

struct WatchpointRecord {
  uint32_t address, kind, size, index;
};

struct Engine {
  // Session (7.101).
  uint32_t debuggeePid = 0;
  uint32_t debuggeeSession = 0;
  uint32_t appType = 0;
  std::string exeName;      // upper-cased OS/2 name of the program file
  std::string exeHostPath;  // the same file on the host
  std::string exeArgs;
  uint32_t notifyWindow = 0;
  TvDbgStepCallback stepCallback = nullptr;
  std::atomic<bool> notifyEnabled{false};
  bool sourceStepping = false;
  bool inException = false;
  bool inputLocked = false;
  bool ansiDisplay = false;
  int32_t procTermResult = 0;
  bool processGone = false;  // the debuggee ended: the run loops stop
  TvDbgBuffer debugBuffer{};  // the work thread's (and DEBUGUNLOAD's after it)
  DebugReturnRecord ret{};
  std::unique_ptr<Tracer> tracer;

  // Hand-over.
  std::mutex handMu;
  std::condition_variable handCv;
  bool eventSemCreated = false, eventSemPosted = false;
  uint8_t texts[16][256] = {};  // event texts in engine storage, in turn
  unsigned nextText = 0;

  // Work thread (7.102).
  struct Work {
    std::thread thread;
    std::atomic<bool> cancel{false};
  };
  std::unique_ptr<Work> work;
  std::atomic<uint32_t> workThread{0};  // non-zero while an action runs
  uint32_t currentEip = 0;
  uint32_t vmtCallHelper = 0;

  // Events (7.103).
  LoadedModuleRecord *loaded = nullptr;
  uint32_t rtlMask = (1u << 30) - 1;
  uint32_t umclMask = (1u << 22) - 1;
  uint32_t exceptionTid = 0;
  uint32_t startAddress = 0;
  TvDbgBuffer savedRegisters{};
  uint8_t savedCopro[TVDBG_COPRO_SIZE] = {};

  // Debug information (7.104).
  DebugInfo info;

  // Breakpoints and watchpoints (7.105).
  BreakpointRecord *breakpoints = nullptr;
  std::vector<WatchpointRecord> watchpoints;
  bool startBreakArmed = false;
  uint8_t startBreakKind = 0;
  uint32_t startBreakAddr = 0;
  uint32_t pendingBreakAddr = 0;
  uint32_t pendingBreakKind = 0;

  // Type-information list (7.108).
  TypeInfoNode *typeInfoList = nullptr;
};

Engine &E();

// ---- session and hand-over (session.cpp) ----
bool DebugLoad(const std::string &exeName, const std::string &args, TvDbgStepCallback callback, uint32_t window);
void DebugUnload();
void CreateEventSem();
void PostEventSem();
void SetNextAction(uint8_t action);
void GetDebugReturn(DebugReturnRecord *rec);
void StartWorkThread(void (*procedure)(int32_t));
void FatalDebugError(const std::string &text);
void ReportEvent(int32_t code, const std::string &text);
// Issues `cmd` on the work thread's buffer; failures are reported.
void DebugCommand(int32_t cmd, const char *name);
// Cancels and joins the work thread, if any.
void EndWorkThread();
// Throws WorkCancelled when the calling work thread was asked to end.
void CheckCancelled();
bool OnWorkThread();

// ---- run control (run_control.cpp) ----
int32_t MainLoop(int32_t action);
void RunGo(int32_t p);

// ---- events (events.cpp) ----
void ProcessNotification();
void FreeLoadedModules();

// ---- breakpoints (breakpoints.cpp) ----
bool SetBreakpoint(uint32_t addr, uint8_t kind);
bool UnsetBreakpoint(uint32_t addr, uint8_t *kind);
void FreeBreakpoints();
void ClearBreakpointList();

// ---- registers and memory (memory_access.cpp) ----
bool GetRegisterSet(TvDbgBuffer *buf);
bool PutRegisterSet(TvDbgBuffer *buf);
bool ReadDebuggee(uint32_t addr, void *out, uint32_t len);
bool WriteDebuggee(uint32_t addr, const void *data, uint32_t len);

bool GetCoproRegisterSet(void *buf);
bool PutCoproRegisterSet(const void *buf);
bool IssueDebugCommand(TvDbgBuffer *buf);
bool GetDump(uint32_t addr, void *buf, uint32_t len);
bool SetDump(uint32_t addr, const void *buf, uint32_t len);

// ---- breakpoint exports (breakpoints.cpp) ----
bool GetBreakpointOp(uint32_t addr, uint8_t *op);
bool SetBreakpointLine(const std::string &file, uint16_t line, uint8_t kind, uint32_t *addr);
bool IsBreakpointLine(const std::string &file, uint16_t line, uint8_t kind, uint32_t *addr);
bool SetWatchpoint(uint32_t addr, uint32_t kind, uint32_t size);
bool ClearWatchpoint(uint32_t addr, uint32_t kind, uint32_t size);

// ---- values, locals, names (locals.cpp) ----
bool GetValueFromExpr(const std::string &expr, std::string *text, uint32_t *addr, uint32_t *typeIndex, uint8_t *flag,
                      bool collect);
bool SetValueFromExpr(const std::string &text, uint32_t addr, uint32_t size, uint8_t typeIndex);
void FreeTypeList();
size_t TypeInfoNodesAlive();  // for the tests: nodes not freed yet
void AddTypeInfoNode(const std::string &name, const std::string &text, uint8_t flag);
TypeInfoNode *GetTypeInfoFromExpr(const std::string &expr, uint32_t *addr, uint8_t *flag);
LocalNameNode *GetLocalVars(uint8_t *procName);
void FreeLocalVars(LocalNameNode *list);
std::string GetNameFromAddr(uint32_t addr, int32_t mode, int32_t value);

}  // namespace tvdbg
