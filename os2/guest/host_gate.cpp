// The service and signal gates (see host_gate.h).
#include "guest/host_gate.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "guest/debug_events.h"
#include "guest/exit_codes.h"
#include "guest/process.h"

namespace {

// One slot per service call in progress: the guest's return address, its
// flags and segment registers, and the address of the return address on
// the guest's stack, which names the call's frame.
struct GateSlot {
  // The assembly below addresses these fields by number: frame 0, return address 4, flags 8, gs
  // 12, ds 16, es 20. Reordering them means changing those offsets as well; the unused words fill
  // the slot to 32 bytes.
  uint32_t frame, returnAddress, eflags, gs, ds, es, unused[2];
};
static_assert(sizeof(GateSlot) == 32, "the gate addresses slots by shifting");
// The gate repeats this limit as the literal 256*32, so both must change together.
constexpr uint32_t kGateSlots = 256;

}  // namespace

extern "C" {
// Read through CS in os2_enter_host, because DS may still hold a guest selector at that point.
__attribute__((visibility("hidden"))) uint16_t os2_host_gs = 0;
__attribute__((visibility("hidden"))) uint16_t os2_host_ds = 0;
__attribute__((visibility("hidden"))) os2::SignalHandler os2_signal_targets[NSIG] = {};
// A byte offset, not a count: with two service calls in progress it is 64. The local-exec model
// lets the gate reach it at a fixed offset from GS, which is why os2_enter_host must run first.
__thread uint32_t os2_gate_depth __attribute__((tls_model("local-exec"))) = 0;
__thread uint32_t os2_gate_deferred __attribute__((tls_model("local-exec"))) = 0;
__thread GateSlot os2_gate_slots[kGateSlots] __attribute__((tls_model("local-exec")));
// Moves the saved registers and the return address from the guest stack into a slot, which leaves
// ESP at the arguments. The gate's own call then puts its return address where the guest's was, so
// the service sees an ordinary cdecl frame. EAX comes back to the guest untouched.
void os2_service_gate();
// Jumps to the handler rather than calling it, so the handler finds the kernel's arguments in
// place and returns straight to the kernel's return address.
void os2_signal_gate(int, siginfo_t *, void *);
[[noreturn]] void os2_gate_overflow();
[[noreturn]] void os2_gate_lost();
void os2_gate_run_deferred();
}

