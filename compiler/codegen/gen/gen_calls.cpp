// Calls of procedures, functions and methods inside expressions
// (GenFunktion) and as statements (ProcFuncStat): saving live registers,
// the actual parameters, the hidden result buffer and static link,
// static, virtual, DLL and procedure-variable calls, the C convention's
// clean-up, the result, constructor allocation and destructor disposal.
#include <array>
#include <string>

#include "codegen/gen/gen.h"
#include "frontend/sema/module_records.h"
#include "frontend/sema/scopes.h"

namespace tv {

struct CodeGenerator::CallShape {
  CodeNode *call = nullptr;        // the call node (under FUNCTION and INHERITED)
  CodeNode *buffer = nullptr;      // result buffer of a plain function
  CodeNode *list = nullptr;        // actual parameters, last parameter first
  CodeNode *procVar = nullptr;     // a call through a procedure variable or method pointer
  IdentRecord *callee = nullptr;
  int32_t kind = 0;                // the callee's identifier kind
  bool methodPointer = false;
  bool inherited = false;
  bool cOrder = false;             // CDECL or APIENTRY
  bool api = false;
  const TypeRecord *result = nullptr;
};

namespace {

bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

bool ResultInMemory(const TypeRecord *t) {
  if (!t) return false;
  switch (t->Kind) {
    case tyArray: case tyRecord: case tyShortString: case tyCString: case tyObject: case tyProcType: case tyFuncType:
    case tyMethodProc: case tyMethodFunc: case tyAnsiString: case tyVariant: return true;
    default: return t->Size > 4 && !IsRealKind(t->Kind);
  }
}


}  // namespace

void CodeGenerator::AnalyseCall(CodeNode *node, CallShape &s) {
  CodeNode *n = node;
  for (int guard = 0; guard < 4; ++guard) {
    if (n->Code == tkInherited) {
      s.inherited = true;
      n = n->Left;
    } else if (n->Code == tkFunction) {
      s.buffer = n->Left;
      n = n->Right;
    } else {
      break;
    }
  }
  s.call = n;
  s.list = n->Right;
  s.callee = n->Info.ident;
  CodeNode *designator = n->Left;
  if (designator && (designator->Code == tkVar || designator->Code == tkObject) && designator->Left) {
    s.procVar = designator->Left;
    s.methodPointer = designator->Code == tkObject;
    if (designator->Right && designator->Right->Info.ident) s.callee = designator->Right->Info.ident;
  }
  if (!s.callee) Internal("GenFunktion error 2");
  s.kind = s.callee->Kind == tkNameForward ? s.callee->SavedKind : s.callee->Kind;
  s.cOrder = (s.callee->ProcFlags & kProcCDecl) != 0;
  s.api = (s.callee->ProcFlags & kProcApi) != 0;
  s.result = node->Type ? node->Type : n->Type;
}

// ---- a call inside an expression -----------------------------------------------

void CodeGenerator::GenFunktion(CodeNode *node, OperandRecord &out) {
  CallShape s;
  AnalyseCall(node, s);
  as_.Registers().ReleaseOwnedRegs();
  uint32_t mask = SaveLiveRegisters();
  uint32_t outerSaved = Proc().savedMask;
  Proc().savedMask |= mask;
  // The saved values are on the stack: the arguments may use their
  // registers (never moving what they hold, see VacateRegister), and an
  // operand parked in one does not keep it from them.
  as_.Registers().Unmark(mask);
  std::array<OperandRecord *, rNone> parked{};
  for (int r = 0; r < rNone; ++r) {
    if (!((mask >> r) & 1)) continue;
    parked[size_t(r)] = as_.Registers().SecondOwner(r);
    as_.Registers().SetSecondOwner(r, nullptr);
  }
  uint32_t count = 0;
  size_t constructorMark = Proc().constructorStrings.size();
  uint32_t bytes = PushArguments(s, count);
  if (s.buffer && s.kind != tkObjectFunction && s.kind != tkClassFunction) PushResultBuffer(s.buffer, "GenFunktion error 1");
  bool link = s.kind != tkObjectFunction && s.kind != tkClassFunction && s.kind != tkConstructorId && !s.procVar;
  if (link && (s.callee->Level > 2 || (Proc().routine && Proc().routine->Level > 2))) PushStaticLink(s.callee);
  bool io = IsIoCall(s.callee);
  if (io) IoCheckBefore(sw_.io);
  // The call changes every register: a shared value an argument left in
  // one (even in a register the saved values come back to) is gone.
  as_.Registers().ReleaseOwnedRegs();
  as_.Registers().ReleaseRegsExcept(mask);
  EmitTheCall(s, false, count);
  CallCleanup(s, bytes);
  if (io) IoCheckAfter(sw_.io);
  CallResult(s, out);
  RegNo resultReg = out.ValueKind == okRegister || IsMemory(out) ? RegOf(out) : rNone;
  SetCallResultRegs(mask, resultReg, &out);
  for (int r = 0; r < rNone; ++r)
    if (parked[size_t(r)]) as_.Registers().SetSecondOwner(r, parked[size_t(r)]);
  ReleaseVariantArguments(s.list);
  ReleaseConstructorStrings(constructorMark);
  Proc().savedMask = outerSaved;
}

// The AnsiStrings an open-array constructor of this call's arguments
// stored hold references of their own: they go once the call returned
// (kept calls: the result and the saved values stay where they are).
void CodeGenerator::ReleaseConstructorStrings(size_t mark) {
  std::vector<MemOperand> &slots = Proc().constructorStrings;
  for (size_t i = mark; i < slots.size(); ++i) {
    PushAddressKeep(slots[i]);
    as_.EmitCallLabelKeep("SYSTEM.!FREEANSI");
  }
  slots.resize(mark);
}

uint32_t CodeGenerator::PushArguments(const CallShape &s, uint32_t &count) {
  uint32_t bytes = 0;
  if (s.cOrder) {
    for (CodeNode *p = s.list; p; p = p->Right) {
      bytes += PushAParam(p, s.callee);
      ++count;
    }
  } else {
    PushParamsReversed(s.callee, s.list, bytes, count);
  }
  return bytes;
}

void CodeGenerator::PushParamsReversed(IdentRecord *callee, CodeNode *list, uint32_t &bytes, uint32_t &count) {
  // The list holds the last parameter first: push from its end.
  std::vector<CodeNode *> items;
  for (CodeNode *p = list; p; p = p->Right) items.push_back(p);
  for (size_t i = items.size(); i-- > 0;) {
    bytes += PushAParam(items[i], callee);
    ++count;
  }
}

uint32_t CodeGenerator::SaveLiveRegisters() {
  uint32_t mask = as_.Registers().UsedMask();
  if (mask == 0) return 0;
  for (RegNo r : {rEAX, rEBX, rECX, rEDX, rEDI, rESI})
    if (mask == AliasMask(r)) {
      as_.EmitR(mnPUSH, r);
      return mask;
    }
  as_.EmitS(mnPUSHAD);
  return mask;
}

void CodeGenerator::SetCallResultRegs(uint32_t mask, RegNo resultReg, OperandRecord *result) {
  RegisterFile &regs = as_.Registers();
  regs.ReleaseRegsExcept(mask);
  // The saved registers come back with their values: taken again, view
  // by view as they were.
  regs.Remark(mask);
  if (mask == 0) {
    if (resultReg != rNone) regs.MarkUsed(resultReg);
    return;
  }
  RegNo single = rNone;
  for (RegNo r : {rEAX, rEBX, rECX, rEDX, rEDI, rESI})
    if (mask == AliasMask(r)) single = r;
  RegNo moved = resultReg;
  if (single == rEAX) {
    if (resultReg != rNone) {
      moved = AllocExcept(RegSize(resultReg), {rEAX});
      as_.EmitRR(mnMOV, moved, resultReg);
    }
    as_.EmitR(mnPOP, rEAX);
  } else if (single != rNone) {
    if (resultReg != rNone) regs.MarkUsed(resultReg);
    as_.EmitR(mnPOP, single);
  } else {
    if (resultReg != rNone) {
      MemOperand slot{nullptr, RegSize(resultReg), rEBP, Proc().scratch};
      as_.EmitMR(mnMOV, slot, resultReg);
    }
    as_.EmitS(mnPOPAD);
    if (resultReg != rNone) {
      moved = NewReg(RegSize(resultReg));
      as_.EmitRM(mnMOV, moved, MemOperand{nullptr, RegSize(resultReg), rEBP, Proc().scratch});
    }
  }
  if (result && resultReg != rNone) result->Location.Reg = moved;
}

void CodeGenerator::PushResultBuffer(CodeNode *buffer, const char *error) {
  as_.ListComment("Provide function result buffer");
  OperandRecord b;
  GenExpression(buffer, b, Want::Address);
  if (!IsMemory(b)) Internal(error);
  PushAddress(b.Location);
}

void CodeGenerator::PushStaticLink(const IdentRecord *callee) {
  const IdentRecord *p = Proc().routine;
  int32_t lc = callee->Level;
  if (!p || IsMethodKind(p->Kind) || p->Level < lc) {
    as_.EmitR(mnPUSH, rEBP);
    return;
  }
  if (lc <= 2) return;
  if (lc == p->Level) {
    as_.EmitM(mnPUSH, MemOperand{nullptr, 4, rEBP, 8});
    return;
  }
  RegNo r = NewReg(4);
  as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, rEBP, 8});
  for (int32_t i = 1; i < p->Level - lc; ++i) as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, r, 8});
  as_.EmitM(mnPUSH, MemOperand{nullptr, 4, r, 8});
  as_.Registers().FreeReg(r);
}

