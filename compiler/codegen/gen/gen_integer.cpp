// Integer and Boolean operators: + - AND OR XOR, * DIV MOD with the EAX
// and EDX rules and the LEA/shift shortcuts, shifts, comparisons, NOT and
// negation, size conversions, casts, range checks, and Boolean AND, OR
// and NOT in short-circuit and complete evaluation.
#include <optional>
#include <string>
#include <utility>

#include "codegen/gen/gen.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }
bool InFamily(int reg, int full) { return reg >= 0 && reg < 24 && FullReg(reg) == full; }
// Whether two registers share bits (the two byte halves do not).
bool Overlap(int a, int b) {
  if (FullReg(a) != FullReg(b)) return false;
  return !(a >= rAL && b >= rAL && a != b);
}

MnemonicId OperatorMnemonic(int32_t code) {
  switch (code) {
    case tkPlus: return mnADD;
    case tkMinus: return mnSUB;
    case tkOr: case tkOrBoolean: return mnOR;
    case tkAnd: case tkAndBoolean: return mnAND;
    default: return mnXOR;
  }
}

// The relation with its operands exchanged.
int32_t Mirrored(int32_t code) {
  static const int32_t kMirror[] = {tkGreater, tkLess, tkGreaterEqual, tkLessEqual, tkEqual, tkNotEqual,
                                    tkGreaterUnsigned, tkLessUnsigned, tkGreaterEqualUnsigned, tkLessEqualUnsigned};
  return kMirror[code - tkLess];
}

int32_t Negated(int32_t code) {
  static const int32_t kNegate[] = {tkGreaterEqual, tkLessEqual, tkGreater, tkLess, tkNotEqual, tkEqual,
                                    tkGreaterEqualUnsigned, tkLessEqualUnsigned, tkGreaterUnsigned, tkLessUnsigned};
  return kNegate[code - tkLess];
}

RegNo ViewOfSize(int full, int size) { return size == 4 ? FamilyOf(full) : size == 2 ? WordOf(full) : LowByteOf(full); }

}  // namespace

// After an instruction that needed EAX or EDX: the family is taken by
// exactly what held it before (a value pushed around the instruction) and
// the result's view.
void SettleFamily(RegisterFile &regs, int full, uint32_t held, int result) {
  regs.Unmark(AliasMask(full));
  regs.Remark(held | (InFamily(result, full) ? AliasMask(result) : 0));
}

bool EaxFamilyBusy(const RegisterFile &regs, int full) {
  for (int v : {full, full + 8, full + 16, full + 20})
    if (v < 24 && (regs.IsUsed(v) || regs.Owner(v) || regs.SecondOwner(v))) return true;
  return false;
}

// Operands of different sizes (a narrower one the front end left as it
// is): the narrower is widened by its own type's signedness, so that no
// operation reads bytes beyond a variable.
void CodeGenerator::Harmonise(CodeNode *node, OperandRecord &left, OperandRecord &right) {
  auto sized = [](const OperandRecord &op) { return op.ValueKind == okRegister || IsMemory(op); };
  if (!sized(left) || !sized(right) || left.ValueSize == right.ValueSize) return;
  if (left.ValueSize > 4 || right.ValueSize > 4) return;
  bool rightNarrow = right.ValueSize < left.ValueSize;
  OperandRecord &narrow = rightNarrow ? right : left;
  const CodeNode *n = rightNarrow ? node->Right : node->Left;
  int size = rightNarrow ? left.ValueSize : right.ValueSize;
  bool isSigned = n && n->Type && IsSignedKind(n->Type->Kind);
  Protect keep(as_.Registers(), rightNarrow ? left : right);
  Widen(narrow, size, isSigned);
}

// ---- + - AND OR XOR ----------------------------------------------------------

void CodeGenerator::GenPlusMinus(CodeNode *node, OperandRecord &out) {
  OperandRecord left, right;
  GenOperands(node, left, right);
  Harmonise(node, left, right);
  MnemonicId mn = OperatorMnemonic(node->Code);
  PlusMinusDest(node, left, right, mn);
  RegNo d = RegOf(left);
  MemOperand m = right.Location;
  switch (right.ValueKind) {
    case okRegister:
      as_.EmitRR(mn, d, RegOf(right));
      // x AND x of a shared x: the right operand is the destination (DL and
      // DH are two registers, though).
      if (!Overlap(right.Location.Reg, d)) as_.Registers().FreeReg(right.Location.Reg);
      break;
    case okImmediate: as_.EmitRI(mn, d, right.Location.Reg); break;
    default:
      if (!IsMemory(right)) Internal("GenPlusMinus error");
      FreeOperand(right);
      m.Size = RegSize(d);
      as_.EmitRM(mn, d, m);
      break;
  }
  if (sw_.overflow && (node->Code == tkPlus || node->Code == tkMinus)) as_.EmitS(mnINTO);
  out = left;
}