// Flags cleared on entry: DF (0x400) and AC (0x40000).
asm(R"(
    .text
    .globl os2_service_gate
    .type os2_service_gate, @function
os2_service_gate:                 # eax = the service; (%esp) = guest return address
    pushfl
    xorl %edx, %edx
    movw %gs, %dx
    pushl %edx                    # guest gs
    movw %ds, %dx
    pushl %edx                    # guest ds
    movw %es, %dx
    pushl %edx                    # guest es
    call os2_enter_host
    leal 16(%esp), %edx           # where the return address lies: the frame
    movl %gs:os2_gate_depth@ntpoff, %ecx
2:  testl %ecx, %ecx              # drop slots of frames left without returning
    jz 3f
    cmpl %gs:os2_gate_slots@ntpoff-32(%ecx), %edx
    jb 3f
    subl $32, %ecx
    jmp 2b
3:  cmpl $256*32, %ecx
    jae os2_gate_overflow
    movl %edx, %gs:os2_gate_slots@ntpoff(%ecx)
    popl %gs:os2_gate_slots@ntpoff+20(%ecx)    # es
    popl %gs:os2_gate_slots@ntpoff+16(%ecx)    # ds
    popl %gs:os2_gate_slots@ntpoff+12(%ecx)    # gs
    popl %gs:os2_gate_slots@ntpoff+8(%ecx)     # eflags
    popl %gs:os2_gate_slots@ntpoff+4(%ecx)     # return address
    addl $32, %ecx
    movl %ecx, %gs:os2_gate_depth@ntpoff
    call *%eax                    # the arguments lie where the guest pushed them
    movl %gs:os2_gate_depth@ntpoff, %ecx
    leal -4(%esp), %edx
    testl %ecx, %ecx
    jz os2_gate_lost
    subl $32, %ecx
    cmpl %gs:os2_gate_slots@ntpoff(%ecx), %edx
    jne os2_gate_lost
    movl %ecx, %gs:os2_gate_depth@ntpoff
    cmpl $0, %gs:os2_gate_deferred@ntpoff
    jne 7f
8:  pushl %gs:os2_gate_slots@ntpoff+4(%ecx)
    pushl %gs:os2_gate_slots@ntpoff+8(%ecx)
    pushl %gs:os2_gate_slots@ntpoff+12(%ecx)
    pushl %gs:os2_gate_slots@ntpoff+16(%ecx)
    pushl %gs:os2_gate_slots@ntpoff+20(%ecx)
    popl %edx                     # es, ds, gs: loaded only when they differ
    movw %es, %cx
    cmpw %cx, %dx
    je 4f
    movw %dx, %es
4:  popl %edx
    movw %ds, %cx
    cmpw %cx, %dx
    je 5f
    movw %dx, %ds
5:  popl %edx
    movw %gs, %cx
    cmpw %cx, %dx
    je 6f
    movw %dx, %gs
6:  popfl
    ret
7:  pushl %eax                    # work put off until the service returned
    pushl %ecx
    pushl %edx
    call os2_gate_run_deferred
    popl %edx
    popl %ecx
    popl %eax
    jmp 8b
    .size os2_service_gate, .-os2_service_gate

    .globl os2_signal_gate
    .type os2_signal_gate, @function
os2_signal_gate:                  # (signal, info, context) as the kernel passes them
    call os2_enter_host
    movl 4(%esp), %eax
    jmp *os2_signal_targets@GOTOFF(%ecx,%eax,4)
    .size os2_signal_gate, .-os2_signal_gate

    # Clears DF and AC and loads the host's GS, DS and ES; leaves the GOT
    # address in ECX and changes no other register.
    .globl os2_enter_host
    .type os2_enter_host, @function
os2_enter_host:
    pushfl
    testl $0x40400, (%esp)
    jz 2f
    andl $0xFFFBFBFF, (%esp)
    popfl
    pushfl
2:  addl $4, %esp
    call 1f
1:  popl %ecx
    addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %ecx
    # Loading a segment register is slow: only those that differ.
    pushl %edx
    movw %gs, %dx
    cmpw %cs:os2_host_gs@GOTOFF(%ecx), %dx
    je 3f
    movw %cs:os2_host_gs@GOTOFF(%ecx), %gs
3:  movw %ds, %dx
    cmpw %cs:os2_host_ds@GOTOFF(%ecx), %dx
    je 4f
    movw %cs:os2_host_ds@GOTOFF(%ecx), %ds
4:  movw %es, %dx
    cmpw %cs:os2_host_ds@GOTOFF(%ecx), %dx
    je 5f
    movw %cs:os2_host_ds@GOTOFF(%ecx), %es
5:  popl %edx
    ret
    .size os2_enter_host, .-os2_enter_host
)");

namespace {

[[noreturn]] void Fatal(const char *what) {
  char text[160];
  int n = snprintf(text, sizeof text, "os2run: %s in thread %u\n", what, os2::CurrentThreadId());
  if (write(2, text, n) < 0) {
  }
  os2::AbortProcess(os2::kExitUnhandledException);
}

}  // namespace

// Reached when the offset is 8192 with all slots belonging to live frames; storing one more would
// write past the thread's slot array.
extern "C" void os2_gate_overflow() { Fatal("service calls nested too deeply through callbacks"); }

namespace {
void (*g_deferredWork)() = nullptr;
}

extern "C" void os2_gate_run_deferred() {
  // Cleared before the work runs, so that a request made meanwhile is kept for a later service
  // return. The gate has already lowered the depth by then, so the returning service no longer
  // counts for InService.
  os2_gate_deferred = 0;
  if (g_deferredWork) g_deferredWork();
}
// After the service returns, the gate compares the stack position with the frame in the top slot.
// On a mismatch, or with no slot left, the saved return address would belong to another call, so
// the process ends.
extern "C" void os2_gate_lost() { Fatal("a service returned to a frame that the program had left"); }

