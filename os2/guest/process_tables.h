// The process tables os2run publishes for a debugger: the loaded modules
// with their objects, the OS/2 threads with their Linux thread ids, and the
// slot of the event hook.  They are one structure of fixed layout in the
// os2run image, under the symbol os2run_process_tables; a debugger that
// traces os2run finds the symbol in the executable, adds the load address
// and reads the structure from the traced process.
//
// Reading rules: check `version` (offset 0) first, then `magic` and
// `size`; a layout change that moves or retypes a field raises
// kProcessTablesVersion.  Every field is a 32-bit little-endian value or a
// zero-terminated character array; the offsets below are checked by
// static_assert and are the same in any build.  Updates inside os2run take
// ProcessLock() (guest/process.h); a debugger reads while the process is
// stopped, and only a thread stopped inside such an update leaves a record
// half written.
//
// This header needs nothing but <cstdint>: the debugger includes it as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2 {

constexpr uint32_t kProcessTablesVersion = 3;
constexpr char kProcessTablesSymbol[] = "os2run_process_tables";
// The routine a debugger puts into eventHook: NOP, RET.  A breakpoint over
// its NOP stops each event; the thread goes on at the RET.
constexpr char kDebugEventSymbol[] = "os2run_debug_event";
// The table of the services' guest entries (DebugServiceTable), filled
// while a debugger is attached.
constexpr char kDebugServicesSymbol[] = "os2run_debug_services";
constexpr uint32_t kMaxModules = 64;
constexpr uint32_t kMaxObjects = 512;
constexpr uint32_t kMaxThreads = 1024;
constexpr uint32_t kModuleNameSize = 128;
constexpr uint32_t kModulePathSize = 260;

enum ModuleState : uint32_t { kModuleFree = 0, kModuleLoading, kModuleLoaded, kModuleBuiltin };
enum ModuleFlags : uint32_t { kModuleIsLibrary = 1, kModuleInitDone = 2, kModuleTermWanted = 4 };

// One slot per module handle: modules[handle - 1].  A service module of
// os2run (DOSCALLS, PMWIN...) has a record without path or objects.
struct ModuleRecord {
  uint32_t state;          // ModuleState
  uint32_t handle;         // OS/2 module handle (0 = unused slot)
  uint32_t flags;          // ModuleFlags
  uint32_t useCount;       // DosLoadModule references (+1 for static imports)
  uint32_t firstObject;    // index into objects[]
  uint32_t objectCount;
  uint32_t entryAddress;   // program entry or library init/term routine, 0 = none
  uint32_t stackAddress;   // initial ESP of a program
  char name[kModuleNameSize];     // module name from the resident name table, upper case
  char path[kModulePathSize];     // host path of the file
  char os2Path[kModulePathSize];  // the same as OS/2 names it ("C:\..."), as DosQueryModuleName answers
};

struct ObjectRecord {
  uint32_t module;         // handle of the owning module
  uint32_t number;         // 1-based object number in the module
  uint32_t base;           // load address
  uint32_t size;           // virtual size
  uint32_t flags;          // LX object flags
};

enum ThreadState : uint32_t { kThreadFree = 0, kThreadCreated, kThreadSuspended, kThreadRunning, kThreadFinished };

// One slot per OS/2 thread ordinal: threads[tid - 1].
struct ThreadRecord {
  uint32_t state;          // ThreadState
  uint32_t tid;            // OS/2 thread ordinal (1 = the program's first thread)
  int32_t hostTid;         // Linux thread id (what ptrace and /proc name)
  uint32_t tib;            // address of the thread information block
  uint32_t selector;       // FS selector of the TIB
  uint32_t stackBase;      // lowest address of the guest stack
  uint32_t stackLimit;     // one past its highest address
  uint32_t exitCode;
  uint32_t suspendCount;
};

// Events a debugger can stop at.  A debugger that traces os2run writes
// the address of os2run_debug_event into eventHook before os2run runs;
// from then on os2run fills `event` (one thread at a time) and calls the
// routine whose address is in `eventHook`, on the thread the event is
// about.  eventHook is 0 while os2run raises no events: then each place
// costs only that test.
enum DebugEventKind : uint32_t {
  kEventNone = 0,
  kEventModuleLoad,     // module: the new handle (objects placed, before its initialisation)
  kEventModuleUnload,   // module: the handle being dropped
  kEventThreadStart,    // tid: the new thread, before its first guest instruction
  kEventThreadEnd,      // tid, code: its exit code
  kEventException,      // before the handlers run: code, address, report, context; the debugger may set decision
  kEventProcessExit,    // code: the exit code; the last thing before the process ends
  kEventUnhandled,      // an exception no handler took: code, address, report, context
};

// decision of kEventException: go on to the program's handlers (the
// default), or resume at the context record as the debugger left it.
constexpr uint32_t kDebugContinueSearch = 0;
constexpr uint32_t kDebugContinueExecution = 0xFFFFFFFF;