void CodeGenerator::EmitTheCall(const CallShape &s, bool statement, uint32_t argCount) {
  if (s.procVar) {
    OperandRecord v;
    GenExpression(s.procVar, v, Want::Address);
    if (v.ValueKind != okMemory && v.ValueKind != okMethodPointerMemory)
      Internal(statement ? "ProcFuncStat error" : "GenFunktion error 2");
    MemOperand m = v.Location;
    m.Size = 4;
    if (s.methodPointer) {
      MemOperand inst = m;
      inst.Disp += 4;
      as_.EmitM(mnPUSH, inst);
    }
    if (statement) as_.Registers().ReleaseAllRegs();
    as_.EmitM(mnCALLN32, m);
    return;
  }
  if (statement) as_.Registers().ReleaseAllRegs();
  const RoutineExtra *x = ExtraOf(s.callee);
  if (IsMethodKind(s.kind)) {
    bool classMethod = s.kind == tkClassProcedure || s.kind == tkClassFunction;
    bool constantClass = classMethod && s.list && s.list->Left && s.list->Left->Code == tkConstant;
    uint16_t vi = x ? x->VirtualIndex : 0;
    if (s.inherited || vi == 0 || constantClass) {
      as_.EmitCallLabel(RoutineLabel(s.callee));
      return;
    }
    as_.EmitRI(mnMOV, rEAX, vi);
    as_.ListComment("VMT call to:" + std::string(NameText(s.callee->Name)));
    as_.EmitCallLabel("SYSTEM.!VMTCALL");
    return;
  }
  if (s.api && settings_.target == Target::OS2) as_.EmitRI(mnMOV, rAL, int32_t(argCount));
  if (x && x->Import) {
    std::string dll = DllName(x->Import->DllNo);
    if (x->Import->ImportedName) as_.EmitCallDllByName(dll, NameText(x->Import->ImportedName));
    else as_.EmitCallDll(dll, x->Import->Ordinal);
    return;
  }
  as_.EmitCallLabel(RoutineLabel(s.callee));
}

