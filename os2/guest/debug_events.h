// Events for a debugger that traces os2run (guest/process_tables.h).  The
// debugger writes the address of os2run_debug_event into the tables'
// eventHook before os2run runs; each event then fills the tables' event
// slot, one thread at a time, and calls the hook, where the debugger's
// breakpoint stops the thread.  Without a debugger every place costs the
// test of DebuggerAttached only.
#pragma once

#include <cstdint>

#include "guest/process.h"

namespace os2 {

inline bool DebuggerAttached() { return os2run_process_tables.eventHook != 0; }

// Reports one event; returns the debugger's decision (kDebugContinueSearch
// unless it wrote another).  With `mayWait` false an event that another
// thread is reporting at the moment is dropped (the end of the process,
// which may run where waiting is not safe).
uint32_t RaiseDebugEvent(const DebugEvent &event, bool mayWait = true);
// The event of one kind with one value (a module handle, a thread's exit
// code, the exit code of the process).
void RaiseDebugEvent(DebugEventKind kind, uint32_t tid, uint32_t module, uint32_t code = 0);
// Fills os2run_debug_services with the guest entry of every service.
void PublishServicesForDebugger();

}  // namespace os2
