// The x87 encoder: no operand, memory operand (plain and scaled), ST(i),
// two stack registers, and 10-byte constants at numbered labels.
#include "codegen/assembler.h"
#include "x86/listing_text.h"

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

int Assembler::EmitCopro(int32_t mn) {
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, Form::FpuNone) : nullptr;
  if (!row) AsmError(3, kIllegal);
  if (CacheActive() && mn == mnFSTSW) cache_.Invalidate(rEAX);  // the form without operand stores into AX
  for (int i = 0; i < row->len; ++i) buf_.Put(row->op[i]);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn));
  return n;
}

int Assembler::EmitCoproM(int32_t mn, const OperandRecord &operand) {
  if (!AcceptedMemoryKind(operand.ValueKind)) AsmError(3, kIllegal);
  MemOperand mem = operand.Location;  // the caller's operand stays as it is
  mem.Size = operand.ValueSize;
  if (mem.Scale && operand.ValueKind != okPlaceholder) return CoproMSIB(mn, mem);
  return EncodeFpuMemory(mn, mem, operand.ValueKind == okPlaceholder);
}

int Assembler::EncodeFpuMemory(int32_t mn, MemOperand mem, bool placeholder) {
  const OpcodeRow *row = FpuMemoryRow(mn, mem.Size);
  if (!row) AsmError(3, kIllegal);
  buf_.Put(row->op[0]);
  if (placeholder) {
    // An absolute four-byte field that the caller completes.
    buf_.Put(uint8_t((row->digit << 3) | 5));
    buf_.Put32(0);
    return Commit();
  }
  if (mem.Reg == rNone && (!mem.Symbol || !streams_.currentProc))
    AsmError(3, std::string(kIllegal) + ":" + MnemonicName(mn));
  if (!IsReg32(mem.Reg) && mem.Reg != rNone) AsmError(3, std::string(kIllegal) + ":" + MnemonicName(mn));
  if (CacheActive()) CacheFpuStore(mn, mem);
  PutAddress(row->digit, mem);
  FreeAddressRegs(mem, rNone);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(listing::SizeWord(mem.Size)) + " " + listing::Address(mem)));
  return n;
}

int Assembler::CoproMSIB(int32_t mn, const MemOperand &mem) {
  const OpcodeRow *row = FpuMemoryRow(mn, mem.Size);
  if (!row) AsmError(3, kIllegal);
  if (!ScaledOperandValid(mem)) AsmError(3, std::string("Illegal CoproMSIB:") + MnemonicName(mn));
  if (CacheActive()) CacheFpuStore(mn, mem);
  buf_.Put(row->op[0]);
  PutScaledAddress(row->digit, mem);
  FreeAddressRegs(mem, rNone);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(listing::SizeWord(mem.Size)) + " " + listing::Address(mem)));
  return n;
}

int Assembler::EmitCoproST(int32_t mn, const OperandRecord &operand) {
  if (mn == mnFSTSW && operand.ValueKind == okRegister && operand.Location.Reg == rAX) {
    if (CacheActive()) cache_.Invalidate(rEAX);
    buf_.Put(0xDF);
    buf_.Put(0xE0);
    if (!Listing()) return Commit();
    CommitListed(Line(mn, " AX"));
    return 2;
  }
  int i = operand.Location.Disp;
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, Form::FpuST) : nullptr;
  if (!row || operand.ValueKind != okFpuTop || i < 0 || i > 7) AsmError(3, kIllegal);
  buf_.Put(row->op[0]);
  buf_.Put(uint8_t(row->op[1] + i));
  if (!Listing()) return Commit();
  CommitListed(Line(mn, " ST(" + std::to_string(i) + ")"));
  return 2;
}

int Assembler::EmitCoproSTST(int32_t mn, int a, int b) {
  Form form = a != 0 ? Form::FpuSTiST : Form::FpuSTSTi;
  const OpcodeRow *row = IsFpuMnemonic(mn) ? FindOpcode(mn, form) : nullptr;
  if (!row) AsmError(3, std::string(MnemonicName(mn)) + kIllegal);
  int i = a != 0 ? a : b;
  if (i < 1 || i > 7) AsmError(3, kIllegal);
  buf_.Put(row->op[0]);
  buf_.Put(uint8_t(row->op[1] + i));
  if (!Listing()) return Commit();
  std::string regs = a != 0 ? " ST(" + std::to_string(a) + "),ST" : " ST,ST(" + std::to_string(b) + ")";
  CommitListed(Line(mn, regs));
  return 2;
}

// FLD or FSTP of a 10-byte value at a numbered label.
int Assembler::EmitCoproLabel(int32_t mn, int32_t label) {
  if (!streams_.currentProc) AsmError(16, "");
  PadAbove(4088);
  OperandRecord placeholder;
  placeholder.ValueKind = okPlaceholder;
  placeholder.ValueSize = 10;
  int bytes = EmitCoproM(mn, placeholder);
  uint32_t field = streams_.codeOffset - 4;
  int32_t l = 0;
  if (FindLocalLabel(streams_.currentProc, label, l)) {
    PatchPoolDword(streams_.code.Position() - 4, CodeAddressValue(uint32_t(l)));
    RecordCodeAddress(field, uint32_t(l));
  } else {
    AddUndefRef(urLocalAddress, field)->TargetNumber = label;
  }
  if (Listing()) ListLine(Line(mn, " *!" + std::to_string(label)));
  return bytes;
}

}  // namespace tv
