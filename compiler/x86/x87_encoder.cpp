// The x87 encoder: no operand, memory operand (plain and scaled), ST(i)
// and two stack registers.
#include "x86/encoder.h"

namespace tv {

namespace {

constexpr const char *kIllegal = "Illegal Coprocessor command";

Form MemoryForm(int size) {
  switch (size) {
    case 2: return Form::FpuM16;
    case 4: return Form::FpuM32;
    case 8: return Form::FpuM64;
    case 10: return Form::FpuM80;
    default: return Form::kCount;
  }
}

// Tries the form for the exact operand size first, then the size-independent one. A size without a
// form of its own, such as 6, goes straight to FpuMAny, because kCount stands for "no sized form"
// here. Null means the mnemonic is not an FPU one or has no row for such an operand.
const OpcodeRow *FpuMemoryRow(int32_t mn, int size) {
  if (!IsFpuMnemonic(mn)) return nullptr;
  Form form = MemoryForm(size);
  const OpcodeRow *row = form == Form::kCount ? nullptr : FindOpcode(mn, form);
  return row ? row : FindOpcode(mn, Form::FpuMAny);
}

bool AcceptedMemoryKind(int32_t kind) {
  return kind == okPlaceholder || kind == okMemory || kind == okFloatMemory || kind == okCurrencyMemory ||
         kind == okCompMemory;
}

}  // namespace

bool Encoder::HasFpuMemoryForm(MnemonicId mn, int size) { return FpuMemoryRow(mn, size) != nullptr; }

void Encoder::RequireFpuMemoryOperand(const OperandRecord &operand) {
  if (!AcceptedMemoryKind(operand.ValueKind)) Fail(kAsmBadOperands, kIllegal);
}

int Encoder::Fpu(MnemonicId mn) {
  buf_.Clear();
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, Form::FpuNone) : nullptr;
  if (!row) Fail(kAsmBadOperands, kIllegal);
  PutRowBytes(*row);
  return Done();
}

int Encoder::FpuMemory(MnemonicId mn, const MemOperand &mem, bool placeholder) {
  buf_.Clear();
  const OpcodeRow *row = FpuMemoryRow(mn, mem.Size);
  if (!row) Fail(kAsmBadOperands, kIllegal);
  buf_.Put(row->op[0]);
  if (placeholder) {
    // ModRM with mod 00 and r/m 101 means a bare 32-bit displacement, so four zero bytes follow;
    // digit 3 gives (3 << 3) | 5 = 0x1D.
    buf_.Put(uint8_t((row->digit << 3) | 5));
    buf_.Put32(0);
    return Done();
  }
  if (mem.Reg == rNone && (!mem.Symbol || !inProcedure_)) Fail(kAsmBadOperands, std::string(kIllegal) + ":" + MnemonicName(mn));
  if (!IsReg32(mem.Reg) && mem.Reg != rNone) Fail(kAsmBadOperands, std::string(kIllegal) + ":" + MnemonicName(mn));
  PutAddress(row->digit, mem);
  return Done();
}

int Encoder::FpuScaled(MnemonicId mn, const MemOperand &mem) {
  buf_.Clear();
  const OpcodeRow *row = FpuMemoryRow(mn, mem.Size);
  if (!row) Fail(kAsmBadOperands, kIllegal);
  if (!ScaledOperandValid(mem)) Fail(kAsmBadOperands, std::string("Illegal CoproMSIB:") + MnemonicName(mn));
  buf_.Put(row->op[0]);
  PutScaledAddress(row->digit, mem);
  return Done();
}

int Encoder::FpuST(MnemonicId mn, const OperandRecord &operand) {
  buf_.Clear();
  // This form is the fixed pair DF E0 with no register number to add, so it returns before the
  // ST(i) checks.
  if (IsFstswAx(mn, operand)) {
    buf_.Put(0xDF);
    buf_.Put(0xE0);
    return Done();
  }
  int i = operand.Location.Disp;
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, Form::FpuST) : nullptr;
  if (!row || operand.ValueKind != okFpuTop || i < 0 || i > 7) Fail(kAsmBadOperands, kIllegal);
  buf_.Put(row->op[0]);
  // The register number fills the low three bits of the second byte, hence the 0 to 7 limit: a
  // base of 0xC0 with i = 3 gives 0xC3.
  buf_.Put(uint8_t(row->op[1] + i));
  return Done();
}

int Encoder::FpuSTST(MnemonicId mn, int a, int b) {
  buf_.Clear();
  // A nonzero a selects the ST(i),ST form and supplies i; otherwise b supplies it for ST,ST(i).
  // The pair 0, 3 gives i = 3, while 0, 0 leaves i = 0, which the range check refuses.
  Form form = a != 0 ? Form::FpuSTiST : Form::FpuSTSTi;
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, form) : nullptr;
  if (!row) Fail(kAsmBadOperands, std::string(MnemonicName(mn)) + kIllegal);
  int i = a != 0 ? a : b;
  if (i < 1 || i > 7) Fail(kAsmBadOperands, kIllegal);
  buf_.Put(row->op[0]);
  buf_.Put(uint8_t(row->op[1] + i));
  return Done();
}

}  // namespace tv
