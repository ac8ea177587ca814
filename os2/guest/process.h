// The process: its published tables (guest/process_tables.h) and how it
// ends.  Updates of the tables take ProcessLock(); readers inside os2run
// take it as well.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "guest/process_tables.h"

namespace os2 {

std::mutex &ProcessLock();
ProcessTables &Tables();

// OS/2 id of the calling thread; 0 for a host thread that runs no guest code.
uint32_t CurrentThreadId();
// Record of a thread by id (nullptr when there is none); take ProcessLock.
ThreadRecord *FindThread(uint32_t tid);
// Module and object that hold an address, for reports; false when none.
bool DescribeAddress(uint32_t address, std::string *text);

// Functions the process runs at its end (DosExit of the process, the last
// thread ending, or an unhandled exception), newest first, before the host
// process exits: service files flush and close what they hold here.
void AddProcessExitHook(void (*hook)());
// Functions called on a guest thread's end (its own return, DosExit of the
// thread or DosKillThread) with the thread's id, on that thread before its
// record is marked finished: service files release what the thread owned
// (a mutex it held has lost its owner).
void AddThreadExitHook(void (*hook)(uint32_t tid));
void RunThreadExitHooks(uint32_t tid);
// The routine EndProcess runs on a guest thread before the exit hooks: the
// loader's termination of the libraries, which runs guest code.
void SetLibraryTermination(void (*terminate)());
// Ends the whole process with the given exit code: runs DLL termination,
// the exit hooks and exits.  Does not return.
[[noreturn]] void EndProcess(uint32_t exitCode);
// Ends the process without running guest code again (no DLL termination):
// runs the exit hooks and exits.
[[noreturn]] void AbortProcess(uint32_t exitCode);

}  // namespace os2

extern "C" os2::ProcessTables os2run_process_tables;