void CodeGenerator::CallCleanup(const CallShape &s, uint32_t bytes) {
  if (!s.cOrder || bytes == 0) return;
  if (settings_.target == Target::Win32 && s.api) return;
  as_.EmitRI(mnADD, rESP, int32_t(bytes));
}

void CodeGenerator::CallResult(const CallShape &s, OperandRecord &out) {
  out = OperandRecord{};
  const TypeRecord *t = s.result;
  if (!t) return;
  if (IsRealKind(t->Kind)) {
    out.ValueKind = okFpuTop;
    out.ValueSize = 10;
    ++Proc().fpuDepth;
    return;
  }
  if (ResultInMemory(t)) {
    out.ValueKind = okMemory;
    if (t->Kind == tyShortString) out.ValueKind = okShortStringMemory;
    else if (t->Kind == tyCString) out.ValueKind = okCStringMemory;
    else if (t->Kind == tyAnsiString) out.ValueKind = okAnsiStringMemory;
    else if (t->Kind >= tyProcType && t->Kind <= tyMethodFunc) out.ValueKind = okMethodPointerMemory;
    out.ValueSize = t->Size;
    out.Location = MemOperand{nullptr, t->Size, rEAX, 0};
    return;
  }
  int reg = t->Size == 1 ? rAL : t->Size == 2 ? rAX : t->Size == 4 ? rEAX : rNone;
  if (reg == rNone) Internal("Function result error in GenFunktion");
  MakeRegister(out, reg);
}