struct DebugEvent {
  uint32_t kind;           // DebugEventKind
  uint32_t tid;            // OS/2 thread the event happened on
  uint32_t module;         // module handle, 0 = none
  uint32_t code;           // exit code or exception number
  uint32_t address;        // address of an exception, 0 = none
  uint32_t report;         // the exception's ExceptionReport, 0 = none
  uint32_t context;        // its ContextRecord, 0 = none
  uint32_t decision;       // written by the debugger
};

// A service as guest code calls it (its gate stub).
struct DebugService {
  uint32_t address;
  char module[12];         // "DOSCALLS", "PMWIN", ...
  char name[48];
};

struct DebugServiceTable {
  uint32_t count;
  uint32_t entries;        // address of `count` DebugServices, 0 before the stubs exist
};

struct ProcessTables {
  uint32_t version;        // kProcessTablesVersion
  uint32_t size;           // sizeof(ProcessTables)
  char magic[8];           // "OS2RUNPT", not zero-terminated
  uint32_t processId;
  uint32_t programModule;  // handle of the program's module
  uint32_t exitCode;
  uint32_t eventHook;      // address of the event routine, 0 = no events
  DebugEvent event;        // the event being reported
  uint32_t maxModules;     // kMaxModules: the length of modules[]
  uint32_t maxObjects;     // kMaxObjects
  uint32_t maxThreads;     // kMaxThreads
  uint32_t objectCount;    // objects[] in use, packed from index 0
  ModuleRecord modules[kMaxModules];
  ObjectRecord objects[kMaxObjects];
  ThreadRecord threads[kMaxThreads];
};

static_assert(offsetof(ModuleRecord, state) == 0 && offsetof(ModuleRecord, handle) == 4 &&
              offsetof(ModuleRecord, flags) == 8 && offsetof(ModuleRecord, useCount) == 12 &&
              offsetof(ModuleRecord, firstObject) == 16 && offsetof(ModuleRecord, objectCount) == 20 &&
              offsetof(ModuleRecord, entryAddress) == 24 && offsetof(ModuleRecord, stackAddress) == 28 &&
              offsetof(ModuleRecord, name) == 32 && offsetof(ModuleRecord, path) == 160 &&
              offsetof(ModuleRecord, os2Path) == 420 && sizeof(ModuleRecord) == 680);
static_assert(offsetof(ObjectRecord, module) == 0 && offsetof(ObjectRecord, number) == 4 &&
              offsetof(ObjectRecord, base) == 8 && offsetof(ObjectRecord, size) == 12 &&
              offsetof(ObjectRecord, flags) == 16 && sizeof(ObjectRecord) == 20);
static_assert(offsetof(ThreadRecord, state) == 0 && offsetof(ThreadRecord, tid) == 4 &&
              offsetof(ThreadRecord, hostTid) == 8 && offsetof(ThreadRecord, tib) == 12 &&
              offsetof(ThreadRecord, selector) == 16 && offsetof(ThreadRecord, stackBase) == 20 &&
              offsetof(ThreadRecord, stackLimit) == 24 && offsetof(ThreadRecord, exitCode) == 28 &&
              offsetof(ThreadRecord, suspendCount) == 32 && sizeof(ThreadRecord) == 36);
static_assert(offsetof(DebugEvent, kind) == 0 && offsetof(DebugEvent, tid) == 4 &&
              offsetof(DebugEvent, module) == 8 && offsetof(DebugEvent, code) == 12 &&
              offsetof(DebugEvent, address) == 16 && offsetof(DebugEvent, report) == 20 &&
              offsetof(DebugEvent, context) == 24 && offsetof(DebugEvent, decision) == 28 &&
              sizeof(DebugEvent) == 32);
static_assert(offsetof(DebugService, module) == 4 && offsetof(DebugService, name) == 16 &&
              sizeof(DebugService) == 64 && sizeof(DebugServiceTable) == 8);
static_assert(offsetof(ProcessTables, version) == 0 && offsetof(ProcessTables, size) == 4 &&
              offsetof(ProcessTables, magic) == 8 && offsetof(ProcessTables, processId) == 16 &&
              offsetof(ProcessTables, programModule) == 20 && offsetof(ProcessTables, exitCode) == 24 &&
              offsetof(ProcessTables, eventHook) == 28 && offsetof(ProcessTables, event) == 32 &&
              offsetof(ProcessTables, maxModules) == 64 && offsetof(ProcessTables, maxObjects) == 68 &&
              offsetof(ProcessTables, maxThreads) == 72 && offsetof(ProcessTables, objectCount) == 76 &&
              offsetof(ProcessTables, modules) == 80 && offsetof(ProcessTables, objects) == 80 + 64 * 680 &&
              offsetof(ProcessTables, threads) == 80 + 64 * 680 + 512 * 20 &&
              sizeof(ProcessTables) == 80 + 64 * 680 + 512 * 20 + 1024 * 36);

}  // namespace os2
