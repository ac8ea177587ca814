// Floating-point values on the coprocessor stack: loads and stores, the
// four operators and the six comparisons, negation and the temporaries.
// Proc().fpuDepth counts what the generated code holds on the stack; a left
// operand is moved to the processor stack while its sibling is generated
// when the stack is deep or the sibling calls a routine (which may need
// every coprocessor register itself).
#include <cstring>

#include "codegen/gen/gen.h"
#include "frontend/trees/trees.h"

namespace tv {

OperandRecord FpuMemory(int base, int32_t disp, int size) {
  OperandRecord m;
  m.ValueKind = okFloatMemory;
  m.ValueSize = size;
  m.Location = MemOperand{nullptr, size, base, disp};
  return m;
}

namespace {

bool IsIntMemory(int32_t k) { return k == okMemory || k == okMethodPointerMemory; }

OperandRecord FpuTop(int position) {
  OperandRecord top;
  top.ValueKind = okFpuTop;
  top.ValueSize = 10;
  top.Location.Disp = position;
  return top;
}

}  // namespace

// The pool label of a Float number node's value (equal values share one).
int32_t CodeGenerator::FloatLabel(const CodeNode *node) {
  if (!module_.trees) Internal("Float constant not pooled");
  long double value = 0;
  std::memcpy(&value, node->Info.real, 10);
  return int32_t(module_.trees->FloatConstLabel(value));
}

// An unsigned integer of `type` onto the coprocessor stack: FILD reads
// signed numbers, so it gets a 32-bit zero-extended or a 64-bit value.
bool CodeGenerator::LoadUnsignedFloat(OperandRecord &op, const TypeRecord *type) {
  bool integer = op.ValueKind == okRegister || IsIntMemory(op.ValueKind);
  if (!type || !IsUnsignedKind(type->Kind) || !integer) return false;
  if (op.ValueSize < 4) {
    if (op.ValueKind != okRegister || RegSize(op.Location.Reg) < 4) Widen(op, 4, false);
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, Proc().scratch}, RegOf(op));
    as_.Registers().FreeReg(op.Location.Reg);
    as_.EmitCoproM(mnFILD, FpuMemory(rEBP, Proc().scratch, 4));
  } else {
    as_.EmitI(mnPUSH, 0, 4);
    if (op.ValueKind == okRegister) {
      as_.EmitR(mnPUSH, FamilyOf(op.Location.Reg));
    } else {
      MemOperand m = op.Location;
      m.Size = 4;
      as_.EmitM(mnPUSH, m);
    }
    FreeOperand(op);
    as_.EmitCoproM(mnFILD, FpuMemory(rESP, 0, 8));
    as_.EmitRI(mnADD, rESP, 8);
  }
  op = FpuTop(++Proc().fpuDepth);
  return true;
}

// Any numeric value onto the coprocessor stack (`type`, when known, tells
// unsigned integers apart).
void CodeGenerator::GenLoadFloat(OperandRecord &op, const TypeRecord *type) {
  if (LoadUnsignedFloat(op, type)) return;
  MemOperand scratch{nullptr, 4, rEBP, Proc().scratch};
  switch (op.ValueKind) {
    case okFpuTop: return;
    case okFloatConst: as_.EmitCoproLabel(mnFLD, op.Location.Reg); break;
    case okImmediate:
      if (type && IsUnsignedKind(type->Kind) && op.Location.Reg < 0) {
        // An unsigned constant from 2^31 on: FILD of its 64-bit value.
        as_.EmitI(mnPUSH, 0, 4);
        as_.EmitI(mnPUSH, op.Location.Reg, 4);
        as_.EmitCoproM(mnFILD, FpuMemory(rESP, 0, 8));
        as_.EmitRI(mnADD, rESP, 8);
        break;
      }
      as_.EmitMI(mnMOV, scratch, op.Location.Reg);
      as_.EmitCoproM(mnFILD, FpuMemory(rEBP, Proc().scratch, 4));
      break;
    case okFloatMemory: case okCompMemory: case okCurrencyMemory: {
      OperandRecord m = op;
      bool integer = op.ValueKind != okFloatMemory;
      if (integer) m.ValueSize = 8;
      as_.EmitCoproM(integer ? mnFILD : mnFLD, m);
      FreeOperand(op);
      break;
    }
    default: {
      if (op.ValueKind != okRegister && !IsIntMemory(op.ValueKind)) Internal("GenLoadFloat error");
      if (IsIntMemory(op.ValueKind) && (op.ValueSize == 2 || op.ValueSize == 4 || op.ValueSize == 8)) {
        OperandRecord m = op;
        m.ValueKind = okFloatMemory;
        as_.EmitCoproM(mnFILD, m);
        FreeOperand(op);
        break;
      }
      LoadToRegister(op);
      if (op.ValueSize < 4) Widen(op, 4, true);
      as_.EmitMR(mnMOV, scratch, RegOf(op));
      as_.Registers().FreeReg(op.Location.Reg);
      as_.EmitCoproM(mnFILD, FpuMemory(rEBP, Proc().scratch, 4));
      break;
    }
  }
  op = FpuTop(++Proc().fpuDepth);
}

