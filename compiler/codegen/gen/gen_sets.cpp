// Sets: membership (IN), constructors, + * -, = and <>, assignment,
// INCLUDE and EXCLUDE.  A set of at most 32 elements is one dword whose
// bit i stands for low + i (low: the lower bound of a Char or integer
// base type, else 0) and is handled inline; a 32-byte set numbers its
// bits by the values themselves and goes through the run-time routines.
#include <cstring>
#include <optional>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/sema/types.h"
#include "frontend/trees/trees.h"

namespace tv {

// How a set type is represented.
struct SetShape {
  bool dword = true;
  int32_t low = 0;
  int32_t maxBit = 31;  // the highest bit number the set holds
  uint32_t mask = ~0u;  // the bits of a dword set that stand for elements of its base type
};

namespace {

bool IsMem(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

SetShape ShapeOf(const TypeRecord *t) {
  SetShape s;
  if (!t) return s;
  s.dword = t->Size <= 4;
  s.maxBit = s.dword ? 31 : 255;
  const TypeRecord *e = t->ElemType;
  // A constructor's own type may have a base wider than the set (its
  // values then fit from 0 on).
  bool offset = e && (IsIntegerKind(e->Kind) || e->Kind == tyChar) && int64_t(e->High) - e->Low <= 31;
  if (s.dword && offset) s.low = e->Low;
  if (s.dword && e && int64_t(e->High) - s.low < 31 && e->High >= s.low) s.mask = (2u << (e->High - s.low)) - 1;
  return s;
}

// The right operand of a set node: the pair's right child; a set
// temporary of the front end may carry its source directly.
CodeNode *SetRightOperand(CodeNode *node) {
  CodeNode *r = node->Right;
  if (node->Code == tkSetTemporary && r && r->Code != tkConst) return r;
  return r ? r->Right : nullptr;
}

const TypeRecord *SetTypeOf(const CodeNode *node) {
  if (node->Left && node->Left->Type && node->Left->Type->Kind == tySet) return node->Left->Type;
  CodeNode *pair = node->Right;
  if (pair && pair->Left && pair->Left->Info.ident && pair->Left->Info.ident->Type &&
      pair->Left->Info.ident->Type->Kind == tySet)
    return pair->Left->Info.ident->Type;
  return node->Type;
}

bool IsRangeStart(const SetElement *e) { return e->Next && !e->Next->Expr && !e->Next->Tree && e->Next->Next; }

}  // namespace

// ---- element values ------------------------------------------------------------

void CodeGenerator::PushSet4(OperandRecord &op) {
  if (op.ValueKind == okCondition) ConditionToRegister(op);
  if (op.ValueKind == okRegister) {
    RegNo r = RegOf(op);
    if (RegSize(r) == 4) {
      as_.EmitR(mnPUSH, r);
    } else {
      as_.Registers().FreeReg(r);
      RegNo w = NewReg(4);
      as_.EmitRR(mnMOVZX, w, r);
      as_.EmitR(mnPUSH, w);
      r = w;
    }
    as_.Registers().FreeReg(r);
  } else if (op.ValueKind == okImmediate) {
    as_.EmitI(mnPUSH, op.Location.Reg & 0xFF, 4);
  } else if (IsMem(op) && op.ValueSize == 4) {
    MemOperand m = op.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
    FreeOperand(op);
  } else if (IsMem(op)) {
    FreeOperand(op);
    RegNo r = NewReg(4);
    MemOperand m = op.Location;
    m.Size = op.ValueSize;
    as_.EmitRM(mnMOVZX, r, m);
    as_.EmitR(mnPUSH, r);
    as_.Registers().FreeReg(r);
  } else {
    Internal("PushSet4 error");
  }
}

// The bounds of a range of a constructor pushed as dwords; returns the
// range's last entry.
const SetElement *CodeGenerator::PushRangeBounds(const SetElement *e) {
  OperandRecord lo, hi;
  GenExpression(e->Tree, lo);
  PushSet4(lo);
  e = e->Next->Next;
  GenExpression(e->Tree, hi);
  PushSet4(hi);
  return e;
}

// The element as a zero-extended 32-bit value in a register the caller
// may change.
RegNo CodeGenerator::SetElementReg(OperandRecord &e, const char *error) {
  if (e.ValueKind == okCondition) ConditionToRegister(e);
  RegNo r = rNone;
  if (e.ValueKind == okRegister) {
    RegNo src = RegOf(e);
    if (RegSize(src) == 4 && !HeldElsewhere(src, &e)) return src;
    as_.Registers().FreeReg(src);
    r = NewReg(4);
    as_.EmitRR(RegSize(src) == 4 ? mnMOV : mnMOVZX, r, src);
  } else if (IsMem(e) && (e.ValueSize == 1 || e.ValueSize == 2 || e.ValueSize == 4)) {
    FreeOperand(e);
    r = NewReg(4);
    MemOperand m = e.Location;
    m.Size = e.ValueSize;
    as_.EmitRM(e.ValueSize == 4 ? mnMOV : mnMOVZX, r, m);
  } else if (e.ValueKind == okImmediate) {
    r = NewReg(4);
    as_.EmitRI(mnMOV, r, e.Location.Reg);
  } else {
    Internal(error);
  }
  MakeRegister(e, r);
  return r;
}

// ---- IN ---------------------------------------------------------------------------

// Element IN constructor: compares against the constant runs and the
// variable elements; ZF is set exactly for a member.  The variable
// elements are generated first, each kept as a constant or as a dword on
// the stack, so that no code made from an expression lies between the
// jumps (a jump would skip it) and the comparisons need no registers.
void CodeGenerator::InConstructor(OperandRecord &elem, const SetConstructor *set) {
  SetElementReg(elem, "GenIN Error 1");
  std::vector<InElementValue> values;
  int32_t pushed = 0;
  for (const SetElement *e = set ? set->First : nullptr; e; e = e->Next) {
    bool range = IsRangeStart(e);
    values.push_back(InElement(elem, e->Tree, range ? "GenIN Error 3" : "GenIN Error 2", pushed));
    if (range) {
      e = e->Next->Next;
      values.push_back(InElement(elem, e->Tree, "GenIN Error 3", pushed));
    }
  }
  RegNo r = RegOf(elem);
  auto compare = [&](const InElementValue &v) {
    if (!v.onStack) return void(as_.EmitRI(mnCMP, r, v.value));
    as_.EmitRM(mnCMP, r, MemOperand{nullptr, 4, rESP, 4 * (pushed - 1 - v.value)});
  };
  int32_t member = NewLabel(), skip = NewLabel();
  uint32_t n = set ? set->Count : 0;
  bool variables = !values.empty();
  // Nothing is a member of []: ESP is never 0, so ZF is clear.
  if (!n && !variables) as_.EmitRI(mnCMP, rESP, 0);
  for (uint32_t i = 0; i < n;) {
    uint32_t j = i;
    while (j + 1 < n && set->Values[j + 1] == set->Values[j] + 1) ++j;
    bool more = j + 1 < n || variables;
    uint32_t run = j - i + 1;
    if (run >= 4) {
      as_.EmitRI(mnCMP, r, set->Values[i]);
      as_.EmitJMP(mnJB, skip);
      as_.EmitRI(mnCMP, r, set->Values[j]);
      as_.EmitJMP(mnJA, skip);
      as_.EmitRR(mnCMP, r, r);
      if (more) {
        as_.EmitJMP(mnJE, member);
        as_.DefineLocalLabel(skip);
        skip = NewLabel();
      }
    } else {
      for (uint32_t k = i; k <= j; ++k) {
        as_.EmitRI(mnCMP, r, set->Values[k]);
        if (k < j || more) as_.EmitJMP(mnJE, member);
      }
    }
    i = j + 1;
  }
  if (n) {
    as_.DefineLocalLabel(skip);
    skip = NewLabel();
  }
  size_t k = 0;
  for (const SetElement *e = set ? set->First : nullptr; e; e = e->Next) {
    bool range = IsRangeStart(e);
    compare(values[k++]);
    if (range) {
      e = e->Next->Next;
      as_.EmitJMP(mnJB, skip);
      compare(values[k++]);
      as_.EmitJMP(mnJA, skip);
      as_.EmitRR(mnCMP, r, r);
    }
    if (e->Next) as_.EmitJMP(mnJE, member);
    if (range) {
      as_.DefineLocalLabel(skip);
      skip = NewLabel();
    }
  }
  as_.DefineLocalLabel(member);
  // LEA leaves the flags alone.
  if (pushed) as_.EmitRM(mnLEA, rESP, MemOperand{nullptr, 4, rESP, 4 * pushed});
  as_.Registers().FreeReg(r);
}

// One variable element of a constructor, generated while the element
// tested is held: a constant, or a zero-extended dword pushed (`pushed`
// counts them; the value's number is its place among them).
CodeGenerator::InElementValue CodeGenerator::InElement(OperandRecord &elem, CodeNode *tree, const char *error,
                                                       int32_t &pushed) {
  Held h;
  Hold(tree, elem, h);
  OperandRecord v;
  GenExpression(tree, v);
  Restore(elem, h, &v);
  if (v.ValueKind == okCondition) ConditionToRegister(v);
  if (v.ValueKind == okImmediate) return {false, v.Location.Reg};
  if (v.ValueKind != okRegister && !IsMem(v)) Internal(error);
  Protect keep(as_.Registers(), elem);
  RegNo w = SetElementReg(v, error);
  as_.EmitR(mnPUSH, w);
  as_.Registers().FreeReg(w);
  return {true, pushed++};
}

void CodeGenerator::GenIN(CodeNode *node, OperandRecord &out) {
  CodeNode *setNode = node->Right ? node->Right->Right : nullptr;
  if (!setNode) Internal("GenIN Error 4");
  OperandRecord elem;
  GenExpression(node->Left, elem);
  if (elem.ValueKind == okCondition) ConditionToRegister(elem);
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = tkEqual;
  if (setNode->Code == tkSetConstant) return InConstructor(elem, setNode->Info.set);
  SetShape shape = ShapeOf(setNode->Type);
  OperandRecord set;
  Held h;
  Hold(setNode, elem, h);
  GenExpression(setNode, set);
  Restore(elem, h, &set);
  if (set.ValueKind == okImmediate) LoadToRegister(set);
  if (set.ValueKind != okRegister && !IsMem(set)) Internal("GenIN Error 4");
  if (elem.ValueKind == okImmediate) return InImmediate(elem.Location.Reg, set, shape, out);
  RegNo r = SetElementReg(elem, "GenIN Error 1");
  // An element outside the set's range is no member: BT would take the
  // bit number modulo 32 of a register, or read beyond the set in memory.
  if (shape.low) as_.EmitRI(mnSUB, r, shape.low);
  int32_t skip = NewLabel();
  as_.EmitRI(mnCMP, r, shape.maxBit);
  as_.EmitJMP(mnJA, skip);
  if (set.ValueKind == okRegister) {
    as_.EmitRR(mnBT, RegOf(set), r);
  } else {
    MemOperand m = set.Location;
    m.Size = 4;
    as_.EmitMR(mnBT, m, r);
  }
  as_.EmitRI(mnMOV, r, 1);
  as_.EmitRI(mnSBB, r, 0);
  as_.DefineLocalLabel(skip);
  as_.Registers().FreeReg(r);
  FreeOperand(set);
}

void CodeGenerator::InImmediate(int32_t value, OperandRecord &set, const SetShape &shape, OperandRecord &out) {
  out.Location.Reg = tkNotEqual;
  int64_t bit = int64_t(value) - (shape.dword ? shape.low : 0);
  if (!shape.dword) bit = int64_t(uint32_t(value));
  FreeOperand(set);
  if (bit < 0 || bit > shape.maxBit) {
    // No member: ZF set, so "<>" does not hold.
    as_.EmitRI(mnTEST, rESP, 0);
    return;
  }
  int32_t mask = int32_t(uint32_t(1) << (bit % 32));
  if (set.ValueKind == okRegister) {
    as_.EmitRI(mnTEST, RegOf(set), mask);
    return;
  }
  MemOperand m = set.Location;
  m.Size = 4;
  m.Disp += int32_t(bit / 32) * 4;
  as_.EmitMI(mnTEST, m, mask);
}

// ---- constructors as values ------------------------------------------------------

// A dword constructor: the constant bits, with the variable elements
// added in a register (then the result is that register).
void CodeGenerator::DwordConstructor(const SetConstructor *set, const SetShape &shape, OperandRecord &out) {
  uint32_t bits = 0;
  for (uint32_t i = 0; set && i < set->Count; ++i) {
    int64_t b = int64_t(set->Values[i]) - shape.low;
    if (b >= 0 && b <= 31) bits |= uint32_t(1) << b;
  }
  out = OperandRecord{};
  out.ValueKind = okImmediate;
  out.ValueSize = 4;
  out.Location.Reg = int32_t(bits);
  if (!set || !set->First) return;
  RegNo c = NewReg(4);
  as_.EmitRI(mnMOV, c, int32_t(bits));
  MakeRegister(out, c);
  Protect keep(as_.Registers(), out);
  RegisterFile &regs = as_.Registers();
  for (const SetElement *e = set->First; e; e = e->Next) {
    if (!IsRangeStart(e)) {
      OperandRecord v;
      GenExpression(e->Tree, v);
      RegNo r = SetElementReg(v, "GenSetAssign error 1");
      if (shape.low) as_.EmitRI(mnSUB, r, shape.low);
      // A DIV or MOD in the element may have moved the bits out of EAX
      // or EDX.
      c = RegOf(out);
      as_.EmitRR(mnBTS, c, r);
      regs.FreeReg(r);
      continue;
    }
    bool eaxBusy = regs.IsUsed(rEAX) || regs.IsUsed(rAX) || regs.IsUsed(rAL) || regs.IsUsed(rAH);
    if (eaxBusy) as_.EmitR(mnPUSH, rEAX);
    e = PushRangeBounds(e);
    c = RegOf(out);
    as_.EmitI(mnPUSH, shape.low, 4);
    as_.EmitCallLabelKeep("SYSTEM.!GENRANGEDWORD");
    if (eaxBusy) {
      RegNo m = AllocExcept(4, {rEAX, FullReg(c)});
      as_.EmitRR(mnMOV, m, rEAX);
      as_.EmitR(mnPOP, rEAX);
      as_.EmitRR(mnOR, c, m);
      regs.FreeReg(m);
    } else {
      as_.EmitRR(mnOR, c, rEAX);
    }
  }
}

void CodeGenerator::GenSetConstant(CodeNode *node, OperandRecord &out) {
  SetShape shape = ShapeOf(node->Type);
  if (!shape.dword) Internal("GenSetAssign Error");
  DwordConstructor(node->Info.set, shape, out);
}

// ---- the set operators and assignments ----------------------------------------------

namespace {

MnemonicId DwordMnemonic(int32_t code) {
  switch (code) {
    case tkSetAdd: case tkSetInclude: return mnOR;
    case tkSetMul: case tkSetMinus: case tkSetExclude: return mnAND;
    case tkSetCompare: return mnCMP;
    case tkSetAssign: case tkSetTemporary: return mnMOV;
    default: return mnNichts;
  }
}

bool IsComplemented(int32_t code) { return code == tkSetMinus || code == tkSetExclude; }
bool IsStore(int32_t code) {
  return code == tkSetAssign || code == tkSetTemporary || code == tkSetInclude || code == tkSetExclude;
}

const char *Set32Routine(int32_t code) {
  switch (code) {
    case tkSetAdd: case tkSetInclude: return "SYSTEM.SETOR32";
    case tkSetMul: return "SYSTEM.SETAND32";
    case tkSetMinus: case tkSetExclude: return "SYSTEM.SETMINUS32";
    default: return nullptr;
  }
}

}  // namespace

void CodeGenerator::GenSetAssign(CodeNode *node, OperandRecord &out) {
  CodeNode *rightNode = SetRightOperand(node);
  if (!rightNode || !node->Left) Internal("GenSetAssign Error");
  SetShape shape = ShapeOf(SetTypeOf(node));
  // Sets of compatible base types may be held differently (a dword and a
  // 32-byte set, or dword sets of other lower bounds): the right operand
  // is brought to the left's form, and a comparison compares both as
  // 32-byte sets.
  const TypeRecord *rt = rightNode->Code == tkSetConstant ? nullptr : rightNode->Type;
  SetShape from = ShapeOf(rt);
  bool reshape = rt && rt->Kind == tySet && (from.dword != shape.dword || (from.dword && from.low != shape.low));
  if (reshape && node->Code == tkSetCompare) return MixedSetCompare(node, rightNode, shape, from, out);
  if (shape.dword) return DwordSetOperation(node, rightNode, shape, reshape ? &from : nullptr, out);
  return Set32Operation(node, rightNode, reshape ? &from : nullptr, out);
}

// ---- one form of set into another ---------------------------------------------------

namespace {

MemOperand At(const MemOperand &m, int32_t offset) {
  MemOperand a = m;
  a.Disp += offset;
  a.Size = 4;
  return a;
}

}  // namespace

// A dword set of one lower bound as one of another: the bits move by the
// difference; elements the target cannot hold go.
void CodeGenerator::ReshapeDwordSet(OperandRecord &bits, const SetShape &from, const SetShape &to) {
  int64_t shift = int64_t(from.low) - to.low;  // bit i of the source is bit i + shift of the target
  if (bits.ValueKind == okImmediate) {
    uint32_t v = uint32_t(bits.Location.Reg);
    if (shift >= 32 || shift <= -32) v = 0;
    else v = shift >= 0 ? v << shift : v >> -shift;
    bits.Location.Reg = int32_t(v & to.mask);
    return;
  }
  LoadToOwnRegister(bits);
  RegNo r = RegOf(bits);
  if (shift >= 32 || shift <= -32) as_.EmitRI(mnAND, r, 0);
  else if (shift > 0) as_.EmitRI(mnSHL, r, int32_t(shift));
  else if (shift < 0) as_.EmitRI(mnSHR, r, int32_t(-shift));
  if (to.mask != ~0u) as_.EmitRI(mnAND, r, int32_t(to.mask));
}

// The bits low .. low + 31 of a 32-byte set in memory as a dword set in a
// register (no read beyond the set's 32 bytes).
void CodeGenerator::NarrowSet32(OperandRecord &set, const SetShape &to) {
  if (!IsMem(set)) Internal("GenSetAssign Error");
  RegNo lo, hi = rNone;
  int32_t low = to.low;
  {
    Protect keep(as_.Registers(), set);
    MemOperand m = set.Location;
    lo = NewReg(4);
    if (low <= -32 || low > 255) {
      as_.EmitRI(mnMOV, lo, 0);
    } else if (low < 0) {
      as_.EmitRM(mnMOV, lo, At(m, 0));
      as_.EmitRI(mnSHL, lo, -low);
    } else {
      int32_t byte = low / 8, bit = low % 8;
      if (byte <= 28) {
        as_.EmitRM(mnMOV, lo, At(m, byte));
      } else {
        as_.EmitRM(mnMOV, lo, At(m, 28));
        as_.EmitRI(mnSHR, lo, (byte - 28) * 8);
      }
      int32_t next = byte + 4;
      if (bit) {
        as_.EmitRI(mnSHR, lo, bit);
        if (next <= 31) {
          hi = NewReg(4);
          as_.EmitRM(mnMOV, hi, At(m, next <= 28 ? next : 28));
          if (next > 28) as_.EmitRI(mnSHR, hi, (next - 28) * 8);
          as_.EmitRI(mnSHL, hi, 32 - bit);
          as_.EmitRR(mnOR, lo, hi);
        }
      }
    }
  }
  if (to.mask != ~0u) as_.EmitRI(mnAND, lo, int32_t(to.mask));
  if (hi != rNone) as_.Registers().FreeReg(hi);
  FreeOperand(set);
  MakeRegister(set, lo);
}

// A dword set as a 32-byte set in a zeroed block pushed on the stack
// (with 8 bytes to spare, so that the bits of the highest elements need
// no clipping); `bits` then addresses the block.  Returns the bytes the
// caller removes from the stack once the set is used.
int32_t CodeGenerator::WidenToSet32(OperandRecord &bits, const SetShape &from) {
  constexpr int32_t kBlock = 40;
  LoadToOwnRegister(bits);
  {
    Protect keep(as_.Registers(), bits);
    for (int32_t i = 0; i < kBlock; i += 4) as_.EmitI(mnPUSH, 0, 4);
  }
  RegNo x = RegOf(bits);
  int32_t low = from.low;
  if (low >= 0 && low <= 255) {
    int32_t byte = low / 8, bit = low % 8;
    MemOperand top{nullptr, 4, rESP, 0};
    if (bit) {
      RegNo y = NewReg(4);
      as_.EmitRR(mnMOV, y, x);
      as_.EmitRI(mnSHL, x, bit);
      as_.EmitRI(mnSHR, y, 32 - bit);
      as_.EmitMR(mnMOV, At(top, byte + 4), y);
      as_.Registers().FreeReg(y);
    }
    as_.EmitMR(mnMOV, At(top, byte), x);
  } else if (low < 0 && low > -32) {
    as_.EmitRI(mnSHR, x, -low);
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rESP, 0}, x);
  }
  as_.Registers().FreeReg(x);
  RegNo p = NewReg(4);
  as_.EmitRR(mnMOV, p, rESP);
  bits = OperandRecord{};
  bits.ValueKind = okMemory;
  bits.ValueSize = 32;
  bits.Location.Reg = p;
  bits.Location.Size = 32;
  return kBlock;
}

