// Registration chains, DosRaiseException, DosUnwindException and the
// dispatch of processor faults.
#include "guest/exceptions.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/debug_events.h"
#include "guest/exit_codes.h"
#include "guest/guest_thread.h"
#include "guest/guestmem.h"
#include "guest/host_gate.h"
#include "guest/process.h"
#include "guest/process_info.h"

namespace os2 {
namespace {

// Registers as the entry stubs of DosRaiseException and DosUnwindException
// leave them on the stack: PUSHFD then PUSHAD, with the caller's return
// address and arguments above and the caller's GS, DS and ES below.
struct CapturedRegisters {
  uint32_t edi, esi, ebp, espAtPushad, ebx, edx, ecx, eax, eflags;
  uint32_t returnAddress;
  uint32_t args[3];
};

ThreadInfoBlock *CurrentTib() {
  GuestThread *t = CurrentThread();
  return t ? t->tib : nullptr;
}

bool Readable(uint32_t address, uint32_t size) { return PagesAccessible(address, size, kProtRead); }

void CaptureSegments(ContextRecord *c) {
  uint16_t cs, ds, es, fs, gs, ss;
  asm volatile("movw %%cs,%0; movw %%ds,%1; movw %%es,%2; movw %%fs,%3; movw %%gs,%4; movw %%ss,%5"
               : "=m"(cs), "=m"(ds), "=m"(es), "=m"(fs), "=m"(gs), "=m"(ss));
  c->cs = cs, c->ds = ds, c->es = es, c->fs = fs, c->gs = gs, c->ss = ss;
}

void ContextFromCapture(const CapturedRegisters *r, ContextRecord *c) {
  memset(c, 0, sizeof *c);
  c->contextFlags = CONTEXT_FULL;
  uint8_t fpu[108];
  asm volatile("fnsave %0; frstor %0" : "=m"(fpu));
  memcpy(c->fpuEnvironment, fpu, sizeof fpu);
  CaptureSegments(c);
  const uint32_t *guestSegments = reinterpret_cast<const uint32_t *>(r) - 3;  // es, ds, gs
  c->es = guestSegments[0] & 0xFFFF, c->ds = guestSegments[1] & 0xFFFF, c->gs = guestSegments[2] & 0xFFFF;
  c->edi = r->edi, c->esi = r->esi, c->ebp = r->ebp, c->ebx = r->ebx;
  c->edx = r->edx, c->ecx = r->ecx, c->eax = r->eax, c->eflags = r->eflags;
  c->eip = r->returnAddress;
  c->esp = ArenaAddressOf(&r->args[0]);
}

uint32_t CallHandler(uint32_t registration, ExceptionReport *report, ContextRecord *context) {
  auto *r = static_cast<ExceptionRegistration *>(ArenaPointer(registration));
  uint32_t dispatcherContext[4] = {};
  uint32_t args[4] = {ArenaAddressOf(report), registration, ArenaAddressOf(context),
                      ArenaAddressOf(dispatcherContext)};
  return CallGuest(r->handler, 0, args, 4);
}

// A chain longer than this has a loop.
constexpr uint32_t kMaxChainLength = 4096;

bool InChain(const ThreadInfoBlock *tib, uint32_t target) {
  uint32_t r = tib->exceptionChain;
  for (uint32_t n = 0; n < kMaxChainLength && r != kChainEnd && r != 0 && Readable(r, sizeof(ExceptionRegistration));
       ++n, r = static_cast<ExceptionRegistration *>(ArenaPointer(r))->previous)
    if (r == target) return true;
  return false;
}

bool UsableRecord(uint32_t registration) {
  if (!Readable(registration, sizeof(ExceptionRegistration))) return false;
  auto *r = static_cast<ExceptionRegistration *>(ArenaPointer(registration));
  return PagesAccessible(r->handler, 1, kProtExecute);
}

}  // namespace

namespace {

// A debugger sees the exception before the handlers and may resume it
// itself (true: resume at the context as the debugger left it).
bool DebuggerResumes(uint32_t kind, ExceptionReport *report, ContextRecord *context) {
  DebugEvent e{};
  e.kind = kind;
  e.tid = CurrentThreadId();
  e.code = report->number;
  e.address = report->address;
  e.report = ArenaAddressOf(report);
  e.context = ArenaAddressOf(context);
  return RaiseDebugEvent(e) == kDebugContinueExecution;
}

}  // namespace

bool DispatchException(ExceptionReport *report, ContextRecord *context) {
  ThreadInfoBlock *tib = CurrentTib();
  if (!tib) return false;
  if (DebuggerAttached() && DebuggerResumes(kEventException, report, context)) return true;
  uint32_t registration = tib->exceptionChain;
  for (uint32_t n = 0; registration != kChainEnd && registration != 0; ++n) {
    if (n == kMaxChainLength || !UsableRecord(registration)) {
      report->handlerFlags |= EH_STACK_INVALID;
      return false;
    }
    uint32_t disposition = CallHandler(registration, report, context);
    if (disposition == XCPT_CONTINUE_EXECUTION) return !(report->handlerFlags & EH_NONCONTINUABLE);
    registration = static_cast<ExceptionRegistration *>(ArenaPointer(registration))->previous;
  }
  return false;
}

namespace {

struct ExceptionName {
  uint32_t number;
  const char *text;
};

constexpr ExceptionName kExceptionNames[] = {
    {XCPT_ACCESS_VIOLATION, "access violation"},
    {XCPT_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {XCPT_PRIVILEGED_INSTRUCTION, "privileged instruction"},
    {XCPT_DATATYPE_MISALIGNMENT, "datatype misalignment"},
    {XCPT_INTEGER_DIVIDE_BY_ZERO, "integer divide by zero"},
    {XCPT_INTEGER_OVERFLOW, "integer overflow"},
    {XCPT_ARRAY_BOUNDS_EXCEEDED, "array bounds exceeded"},
    {XCPT_BREAKPOINT, "breakpoint"},
    {XCPT_SINGLE_STEP, "single step"},
    {XCPT_FLOAT_DENORMAL_OPERAND, "float denormal operand"},
    {XCPT_FLOAT_DIVIDE_BY_ZERO, "float divide by zero"},
    {XCPT_FLOAT_INEXACT_RESULT, "float inexact result"},
    {XCPT_FLOAT_INVALID_OPERATION, "float invalid operation"},
    {XCPT_FLOAT_OVERFLOW, "float overflow"},
    {XCPT_FLOAT_STACK_CHECK, "float stack check"},
    {XCPT_FLOAT_UNDERFLOW, "float underflow"},
    {XCPT_BAD_STACK, "bad stack"},
    {XCPT_GUARD_PAGE_VIOLATION, "guard page violation"},
    {XCPT_UNABLE_TO_GROW_STACK, "unable to grow stack"},
    {XCPT_NONCONTINUABLE_EXCEPTION, "noncontinuable exception"},
    {0xE0000000, "language exception"},
};

const char *ExceptionText(uint32_t number) {
  for (const ExceptionName &n : kExceptionNames)
    if (n.number == number) return n.text;
  return "exception";
}

}  // namespace

void UnhandledException(const ExceptionReport *report, const ContextRecord *c, const char *why) {
  if (DebuggerAttached())
    DebuggerResumes(kEventUnhandled, const_cast<ExceptionReport *>(report), const_cast<ContextRecord *>(c));
  ReportException(report, c, why);
  EndProcess(kExitUnhandledException);
}

void ReportException(const ExceptionReport *report, const ContextRecord *c, const char *why) {
  std::string where;
  if (!DescribeAddress(c->eip, &where) && !IsGuestAddress(c->eip)) where = "(in os2run, called by the program)";
  fprintf(stderr, "os2run: unhandled exception 0x%08X (%s) in thread %u%s%s\n", report->number,
          ExceptionText(report->number), CurrentThreadId(), why ? ": " : "", why ? why : "");
  fprintf(stderr, "os2run:   at EIP=%08X%s%s\n", c->eip, where.empty() ? "" : " ", where.c_str());
  if (report->number == XCPT_ACCESS_VIOLATION && report->parameterCount >= 2) {
    const char *kind = report->info[0] == XCPT_WRITE_ACCESS     ? "write"
                       : report->info[0] == XCPT_READ_ACCESS    ? "read"
                       : report->info[0] == XCPT_EXECUTE_ACCESS ? "execute"
                                                                : "unknown";
    fprintf(stderr, "os2run:   %s access to %08X\n", kind, report->info[1]);
  }
  fprintf(stderr, "os2run:   EAX=%08X EBX=%08X ECX=%08X EDX=%08X ESI=%08X EDI=%08X\n", c->eax, c->ebx, c->ecx,
          c->edx, c->esi, c->edi);
  fprintf(stderr, "os2run:   EBP=%08X ESP=%08X EFLAGS=%08X CS=%04X SS=%04X DS=%04X ES=%04X FS=%04X GS=%04X\n",
          c->ebp, c->esp, c->eflags, c->cs, c->ss, c->ds, c->es, c->fs, c->gs);
  fflush(stderr);
}

namespace {

// The checked forms, for records the fast entries below do not take.
OS2API uint32_t os2_set_exception_handler_checked(ExceptionRegistration *registration) {
  ThreadInfoBlock *tib = CurrentTib();
  if (!tib || !PagesAccessible(ArenaAddressOf(registration), sizeof *registration, kProtRead | kProtWrite))
    return ERROR_INVALID_PARAMETER;
  registration->previous = tib->exceptionChain;
  tib->exceptionChain = ArenaAddressOf(registration);
  return NO_ERROR;
}

OS2API uint32_t os2_unset_exception_handler_checked(ExceptionRegistration *registration) {
  ThreadInfoBlock *tib = CurrentTib();
  uint32_t target = ArenaAddressOf(registration);
  if (!tib) return ERROR_INVALID_PARAMETER;
  uint32_t *link = &tib->exceptionChain;
  for (uint32_t n = 0; n < kMaxChainLength && *link != kChainEnd && *link != 0 &&
                      Readable(*link, sizeof(ExceptionRegistration));
       ++n) {
    auto *r = static_cast<ExceptionRegistration *>(ArenaPointer(*link));
    if (*link == target) {
      *link = r->previous;
      return NO_ERROR;
    }
    link = &r->previous;
  }
  return ERROR_INVALID_PARAMETER;
}

}  // namespace
}  // namespace os2

using os2::CapturedRegisters;

extern "C" uint32_t os2_raise_exception(CapturedRegisters *regs) {
  using namespace os2;
  uint32_t address = regs->args[0];
  if (!Readable(address, 20)) return ERROR_INVALID_PARAMETER;
  auto *report = static_cast<ExceptionReport *>(ArenaPointer(address));
  if (report->address == 0) report->address = regs->returnAddress;
  ContextRecord context;
  ContextFromCapture(regs, &context);
  if (DispatchException(report, &context)) return NO_ERROR;
  UnhandledException(report, &context, nullptr);
}

extern "C" uint32_t os2_unwind_exception(CapturedRegisters *regs) {
  using namespace os2;
  ThreadInfoBlock *tib = CurrentTib();
  if (!tib) return ERROR_INVALID_PARAMETER;
  uint32_t target = regs->args[0];
  uint32_t resumeAddress = regs->args[1];
  ExceptionReport local{XCPT_UNWIND, EH_UNWINDING, 0, regs->returnAddress, 0, {}};
  ExceptionReport *report = &local;
  if (regs->args[2] && Readable(regs->args[2], sizeof(ExceptionReport))) {
    report = static_cast<ExceptionReport *>(ArenaPointer(regs->args[2]));
    report->handlerFlags |= EH_UNWINDING;
  }
  if (target == kChainEnd) report->handlerFlags |= EH_EXIT_UNWIND;
  if (target != kChainEnd && !InChain(tib, target)) return ERROR_INVALID_PARAMETER;  // nothing is unwound
  ContextRecord context;
  ContextFromCapture(regs, &context);
  for (uint32_t n = 0; n < kMaxChainLength && tib->exceptionChain != target && tib->exceptionChain != kChainEnd &&
                      tib->exceptionChain != 0;
       ++n) {
    uint32_t registration = tib->exceptionChain;
    if (!UsableRecord(registration)) break;
    CallHandler(registration, report, &context);
    // The handler may have removed the record itself.
    if (tib->exceptionChain == registration)
      tib->exceptionChain = static_cast<ExceptionRegistration *>(ArenaPointer(registration))->previous;
  }
  if (resumeAddress) regs->returnAddress = resumeAddress;
  return NO_ERROR;
}

// The two entries capture the guest's registers before anything changes
// them, so they bypass the service gate and set up the host state
// themselves: DF and AC cleared, the host's GS, DS and ES, the guest's
// given back on return.
asm(R"(
    .macro CAPTURING_ENTRY name, service
    .text
    .globl \name
    .type \name, @function
\name:
    pushfl
    pushal
    xorl %eax, %eax
    movw %gs, %ax
    pushl %eax
    movw %ds, %ax
    pushl %eax
    movw %es, %ax
    pushl %eax
    call os2_enter_host
    leal 12(%esp), %eax
    pushl %eax
    call \service
    addl $4, %esp
    movl %eax, 40(%esp)
    popl %es
    popl %ds
    popl %gs
    popal
    popfl
    ret
    .size \name, .-\name
    .endm

    CAPTURING_ENTRY os2_DosRaiseException, os2_raise_exception
    CAPTURING_ENTRY os2_DosUnwindException, os2_unwind_exception
)");

// Installing and removing a registration record is on the path of every
// constructor, every routine with managed locals and every TRY: the two
// entries do it in guest terms, without the service gate, when the record
// is dword-aligned and lies on the caller's stack above the return address
// in the page ESP is in (mapped and written, since the call wrote there),
// and, for the removal, is the head of the chain (FS:0).  The record is
// reached through SS, the flat stack segment, whatever DS holds; the
// entries change only EAX, ECX and EDX and the arithmetic flags, as any
// service may.  Any other record goes through the gate to the checked
// forms above.
asm(R"(
    .text
    .macro FAST_RECORD_CHECK
    movl 4(%esp), %eax
    testl $3, %eax
    jnz 1f
    leal 8(%esp), %ecx
    cmpl %ecx, %eax
    jb 1f
    movl %esp, %ecx
    orl $0xFFF, %ecx
    incl %ecx
    leal 8(%eax), %edx
    cmpl %ecx, %edx
    ja 1f
    .endm

    .macro CHECKED_FORM service
1:  call 2f
2:  popl %eax
    addl $\service-2b, %eax
    jmp os2_service_gate
    .endm

    .globl os2_DosSetExceptionHandler
    .type os2_DosSetExceptionHandler, @function
os2_DosSetExceptionHandler:
    FAST_RECORD_CHECK
    movl %fs:0, %edx
    movl %edx, %ss:(%eax)
    movl %eax, %fs:0
    xorl %eax, %eax
    ret
    CHECKED_FORM os2_set_exception_handler_checked
    .size os2_DosSetExceptionHandler, .-os2_DosSetExceptionHandler

    .globl os2_DosUnsetExceptionHandler
    .type os2_DosUnsetExceptionHandler, @function
os2_DosUnsetExceptionHandler:
    FAST_RECORD_CHECK
    cmpl %fs:0, %eax
    jne 1f
    movl %ss:(%eax), %edx
    movl %edx, %fs:0
    xorl %eax, %eax
    ret
    CHECKED_FORM os2_unset_exception_handler_checked
    .size os2_DosUnsetExceptionHandler, .-os2_DosUnsetExceptionHandler
)");

extern "C" void os2_DosRaiseException();
extern "C" void os2_DosUnwindException();
extern "C" void os2_DosSetExceptionHandler();
extern "C" void os2_DosUnsetExceptionHandler();

namespace os2 {
namespace {

// Signal exceptions: the stand-in sends none, so focus and acknowledgement
// only succeed.
OS2API uint32_t DosSetSignalExceptionFocus(uint32_t, uint32_t *times) {
  return !times || guest::Store(times, uint32_t(0)) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}
OS2API uint32_t DosAcknowledgeSignalException(uint32_t) { return NO_ERROR; }
OS2API uint32_t DosEnterMustComplete(uint32_t *nesting) {
  return !nesting || guest::Store(nesting, uint32_t(1)) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}
OS2API uint32_t DosExitMustComplete(uint32_t *nesting) {
  return !nesting || guest::Store(nesting, uint32_t(0)) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

const ApiEntry kEntries[] = {
    {354, "DosSetExceptionHandler", reinterpret_cast<void *>(&os2_DosSetExceptionHandler)},
    {355, "DosUnsetExceptionHandler", reinterpret_cast<void *>(&os2_DosUnsetExceptionHandler)},
    {356, "DosRaiseException", reinterpret_cast<void *>(&os2_DosRaiseException)},
    {357, "DosUnwindException", reinterpret_cast<void *>(&os2_DosUnwindException)},
    OS2_ENTRY(378, DosSetSignalExceptionFocus),
    OS2_ENTRY(380, DosEnterMustComplete),
    OS2_ENTRY(381, DosExitMustComplete),
    OS2_ENTRY(418, DosAcknowledgeSignalException),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

struct Ungated {
  Ungated() {
    KeepUngated(reinterpret_cast<void *>(&os2_DosRaiseException));
    KeepUngated(reinterpret_cast<void *>(&os2_DosSetExceptionHandler));
    KeepUngated(reinterpret_cast<void *>(&os2_DosUnsetExceptionHandler));
    KeepUngated(reinterpret_cast<void *>(&os2_DosUnwindException));
  }
} g_ungated;

}  // namespace
}  // namespace os2