// ---- a call statement -----------------------------------------------------------

void CodeGenerator::ProcFuncStat(CodeNode *node) {
  bool destructor = node->Code == tkDestructor;
  CallShape s;
  AnalyseCall(destructor ? node->Right : node, s);
  uint32_t count = 0;
  uint32_t bytes = PushArguments(s, count);
  if (s.buffer && s.kind != tkObjectFunction && s.kind != tkClassFunction) PushResultBuffer(s.buffer, "ProcFuncStat error");
  if (!IsMethodKind(s.kind) && !s.procVar && (s.callee->Level > 2 || (Proc().routine && Proc().routine->Level > 2)))
    PushStaticLink(s.callee);
  bool io = IsIoCall(s.callee);
  if (io) IoCheckBefore(sw_.io);
  EmitTheCall(s, true, count);
  CallCleanup(s, bytes);
  if (io) IoCheckAfter(sw_.io);
  // A managed result comes back in its buffer, whose address is in EAX.
  if (IsFunctionKind(s.kind)) FreeDiscardedResult(s);
  const TypeRecord *self = destructor && node->Left && node->Left->Left ? node->Left->Left->Type : nullptr;
  if (destructor && !(self && self->Kind == tyObject)) DisposeAfterDestructor();
  ReleaseVariantArguments(s.list);
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::FreeDiscardedResult(const CallShape &s) {
  const TypeRecord *t = s.result;
  if (!t) return;
  if (IsRealKind(t->Kind)) {
    // A real result nobody takes leaves the coprocessor stack.
    OperandRecord st0;
    st0.ValueKind = okFpuTop;
    as_.EmitCoproST(mnFSTP, st0);
    --Proc().fpuDepth;
  } else if (t->Kind == tyAnsiString) {
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabelKeep("SYSTEM.!FREEANSI");
  } else if (t->Kind == tyVariant) {
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabelKeep("SYSTEM.!FREEVARIANT");
  } else if (t->Managed && t->Kind != tyClass) {
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(t));
    as_.EmitCallLabelKeep("SYSTEM.!FREEVARIANTANSITYPE");
  }
}

// The destructor returns the instance in EAX: its managed fields are
// released and its memory given back.
void CodeGenerator::DisposeAfterDestructor() {
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEAX, 0});
  as_.EmitCallLabelKeep("SYSTEM.!FREEOBJECTVARIANTANSI");
  as_.EmitM(mnPUSH, MemOperand{nullptr, 4, rEAX, 8});
  as_.EmitCallLabel("SYSTEM.FREEMEM");
}

// ---- actual parameters -------------------------------------------------------------