// = and <> of sets held differently: both as 32-byte sets.
void CodeGenerator::MixedSetCompare(CodeNode *node, CodeNode *rightNode, const SetShape &leftShape,
                                    const SetShape &rightShape, OperandRecord &out) {
  OperandRecord right, left;
  GenExpression(rightNode, right);
  if (right.ValueKind == okCondition) ConditionToRegister(right);
  Held h;
  Hold(node->Left, right, h);
  GenExpression(node->Left, left, Want::Address);
  Restore(right, h, &left);
  if (left.ValueKind == okCondition) ConditionToRegister(left);
  int32_t pushed = 0;
  {
    Protect keepLeft(as_.Registers(), left);
    if (rightShape.dword) pushed += WidenToSet32(right, rightShape);
  }
  {
    Protect keepRight(as_.Registers(), right);
    if (leftShape.dword) pushed += WidenToSet32(left, leftShape);
  }
  if (!IsMem(left) || !IsMem(right)) Internal("GenSetAssign Error 11");
  PushAddress(right.Location);
  PushAddress(left.Location);
  as_.EmitI(mnPUSH, 32, 4);
  as_.EmitCallLabelKeep("SYSTEM.!COMPAREMEM");
  // LEA keeps the flags of the comparison.
  if (pushed) as_.EmitRM(mnLEA, rESP, MemOperand{nullptr, 4, rESP, pushed});
  SetResult(node, left, out);
}

