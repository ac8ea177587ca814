/*
 * Hands events to an attached debugger through one shared slot in the process tables.
 * RaiseDebugEvent takes the event lock, then Deliver fills the slot, calls the hook and reads back
 * the decision. Callers test DebuggerAttached first, because the hook address is called unchecked.
 * Apart from events, the service list is built once and published as an address and a count.
 */
#include "guest/debug_events.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "guest/api.h"
#include "guest/host_gate.h"

extern "C" {
__attribute__((used, visibility("default"))) os2::DebugServiceTable os2run_debug_services = {0, 0};
void os2run_debug_event();
}

// The hook: a debugger's breakpoint replaces the NOP, and the thread goes
// on at the RET without the debugger restoring anything.
asm(R"(
    .text
    .globl os2run_debug_event
    .type os2run_debug_event, @function
os2run_debug_event:
    nop
    ret
    .size os2run_debug_event, .-os2run_debug_event
)");

namespace os2 {
namespace {

std::mutex &EventLock() {
  static std::mutex *lock = new std::mutex;
  return *lock;
}

uint32_t Deliver(const DebugEvent &event) {
  ProcessTables &t = Tables();
  t.event = event;
  // Set before the hook, so a debugger that writes nothing leaves the search going.
  t.event.decision = kDebugContinueSearch;
  reinterpret_cast<void (*)()>(static_cast<uintptr_t>(t.eventHook))();
  uint32_t decision = t.event.decision;
  t.event = DebugEvent{};
  return decision;
}

}  // namespace

uint32_t RaiseDebugEvent(const DebugEvent &event, bool mayWait) {
  std::unique_lock<std::mutex> lock(EventLock(), std::defer_lock);
  // The lock is held until Deliver has read the decision; otherwise another event could overwrite
  // the slot.
  if (mayWait) lock.lock();
  else if (!lock.try_lock()) return kDebugContinueSearch;
  return Deliver(event);
}

void RaiseDebugEvent(DebugEventKind kind, uint32_t tid, uint32_t module, uint32_t code) {
  DebugEvent e{};
  e.kind = kind;
  e.tid = tid;
  e.module = module;
  e.code = code;
  RaiseDebugEvent(e, kind != kEventProcessExit);
}

void PublishServicesForDebugger() {
  static std::vector<DebugService> *services = new std::vector<DebugService>;
  if (!services->empty()) return;
  for (size_t i = 0; i < ExportCount(); ++i) {
    const ApiExport &e = ExportAt(i);
    DebugService s{};
    s.address = GuestEntryOf(&e);
    // The zeroed last byte keeps a cut name terminated.
    strncpy(s.module, e.module, sizeof s.module - 1);
    strncpy(s.name, e.name ? e.name : "", sizeof s.name - 1);
    services->push_back(s);
  }
  // Taken only after the last push_back, which may move the array.
  os2run_debug_services.entries = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(services->data()));
  os2run_debug_services.count = static_cast<uint32_t>(services->size());
}

}  // namespace os2