// Makes `left` the register the operation may change (operands of
// commutative operators may be exchanged for it).
void CodeGenerator::PlusMinusDest(CodeNode *node, OperandRecord &left, OperandRecord &right, MnemonicId mn) {
  bool commutes = node->Code != tkMinus;
  if (left.ValueKind == okImmediate && commutes && right.ValueKind != okImmediate) std::swap(left, right);
  if (IsMemory(left) && commutes && right.ValueKind == okRegister && !HeldElsewhere(right.Location.Reg, &right))
    std::swap(left, right);
  if (left.ValueKind == okImmediate) {
    int size = right.ValueKind == okRegister || IsMemory(right) ? right.ValueSize : 4;
    if (size != 1 && size != 2) size = 4;
    Protect keep(as_.Registers(), right);
    RegNo d = NewReg(size);
    as_.EmitRI(mnMOV, d, left.Location.Reg);
    MakeRegister(left, d);
    return;
  }
  if (left.ValueKind != okRegister && !IsMemory(left)) Internal("GenPlusMinus error");
  (void)mn;
  Protect keep(as_.Registers(), right);
  LoadToOwnRegister(left);
}

// ---- * DIV MOD --------------------------------------------------------------

// Whether the left operand is all that lives in EAX: its value, or an
// address through EAX that the load into EAX consumes.
bool CodeGenerator::LeftOnlyInEax(const OperandRecord &left) {
  bool value = left.ValueKind == okRegister && InFamily(left.Location.Reg, rEAX);
  bool address = IsMemory(left) && (InFamily(left.Location.Reg, rEAX) ||
                                    (left.Location.Scale && InFamily(left.Location.BaseReg, rEAX)));
  return (value || address) && !HeldElsewhere(rEAX, &left);
}

void CodeGenerator::GenMulDiv(CodeNode *node, OperandRecord &out) {
  OperandRecord left, right;
  // EAX and EDX are taken by the operation, and the right operand may
  // need a third register outside them.
  GenOperands(node, left, right, 4);
  bool divide = node->Code >= tkIntDivide;
  if (!divide) Harmonise(node, left, right);
  if (!divide && MulByConstant(node, left, right, out)) return;
  bool byOne = right.ValueKind == okImmediate && right.Location.Reg == 1;
  if (byOne && (node->Code == tkIntDivide || node->Code == tkUnsignedDivide)) {
    // x DIV 1 is x; x MOD 1 is 0 and goes the general way.
    LoadToRegister(left);
    out = left;
    return;
  }
  if (divide) GenDivision(node, left, right, out);
  else GenMultiply(node, left, right, out);
}

bool CodeGenerator::MulByConstant(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out) {
  if (node->Code != tkIntTimes) return false;
  if (left.ValueKind == okImmediate) std::swap(left, right);
  if (right.ValueKind != okImmediate) return false;
  bool fits = (left.ValueKind == okRegister || IsMemory(left)) && (left.ValueSize == 2 || left.ValueSize == 4);
  if (!fits) {
    if (left.ValueKind == okImmediate) std::swap(left, right);
    return false;
  }
  LoadToOwnRegister(left);
  as_.EmitRI(mnIMUL, RegOf(left), right.Location.Reg);
  if (sw_.overflow) as_.EmitS(mnINTO);
  out = left;
  return true;
}