// ST(0) into a floating, Comp, Currency or ordinal variable.
void CodeGenerator::StoreFloat(OperandRecord &target) {
  OperandRecord t = target;
  t.ValueKind = okFloatMemory;
  if (target.ValueKind == okFloatMemory) {
    as_.EmitCoproM(mnFSTP, t);
  } else if (target.ValueKind == okCompMemory || target.ValueKind == okCurrencyMemory || target.ValueSize >= 2) {
    if (target.ValueKind != okMemory) t.ValueSize = 8;
    as_.EmitCoproM(mnFISTP, t);
  } else {
    // One byte: through the scratch slot, its low byte stored.
    OperandRecord slot;
    slot.ValueKind = okFloatMemory;
    slot.ValueSize = 2;
    slot.Location = MemOperand{nullptr, 2, rEBP, Proc().scratch};
    as_.EmitCoproM(mnFISTP, slot);
    RegNo r = NewReg(1);
    as_.EmitRM(mnMOV, r, MemOperand{nullptr, 1, rEBP, Proc().scratch});
    MemOperand m = target.Location;
    m.Size = 1;
    as_.EmitMR(mnMOV, m, r);
    as_.Registers().FreeReg(r);
  }
  --Proc().fpuDepth;
  FreeOperand(target);
}

namespace {

bool IsFunctionCode(int32_t c) {
  return c == tkFunction || c == tkFunctionId || c == tkObjectFunction || c == tkConstructorId ||
         c == tkClassFunction || c == tkInherited || c == tkStdFunc;
}

// True when generating `node` may call a routine.  Shared nodes are
// visited once per path, which stays linear for the trees the parser
// builds.
bool ContainsCall(const CodeNode *node, int depth = 0) {
  if (!node || depth > 64) return node != nullptr;
  if (IsFunctionCode(node->Code)) return true;
  if (node->Code == tkFloatNumber || node->Code == tkStringText || node->Code == tkConstant) return false;
  return ContainsCall(node->Left, depth + 1) || ContainsCall(node->Right, depth + 1);
}

bool IsFloatCompare(int32_t c) { return c >= tkFloatLess && c <= tkFloatNotEqual; }

// The relation a float comparison asks of ST(0) and the other operand.
int32_t FloatRelation(int32_t c, bool mirrored) {
  switch (c) {
    case tkFloatLess: return mirrored ? tkFloatGreater : tkFloatLess;
    case tkFloatGreater: return mirrored ? tkFloatLess : tkFloatGreater;
    case tkFloatLessEqual: return mirrored ? tkFloatGreaterEqual : tkFloatLessEqual;
    case tkFloatGreaterEqual: return mirrored ? tkFloatLessEqual : tkFloatGreaterEqual;
    default: return c;
  }
}

struct FloatOp {
  MnemonicId memory, integer;   // FADD [m] / FIADD [m] ...
  MnemonicId below, above;      // popping forms: left below the right / left on top
};

FloatOp FloatOpOf(int32_t c) {
  switch (c) {
    case tkFloatAdd: return {mnFADD, mnFIADD, mnFADDP, mnFADDP};
    case tkFloatTimes: return {mnFMUL, mnFIMUL, mnFMULP, mnFMULP};
    // The popping rows of the encoder name DE E8+i FSUBP and DE F8+i
    // FDIVRP: ST(i) := ST(i) - ST(0) and ST(i) := ST(i) / ST(0).
    case tkFloatMinus: return {mnFSUB, mnFISUB, mnFSUBP, mnFSUBRP};
    case tkSlash: return {mnFDIV, mnFIDIV, mnFDIVRP, mnFDIVP};
    default: return {mnFCOMP, mnFICOMP, mnFCOMPP, mnFCOMPP};
  }
}

bool IsFpuTop(const OperandRecord &op) { return op.ValueKind == okFpuTop; }

}  // namespace

