// Program start-up (see startup.h).
#include "kernel/startup.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "guest/arena.h"
#include "guest/debug_events.h"
#include "guest/exceptions.h"
#include "guest/exit_codes.h"
#include "guest/guest_call.h"
#include "guest/guestmem.h"
#include "guest/host_gate.h"
#include "guest/process.h"
#include "guest/process_info.h"
#include "kernel/os2path.h"
#include "kernel/threads.h"
#include "loader/loaded_module.h"
#include "loader/loader.h"

// Takes a start request to a running guest program on the calling thread, which becomes thread 1.
// The arena is reserved first, because the process blocks and a separately allocated stack come
// out of it. Loading follows, then the stack, the process blocks and thread 1, and only after
// these the library initialisation and the entry call. Failures before the entry go to stderr and
// come back as an exit code; once the entry has been called, control leaves through EndProcess.
extern char **environ;

namespace os2 {
namespace {

// Builds the program name, a zero, the arguments joined by single spaces, and two zeros. Arguments
// "a" and "b c" become "a b c": nothing is quoted, so the boundaries between arguments are lost.
std::string CommandLineBlock(const StartRequest &r) {
  std::string block = path::Os2NameOfHostFile(r.programPath);
  block.push_back('\0');
  for (size_t i = 0; i < r.arguments.size(); ++i) {
    if (i) block.push_back(' ');
    block += r.arguments[i];
  }
  block.push_back('\0');
  block.push_back('\0');
  return block;
}

std::string EnvironmentBlock() {
  std::string block;
  for (char **e = environ; e && *e; ++e) {
    block += *e;
    block.push_back('\0');
  }
  // An empty environment still yields two zeros, the same ending as a filled one.
  if (block.empty()) block.push_back('\0');
  block.push_back('\0');
  return block;
}

uint32_t ProcessType(uint32_t moduleFlags) {
  switch (moduleFlags & 0x700) {
    case 0x300: return 3;
    case 0x200: return 2;
    default: return 0;
  }
}

// PIB, command line and environment in one block of the arena.
ProcessInfoBlock *BuildProcessBlocks(const StartRequest &r, uint32_t program, uint32_t moduleFlags) {
  std::string cmd = CommandLineBlock(r), env = EnvironmentBlock();
  // The 4 extra bytes lie between the PIB and the command line; cmdAt below repeats the offset, so
  // both must change together.
  uint32_t size = static_cast<uint32_t>(sizeof(ProcessInfoBlock) + 4 + cmd.size() + env.size());
  uint32_t base = AllocateArenaRange(size);
  if (!base || !CommitPages(base, size, kProtRead | kProtWrite)) return nullptr;
  char *p = static_cast<char *>(ArenaPointer(base));
  auto *pib = reinterpret_cast<ProcessInfoBlock *>(p);
  char *cmdAt = p + sizeof(ProcessInfoBlock) + 4;
  char *envAt = cmdAt + cmd.size();
  memcpy(cmdAt, cmd.data(), cmd.size());
  memcpy(envAt, env.data(), env.size());
  pib->pid = static_cast<uint32_t>(getpid());
  pib->parentPid = static_cast<uint32_t>(getppid());
  pib->moduleHandle = program;
  pib->commandLine = ArenaAddressOf(cmdAt);
  pib->environment = ArenaAddressOf(envAt);
  pib->type = ProcessType(moduleFlags);
  return pib;
}

// "/apps/x.exe" gives "/apps", "/x.exe" gives "/" and a bare "x.exe" gives ".".
std::string Directory(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int Report(const LoadError &error) {
  fprintf(stderr, "os2run: %s\n", error.message.c_str());
  // An error without a code of its own still ends in the general load failure code.
  return error.exitCode ? error.exitCode : kExitLoadFailed;
}

// Stack of thread 1: the program's stack object, or a block of its size.
bool MainStack(LoadedModule &m, uint32_t *base, uint32_t *top) {
  const LxHeader &h = m.lx.header;
  uint32_t size = h.stackSize ? h.stackSize : 65536;
  if (h.espObject) {
    // Object numbers count from 1. With the object at 0x20000, esp 0x10000 and size 0x8000, top is
    // 0x30000 and base 0x28000; a size reaching below the object is cut off at its start.
    uint32_t objectBase = m.bases[h.espObject - 1];
    *top = (objectBase + h.esp) & ~3u;
    *base = *top - objectBase > size ? *top - size : objectBase;
    // An esp of 0 would leave no stack below top, and the first pushes need writable memory there.
    return *top > objectBase && PagesAccessible(*top - 64, 64, kProtRead | kProtWrite);
  }
  size = (size + kPageSize - 1) / kPageSize * kPageSize;
  uint32_t range = AllocateArenaRange(size);
  if (!range || !CommitPages(range, size, kProtRead | kProtWrite)) return false;
  *base = range;
  *top = range + size;
  return true;
}

}  // namespace

int RunProgram(const StartRequest &request) {
  std::string error;
  if (!ReserveArena(&error)) {
    fprintf(stderr, "os2run: %s\n", error.c_str());
    return kExitInternalError;
  }
  Tables().processId = static_cast<uint32_t>(getpid());
  signal(SIGPIPE, SIG_IGN);  // a write to a closed pipe fails with ERROR_BROKEN_PIPE instead
  CaptureHostSelectors();
  guest::SetGuestRange(kArenaBase, kArenaLimit);
  guest::SetPageCheck(PagesAccessible);
  InstallFaultHandlers();
  SetLoaderSettings({Directory(request.programPath), request.libraryPath});
  SetLibraryTermination(TerminateLibraries);
  LoadError loadError;
  uint32_t program = LoadProgram(request.programPath, &loadError);
  if (!program) return Report(loadError);
  if (request.loadOnly) return 0;
  LoadedModule &m = *LoadedModuleByHandle(program);
  if (m.lx.header.eipObject == 0) {
    fprintf(stderr, "os2run: %s has no entry point\n", request.programPath.c_str());
    return kExitBadFormat;
  }
  uint32_t stackBase, stackTop;
  if (!MainStack(m, &stackBase, &stackTop)) {
    fprintf(stderr, "os2run: %s: no room for the stack of thread 1\n", request.programPath.c_str());
    return kExitLoadFailed;
  }
  ProcessInfoBlock *pib = BuildProcessBlocks(request, program, m.lx.header.moduleFlags);
  // A null pib skips the thread start and leaves error empty, which is how the message below tells
  // the two failures apart.
  if (!pib || !StartMainThread(stackBase, stackTop, &error)) {
    fprintf(stderr, "os2run: %s\n", error.empty() ? "no room for the process blocks" : error.c_str());
    return kExitLoadFailed;
  }
  SetProcessInfoBlock(pib);
  // The handlers run on the alternate stack and look up the current thread, both set up by
  // StartMainThread.
  InstallThreadSignals();
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    // Module handles are table indexes plus 1.
    Tables().modules[program - 1].stackAddress = stackTop;
  }
  if (DebuggerAttached()) RaiseDebugEvent(kEventThreadStart, CurrentThreadId(), 0);
  if (!InitialiseLibraries(&loadError)) return Report(loadError);
  uint32_t entry = Tables().modules[program - 1].entryAddress;
  uint32_t args[4] = {program, 0, pib->environment, pib->commandLine};
  uint32_t result = CallGuest(entry, stackTop, args, 4);
  // EndProcess does not come back, so no return value follows.
  EndProcess(result);
}

}  // namespace os2