void CodeGenerator::GenDivision(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  bool isSigned = node->Code == tkIntDivide || node->Code == tkIntModulo;
  bool remainder = node->Code == tkIntModulo || node->Code == tkUnsignedModulo;
  int size = left.ValueSize == 1 || left.ValueSize == 2 ? left.ValueSize : 4;
  MnemonicId ext = isSigned ? mnMOVSX : mnMOVZX;
  bool divisorPushed = false;
  bool shift = node->Code == tkUnsignedDivide && right.ValueKind == okImmediate &&
               (right.Location.Reg == 2 || right.Location.Reg == 4 || right.Location.Reg == 8);
  // The divisor at 32 bits, away from EAX and EDX: narrow signed
  // quotients such as -128 DIV -1 are computed at 32 bits and cut to size.
  bool divisorUsesAxDx = right.ValueKind == okRegister
                             ? (InFamily(right.Location.Reg, rEAX) || InFamily(right.Location.Reg, rEDX))
                             : IsMemory(right) && (InFamily(right.Location.Reg, rEAX) || InFamily(right.Location.Reg, rEDX) ||
                                                   InFamily(right.Location.BaseReg, rEAX) || InFamily(right.Location.BaseReg, rEDX));
  bool narrowReg = right.ValueKind == okRegister && RegSize(right.Location.Reg) != 4;
  if (!shift && (right.ValueKind == okImmediate || narrowReg || divisorUsesAxDx ||
                 (IsMemory(right) && right.ValueSize != 4))) {
    Protect keep(regs, left);
    RegNo r;
    {
      // The divisor's own register (a shared value's) is not the copy's.
      Protect keepDivisorReg(regs, right);
      r = TryAllocExcept(4, {rEAX, rEDX});
    }
    if (r == rNone) divisorPushed = PushDivisor(right, ext);
    else if (right.ValueKind == okImmediate) as_.EmitRI(mnMOV, r, right.Location.Reg);
    else if (right.ValueKind == okRegister && RegSize(right.Location.Reg) == 4) as_.EmitRR(mnMOV, r, RegOf(right));
    else if (right.ValueKind == okRegister) as_.EmitRR(ext, r, RegOf(right));
    else {
      MemOperand m = right.Location;
      m.Size = right.ValueSize == 1 || right.ValueSize == 2 ? right.ValueSize : 4;
      as_.EmitRM(m.Size == 4 ? mnMOV : ext, r, m);
    }
    if (r != rNone) {
      FreeOperand(right);
      MakeRegister(right, r);
    }
  }
  // The dividend into EAX.
  bool leftInEax = LeftOnlyInEax(left);
  int pushedEax = 0;
  std::optional<Protect> keepDivisor;
  keepDivisor.emplace(regs, right);
  if (!leftInEax && EaxFamilyBusy(regs, rEAX)) pushedEax = VacateRegister(rEAX, left, true);
  uint32_t eaxHeld = pushedEax ? regs.UsedMask() & AliasMask(rEAX) : 0;
  regs.MarkUsed(rEAX);
  if (left.ValueKind == okImmediate) as_.EmitRI(mnMOV, rEAX, left.Location.Reg);
  else if (left.ValueKind == okRegister && RegSize(left.Location.Reg) == 4) {
    if (left.Location.Reg != rEAX) as_.EmitRR(mnMOV, rEAX, RegOf(left));
  } else if (left.ValueKind == okRegister) as_.EmitRR(ext, rEAX, RegOf(left));
  else if (IsMemory(left)) {
    MemOperand m = left.Location;
    m.Size = size;
    as_.EmitRM(size == 4 ? mnMOV : ext, rEAX, m);
  } else Internal("GenMulDiv error");
  if (!(left.ValueKind == okRegister && FullReg(left.Location.Reg) == rEAX)) FreeOperand(left);
  regs.MarkUsed(rEAX);  // the address of a left operand may have been EAX
  keepDivisor.reset();
  if (shift) {
    int n = right.Location.Reg == 2 ? 1 : right.Location.Reg == 4 ? 2 : 3;
    as_.EmitRI(mnSHR, rEAX, n);
    MakeRegister(out, ViewOfSize(rEAX, size));
    if (pushedEax) {
      RegNo r = AllocExcept(size, {rEAX, rEDX});
      as_.EmitRR(mnMOV, r, RegOf(out));
      as_.EmitR(mnPOP, rEAX);
      MakeRegister(out, r);
    }
    SettleFamily(regs, rEAX, eaxHeld, out.Location.Reg);
    return;
  }
  bool pushedEdx = EaxFamilyBusy(regs, rEDX);
  if (pushedEdx) as_.EmitR(mnPUSH, rEDX);
  uint32_t edxHeld = pushedEdx ? regs.UsedMask() & AliasMask(rEDX) : 0;
  regs.MarkUsed(rEDX);
  if (isSigned) as_.EmitS(mnCDQ);
  else as_.EmitRR(mnXOR, rEDX, rEDX);
  MnemonicId op = isSigned ? mnIDIV : mnDIV;
  if (right.ValueKind == okRegister) as_.EmitR(op, RegOf(right));
  else {
    MemOperand m = right.Location;
    m.Size = 4;
    // A pushed divisor lies below the EAX and EDX saved after it.
    if (divisorPushed) m.Disp = 4 * (pushedEax + (pushedEdx ? 1 : 0));
    as_.EmitM(op, m);
  }
  FreeOperand(right);
  RegNo result = ViewOfSize(remainder ? rEDX : rEAX, size);
  // A result in a register whose old value comes back from the stack
  // moves out first.
  if ((pushedEdx && remainder) || (pushedEax && !remainder)) {
    RegNo r = AllocExcept(size, {rEAX, rEDX});
    as_.EmitRR(mnMOV, r, result);
    result = r;
  }
  if (pushedEdx) as_.EmitR(mnPOP, rEDX);
  if (pushedEax) as_.EmitR(mnPOP, rEAX);
  if (divisorPushed) as_.EmitRM(mnLEA, rESP, MemOperand{nullptr, 4, rESP, 4});
  SettleFamily(regs, rEAX, eaxHeld, result);
  SettleFamily(regs, rEDX, edxHeld, result);
  MakeRegister(out, result);
}

// With every register outside EAX and EDX taken, the divisor goes onto
// the stack as a dword; a narrow one is widened in a borrowed register
// whose value XCHG puts back.  `right` becomes that dword.
bool CodeGenerator::PushDivisor(OperandRecord &right, MnemonicId ext) {

  if (right.ValueKind == okImmediate) {
    as_.EmitI(mnPUSH, right.Location.Reg, 4);
  } else if (right.ValueKind == okRegister && RegSize(right.Location.Reg) == 4) {
    as_.EmitR(mnPUSH, RegOf(right));
  } else if (IsMemory(right) && right.ValueSize == 4) {
    MemOperand m = right.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
  } else if (right.ValueKind == okRegister || IsMemory(right)) {
    as_.EmitR(mnPUSH, rEAX);
    if (right.ValueKind == okRegister) {
      as_.EmitRR(ext, rEAX, RegOf(right));
    } else {
      MemOperand m = right.Location;
      m.Size = right.ValueSize;
      as_.EmitRM(ext, rEAX, m);
    }
    as_.EmitMR(mnXCHG, MemOperand{nullptr, 4, rESP, 0}, rEAX);
  } else {
    Internal("GenMulDiv error");
  }
  FreeOperand(right);
  right = OperandRecord{};
  right.ValueKind = okMemory;
  right.ValueSize = 4;
  right.Location = MemOperand{nullptr, 4, rESP, 0};
  return true;
}