uint32_t CodeGenerator::PushAParam(CodeNode *param, IdentRecord *callee) {
  int32_t code = param->Code;
  CodeNode *e = param->Left;
  if (!e) Internal("PushAParam error 2");
  if (e->Code == tkConstructor) return PushConstructorSelf(e);
  bool slot4 = (callee->ProcFlags & kProcSlot4) != 0;
  bool wide = slot4 || code == tkConst4 || code == tkBoolConst4;
  OperandRecord op;
  if (code == tkBoolConst || code == tkBoolConst2 || code == tkBoolConst4) {
    int size = code == tkBoolConst4 ? 4 : code == tkBoolConst2 ? 2 : 1;
    MaterialiseBoolean(e, op, size);
  } else {
    GenExpression(e, op, code == tkVar ? Want::Address : Want::Value);
  }
  if (op.ValueKind == okCondition) {
    int size = code == tkBoolConst4 ? 4 : code == tkBoolConst2 ? 2 : 1;
    ConditionToRegister(op);
    if (size > 1) {
      RegNo r = NewReg(size);
      as_.EmitRR(mnMOVZX, r, RegOf(op));
      as_.Registers().FreeReg(op.Location.Reg);
      MakeRegister(op, r);
    }
  }
  return PushOperand(param, op, wide);
}

uint32_t CodeGenerator::PushOperand(CodeNode *param, OperandRecord &op, bool wide) {
  int32_t code = param->Code;
  bool slot4 = wide && code != tkConst4 && code != tkBoolConst4 ? true : wide;
  switch (op.ValueKind) {
    case okRegister: {
      uint32_t n = PushRegisterParam(code, RegOf(op), wide, slot4);
      as_.Registers().FreeReg(op.Location.Reg);
      return n;
    }
    case okImmediate: as_.EmitI(mnPUSH, op.Location.Reg, wide ? 4 : 2); return wide ? 4 : 2;
    case okFloatConst:  // an Extended formal: the pooled constant's address
      as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
      return 4;
    case okStringConst:
      if (code == tkConst2) {
        RegNo r = NewReg(4);
        as_.EmitRLabelOffset(r, op.Location.Reg);
        as_.EmitR(mnINC, r);
        as_.EmitR(mnPUSH, r);
        as_.Registers().FreeReg(r);
      } else {
        as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
      }
      return 4;
    default: break;
  }
  if (!IsMemory(op)) Internal("PushAParam error 2");
  if (code == tkVar) {
    PushAddress(op.Location);
    return 4;
  }
  if (code == tkConst || (code >= tkConst4 && code <= tkBoolConst)) {
    MemOperand m = op.Location;
    int size = wide ? 4 : (op.ValueSize + 1) & ~1;
    FreeOperand(op);
    if (size == 4 && op.ValueSize < 4 && (code == tkConst4 || code == tkBoolConst4)) {
      RegNo r = NewReg(4);
      m.Size = op.ValueSize;
      as_.EmitRM(mnMOVZX, r, m);
      as_.EmitR(mnPUSH, r);
      as_.Registers().FreeReg(r);
      return 4;
    }
    m.Size = size;
    as_.EmitM(mnPUSH, m);
    return uint32_t(size);
  }
  FreeOperand(op);
  return 0;
}

uint32_t CodeGenerator::PushRegisterParam(int32_t code, RegNo reg, bool wide, bool slot4) {
  int size = RegSize(reg);
  bool zeroExtend = code == tkConst4 || code == tkBoolConst4;
  if (size == 4) {
    as_.EmitR(mnPUSH, reg);
    return 4;
  }
  bool high = reg >= rAH;
  if ((wide && zeroExtend) || (high && zeroExtend)) {
    RegNo r = NewReg(4);
    as_.EmitRR(size == 1 ? mnMOVZX : mnMOVZX, r, reg);
    as_.EmitR(mnPUSH, r);
    as_.Registers().FreeReg(r);
    return 4;
  }
  if (high) {
    RegNo r = NewReg(2);
    as_.EmitRR(mnMOVZX, r, reg);
    as_.EmitR(mnPUSH, slot4 ? FamilyOf(r) : r);
    as_.Registers().FreeReg(r);
    return slot4 ? 4 : 2;
  }
  if (wide) {
    as_.EmitR(mnPUSH, FamilyOf(reg));
    return 4;
  }
  as_.EmitR(mnPUSH, WordOf(reg));
  return 2;
}