// The left operand of a set node: an lvalue for the stores, else a value
// that a dword operation may change.
void CodeGenerator::SetLeftOperand(CodeNode *node, OperandRecord &left) {
  int32_t code = node->Code;
  if (IsStore(code)) GenLValue1(node->Left, left);
  else GenExpression(node->Left, left, Want::Address);
}

void CodeGenerator::DwordSetOperation(CodeNode *node, CodeNode *rightNode, const SetShape &shape,
                                      const SetShape *from, OperandRecord &out) {
  int32_t code = node->Code;
  OperandRecord x;
  if (rightNode->Code == tkSetConstant) DwordConstructor(rightNode->Info.set, shape, x);
  else GenExpression(rightNode, x);
  if (x.ValueKind == okCondition) ConditionToRegister(x);
  if (from && from->dword) ReshapeDwordSet(x, *from, shape);
  else if (from) NarrowSet32(x, shape);
  OperandRecord left;
  Held h;
  Hold(node->Left, x, h);
  SetLeftOperand(node, left);
  Restore(x, h, &left);
  MnemonicId mn = DwordMnemonic(code);
  if (mn == mnNichts) Internal("GenSetAssign error 5");
  if (left.ValueKind == okCondition) ConditionToRegister(left);
  {
    // The right operand's address may share a base register with the
    // left one (both fields of one object); loading the left value must
    // not overwrite it.
    Protect keep(as_.Registers(), x);
    if (code != tkSetCompare && !IsStore(code)) LoadToOwnRegister(left);
    else if (left.ValueKind == okImmediate) LoadToRegister(left);
  }
  bool leftReg = left.ValueKind == okRegister;
  if (!leftReg && !IsMem(left)) Internal(x.ValueKind == okImmediate ? "GenSetAssign error 2" : "GenSetAssign error 8");
  MemOperand lm = left.Location;
  lm.Size = 4;
  if (x.ValueKind == okImmediate) {
    int32_t v = IsComplemented(code) ? ~x.Location.Reg : x.Location.Reg;
    if (leftReg) as_.EmitRI(mn, RegOf(left), v);
    else as_.EmitMI(mn, lm, v);
  } else {
    if (IsMem(x) || IsComplemented(code)) LoadToOwnRegister(x);
    if (x.ValueKind != okRegister) Internal("GenSetAssign Error");
    if (IsComplemented(code)) as_.EmitR(mnNOT, RegOf(x));
    if (leftReg) as_.EmitRR(mn, RegOf(left), RegOf(x));
    else as_.EmitMR(mn, lm, RegOf(x));
    FreeOperand(x);
  }
  SetResult(node, left, out);
}