// Unsigned products by 2, 3, 4, 5, 8, 9, 10 and 16 are LEA (and ADD).
bool CodeGenerator::UnsignedShortcut(int32_t code, int32_t value) {
  if (code != tkUnsignedTimes) return false;
  auto lea = [&](int base, int scale) {
    MemOperand m{nullptr, 4, rEAX, 0, uint8_t(scale), base};
    as_.EmitRMSIB(mnLEA, rEAX, m);
  };
  switch (value) {
    case 2: lea(rNone, 2); return true;
    case 3: lea(rEAX, 2); return true;
    case 4: lea(rNone, 4); return true;
    case 5: lea(rEAX, 4); return true;
    case 8: lea(rNone, 8); return true;
    case 9: lea(rEAX, 8); return true;
    case 10: lea(rEAX, 4); as_.EmitRR(mnADD, rEAX, rEAX); return true;
    case 16: lea(rNone, 8); as_.EmitRR(mnADD, rEAX, rEAX); return true;
    default: return false;
  }
}

void CodeGenerator::GenMultiply(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  if (left.ValueKind == okImmediate) std::swap(left, right);
  // A right operand already in EAX is the accumulator (the product does
  // not depend on the order), so it need not move out of the way.
  if (right.ValueKind == okRegister && InFamily(right.Location.Reg, rEAX) && !HeldElsewhere(right.Location.Reg, &right) &&
      !LeftOnlyInEax(left) && left.ValueSize == right.ValueSize)
    std::swap(left, right);
  // A right factor read through EAX or EDX is in the accumulator's way;
  // when the left one is not, they change places: the load into EAX then
  // consumes that address, and the other factor is used where it is.
  auto viaAxDx = [](const OperandRecord &op) {
    if (op.ValueKind == okRegister) return InFamily(op.Location.Reg, rEAX) || InFamily(op.Location.Reg, rEDX);
    return IsMemory(op) && (InFamily(op.Location.Reg, rEAX) || InFamily(op.Location.Reg, rEDX) ||
                            InFamily(op.Location.BaseReg, rEAX) || InFamily(op.Location.BaseReg, rEDX));
  };
  if (IsMemory(right) && viaAxDx(right) && (IsMemory(left) || left.ValueKind == okRegister) && !viaAxDx(left) &&
      left.ValueSize == right.ValueSize && !HeldElsewhere(rEAX, &right) && !HeldElsewhere(rEDX, &right))
    std::swap(left, right);
  int size = left.ValueSize == 1 || left.ValueSize == 2 ? left.ValueSize : 4;
  bool rightAxDx = right.ValueKind == okRegister && (InFamily(right.Location.Reg, rEAX) || InFamily(right.Location.Reg, rEDX));
  bool rightViaAxDx = IsMemory(right) && (InFamily(right.Location.Reg, rEAX) || InFamily(right.Location.Reg, rEDX) ||
                                           InFamily(right.Location.BaseReg, rEAX) || InFamily(right.Location.BaseReg, rEDX));
  // The factor on the stack (every register outside EAX and EDX taken):
  // pushed before the saved EAX and EDX, or after them.
  bool factorBelow = false, factorOnTop = false;
  if (rightAxDx || rightViaAxDx) {
    Protect keep(regs, left);
    LoadToRegister(right);
    RegNo r = TryAllocExcept(size, {rEAX, rEDX});
    if (r == rNone) {
      factorBelow = true;
      PushFactor(right, size);
    } else {
      as_.EmitRR(mnMOV, r, RegOf(right));
      regs.FreeReg(right.Location.Reg);
      MakeRegister(right, r);
    }
  }
  bool leftInEax = LeftOnlyInEax(left);
  int pushedEax = 0;
  std::optional<Protect> keepRight;
  keepRight.emplace(regs, right);
  if (!leftInEax && EaxFamilyBusy(regs, rEAX)) pushedEax = VacateRegister(rEAX, left, false);
  uint32_t eaxHeld = pushedEax ? regs.UsedMask() & AliasMask(rEAX) : 0;
  regs.MarkUsed(rEAX);
  RegNo acc = ViewOfSize(rEAX, size);
  if (left.ValueKind == okImmediate) as_.EmitRI(mnMOV, acc, left.Location.Reg);
  else if (left.ValueKind == okRegister) {
    if (left.Location.Reg != acc) as_.EmitRR(mnMOV, acc, RegOf(left));
  } else if (IsMemory(left)) {
    MemOperand m = left.Location;
    m.Size = size;
    as_.EmitRM(mnMOV, acc, m);
  } else Internal("GenMulDiv error");
  if (!(left.ValueKind == okRegister && FullReg(left.Location.Reg) == rEAX)) FreeOperand(left);
  regs.MarkUsed(rEAX);  // the address of a left operand may have been EAX
  keepRight.reset();
  bool pushedEdx = false;
  bool shortcut = right.ValueKind == okImmediate && UnsignedShortcut(node->Code, right.Location.Reg);
  if (!shortcut) {
    pushedEdx = size > 1 && EaxFamilyBusy(regs, rEDX);
    if (pushedEdx) as_.EmitR(mnPUSH, rEDX);
    MnemonicId op = node->Code == tkIntTimes ? mnIMUL : mnMUL;
    if (right.ValueKind == okImmediate) {
      RegNo r = TryAllocExcept(size, {rEAX, rEDX});
      if (r == rNone) {
        factorOnTop = true;
        PushFactor(right, size);
      } else {
        as_.EmitRI(mnMOV, r, right.Location.Reg);
        MakeRegister(right, r);
      }
    }
    if (right.ValueKind == okRegister) as_.EmitR(op, RegOf(right));
    else {
      MemOperand m = right.Location;
      m.Size = size;
      if (factorBelow) m.Disp += 4 * (pushedEax + (pushedEdx ? 1 : 0));
      as_.EmitM(op, m);
    }
    FreeOperand(right);
    if (sw_.overflow && node->Code == tkIntTimes) as_.EmitS(mnINTO);
    if (factorOnTop) as_.EmitRM(mnLEA, rESP, MemOperand{nullptr, 4, rESP, 4});
    if (pushedEdx) as_.EmitR(mnPOP, rEDX);
  }
  // MUL and IMUL of bytes leave the whole product in AX.
  RegNo result = size == 1 && node->Type && node->Type->Size >= 2 && !shortcut ? rAX : acc;
  if (pushedEax) {
    RegNo r = AllocExcept(RegSize(result), {rEAX, rEDX});
    as_.EmitRR(mnMOV, r, result);
    as_.EmitR(mnPOP, rEAX);
    result = r;
  }
  if (factorBelow) as_.EmitRM(mnLEA, rESP, MemOperand{nullptr, 4, rESP, 4});
  SettleFamily(regs, rEAX, eaxHeld, result);
  MakeRegister(out, result);
}

