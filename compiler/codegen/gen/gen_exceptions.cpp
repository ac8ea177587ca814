// Exception frames: entering a protected block, leaving it, entering and
// ending a handler part, the class tests of ON handlers and RAISE,
// including the implicit frame of every constructor body.
#include <string>

#include "codegen/gen/gen.h"
#include "frontend/sema/attached_records.h"

namespace tv {

namespace {

bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

MemOperand At(const MemOperand &f, int32_t delta, int size = 4) {
  MemOperand m = f;
  m.Disp += delta;
  m.Size = size;
  return m;
}

}  // namespace

MemOperand CodeGenerator::FrameOf(CodeNode *frameVar) {
  if (!frameVar) Internal("Fatal codegen statement error:TRY");
  OperandRecord f;
  GenLValue1(frameVar, f);
  return f.Location;
}

void CodeGenerator::GenTryEnter(CodeNode *node) {
  const TryRecord *rec = reinterpret_cast<const TryRecord *>(node->Info.raw);
  as_.Registers().ReleaseAllRegs();
  if (rec && rec->LeaveSlot) {
    // The normal path through the FINALLY part finds no leave number
    // (one left by a CONTINUE of an earlier pass, or the slot's old
    // contents, would send it where that jump went).
    OperandRecord slot;
    AddressOfIdent(rec->LeaveSlot, slot);
    as_.EmitMI(mnMOV, At(slot.Location, 0), 0);
  }
  as_.ListComment("initialize exception handler");
  MemOperand f = FrameOf(node->Left);
  if (settings_.target == Target::Win32) {
    int32_t resume = NewLabel();
    as_.EmitRLabelOffset(rEAX, resume);
    as_.EmitMR(mnMOV, At(f, 0), rEAX);
    as_.EmitRLabelOffset(rEAX, int32_t(rec->HandlerLabel));
    as_.EmitMR(mnMOV, At(f, 4), rEAX);
    as_.EmitCallDllByName("KERNEL32", "GetCurrentThreadId");
    as_.EmitMR(mnMOV, At(f, 24), rEAX);
    as_.EmitRM(mnLEA, rEAX, At(f, 0));
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabel("SYSTEM.NEWEXCEPTIONFILTER");
    as_.DefineLocalLabel(resume);
    return;
  }
  as_.EmitRNamedLabel(rEAX, "SYSTEM.EXCPTHANDLER");
  as_.EmitMR(mnMOV, At(f, 4), rEAX);
  as_.EmitRM(mnLEA, rEAX, At(f, 0));
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitRI(mnMOV, rAL, 1);
  as_.EmitCallDll("DOSCALLS", 354);
  as_.EmitRI(mnADD, rESP, 4);
  as_.EmitMI(mnMOV, At(f, 8), 0);
  as_.EmitRM(mnLEA, rEAX, At(f, 12));
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitCallLabel("SYSTEM.SETJMP");
  as_.EmitRI(mnCMP, rEAX, 0);
  as_.EmitJMP(mnJNE, int32_t(rec->HandlerLabel));
}

void CodeGenerator::UnsetHandler(CodeNode *frameVar) {
  as_.ListComment("unset exception handler");
  MemOperand f = FrameOf(frameVar);
  as_.EmitRM(mnLEA, rEAX, At(f, 0));
  as_.EmitR(mnPUSH, rEAX);
  if (settings_.target == Target::Win32) {
    as_.EmitCallLabel("SYSTEM.RELEASEEXCEPTIONFILTER");
  } else {
    as_.EmitRI(mnMOV, rAL, 1);
    as_.EmitCallDll("DOSCALLS", 355);
    as_.EmitRI(mnADD, rESP, 4);
  }
}

// The end of the protected statements, or a jump (EXIT, BREAK, CONTINUE)
// that leaves them: the frame goes; a FINALLY part runs first.
void CodeGenerator::GenTryLeave(CodeNode *node) {
  CodeNode *handler = node->Right;
  const TryLeave *leave = reinterpret_cast<const TryLeave *>(node->Info.raw);
  if (!handler || handler->Code != tkFinally) {
    UnsetHandler(node->Left);
    as_.Registers().ReleaseAllRegs();
    return;
  }
  const TryRecord *rec = leave ? leave->Try : nullptr;
  if (rec && rec->LeaveSlot) {
    OperandRecord slot;
    AddressOfIdent(rec->LeaveSlot, slot);
    as_.EmitMI(mnMOV, At(slot.Location, 0), int32_t(leave->Number));
  }
  as_.EmitRI(mnMOV, rEAX, 0);
  if (rec) as_.EmitJMP(mnJMP, int32_t(rec->HandlerLabel));
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::GenHandlerEnter(CodeNode *node) {
  as_.ListComment("Save exception instance");
  as_.EmitR(mnPUSH, rEAX);
  UnsetHandler(node->Left);
  as_.Registers().ReleaseAllRegs();
  ReleaseMainVariants();
}

void CodeGenerator::GenHandlerEnd(CodeNode *node) {
  as_.ListComment("exception instance is on stack");
  bool finally = node->Left && node->Left->Code == tkFinally;
  as_.EmitCallLabel(finally ? "SYSTEM.RAISEEXCEPTIONAGAIN" : "SYSTEM.FREEEXCEPTINSTANCE");
  const TryRecord *rec = reinterpret_cast<const TryRecord *>(node->Info.raw);
  if (finally && rec && rec->LeaveSlot) {
    // Back to the jump that entered the FINALLY part (0: the normal path).
    OperandRecord slot;
    AddressOfIdent(rec->LeaveSlot, slot);
    for (const TryLeave *l = rec->Leaves; l; l = l->Next) {
      as_.EmitMI(mnCMP, At(slot.Location, 0), int32_t(l->Number));
      as_.EmitJMP(mnJE, int32_t(l->ReturnLabel));
    }
  }
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::GenExceptOn(CodeNode *node) {
  const IdentRecord *record = node->Right ? node->Right->Info.ident : nullptr;
  if (!record) Internal("Fatal codegen statement error:ExcptOn");
  int32_t handler = record->Level, next = record->Serial;
  as_.ListComment("exception instance is on stack");
  as_.EmitR(mnPOP, rEAX);
  as_.EmitR(mnPUSH, rEAX);
  CodeNode *l = node->Left;
  if (l && l->Code == tkVar) {
    for (CodeNode *c = l; c; c = c->Right) {
      const IdentRecord *cls = c->Left ? c->Left->Info.ident : nullptr;
      as_.EmitR(mnPUSH, rEAX);
      as_.EmitOpNamedLabel(mnPUSH, VmtLabel(cls));
      as_.EmitCallLabel("SYSTEM.CHECK_IS");
      if (!c->Right) {
        as_.EmitJMP(mnJNE, next);
        break;
      }
      as_.EmitJMP(mnJE, handler);
      as_.EmitR(mnPOP, rEAX);
      as_.EmitR(mnPUSH, rEAX);
    }
  } else if (l && l->Info.ident) {
    const IdentRecord *var = l->Info.ident;
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitOpNamedLabel(mnPUSH, VmtLabel(var->Type ? var->Type->TypeIdent : nullptr));
    as_.EmitCallLabel("SYSTEM.CHECK_IS");
    as_.EmitJMP(mnJNE, next);
    OperandRecord e;
    GenLValue(l, e);
    RegNo r = NewReg(4);
    as_.EmitR(mnPOP, r);
    as_.EmitR(mnPUSH, r);
    as_.EmitMR(mnMOV, At(e.Location, 0), r);
  }
  as_.Registers().ReleaseAllRegs();
}

// Behind INHERITED Create in a constructor: the parent's result in EAX is
// nil when it failed and freed the instance; then Self is cleared and the
// FAIL that follows runs, else the code goes on at the node's label.
// A constructor that failed returned nil.  Behind INHERITED Create the
// child's Self is cleared; behind NEW's constructor call (a pointer type
// on the right) the block is freed and the pointer cleared.
void CodeGenerator::GenParentFailed(CodeNode *node) {
  as_.EmitRI(mnCMP, rEAX, 0);
  as_.EmitJMP(mnJNE, int32_t(node->Info.raw));
  if (node->Right) {
    DisposeBlock(node->Left);
    as_.Registers().ReleaseAllRegs();
  }
  OperandRecord target;
  GenLValue1(node->Left, target);
  as_.EmitMI(mnMOV, At(target.Location, 0), 0);
  as_.Registers().ReleaseAllRegs();
}

std::string CodeGenerator::VmtLabel(const IdentRecord *cls) {
  if (!cls) Internal("Fatal codegen statement error:ExcptOn");
  cls = DeclaringClass(cls);
  return UnitOf(cls) + ".!VMT!" + std::to_string(cls->Serial) + "!";
}

// The raise address of RAISE ... AT, or 0 for the return address of the
// call.
void CodeGenerator::PushRaiseAddress(CodeNode *address) {
  if (!address) {
    as_.EmitI(mnPUSH, 0, 4);
    return;
  }
  OperandRecord a;
  GenExpression(address, a);
  if (a.ValueKind == okRegister) as_.EmitR(mnPUSH, FamilyOf(a.Location.Reg));
  else if (a.ValueKind == okImmediate) as_.EmitI(mnPUSH, a.Location.Reg, 4);
  else if (IsMemory(a)) as_.EmitM(mnPUSH, At(a.Location, 0));
  else Internal("RaiseStat error 2");
  FreeOperand(a);
}

void CodeGenerator::RaiseStat(CodeNode *node) {
  CodeNode *operand = node->Left;
  if (operand && operand->Code == tkTry) {
    CodeNode *object = node->Right;
    OperandRecord obj;
    if (object) {
      as_.ListComment("Destroy the constructed object");
      GenLValue1(object, obj);
      if (!IsMemory(obj)) Internal("RaiseStat error 1");
      bool oldStyle = obj.ValueKind == okMemory && object->Type && object->Type->Kind == tyObject;
      if (!oldStyle) {
        as_.EmitM(mnPUSH, At(obj.Location, 0));
        as_.EmitCallLabel("SYSTEM.FREEEXCEPTINSTANCE");
      }
    }
    as_.ListComment("exception instance is on stack");
    if (!object) {
      // A bare RAISE passes a copy: when the object is an EAbort the call
      // returns, and the handler part still owns its slot to the end.
      as_.EmitR(mnPOP, rEAX);
      as_.EmitR(mnPUSH, rEAX);
      as_.EmitR(mnPUSH, rEAX);
    }
    as_.EmitCallLabel("SYSTEM.RAISEEXCEPTIONAGAIN");
    if (object) {
      GenLValue1(object, obj);
      as_.EmitMI(mnMOV, At(obj.Location, 0), 0);
    }
    as_.Registers().ReleaseAllRegs();
    return;
  }
  OperandRecord e;
  GenExpression(operand, e);
  if (e.ValueKind == okRegister) as_.EmitR(mnPUSH, FamilyOf(e.Location.Reg));
  else if (IsMemory(e)) as_.EmitM(mnPUSH, At(e.Location, 0));
  else Internal("RaiseStat error 2");
  FreeOperand(e);
  PushRaiseAddress(node->Right);
  as_.EmitCallLabel("SYSTEM.RAISEEXCEPTION");
  as_.Registers().ReleaseAllRegs();
}

}  // namespace tv