// A right operand that cannot serve as an instruction operand goes onto
// the stack; Single/Double memory and 2/4-byte integers stay in memory.
void CodeGenerator::PrepareFloatRight(OperandRecord &right, const TypeRecord *type) {
  if (LoadUnsignedFloat(right, type)) return;
  switch (right.ValueKind) {
    case okFpuTop: return;
    case okRegister: case okImmediate: case okFloatConst: case okCompMemory: case okCurrencyMemory:
      return GenLoadFloat(right, type);
    case okFloatMemory:
      if (right.ValueSize == 10) GenLoadFloat(right);
      return;
    default:
      if (!IsIntMemory(right.ValueKind)) Internal("GenFloatDivMulAddSub error");
      if (right.ValueSize != 2 && right.ValueSize != 4) GenLoadFloat(right);
      return;
  }
}

// Both operands of a float operator; true when the left one lies below
// the right one on the stack.  A left operand on the stack is spilled to
// the processor stack while the right one is generated when the stack is
// deep or the right one calls a routine.
bool CodeGenerator::FloatOperands(CodeNode *node, OperandRecord &left, OperandRecord &right) {
  GenExpression(node->Left, left);
  bool spill = IsFpuTop(left) && (Proc().fpuDepth > 5 || ContainsCall(node->Right));
  Held h;
  if (spill) {
    as_.EmitRI(mnSUB, rESP, 10);
    as_.EmitCoproM(mnFSTP, FpuMemory(rESP, 0, 10));
    --Proc().fpuDepth;
  } else {
    Hold(node->Right, left, h);
  }
  GenExpression(node->Right, right);
  bool below = IsFpuTop(left);
  if (spill) {
    as_.EmitCoproM(mnFLD, FpuMemory(rESP, 0, 10));
    as_.EmitRI(mnADD, rESP, 10);
    left = FpuTop(++Proc().fpuDepth);
    below = !IsFpuTop(right);
    PrepareFloatRight(right, node->Right->Type);
  } else {
    Restore(left, h, &right);
    Protect keep(as_.Registers(), left);
    PrepareFloatRight(right, node->Right->Type);
  }
  bool commutes = node->Code == tkFloatAdd || node->Code == tkFloatTimes;
  if (commutes && left.ValueKind == okFloatMemory && (left.ValueSize == 4 || left.ValueSize == 8) &&
      IsFpuTop(right) && right.Location.Disp == 1) {
    std::swap(left, right);
  } else if (!IsFpuTop(left)) {
    Protect keep(as_.Registers(), right);
    GenLoadFloat(left, node->Left->Type);
    below = false;
  }
  return below;
}

void CodeGenerator::GenFloatDivMulAddSub(CodeNode *node, OperandRecord &out) {
  int32_t c = node->Code;
  OperandRecord left, right;
  bool below = FloatOperands(node, left, right);
  FloatOp f = FloatOpOf(c);
  bool compare = IsFloatCompare(c);
  if (IsFpuTop(right) && compare) {
    as_.EmitCopro(mnFCOMPP);
    Proc().fpuDepth -= 2;
  } else if (IsFpuTop(right)) {
    as_.EmitCoproSTST(below ? f.below : f.above, 1, 0);
    --Proc().fpuDepth;
  } else {
    OperandRecord m = right;
    m.ValueKind = okFloatMemory;
    as_.EmitCoproM(right.ValueKind != okFloatMemory ? f.integer : f.memory, m);
    FreeOperand(right);
    if (compare) --Proc().fpuDepth;
    below = false;
  }
  if (!compare) {
    out = FpuTop(1);
    return;
  }
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = FloatFlags(FloatRelation(c, below));
}