// A factor of MUL or IMUL onto the stack as a dword (its register, whole);
// `right` becomes its `size` bytes there.
void CodeGenerator::PushFactor(OperandRecord &right, int size) {
  int disp = 0;
  if (right.ValueKind == okImmediate) {
    as_.EmitI(mnPUSH, right.Location.Reg, 4);
  } else if (right.ValueKind == okRegister) {
    as_.EmitR(mnPUSH, FamilyOf(right.Location.Reg));
    if (right.Location.Reg >= rAH && right.Location.Reg <= rBH) disp = 1;
  } else {
    Internal("GenMulDiv error");
  }
  FreeOperand(right);
  right = OperandRecord{};
  right.ValueKind = okMemory;
  right.ValueSize = size;
  right.Location = MemOperand{nullptr, size, rESP, disp};
}

// ---- shifts -------------------------------------------------------------------

// The value to shift into `d`; what held it is given back.
void CodeGenerator::LoadShiftValue(OperandRecord &left, RegNo d, int size) {
  if (left.ValueKind == okImmediate) as_.EmitRI(mnMOV, d, left.Location.Reg);
  else if (left.ValueKind == okRegister) as_.EmitRR(mnMOV, d, RegOf(left));
  else if (IsMemory(left)) {
    MemOperand m = left.Location;
    m.Size = size;
    as_.EmitRM(mnMOV, d, m);
  } else Internal("GenShlShr Error");
  // The destination may be the very register the left value was in (its
  // owner given up for it): that one stays taken.
  OperandRecord rest = left;
  if (rest.ValueKind == okRegister && InFamily(rest.Location.Reg, FullReg(d))) rest.ValueKind = okNone;
  if (IsMemory(rest) && InFamily(rest.Location.Reg, FullReg(d))) rest.Location.Reg = rEBP;
  if (IsMemory(rest) && InFamily(rest.Location.BaseReg, FullReg(d))) rest.Location.BaseReg = rEBP;
  FreeOperand(rest);
}

// Every register but ECX taken: a left value in memory is loaded into a
// register its address uses that nothing else holds (the address is
// given back); rNone when there is none.
RegNo CodeGenerator::LoadIntoAddressRegister(OperandRecord &left, const OperandRecord &count, int size) {
  if (!IsMemory(left)) return rNone;
  int a = rNone;
  for (int r : {left.Location.Reg, left.Location.BaseReg}) {
    if (r < 0 || r >= 24 || r == rEBP || r == rESP) continue;
    int f = FullReg(r);
    if (f == rECX || HeldElsewhere(r, &left) || (size == 1 && f > rEBX)) continue;
    if (count.ValueKind == okRegister && FullReg(count.Location.Reg) == f) continue;
    a = f;
    break;
  }
  if (a == rNone) return rNone;
  RegNo d = ViewOfSize(AsReg(a), size);
  MemOperand m = left.Location;
  m.Size = size;
  as_.EmitRM(mnMOV, d, m);
  OperandRecord rest = left;
  if (rest.Location.Reg >= 0 && rest.Location.Reg < 24 && FullReg(rest.Location.Reg) == a) rest.Location.Reg = rEBP;
  if (rest.Location.BaseReg >= 0 && rest.Location.BaseReg < 24 && FullReg(rest.Location.BaseReg) == a)
    rest.Location.BaseReg = rEBP;
  FreeOperand(rest);
  as_.Registers().MarkUsed(d);
  return d;
}