namespace os2 {
namespace {

// A stub: MOV EAX, service; JMP os2_service_gate.
constexpr uint32_t kStubSize = 16;

// Guards the ungated set, the stub map and gStubsMade.
std::mutex gLock;
// Filled by static initialisers of other files.
std::set<const void *> &Ungated() {
  // Created on first use and never destroyed, so it works whatever order the static initialisers
  // run in.
  static auto *entries = new std::set<const void *>;
  return *entries;
}
std::unordered_map<const void *, uint32_t> gStubs;  // service -> its stub
bool gStubsMade = false;

uint32_t Address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void WriteStub(uint8_t *s, const void *service) {
  uint32_t target = Address(service);
  // The displacement counts from the end of the ten bytes of code: a stub at 0x1000 and a gate at
  // 0x5000 give 0x3FF6. A gate at a lower address works through unsigned wraparound.
  uint32_t jump = Address(reinterpret_cast<void *>(&os2_service_gate)) - (Address(s) + 10);
  s[0] = 0xB8;
  memcpy(s + 1, &target, 4);
  s[5] = 0xE9;
  memcpy(s + 6, &jump, 4);
  // The padding is INT3, so execution that strays past the jump traps.
  memset(s + 10, 0xCC, kStubSize - 10);
}

// The registry is complete once the loader asks for the first stub: every
// stub is written then, and the pages become read-and-execute only.
void MakeStubs() {
  std::vector<const void *> services;
  for (size_t i = 0; i < ExportCount(); ++i) {
    const void *e = ExportAt(i).entry;
    // The placeholder 0 marks an entry as seen, so exports sharing one entry share one stub.
    if (!Ungated().count(e) && !gStubs.count(e)) services.push_back(e), gStubs[e] = 0;
  }
  // Rounds up to whole pages: 300 services need 4800 bytes and get 8192.
  size_t bytes = (services.size() * kStubSize + 4095) & ~size_t(4095);
  if (bytes == 0) return;
  void *pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // The map entries keep their 0 here, and GuestEntryOf returns that; the stubs are not tried
  // again.
  if (pages == MAP_FAILED) return;
  auto *p = static_cast<uint8_t *>(pages);
  for (size_t i = 0; i < services.size(); ++i) {
    WriteStub(p + i * kStubSize, services[i]);
    gStubs[services[i]] = Address(p + i * kStubSize);
  }
  mprotect(pages, bytes, PROT_READ | PROT_EXEC);
}

}  // namespace

void SetDeferredWork(void (*work)()) { g_deferredWork = work; }

// Sets only the calling thread's flag, with a plain store that suits a signal handler.
void DeferUntilServiceReturns() { os2_gate_deferred = 1; }

// Stays true while a service calls back into guest code, as the slot is released only when the
// service returns.
bool InService() { return os2_gate_depth > 0; }

void CaptureHostSelectors() {
  asm volatile("movw %%gs, %0; movw %%ds, %1" : "=m"(os2_host_gs), "=m"(os2_host_ds));
}

uint16_t HostGs() { return os2_host_gs; }

void KeepUngated(const void *entry) {
  std::lock_guard<std::mutex> lock(gLock);
  // GuestEntryOf looks here before the stubs, but a stub address it has already handed out stays
  // in use.
  Ungated().insert(entry);
}

uint32_t GuestEntryOf(const ApiExport *e) {
  bool made = false;
  uint32_t entry;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (Ungated().count(e->entry)) return Address(e->entry);
    if (!gStubsMade) MakeStubs(), gStubsMade = made = true;
    auto it = gStubs.find(e->entry);
    entry = it != gStubs.end() ? it->second : 0;
  }
  // Only the call that wrote the stubs gets here with made set. The lock is released by now, so a
  // call to GuestEntryOf from the publishing code would not deadlock.
  if (made && DebuggerAttached()) PublishServicesForDebugger();
  return entry;
}

void InstallGatedHandler(int signal, SignalHandler handler, int flags) {
  // Stored before sigaction, since the signal may arrive at once and the gate jumps through this
  // table.
  os2_signal_targets[signal] = handler;
  struct sigaction sa {};
  sa.sa_flags = flags | SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sa.sa_sigaction = os2_signal_gate;
  sigaction(signal, &sa, nullptr);
}

}  // namespace os2
