// Guest threads: creation, the end of a thread, the kill and suspend
// signals and thread 1, over the host-side records of guest/guest_thread.h.
#pragma once

#include <cstdint>
#include <string>

#include "guest/guest_thread.h"

namespace os2 {

// Sets up thread 1 on the calling host thread: TIB, selector, the stack of
// the data object.  False with a message when that fails.
bool StartMainThread(uint32_t stackBase, uint32_t stackTop, std::string *error);
// Installs the alternate signal stack for the calling host thread.
void InstallAltStack(GuestThread *thread);
// Ends the calling guest thread (not thread 1) with its exit code.
[[noreturn]] void ExitGuestThread(uint32_t code);
// Lets the kill and suspend signals act on the calling thread (installs handlers).
void InstallThreadSignals();

}  // namespace os2