// Every register but ECX taken: the count goes to CL first and the value
// is shifted in the count's own register (when nothing else holds it and
// neither operand lives in ECX).
bool CodeGenerator::ShiftInCountRegister(CodeNode *node, OperandRecord &left, OperandRecord &count, int size,
                                         OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  if (count.ValueKind != okRegister || InFamily(count.Location.Reg, rECX) || HeldElsewhere(count.Location.Reg, &count))
    return false;
  int full = FullReg(count.Location.Reg);
  if (size == 1 && full > rEBX) return false;
  auto usesEcx = [&](int r) { return r >= 0 && r < 24 && FullReg(r) == rECX; };
  if (left.ValueKind == okRegister && (usesEcx(left.Location.Reg) || FullReg(left.Location.Reg) == full)) return false;
  if (IsMemory(left) && (usesEcx(left.Location.Reg) || usesEcx(left.Location.BaseReg) ||
                         (left.Location.Reg >= 0 && left.Location.Reg < 24 && FullReg(left.Location.Reg) == full) ||
                         (left.Location.BaseReg >= 0 && left.Location.BaseReg < 24 && FullReg(left.Location.BaseReg) == full)))
    return false;
  if (left.ValueKind != okImmediate && left.ValueKind != okRegister && !IsMemory(left)) return false;
  bool pushedEcx = EaxFamilyBusy(regs, rECX);
  if (pushedEcx) as_.EmitR(mnPUSH, rECX);
  as_.EmitRR(mnMOV, rECX, AsReg(full));
  RegNo d = ViewOfSize(AsReg(full), size);
  if (left.ValueKind == okImmediate) {
    as_.EmitRI(mnMOV, d, left.Location.Reg);
  } else if (left.ValueKind == okRegister) {
    as_.EmitRR(mnMOV, d, RegOf(left));
    FreeOperand(left);
  } else {
    MemOperand m = left.Location;
    m.Size = size;
    as_.EmitRM(mnMOV, d, m);
    FreeOperand(left);
  }
  regs.MarkUsed(d);
  as_.EmitRR(node->Code == tkShl ? mnSHL : mnSHR, d, rCL);
  if (pushedEcx) as_.EmitR(mnPOP, rECX);
  MakeRegister(out, d);
  return true;
}

void CodeGenerator::GenShlShr(CodeNode *node, OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  OperandRecord left, count;
  GenOperands(node, left, count);
  int size = left.ValueSize == 1 || left.ValueSize == 2 ? left.ValueSize : 4;
  RegNo d;
  bool reuse = left.ValueKind == okRegister && !HeldElsewhere(left.Location.Reg, &left) && !InFamily(left.Location.Reg, rECX);
  if (reuse) {
    d = RegOf(left);
  } else {
    {
      Protect keep(regs, count);
      d = TryAllocExcept(left.ValueKind == okImmediate ? 4 : size, {rECX});
    }
    if (d == rNone && ShiftInCountRegister(node, left, count, size, out)) return;
    bool loaded = false;
    if (d == rNone) {
      d = LoadIntoAddressRegister(left, count, size);
      loaded = d != rNone;
    }
    if (d == rNone) Internal("No more Registers");
    if (!loaded) LoadShiftValue(left, d, size);
  }
  MnemonicId mn = node->Code == tkShl ? mnSHL : mnSHR;
  if (count.ValueKind == okImmediate) {
    as_.EmitRI(mn, d, count.Location.Reg & 0xFF);
    MakeRegister(out, d);
    return;
  }
  if (count.ValueKind == okCondition) ConditionToRegister(count);
  // A count in CH is not in CL: CL may hold another value.
  bool countInCx = count.ValueKind == okRegister && InFamily(count.Location.Reg, rECX) && count.Location.Reg != rCH;
  bool pushedEcx = !countInCx && EaxFamilyBusy(regs, rECX);
  if (pushedEcx) as_.EmitR(mnPUSH, rECX);
  if (count.ValueKind == okRegister) {
    RegNo c = RegOf(count);
    if (FullReg(c) == rESI || FullReg(c) == rEDI) {
      as_.EmitRR(mnMOV, rECX, FamilyOf(c));  // no byte view: the whole register
    } else {
      RegNo c8 = RegSize(c) == 1 ? c : ShrinkReg(c, 1);
      if (c8 != rCL) as_.EmitRR(mnMOV, rCL, c8);
    }
  } else if (IsMemory(count)) {
    MemOperand m = count.Location;
    m.Size = 1;
    as_.EmitRM(mnMOV, rCL, m);
  } else Internal("GenShlShr Error");
  FreeOperand(count);
  as_.EmitRR(mn, d, rCL);
  if (pushedEcx) as_.EmitR(mnPOP, rECX);
  MakeRegister(out, d);
}

// ---- comparisons --------------------------------------------------------------

// A method pointer (the code address, then the instance) compares by its
// code part: @P = NIL asks whether a method is assigned.
void CodeGenerator::CodePartOnly(OperandRecord &op) {
  if (op.ValueKind != okMethodPointerMemory || op.ValueSize != 8) return;
  op.ValueSize = 4;
  op.Location.Size = 4;
}

void CodeGenerator::GenCompare(CodeNode *node, OperandRecord &out) {
  OperandRecord left, right;
  GenOperands(node, left, right);
  Harmonise(node, left, right);
  int32_t code = node->Code;
  if (left.ValueKind == okImmediate) {
    std::swap(left, right);
    code = Mirrored(code);
  }
  CodePartOnly(left);
  CodePartOnly(right);
  if (left.ValueKind == okRegister) {
    RegNo l = RegOf(left);
    if (right.ValueKind == okRegister) as_.EmitRR(mnCMP, l, RegOf(right));
    else if (right.ValueKind == okImmediate) as_.EmitRI(mnCMP, l, right.Location.Reg);
    else if (IsMemory(right)) {
      MemOperand m = right.Location;
      m.Size = RegSize(l);
      as_.EmitRM(mnCMP, l, m);
    } else Internal("GenCompare error 2");
    FreeOperand(right);
    FreeOperand(left);
  } else if (IsMemory(left)) {
    CompareMemory(left, right);
  } else {
    Internal("GenCompare error 2");
  }
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = code;
}