void CodeGenerator::SetResult(CodeNode *node, OperandRecord &left, OperandRecord &out) {
  if (node->Code == tkSetCompare) {
    FreeOperand(left);
    int32_t op = node->Right ? node->Right->Code : tkEqual;
    out = OperandRecord{};
    out.ValueKind = okCondition;
    out.ValueSize = 1;
    out.Location.Reg = op == tkNotEqual ? tkNotEqual : tkEqual;
    return;
  }
  out = left;
}

void CodeGenerator::Set32Operation(CodeNode *node, CodeNode *rightNode, const SetShape *from, OperandRecord &out) {
  int32_t code = node->Code;
  if (rightNode->Code == tkSetConstant) return Set32Constructor(node, rightNode->Info.set, out);
  OperandRecord right, left;
  GenExpression(rightNode, right);
  if (right.ValueKind == okCondition) ConditionToRegister(right);
  Held h;
  Hold(node->Left, right, h);
  SetLeftOperand(node, left);
  Restore(right, h, &left);
  int32_t pushed = 0;
  if (from) {
    Protect keep(as_.Registers(), left);
    pushed = WidenToSet32(right, *from);
  }
  if (!IsMem(right)) Internal("GenSetAssign Error");
  if (!IsMem(left)) Internal("GenSetAssign Error 11");
  PushAddress(right.Location);
  Set32Call(code, left, "GenSetAssign Error 11");
  if (pushed) as_.EmitRI(mnADD, rESP, pushed);
  SetResult(node, left, out);
}

