// Processor faults: a host signal on a guest thread becomes an OS/2
// exception report and context record, which are copied onto the guest
// stack; the thread then leaves the signal handler into DispatchFault,
// which runs the thread's handler chain on that stack and, when a handler
// answers "continue execution", resumes at the (possibly changed) context.
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "guest/arena.h"
#include "guest/exceptions.h"
#include "guest/exit_codes.h"
#include "guest/guest_thread.h"
#include "guest/host_gate.h"
#include "guest/ldt.h"
#include "guest/process.h"
#include "guest/process_info.h"

namespace os2 {
namespace {

constexpr uint32_t kTrapDivide = 0, kTrapSingleStep = 1, kTrapBreakpoint = 3, kTrapOverflow = 4,
                   kTrapBound = 5, kTrapInvalidOpcode = 6, kTrapGeneralProtection = 13, kTrapPageFault = 14,
                   kTrapFpu = 16, kTrapAlignment = 17;
constexpr uint32_t kFlagsDirection = 0x400, kFlagsTrap = 0x100, kFlagsAlignment = 0x40000;
constexpr uint32_t kDispatchGap = 512;  // left untouched below the faulting ESP

struct FaultFrame {
  uint32_t returnAddress;  // 0: DispatchFault never returns
  uint32_t reportArg;
  uint32_t contextArg;
  ExceptionReport report;
  ContextRecord context;
};

void ContextFromSignal(const ucontext_t *uc, ContextRecord *c) {
  const greg_t *g = uc->uc_mcontext.gregs;
  memset(c, 0, sizeof *c);
  c->contextFlags = CONTEXT_FULL;
  if (uc->uc_mcontext.fpregs) {
    const auto *fp = uc->uc_mcontext.fpregs;
    c->fpuEnvironment[0] = fp->cw, c->fpuEnvironment[1] = fp->sw, c->fpuEnvironment[2] = fp->tag;
    c->fpuEnvironment[3] = fp->ipoff, c->fpuEnvironment[4] = fp->cssel;
    c->fpuEnvironment[5] = fp->dataoff, c->fpuEnvironment[6] = fp->datasel;
    memcpy(c->fpuStack, fp->_st, sizeof c->fpuStack);
  }
  c->gs = g[REG_GS] & 0xFFFF, c->fs = g[REG_FS] & 0xFFFF, c->es = g[REG_ES] & 0xFFFF, c->ds = g[REG_DS] & 0xFFFF;
  c->edi = g[REG_EDI], c->esi = g[REG_ESI], c->eax = g[REG_EAX], c->ebx = g[REG_EBX];
  c->ecx = g[REG_ECX], c->edx = g[REG_EDX], c->ebp = g[REG_EBP], c->eip = g[REG_EIP];
  c->cs = g[REG_CS] & 0xFFFF, c->eflags = g[REG_EFL], c->esp = g[REG_UESP], c->ss = g[REG_SS] & 0xFFFF;
}

bool PrivilegedOpcode(uint32_t eip) {
  if (!PagesAccessible(eip, 2, kProtRead)) return false;
  const uint8_t *p = static_cast<const uint8_t *>(ArenaPointer(eip));
  uint8_t op = p[0];
  return op == 0xF4 || op == 0xFA || op == 0xFB || (op >= 0xE4 && op <= 0xE7) || (op >= 0xEC && op <= 0xEF) ||
         op == 0x6C || op == 0x6D || op == 0x6E || op == 0x6F || (op == 0x0F && (p[1] == 0x01 || p[1] == 0x06 ||
                                                                                  p[1] == 0x20 || p[1] == 0x22));
}

uint32_t FloatException(int code) {
  switch (code) {
    case FPE_INTDIV: return XCPT_INTEGER_DIVIDE_BY_ZERO;
    case FPE_INTOVF: return XCPT_INTEGER_OVERFLOW;
    case FPE_FLTDIV: return XCPT_FLOAT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF: return XCPT_FLOAT_OVERFLOW;
    case FPE_FLTUND: return XCPT_FLOAT_UNDERFLOW;
    case FPE_FLTRES: return XCPT_FLOAT_INEXACT_RESULT;
    case FPE_FLTSUB: return XCPT_ARRAY_BOUNDS_EXCEEDED;
    default: return XCPT_FLOAT_INVALID_OPERATION;
  }
}

// x87 status word bits, in the order the exceptions are reported when
// several are pending: a stack fault is an invalid operation with SF set.
struct X87Flag {
  uint16_t flag;
  uint32_t number;
};
constexpr uint16_t kX87StackFault = 0x40, kX87Invalid = 0x01, kX87Flags = 0x3F;
constexpr X87Flag kX87Order[] = {
    {kX87Invalid, XCPT_FLOAT_INVALID_OPERATION}, {0x02, XCPT_FLOAT_DENORMAL_OPERAND},
    {0x04, XCPT_FLOAT_DIVIDE_BY_ZERO},          {0x08, XCPT_FLOAT_OVERFLOW},
    {0x10, XCPT_FLOAT_UNDERFLOW},               {0x20, XCPT_FLOAT_INEXACT_RESULT},
};

// The exception of an x87 fault, told from the status and control words
// saved at the fault (the signal's code cannot tell a denormal operand from
// an underflow, nor a stack fault from an invalid operation).  0 when no
// unmasked exception is pending.
uint32_t X87Exception(uint16_t control, uint16_t status) {
  uint16_t pending = status & ~control & kX87Flags;
  if ((pending & kX87Invalid) && (status & kX87StackFault)) return XCPT_FLOAT_STACK_CHECK;
  for (const X87Flag &e : kX87Order)
    if (pending & e.flag) return e.number;
  return 0;
}

uint32_t FpuFault(uint32_t trap, const siginfo_t *info, const ucontext_t *uc) {
  if (trap == kTrapDivide) return XCPT_INTEGER_DIVIDE_BY_ZERO;
  if (trap == kTrapFpu && uc->uc_mcontext.fpregs) {
    const auto *fp = uc->uc_mcontext.fpregs;
    // The kernel keeps the status word of the fault in status as well.
    uint32_t number = X87Exception(fp->cw, fp->sw | fp->status);
    if (number) return number;
  }
  return FloatException(info->si_code);
}

void AccessViolation(ExceptionReport *r, uint32_t trap, uint32_t error, uint32_t address) {
  r->number = XCPT_ACCESS_VIOLATION;
  r->parameterCount = 2;
  if (trap == kTrapPageFault) {
    r->info[0] = error & 0x10 ? XCPT_EXECUTE_ACCESS : error & 0x2 ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS;
    r->info[1] = address;
  } else {
    r->info[0] = XCPT_UNKNOWN_ACCESS;
    r->info[1] = XCPT_DATA_UNKNOWN;
  }
}

// The processor names neither the address nor the access of an
// alignment-check fault.
void Misalignment(ExceptionReport *r) {
  r->number = XCPT_DATATYPE_MISALIGNMENT;
  r->parameterCount = 2;
  r->info[0] = XCPT_UNKNOWN_ACCESS;
  r->info[1] = XCPT_DATA_UNKNOWN;
}

// Fills the report from the signal; may move the context's EIP (a
// breakpoint reports the INT 3 itself and continues behind it).
void ReportFromSignal(int signal, const siginfo_t *info, const ucontext_t *uc, ExceptionReport *r,
                      ContextRecord *c) {
  memset(r, 0, sizeof *r);
  uint32_t trap = uc->uc_mcontext.gregs[REG_TRAPNO];
  uint32_t error = uc->uc_mcontext.gregs[REG_ERR];
  r->address = c->eip;
  switch (signal) {
    case SIGFPE:
      r->number = FpuFault(trap, info, uc);
      break;
    case SIGILL:
      r->number = info->si_code == ILL_PRVOPC ? XCPT_PRIVILEGED_INSTRUCTION : XCPT_ILLEGAL_INSTRUCTION;
      break;
    case SIGTRAP:
      if (trap == kTrapSingleStep && info->si_code != SI_KERNEL) {
        r->number = XCPT_SINGLE_STEP;
      } else {  // INT 3 (the kernel reports it with trap 3 or as SI_KERNEL)
        r->number = XCPT_BREAKPOINT;
        r->address = c->eip - 1;
      }
      break;
    default:  // SIGSEGV, SIGBUS
      if (trap == kTrapOverflow)
        r->number = XCPT_INTEGER_OVERFLOW;
      else if (trap == kTrapBound)
        r->number = XCPT_ARRAY_BOUNDS_EXCEEDED;
      else if (trap == kTrapInvalidOpcode)
        r->number = XCPT_ILLEGAL_INSTRUCTION;
      else if (trap == kTrapAlignment)
        Misalignment(r);
      else if (trap == kTrapGeneralProtection && PrivilegedOpcode(c->eip))
        r->number = XCPT_PRIVILEGED_INSTRUCTION;
      else
        AccessViolation(r, trap, error, ArenaAddressOf(info->si_addr));
      break;
  }
}

[[noreturn]] void InternalFault(int signal, const ucontext_t *uc) {
  char text[200];
  bool guest = GuestCodeRan();
  int n = snprintf(text, sizeof text, "os2run: %s: signal %d at EIP=%08lX\n",
                   guest ? "fault in os2run's own code after the program ran" : "internal error", signal,
                   static_cast<unsigned long>(uc->uc_mcontext.gregs[REG_EIP]));
  if (write(2, text, n) < 0) {
  }
  _exit(guest ? kExitHostFaultAfterGuest : kExitInternalError);
}

extern "C" void os2_dispatch_fault(ExceptionReport *report, ContextRecord *context);

uint32_t FrameBelow(uint32_t esp, uint32_t gap) { return ((esp - gap - sizeof(FaultFrame)) & ~15u) - 4; }

// Where the dispatch of a fault runs: below the faulting ESP when the stack
// has room there, else at the top of the thread's overflow reserve, where
// a page fault (the stack could not grow) is reported as a guard-page
// violation.  0 when neither can take it: the reserve itself overflowed.
uint32_t DispatchStack(const GuestThread *t, ExceptionReport *report, uint32_t esp) {
  uint32_t sp = FrameBelow(esp, kDispatchGap);
  // Any committed writable memory will do: a program may run on a stack of
  // its own making.
  if (sp < esp && PagesAccessibleUnlocked(sp, esp - sp, kProtRead | kProtWrite)) return sp;
  if (!t->reserveTop || InStackReserve(t, esp)) return 0;
  if (report->number == XCPT_ACCESS_VIOLATION) report->number = XCPT_GUARD_PAGE_VIOLATION;
  return FrameBelow(t->reserveTop, 0);
}

void OnFault(int signal, siginfo_t *info, void *raw) {
  ucontext_t *uc = static_cast<ucontext_t *>(raw);
  GuestThread *t = CurrentThread();
  if (!t || !t->record || os2_host_esp == 0) InternalFault(signal, uc);
  FaultFrame frame;
  ContextFromSignal(uc, &frame.context);
  ReportFromSignal(signal, info, uc, &frame.report, &frame.context);
  if (frame.report.number == XCPT_BREAKPOINT) frame.context.eip = uc->uc_mcontext.gregs[REG_EIP];
  uint32_t sp = DispatchStack(t, &frame.report, frame.context.esp);
  if (!sp) {
    // No room to run handlers: report from the signal stack and end
    // without running guest code.
    frame.report.handlerFlags |= EH_STACK_INVALID;
    ReportException(&frame.report, &frame.context, "the stack cannot hold the exception dispatch");
    AbortProcess(kExitUnhandledException);
  }
  FaultFrame *out = static_cast<FaultFrame *>(ArenaPointer(sp));
  *out = frame;
  out->returnAddress = 0;
  out->reportArg = ArenaAddressOf(&out->report);
  out->contextArg = ArenaAddressOf(&out->context);
  greg_t *g = uc->uc_mcontext.gregs;
  g[REG_UESP] = sp;
  g[REG_ESP] = sp;
  g[REG_EIP] = ArenaAddressOf(reinterpret_cast<void *>(&os2_dispatch_fault));
  g[REG_EFL] &= ~(kFlagsTrap | kFlagsDirection | kFlagsAlignment);
  // The dispatcher is host code: flat segments and the host's GS whatever
  // the guest loaded (the context record keeps the guest's).
  g[REG_FS] = t->selector;
  g[REG_GS] = HostGs();
  g[REG_CS] = FlatCodeSelector();
  g[REG_SS] = g[REG_DS] = g[REG_ES] = FlatDataSelector();
  if (uc->uc_mcontext.fpregs) uc->uc_mcontext.fpregs->sw &= ~0x80FF;  // no pending x87 exception
}

// A dispatch entry is stale when a handler jumped out of it: its frame
// lies below the faulting ESP on the same stack, or in the overflow reserve
// while the fault happened outside it (the reserve is only entered afresh).
bool StaleDispatch(const GuestThread *t, uint32_t entry, uint32_t faultEsp) {
  bool entryInReserve = InStackReserve(t, entry), faultInReserve = InStackReserve(t, faultEsp);
  if (entryInReserve != faultInReserve) return entryInReserve;
  return entry < faultEsp;
}

void PushDispatch(GuestThread *t, uint32_t esp, uint32_t faultEsp) {
  while (t->dispatchDepth && StaleDispatch(t, t->dispatchEsp[t->dispatchDepth - 1], faultEsp)) --t->dispatchDepth;
  if (t->dispatchDepth < kMaxNestedDispatch) t->dispatchEsp[t->dispatchDepth] = esp;
  ++t->dispatchDepth;
}

// A stack that cannot grow is reported in steps, each one only when no
// handler took the one before: the guard-page violation, then "unable to
// grow the stack", then the bad stack that language run-times turn into
// their stack-fault exception.
struct OverflowStep {
  uint32_t number, next;
};
constexpr OverflowStep kOverflowSteps[] = {
    {XCPT_GUARD_PAGE_VIOLATION, XCPT_UNABLE_TO_GROW_STACK},
    {XCPT_UNABLE_TO_GROW_STACK, XCPT_BAD_STACK},
};

bool NextOverflowStep(ExceptionReport *report) {
  for (const OverflowStep &step : kOverflowSteps)
    if (report->number == step.number) {
      report->number = step.next;
      return true;
    }
  return false;
}

bool DispatchFaultSteps(ExceptionReport *report, ContextRecord *context) {
  bool overflow = report->number == XCPT_GUARD_PAGE_VIOLATION;
  while (!DispatchException(report, context))
    if (!overflow || !NextOverflowStep(report)) return false;
  return true;
}

}  // namespace

void InstallFaultHandlers() {
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) InstallGatedHandler(s, OnFault, SA_ONSTACK);
}

extern "C" void os2_dispatch_fault(ExceptionReport *report, ContextRecord *context) {
  GuestThread *t = CurrentThread();
  PushDispatch(t, ArenaAddressOf(report), context->esp);
  if (t->dispatchDepth > kMaxNestedDispatch)
    UnhandledException(report, context, "exceptions nested too deeply in exception handlers");
  bool resume = DispatchFaultSteps(report, context);
  --t->dispatchDepth;
  if (!resume) UnhandledException(report, context, nullptr);
  if (context->contextFlags & CONTEXT_FLOATING_POINT) {
    uint8_t fpu[108];
    memcpy(fpu, context->fpuEnvironment, sizeof fpu);
    asm volatile("frstor %0" : : "m"(fpu));
  }
  ResumeRegisters &r = t->resume;
  r.eax = context->eax, r.ecx = context->ecx, r.edx = context->edx, r.ebx = context->ebx;
  r.esi = context->esi, r.edi = context->edi, r.ebp = context->ebp, r.esp = context->esp;
  r.eip = context->eip, r.eflags = context->eflags;
  r.es = context->es, r.ds = context->ds, r.gs = context->gs;
  ResumeAt(&r);
}

}  // namespace os2