void CodeGenerator::CompareMemory(OperandRecord &left, OperandRecord &right) {
  MemOperand lm = left.Location;
  if (right.ValueKind == okRegister) {
    lm.Size = RegSize(right.Location.Reg);
    as_.EmitMR(mnCMP, lm, RegOf(right));
  } else if (right.ValueKind == okImmediate) {
    lm.Size = left.ValueSize;
    as_.EmitMI(mnCMP, lm, right.Location.Reg);
  } else if (IsMemory(right) && left.ValueSize <= 4 && right.ValueSize <= 4 && left.ValueSize != 3 &&
             right.ValueSize != 3) {
    OperandRecord v = right;
    {
      Protect keep(as_.Registers(), left);
      LoadToRegister(v);
    }
    lm.Size = RegSize(v.Location.Reg);
    as_.EmitMR(mnCMP, lm, RegOf(v));
    right = v;
  } else if (IsMemory(right)) {
    if (left.ValueSize != right.ValueSize) Internal("GenCompare Error 1");
    PushAddress(left.Location);
    PushAddress(right.Location);
    as_.EmitI(mnPUSH, left.ValueSize, 4);
    as_.EmitCallLabelKeep("SYSTEM.!COMPAREMEM");
  } else {
    Internal("GenCompare error 2");
  }
  FreeOperand(right);
  FreeOperand(left);
}

// ---- NOT, negation, Boolean NOT ------------------------------------------------

void CodeGenerator::GenNot(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind != okRegister && !IsMemory(out)) Internal("GenNot Error");
  LoadToOwnRegister(out);
  as_.EmitR(mnNOT, RegOf(out));
}

void CodeGenerator::GenNegate(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind != okRegister && !IsMemory(out)) Internal("GenNegate error");
  LoadToOwnRegister(out);
  as_.EmitR(mnNEG, RegOf(out));
}

void CodeGenerator::GenBoolNot(CodeNode *node, OperandRecord &out) {
  if (!sw_.completeBool) std::swap(Proc().trueLabel, Proc().falseLabel);
  GenExpression(node->Left, out);
  if (!sw_.completeBool) std::swap(Proc().trueLabel, Proc().falseLabel);
  if (out.ValueKind == okCondition) {
    out.Location.Reg = Negated(out.Location.Reg);
    return;
  }
  if (out.ValueKind == okImmediate) {
    out.Location.Reg ^= 1;
    return;
  }
  if (out.ValueKind != okRegister && !IsMemory(out)) Internal("GenBoolNot error");
  LoadToOwnRegister(out);
  as_.EmitRI(mnXOR, RegOf(out), 1);
}

// ---- short-circuit AND and OR --------------------------------------------------

void CodeGenerator::GenBoolShort(CodeNode *node, OperandRecord &out) {
  int32_t code = node->Code;
  int32_t l = NewLabel();
  int32_t &replaced = code == tkOrBoolean ? Proc().falseLabel : Proc().trueLabel;
  int32_t saved = replaced;
  replaced = l;
  OperandRecord left;
  GenExpression(node->Left, left);
  replaced = saved;
  ShortLeftJump(code, left);
  as_.DefineLocalLabelFree(l);
  // The right operand runs on one path only: what lives on past the
  // jumps stays where it is.
  PinRegisters pin(*this);
  OperandRecord right;
  GenExpression(node->Right, right);
  ShortRightResult(code, right, out);
}

void CodeGenerator::ShortLeftJump(int32_t code, OperandRecord &left) {
  bool isAnd = code == tkAndBoolean;
  switch (left.ValueKind) {
    case okImmediate:
      if (isAnd && left.Location.Reg == 0) as_.EmitJMP(mnJMP, Proc().falseLabel);
      if (!isAnd && left.Location.Reg != 0) as_.EmitJMP(mnJMP, Proc().trueLabel);
      return;
    case okCondition:
      if (isAnd) as_.EmitJMP(JumpIfFalse(left.Location.Reg), Proc().falseLabel);
      else as_.EmitJMP(JumpIfTrue(left.Location.Reg), Proc().trueLabel);
      return;
    case okRegister:
      as_.EmitRI(mnCMP, RegOf(left), 0);
      break;
    default: {
      if (left.ValueKind != okMemory && left.ValueKind != okMethodPointerMemory) Internal("GenBoolShort error");
      MemOperand m = left.Location;
      m.Size = left.ValueSize;
      as_.EmitMI(mnCMP, m, 0);
      break;
    }
  }
  FreeOperand(left);
  as_.EmitJMP(isAnd ? mnJE : mnJNE, isAnd ? Proc().falseLabel : Proc().trueLabel);
}

void CodeGenerator::ShortRightResult(int32_t code, OperandRecord &right, OperandRecord &out) {
  bool isAnd = code == tkAndBoolean;
  out = right;
  switch (right.ValueKind) {
    case okImmediate:
      if (!isAnd && right.Location.Reg != 0) as_.EmitJMP(mnJMP, Proc().trueLabel);
      if (isAnd && right.Location.Reg == 0) as_.EmitJMP(mnJMP, Proc().falseLabel);
      return;
    case okCondition: return;
    case okRegister: as_.EmitRI(mnCMP, RegOf(right), 0); break;
    default: {
      if (right.ValueKind != okMemory && right.ValueKind != okMethodPointerMemory) Internal("GenBoolShort error");
      MemOperand m = right.Location;
      m.Size = right.ValueSize;
      as_.EmitMI(mnCMP, m, 0);
      break;
    }
  }
  FreeOperand(right);
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = tkNotEqual;
}

// ---- size conversions, casts, range checks -----------------------------------------

