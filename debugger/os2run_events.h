// What a traced os2run (started with --debug) tells its debugger: at each
// event a thread stops at the INT 3 of os2run's hook with the address of
// a DebugHookEvent (on its own stack) at [ESP+4]; the debugger reads it,
// may write `decision`, and lets the thread go on.
#pragma once

#include <cstdint>

namespace tvdbg {

constexpr char kHookMagic[8] = {'O', 'S', '2', 'R', 'U', 'N', 'E', 'V'};
constexpr uint32_t kHookVersion = 1;

enum HookKind : uint32_t {
  kHookAttach = 1,       // first event: the debugger learns the hook and the tables
  kHookModuleLoad = 2,   // value: module handle (objects placed, before its initialisation)
  kHookModuleFree = 3,   // value: module handle (before it is unloaded)
  kHookThreadStart = 4,  // on the new thread, before its first guest instruction
  kHookThreadEnd = 5,    // on the ending thread; value: exit code
  kHookException = 6,    // value: 1 before the handlers run, 2 when none took it
  kHookExit = 7,         // value: exit code; the last thing before the process ends
};

// Decisions for kHookException (value 1): go on to the program's handlers,
// or resume at the context record as the debugger left it.
constexpr uint32_t kHookDecisionSearch = 0;
constexpr uint32_t kHookDecisionResume = 0xFFFFFFFF;

struct DebugHookEvent {
  char magic[8];     // kHookMagic
  uint32_t version;  // kHookVersion
  uint32_t kind;     // HookKind
  uint32_t tid;      // OS/2 thread id of the reporting thread (0 before thread 1 exists)
  uint32_t value;
  uint32_t address;  // exceptions: the exception address
  uint32_t report;   // exceptions: the ExceptionReport
  uint32_t context;  // exceptions: the ContextRecord
  uint32_t tables;   // os2run's process tables
  uint32_t decision; // written by the debugger
  uint32_t services; // kHookAttach: os2run's DebugServiceEntry table
  uint32_t serviceCount;
};
static_assert(sizeof(DebugHookEvent) == 52);

// One service of os2run: the address guest code calls it at.
struct DebugServiceEntry {
  uint32_t address;
  char module[12];  // "DOSCALLS", "PMWIN", ...
  char name[48];
};
static_assert(sizeof(DebugServiceEntry) == 64);

}  // namespace tvdbg
