// Floating-point loads and stores as assignments need them: a value onto
// the coprocessor stack and back into memory (the floating-point
// operators come with the floating-point issue).
#include <cstring>

#include "codegen/gen.h"
#include "frontend/trees/trees.h"

namespace tv {

namespace {

bool IsIntMemory(int32_t k) { return k == okMemory || k == okMethodPointerMemory; }

}  // namespace

// The pool label of a Float number node's value.
int32_t CodeGenerator::FloatLabel(const CodeNode *node) {
  uint8_t bytes[10];
  std::memcpy(bytes, node->Info.real, sizeof bytes);
  const RoutineTrees t = module_.trees ? module_.trees->Trees() : RoutineTrees{};
  for (const FloatConstRecord *f = t.Floats; f; f = f->Next)
    if (std::memcmp(f->Bytes, bytes, sizeof bytes) == 0) return int32_t(f->Label);
  Internal("Float constant not pooled");
}

// Any numeric value onto the coprocessor stack.
void CodeGenerator::GenLoadFloat(OperandRecord &op) {
  MemOperand scratch{nullptr, 4, rEBP, scratch_};
  OperandRecord slot;
  slot.ValueKind = okFloatMemory;
  slot.Location = scratch;
  switch (op.ValueKind) {
    case okFpuTop: return;
    case okFloatConst: as_.EmitCoproLabel(mnFLD, op.Location.Reg); break;
    case okImmediate:
      as_.EmitMI(mnMOV, scratch, op.Location.Reg);
      slot.ValueSize = 4;
      as_.EmitCoproM(mnFILD, slot);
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
      if (IsIntMemory(op.ValueKind) && (op.ValueSize == 2 || op.ValueSize == 4)) {
        OperandRecord m = op;
        m.ValueKind = okFloatMemory;
        as_.EmitCoproM(mnFILD, m);
        FreeOperand(op);
        break;
      }
      LoadToRegister(op);
      Widen(op, 4, true);
      as_.EmitMR(mnMOV, scratch, op.Location.Reg);
      as_.Registers().FreeReg(op.Location.Reg);
      slot.ValueSize = 4;
      as_.EmitCoproM(mnFILD, slot);
      break;
    }
  }
  op = OperandRecord{};
  op.ValueKind = okFpuTop;
  op.ValueSize = 10;
  ++fpuDepth_;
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
    slot.Location = MemOperand{nullptr, 2, rEBP, scratch_};
    as_.EmitCoproM(mnFISTP, slot);
    int r = NewReg(1);
    as_.EmitRM(mnMOV, r, MemOperand{nullptr, 1, rEBP, scratch_});
    MemOperand m = target.Location;
    m.Size = 1;
    as_.EmitMR(mnMOV, m, r);
    as_.Registers().FreeReg(r);
  }
  --fpuDepth_;
  FreeOperand(target);
}

}  // namespace tv