void CodeGenerator::Widen(OperandRecord &op, int size, bool isSigned) {
  MnemonicId mn = isSigned ? mnMOVSX : mnMOVZX;
  if (op.ValueKind == okRegister) {
    RegNo src = RegOf(op);
    as_.Registers().FreeReg(src);
    RegNo d = NewReg(size);
    as_.EmitRR(mn, d, src);
    return MakeRegister(op, d);
  }
  if (!IsMemory(op)) Internal("GenMovZX Error");
  FreeOperand(op);
  RegNo d = NewReg(size);
  MemOperand m = op.Location;
  m.Size = op.ValueSize;
  as_.EmitRM(mn, d, m);
  MakeRegister(op, d);
}

void CodeGenerator::GenMovZX(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind == okCondition) ConditionToRegister(out);
  if (out.ValueKind == okImmediate) return;
  int size = node->Code == tkIntConvert2 || node->Code == tkUnsignedConvert2 ? 2 : 4;
  bool isSigned = node->Code == tkIntConvert2 || node->Code == tkIntConvert4;
  if (out.ValueKind != okRegister && !IsMemory(out)) Internal("GenMovZX Error");
  Widen(out, size, isSigned);
}

void CodeGenerator::GenShrink(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind == okCondition) ConditionToRegister(out);
  int size = node->Code == tkShrink1 ? 1 : 2;
  if (out.ValueKind == okImmediate) return;
  if (out.ValueKind == okRegister) {
    if (RegSize(out.Location.Reg) <= size) return;
    RegNo src = RegOf(out);
    if (HeldElsewhere(src, &out)) {
      RegNo small = ShrinkReg(src, size);
      RegNo d = NewReg(size);
      as_.EmitRR(mnMOV, d, small);
      if (FullReg(small) != FullReg(src)) as_.Registers().FreeReg(small);  // a copy of SI or DI
      return MakeRegister(out, d);
    }
    return MakeRegister(out, ShrinkReg(src, size));
  }
  if (!IsMemory(out)) Internal("GenShrinkError");
  FreeOperand(out);
  RegNo d = NewReg(size);
  MemOperand m = out.Location;
  m.Size = size;
  as_.EmitRM(mnMOV, d, m);
  MakeRegister(out, d);
}

void CodeGenerator::GenTypeCast(CodeNode *node, OperandRecord &out, Want want) {
  const TypeRecord *t = node->Type;
  const TypeRecord *from = node->Left ? node->Left->Type : nullptr;
  NoteCastTemporary(node);
  CodeNode *kept = KeptCastSlot(node);
  if (from && IsBooleanKind(from->Kind))
    MaterialiseBoolean(node->Left, out, t && t->Size >= 1 && t->Size <= 4 && t->Size != 3 ? t->Size : 1, want);
  else GenExpression(node->Left, out, want);
  if (kept) KeepCastString(kept, out);
  if (out.ValueKind == okCondition) ConditionToRegister(out);
  if (!t) return;
  if (IsMemory(out)) {
    out.ValueSize = t->Size;
    out.Location.Size = t->Size;
    bool proc = t->Kind == tyProcType || t->Kind == tyFuncType || t->Kind == tyMethodProc || t->Kind == tyMethodFunc;
    out.ValueKind = proc ? okMethodPointerMemory : okMemory;
    if (t->Kind == tyShortString) out.ValueKind = okShortStringMemory;
    else if (t->Kind == tyAnsiString) out.ValueKind = okAnsiStringMemory;
    else if (t->Kind == tyCString) out.ValueKind = okCStringMemory;
    return;
  }
  if (out.ValueKind != okRegister) return;
  int size = t->Size;
  int have = RegSize(out.Location.Reg);
  if (size == have || (size != 1 && size != 2 && size != 4)) return;
  if (size > have) return Widen(out, size, IsSignedKind(t->Kind));
  if (HeldElsewhere(out.Location.Reg, &out)) {
    RegNo small = ShrinkReg(out.Location.Reg, size);
    RegNo d = NewReg(size);
    as_.EmitRR(mnMOV, d, small);
    if (FullReg(small) != FullReg(out.Location.Reg)) as_.Registers().FreeReg(small);  // a copy of SI or DI
    return MakeRegister(out, d);
  }
  MakeRegister(out, ShrinkReg(out.Location.Reg, size));
}

void CodeGenerator::GenRangeCheck(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out);
  if (out.ValueKind != okRegister) return;
  int size = RegSize(out.Location.Reg);
  if (size != 2 && size != 4) return;
  // The type to check against is the operand's type before the widening
  // (the node's right child), else the node's own.
  const TypeRecord *t = node->Right && node->Right->Info.ident && node->Right->Info.ident->Type
                            ? node->Right->Info.ident->Type
                            : node->Type;
  const char *name = nullptr;
  switch (t ? t->Kind : 0) {
    case tyShortInt: name = "SYSTEM.!SHORTINT_BOUNDS"; break;
    case tyInteger: name = "SYSTEM.!INTEGER_BOUNDS"; break;
    case tyByte: name = "SYSTEM.!BYTE_BOUNDS"; break;
    case tyWord: name = "SYSTEM.!WORD_BOUNDS"; break;
    default: return;
  }
  // The bounds are a pair of words or dwords that the run-time library
  // keeps under a code label.
  std::string label = std::string(name) + (size == 2 ? "2" : "4");
  as_.Raw().EmitRRNamedLabel(mnBOUND, static_cast<RegNo>(out.Location.Reg), label);
}

}  // namespace tv