// The Self argument of a constructor call: the new instance is allocated
// (classes) or the VMT stored (old-style objects).
uint32_t CodeGenerator::PushConstructorSelf(CodeNode *e) {
  as_.ListComment("Allocate space for the object");
  const IdentRecord *typeIdent = e->Right ? e->Right->Info.ident : nullptr;
  const TypeRecord *dt = e->Left->Type;
  bool classRef = dt && dt->Kind == tyClassRef;
  RegisterFile &regs = as_.Registers();
  OperandRecord dest;
  RegNo v;
  MemOperand dm;
  if (classRef) {
    // The class reference is a value: a variable, or a call or cast.
    GenExpression(e->Left, dest);
    LoadToOwnRegister(dest);
    if (dest.ValueKind != okRegister || RegSize(dest.Location.Reg) != 4) Internal("PushAParam error 2");
    v = RegOf(dest);
  } else {
    GenLValue1(e->Left, dest);
    v = NewReg(4);
    dm = dest.Location;
    dm.Size = 4;
  }
  if (classRef) {
    as_.EmitRI(mnSUB, rESP, 4);
    RegNo s = NewReg(4);
    as_.EmitRR(mnMOV, s, rESP);
    as_.EmitR(mnPUSH, s);
    regs.FreeReg(s);
    dm = MemOperand{nullptr, 4, rESP, 0};
  } else {
    if (!typeIdent) Internal("PushAParam error 2");
    as_.EmitRNamedLabel(v, VmtLabel(typeIdent));
    if (typeIdent->Type && typeIdent->Type->Kind == tyObject) {
      as_.EmitMR(mnMOV, dm, v);
      regs.FreeReg(v);
      PushAddress(dest.Location);
      return 4;
    }
    PushAddressKeep(dest.Location);
  }
  as_.EmitM(mnPUSH, MemOperand{nullptr, 4, v, 8});
  regs.MarkUsed(v);  // the VMT is stored into the new instance below
  as_.EmitCallLabel("SYSTEM.SAVEGETMEM");
  RegNo h = NewReg(4);
  if (classRef) dm = MemOperand{nullptr, 4, rESP, 0};
  as_.EmitRM(mnMOV, h, dm);
  as_.EmitMR(mnMOV, MemOperand{nullptr, 4, h, 0}, v);
  if (!classRef) as_.EmitR(mnPUSH, h);
  regs.FreeReg(h);
  regs.FreeReg(v);
  if (!classRef) FreeOperand(dest);
  return 4;
}

std::string CodeGenerator::DllName(uint32_t dllNo) {
  // A unit's imports were renumbered into this module's DLL table as the unit was read.
  const std::vector<std::string> *names = module_.records ? &module_.records->dllNames : nullptr;
  if (!names || dllNo < 1 || dllNo > names->size()) Internal("GenFunktion error 3");
  return (*names)[dllNo - 1];
}

// ---- I/O checking ----------------------------------------------------------------
// The run-time flag is 1 except during an I/O call compiled under {$I-}:
// such a call clears it and sets it again when it returns, so no jump,
// EXIT or callee can leave checking off for the rest of the program.

bool CodeGenerator::IsIoCall(const IdentRecord *callee) const {
  return callee && callee->UnitNo != 0 && const_cast<CodeGenerator *>(this)->UnitOf(callee) == "SYSTEM";
}

void CodeGenerator::IoCheckBefore(bool io) {
  if (io) return;
  as_.EmitMI(mnMOV, MemOperand{"SYSTEM.RAISEIOERROR", 1, rNone, 0}, 0);
}

void CodeGenerator::IoCheckAfter(bool io) {
  if (io) return;
  as_.EmitMI(mnMOV, MemOperand{"SYSTEM.RAISEIOERROR", 1, rNone, 0}, 1);
}

}  // namespace tv
