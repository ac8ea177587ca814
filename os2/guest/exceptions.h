// OS/2 exception handling: per-thread registration chains, raising and
// unwinding, and processor faults delivered as host signals turned into
// OS/2 exceptions dispatched on the faulting thread.
#pragma once

#include "guest/os2_types.h"

namespace os2 {

// Installs the fault signal handlers (once, at start-up).
void InstallFaultHandlers();
// Walks the calling thread's chain for the exception; true when a handler
// answered "continue execution".
bool DispatchException(ExceptionReport *report, ContextRecord *context);
// Prints the report of an exception no handler took and ends the process.
[[noreturn]] void UnhandledException(const ExceptionReport *report, const ContextRecord *context,
                                     const char *why);
// Prints the report only.
void ReportException(const ExceptionReport *report, const ContextRecord *context, const char *why);

}  // namespace os2
