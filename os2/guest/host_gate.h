// The way from guest code into host code.
//
// Guest code may leave any state behind when it calls a service or faults:
// the direction flag set (host C code assumes it clear), the alignment-check
// flag set (host code makes unaligned accesses), GS loaded with a selector
// of its own (host thread-local data lives behind GS), DS or ES loaded with
// a 16-bit tile selector.  Every import of a service therefore resolves to
// a small stub that enters through the service gate: it clears DF and AC,
// loads the host's GS, DS and ES, calls the service with the arguments
// where the guest pushed them, and on return gives the guest back its
// flags and segment registers.  Signal handlers enter through the signal
// gate, which clears AC and loads the host's GS first.
//
// The gate keeps what it saved in a per-thread stack of slots, one per
// service call in progress; slots of frames that a guest left without
// returning (a handler that jumps out of a callback) are dropped by the
// next call from further up, and CallGuest restores the depth it found.
#pragma once

#include <signal.h>

#include <cstdint>

#include "guest/api.h"

namespace os2 {

// Records the host's GS and DS selectors; call before any guest code runs
// and before any gated signal handler is installed.
void CaptureHostSelectors();
uint16_t HostGs();

// The address guest code calls for an export: its gate stub, or the entry
// itself for one that was marked with KeepUngated.
uint32_t GuestEntryOf(const ApiExport *e);
// Marks an entry that needs the guest's registers as they are and sets up
// the host state itself.  Call before the first GuestEntryOf.
void KeepUngated(const void *entry);

// Work a signal handler cannot do while the thread is inside a service
// (a suspension: the service may hold host locks that others need): the
// handler calls DeferUntilServiceReturns, and the gate runs the work that
// SetDeferredWork registered as the service returns to the guest.
bool InService();
void DeferUntilServiceReturns();
void SetDeferredWork(void (*work)());

using SignalHandler = void (*)(int, siginfo_t *, void *);
// Installs handler for the signal behind the signal gate (SA_SIGINFO is
// added to flags; the mask is empty).
void InstallGatedHandler(int signal, SignalHandler handler, int flags);

}  // namespace os2

extern "C" {
// Byte offset of the next free slot of the thread's gate stack; CallGuest
// saves and restores it.
extern __thread uint32_t os2_gate_depth;
}