// The source's address is pushed; the left's follows and the routine of
// the node's operation is called.
void CodeGenerator::Set32Call(int32_t code, OperandRecord &left, const char *error) {
  PushAddressKeep(left.Location);
  if (const char *routine = Set32Routine(code)) {
    as_.EmitCallLabelKeep(routine);
    return;
  }
  as_.EmitI(mnPUSH, 32, 4);
  if (code == tkSetCompare) as_.EmitCallLabelKeep("SYSTEM.!COMPAREMEM");
  else if (code == tkSetAssign || code == tkSetTemporary) as_.EmitCallLabelKeep("SYSTEM.SAVEMOVE");
  else Internal(error);
}

void CodeGenerator::Set32Constructor(CodeNode *node, const SetConstructor *set, OperandRecord &out) {
  int32_t code = node->Code;
  bool variables = set && set->First;
  if (variables && (code == tkSetCompare || code == tkSetMul)) Internal("GenSetAssign Error (Constant compare or mul)");
  OperandRecord left;
  SetLeftOperand(node, left);
  if (!IsMem(left)) Internal("GenSetAssign error");
  Protect keep(as_.Registers(), left);
  bool assign = code == tkSetAssign || code == tkSetTemporary;
  // S * [] is empty: the AND with the empty block clears S.
  if ((set && set->Count) || assign || code == tkSetCompare || code == tkSetMul) {
    uint8_t bytes[32];
    std::memset(bytes, 0, sizeof bytes);
    for (uint32_t i = 0; set && i < set->Count; ++i) {
      uint32_t v = uint32_t(set->Values[i]);
      if (v <= 255) bytes[v / 8] |= uint8_t(1u << (v % 8));
    }
    if (!module_.trees) Internal("GenSetAssign Error 10");
    as_.EmitILabelOffset(mnPUSH, int32_t(module_.trees->ConstBlockLabel(bytes, 32)));
    Set32Call(code, left, "GenSetAssign Error 10");
  }
  bool adds = code == tkSetAdd || assign || code == tkSetInclude;
  bool removes = code == tkSetMinus || code == tkSetExclude;
  for (const SetElement *e = variables ? set->First : nullptr; e; e = e->Next) {
    if (IsRangeStart(e)) {
      if (!adds && !removes) Internal("GenSetAssign Error 14");
      PushAddressKeep(left.Location);
      e = PushRangeBounds(e);
      as_.EmitCallLabelKeep(adds ? "SYSTEM.!SETADDRANGE" : "SYSTEM.!SETMINUSRANGE");
      continue;
    }
    if (!adds && !removes) Internal("GenSetAssign Error 12");
    OperandRecord v;
    GenExpression(e->Tree, v);
    if (v.ValueKind == okImmediate) v.Location.Reg &= 0xFF;
    bool wide = (v.ValueKind == okRegister && RegSize(v.Location.Reg) == 4) || (IsMem(v) && v.ValueSize == 4);
    RegNo r = SetElementReg(v, "GenSetAssign error");
    if (wide) as_.EmitRI(mnAND, r, 255);
    MemOperand m = left.Location;
    m.Size = 4;
    as_.EmitMR(adds ? mnBTS : mnBTR, m, r);
    as_.Registers().FreeReg(r);
  }
  SetResult(node, left, out);
}

// INCLUDE and EXCLUDE statements.
void CodeGenerator::GenIncludeExclude(CodeNode *node) {
  CodeNode *op = node->Right;
  if (!op || (op->Code != tkSetInclude && op->Code != tkSetExclude)) Internal("StdProcStat error 1");
  OperandRecord out;
  GenSetAssign(op, out);
}

}  // namespace tv