// The coprocessor's condition bits tested for `relation` of ST(0) and the
// other operand; returns the integer condition that holds exactly when the
// relation does (EAX kept when in use).  C0, C2 and C3 are bits 0, 2 and 6
// of AH; an unordered result (a NaN) sets all three and must answer False
// to every relation but <>, so the bits are tested rather than moved into
// the flags by SAHF, where the unordered case reads as "equal".
int32_t CodeGenerator::FloatFlags(int32_t relation) {
  RegisterFile &regs = as_.Registers();
  bool saveEax = regs.IsUsed(rEAX) || regs.IsUsed(rAX) || regs.IsUsed(rAL) || regs.IsUsed(rAH);
  if (saveEax) as_.EmitR(mnPUSH, rEAX);
  as_.EmitCopro(mnFSTSW);
  int32_t condition = tkEqual;
  switch (relation) {
    case tkFloatGreater:  // C3 = C2 = C0 = 0
      as_.EmitRI(mnTEST, rAH, 0x45);
      break;
    case tkFloatGreaterEqual:  // C2 = C0 = 0
      as_.EmitRI(mnTEST, rAH, 0x05);
      break;
    case tkFloatLess:  // C0 alone
      as_.EmitRI(mnAND, rAH, 0x45);
      as_.EmitRI(mnCMP, rAH, 0x01);
      break;
    case tkFloatLessEqual:  // C0 alone or C3 alone: 01h or 40h, less one below 40h
      as_.EmitRI(mnAND, rAH, 0x45);
      as_.EmitR(mnDEC, rAH);
      as_.EmitRI(mnCMP, rAH, 0x40);
      condition = tkLessUnsigned;
      break;
    default:  // = and <>: C3 alone or not
      as_.EmitRI(mnAND, rAH, 0x45);
      as_.EmitRI(mnCMP, rAH, 0x40);
      condition = relation == tkFloatEqual ? tkEqual : tkNotEqual;
      break;
  }
  if (saveEax) as_.EmitR(mnPOP, rEAX);
  return condition;
}

void CodeGenerator::GenFloatNegate(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  GenLoadFloat(out);
  as_.EmitCopro(mnFCHS);
  out.Location.Disp = 1;
}

// A stack value stored into a compiler temporary, which becomes the
// value; a value not on the stack is the value itself.
void CodeGenerator::GenTempFloatAssign(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Right, out);
  if (!IsFpuTop(out)) return;
  CodeNode *temp = node->Left && node->Left->Code == tkConst ? node->Left->Left : node->Left;
  const TypeRecord *t = node->Type ? node->Type : temp->Type;
  OperandRecord target;
  GenLValue1(temp, target);
  int kind = t ? t->Kind : tyExtended;
  // A Currency holds its value times 10000: a value changing between
  // Currency and another real type on its way into the temporary (an
  // actual parameter) is scaled here.
  const CodeNode *source = node->Right->Code == tkLoadFloatValue ? node->Right->Left : node->Right;
  bool fromCurrency = source->Type && source->Type->Kind == tyCurrency;
  if ((kind == tyCurrency) != fromCurrency) CurrencyScale(kind == tyCurrency);
  target.ValueSize = t ? int32_t(t->Size) : 10;
  target.ValueKind = kind == tyComp ? okCompMemory : kind == tyCurrency ? okCurrencyMemory : okFloatMemory;
  OperandRecord store = target;
  StoreFloat(store);
  out = target;
}

void CodeGenerator::GenLoadFloatValue(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind == okCondition) ConditionToRegister(out);
  GenLoadFloat(out, node->Left->Type);
}

}  // namespace tv
