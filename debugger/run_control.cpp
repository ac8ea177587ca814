// MAINLOOP and the work-thread procedures: go, step over, step into, stop.
//
// Lines: the compiler's line records begin behind a procedure's prologue,
// so a procedure's entry carries no line of its own.  A call target "has
// lines" when it lies in a procedure whose code has line records; the
// step then enters it and goes on instruction by instruction through the
// prologue to the first line.  A call into code without lines that only
// moves and jumps onward (the run-time's virtual-call dispatcher is such
// a routine) is followed into the code it jumps to; one that calls or
// returns first is passed with a temporary breakpoint behind the call.
#include "engine.h"
#include "shortstr.h"

namespace tvdbg {

namespace {

constexpr int32_t kRunGo = 7, kStepOver = 9, kRunStop = 10, kRunStepInto = 100;
constexpr int kFollowLimit = 16;  // instructions followed through code without lines

struct PendingCopy {
  uint32_t addr;
  uint8_t kind;
};

// The pending-breakpoint rule: copied before a loop's first command, set
// again after it.
PendingCopy TakePending() {
  Engine &e = E();
  return {e.pendingBreakAddr, static_cast<uint8_t>(e.pendingBreakKind)};
}

void PutBackPending(const PendingCopy &p) {
  if (!p.addr) return;
  SetBreakpoint(p.addr, p.kind);
  E().pendingBreakAddr = 0;
  E().pendingBreakKind = 0;
}

// One command and its notification; returns the notification code.
int32_t Command(int32_t cmd, const char *name) {
  Engine &e = E();
  DebugCommand(cmd, name);
  int32_t notification = e.debugBuffer.Cmd;
  ProcessNotification();
  return notification;
}

// `cmd` until an exception notification (an executed step or a hit
// breakpoint), with the pending-breakpoint rule.  Ends too when the
// debuggee is gone.
void UntilException(int32_t cmd, const char *name) {
  PendingCopy pending = TakePending();
  while (Command(cmd, name) != DBG_N_Exception && !E().processGone) {
  }
  PutBackPending(pending);
}

// Raised when the code at EIP cannot be read: the step ends there.
struct CodeUnreadable {};

uint32_t Eip(uint32_t *esp = nullptr) {
  Engine &e = E();
  TvDbgBuffer regs{};
  GetRegisterSet(&regs);
  e.currentEip = regs.EIP;
  if (esp) *esp = regs.ESP;
  return regs.EIP;
}

void ReadCode(uint32_t eip, uint8_t code[5]) {
  if (!ReadDebuggee(eip, code, 5)) {
    ReportEvent(-1, "ReadMemBuf (Code) failed at " + HexAddr(eip));
    throw CodeUnreadable{};
  }
}

uint16_t LineAt(uint32_t addr, bool nearest) {
  Engine &e = E();
  std::string module;
  uint16_t line = 0;
  SearchLine(e.info, e.loaded, addr, nearest, &module, &line, nullptr);
  return line;
}

bool IsCallOrReturn(const uint8_t *code) {
  uint8_t op = code[0], reg = (code[1] >> 3) & 7;
  return op == 0xE8 || op == 0xC2 || op == 0xC3 || op == 0xCA || op == 0xCB || op == 0xCC || op == 0xCD ||
         (op == 0xFF && (reg == 2 || reg == 3));
}

// Steps into the call at `callSite` and on while the code only moves and
// jumps, until it reaches code with lines; otherwise the call is passed
// with a temporary breakpoint behind it.
void FollowCall(uint32_t callSite) {
  UntilException(DBG_C_SStep, "SINGLESTEP");
  for (int n = 0; n < kFollowLimit && !E().processGone; ++n) {
    uint32_t eip = Eip();
    if (eip == callSite + 5 || CodeHasLines(E().info, eip)) return;
    uint8_t code[5] = {};
    ReadCode(eip, code);
    if (IsCallOrReturn(code)) break;
    UntilException(DBG_C_SStep, "SINGLESTEP");
  }
  SetBreakpoint(callSite + 5, 1);
  UntilException(DBG_C_Go, "GO SINGLESTEP");
}

int32_t CallTarget(uint32_t eip, const uint8_t code[5]) {
  int32_t displacement = code[1] | code[2] << 8 | code[3] << 16 | code[4] << 24;
  return static_cast<int32_t>(eip + 5 + displacement);
}

void StepIntoCall(uint32_t eip, const uint8_t code[5]) {
  Engine &e = E();
  uint32_t target = static_cast<uint32_t>(CallTarget(eip, code));
  if ((e.vmtCallHelper && target == e.vmtCallHelper) || !CodeHasLines(e.info, target))
    FollowCall(eip);
  else
    UntilException(DBG_C_SStep, "SINGLESTEP");
}

enum class StepEnd { Done, RanAway };

// The source-level loop of both steps.
StepEnd SourceLoop(bool into, bool *nearest) {
  Engine &e = E();
  for (;;) {
    uint32_t esp = 0;
    uint32_t eip = Eip(&esp);
    *nearest = false;
    uint8_t code[5] = {};
    ReadCode(eip, code);
    if (code[0] == 0xC2 || code[0] == 0xC3) {
      uint32_t ret = 0;
      if (!ReadDebuggee(esp, &ret, 4)) ReportEvent(-1, "ReadMemBuf (Stack) failed in SSTEP");
      if (LineAt(ret, true) == 0) {
        RunGo(1);  // returns into code without lines: the program runs on
        return StepEnd::RanAway;
      }
      *nearest = true;
      UntilException(DBG_C_SStep, "SINGLESTEP");
    } else if (code[0] == 0xE8) {
      if (into) {
        StepIntoCall(eip, code);
      } else {
        SetBreakpoint(eip + 5, 1);
        UntilException(DBG_C_Go, "GO SINGLESTEP");
      }
    } else {
      UntilException(DBG_C_SStep, "SINGLESTEP");
    }
    if (e.processGone) return StepEnd::RanAway;
    if (LineAt(Eip(), *nearest) != 0) return StepEnd::Done;
  }
}

StepEnd InstructionStep(bool into, bool *nearest) {
  Engine &e = E();
  uint32_t eip = Eip();
  uint8_t code[5] = {};
  ReadCode(eip, code);
  if (!into && code[0] == 0xE8) {
    SetBreakpoint(eip + 5, 1);
    UntilException(DBG_C_Go, "GO SINGLESTEP");
    return StepEnd::Done;
  }
  PendingCopy pending = TakePending();
  int32_t notification = Command(DBG_C_SStep, "SINGLESTEP");
  PutBackPending(pending);
  if (notification == DBG_N_Exception || e.processGone) return StepEnd::Done;
  UntilException(DBG_C_Go, "GO SINGLESTEP");
  if (LineAt(Eip(), *nearest) != 0 || e.processGone) return StepEnd::Done;
  return SourceLoop(into, nearest);
}

void ContinueAfterException() {
  Engine &e = E();
  e.inputLocked = false;
  e.inException = false;
  PutRegisterSet(&e.savedRegisters);
  e.debugBuffer.Value = static_cast<int32_t>(XCPT_CONTINUE_SEARCH);
  DebugCommand(DBG_C_Continue, "STOP AFTER STEP EXCPT");
  ReportEvent(-6, "Process terminated due to exception");
  DebugCommand(DBG_C_Term, "TERMINATE");
  e.processGone = true;
}

void CompleteStep(const char *what, bool nearest) {
  Engine &e = E();
  uint32_t eip = Eip();
  std::string module;
  uint16_t line = 0;
  SourceModuleRecord *modRec = nullptr;
  SearchLine(e.info, e.loaded, eip, nearest, &module, &line, &modRec);
  ToShort(e.ret.Module, module);
  e.ret.Line = line;
  e.ret.ModRec = modRec;
  ReportEvent(1, std::string(what) + HexAddr(eip) + " " + module + "(" + Unsigned(line) + ")");
}

// A run or step asked for after the debuggee ended has nothing to run: it
// tells so again instead of issuing commands that can only fail.
bool ReportGone() {
  Engine &e = E();
  if (!e.processGone) return false;
  ReportEvent(-6, "Process terminated with rc=" + Signed(e.procTermResult));
  e.workThread = 0;
  return true;
}

void Step(int32_t p, bool into) {
  Engine &e = E();
  if (ReportGone()) return;
  bool nearest = false;
  if (e.inException) {
    ContinueAfterException();
  } else {
    bool source = e.sourceStepping && !e.stepCallback();
    try {
      StepEnd end = source ? SourceLoop(into, &nearest) : InstructionStep(into, &nearest);
      if (end == StepEnd::RanAway) {
        e.workThread = 0;
        return;
      }
    } catch (const CodeUnreadable &) {
      e.workThread = 0;
      return;
    }
  }
  if (p == 0 || p == 2) {
    if (!e.processGone) CompleteStep(into ? "STEP INTO completed at " : "SINGLE STEP completed at ", nearest);
    e.workThread = 0;
  }
}

void StepOver(int32_t p) { Step(p, false); }
void StepInto(int32_t p) { Step(p, true); }

void RunStop(int32_t p) {
  while (Command(DBG_C_Stop, "STOP") != DBG_N_Success && !E().processGone) {
  }
  if (p == 0 || p == 2) {
    ReportEvent(0, "STOP completed");
    E().workThread = 0;
  }
}

void RunGoThread(int32_t p) {
  if (!ReportGone()) RunGo(p);
}

}  // namespace

void RunGo(int32_t p) {
  Engine &e = E();
  if (e.inException) {
    ContinueAfterException();
    if (p == 0 || p == 2) {
      ReportEvent(0, "GO completed");
      e.workThread = 0;
      e.debuggeePid = 0;
    }
    return;
  }
  if (e.pendingBreakAddr) UntilException(DBG_C_SStep, "SINGLESTEP");
  // Reported by the event handling, answered by the host; the loop ends
  // when the thread is ended, or when the debuggee is gone.
  while (!e.processGone) Command(DBG_C_Go, "RUN");
  e.workThread = 0;
}

int32_t MainLoop(int32_t action) {
  EndWorkThread();
  void (*procedure)(int32_t) = action == kRunGo          ? RunGoThread
                               : action == kStepOver     ? StepOver
                               : action == kRunStop      ? RunStop
                               : action == kRunStepInto  ? StepInto
                                                         : nullptr;
  if (!procedure) return -1;
  E().inputLocked = false;
  StartWorkThread(procedure);
  return 0;
}

}  // namespace tvdbg
