// The x87 forms of the emitter, and 10-byte constants at numbered labels.
#include "codegen/emit/emitter.h"
#include "x86/listing_text.h"

namespace tv {

int Emitter::EmitCopro(MnemonicId mn) {
  encoder_.Fpu(mn);
  if (CacheActive() && mn == mnFSTSW) cache_.Invalidate(rEAX);  // the form without operand stores into AX
  int n = Commit();
  if (Listing()) ListInstr(mn);
  return n;
}

// Checks the operand, then picks the encoding. A placeholder takes the unscaled path even if Scale
// is set, since its address is a plain four-byte field.
int Emitter::EmitCoproM(MnemonicId mn, const OperandRecord &operand) {
  encoder_.RequireFpuMemoryOperand(operand);
  MemOperand mem = operand.Location;  // the caller's operand stays as it is
  // The width is taken from ValueSize, because the encoder and the listing read it from the
  // MemOperand.
  mem.Size = operand.ValueSize;
  if (mem.Scale && operand.ValueKind != okPlaceholder) return CoproMSIB(mn, mem);
  return PutFpuMemory(mn, mem, operand.ValueKind == okPlaceholder);
}

// A placeholder is an absolute four-byte field that the caller completes.
int Emitter::PutFpuMemory(MnemonicId mn, const MemOperand &mem, bool placeholder) {
  encoder_.FpuMemory(mn, mem, placeholder);
  // Leaves before the cache, the address registers and the listing are handled; the caller sees to
  // the reference and the listing line, as EmitCoproLabel does.
  if (placeholder) return Commit();
  if (CacheActive()) CacheFpuStore(mn, mem);
  int n = CommitMemory(mem, rNone);
  if (Listing()) ListInstr(mn, std::string(listing::SizeWord(mem.Size)) + " " + listing::Address(mem));
  return n;
}

// A direct call bypasses the operand check of EmitCoproM and uses mem.Size as given.
int Emitter::CoproMSIB(MnemonicId mn, const MemOperand &mem) {
  encoder_.FpuScaled(mn, mem);
  if (CacheActive()) CacheFpuStore(mn, mem);
  int n = CommitMemory(mem, rNone);
  if (Listing()) ListInstr(mn, std::string(listing::SizeWord(mem.Size)) + " " + listing::Address(mem));
  return n;
}

int Emitter::EmitCoproST(MnemonicId mn, const OperandRecord &operand) {
  // FSTSW AX writes an integer register, so the cached content of EAX must go; the other forms
  // name a stack register, whose number is in Location.Disp.
  bool ax = Encoder::IsFstswAx(mn, operand);
  encoder_.FpuST(mn, operand);
  if (ax && CacheActive()) cache_.Invalidate(rEAX);
  int n = Commit();
  if (Listing()) ListInstr(mn, ax ? std::string(" AX") : " ST(" + std::to_string(operand.Location.Disp) + ")");
  return n;
}

// The listing shows one index only: a = 2 gives ST(2),ST and a = 0 with b = 3 gives ST,ST(3).
int Emitter::EmitCoproSTST(MnemonicId mn, int a, int b) {
  encoder_.FpuSTST(mn, a, b);
  int n = Commit();
  if (Listing())
    ListInstr(mn, a != 0 ? " ST(" + std::to_string(a) + "),ST" : " ST,ST(" + std::to_string(b) + ")");
  return n;
}

// FLD or FSTP of a 10-byte value at a numbered label.
int Emitter::EmitCoproLabel(MnemonicId mn, int32_t label) {
  if (!streams_.currentProc) AsmError(kAsmProcExpected, "");
  // Padding has to come before the instruction, since it shifts the offset from which the field is
  // computed.
  PadAbove(4088);
  OperandRecord placeholder;
  placeholder.ValueKind = okPlaceholder;
  placeholder.ValueSize = 10;
  int bytes = EmitCoproM(mn, placeholder);
  // The address is the last four bytes of the instruction: if codeOffset is 0x206 afterwards, the
  // field is at 0x202.
  uint32_t field = streams_.codeOffset - 4;
  int32_t l = 0;
  if (symbols_.FindLocalLabel(streams_.currentProc, label, l)) {
    // The patch needs a position in the pool and the record an offset in the code, so each
    // subtracts the 4 from its own counter. A label not yet defined is left to a reference
    // instead.
    PatchPoolDword(streams_.code.Position() - 4, CodeAddressValue(uint32_t(l)));
    RecordCodeAddress(field, uint32_t(l));
  } else {
    Refer(urLocalAddress, field)->TargetNumber = label;
  }
  if (Listing()) ListLine(listing::Instr(mn, " *!" + std::to_string(label)));
  return bytes;
}

}  // namespace tv
