// The x86 instruction encoder: the opcode row, operand-size prefix, ModRM,
// SIB, displacement and immediate of one instruction, written into an
// InstrBuffer.  It produces bytes only: the caller commits them to its code
// stream, lists them, completes the field the buffer marks open (a data
// symbol's displacement, the target of a forward jump) and keeps its
// register cache and allocator up to date.  The code generator drives it
// through its emitter; the inline assembler drives it directly.
//
// Bad operands end the compilation through the error sink (assembler
// errors) or Diagnostics (internal faults); neither returns.
#pragma once

#include <cstdint>

#include "support/asm_errors.h"
#include "support/diag.h"
#include "x86/mnemonics.h"
#include "x86/opcode_table.h"
#include "x86/operand.h"
#include "x86/registers.h"

namespace tv {

// A field of the instruction that its caller completes.
enum class OpenField : uint8_t {
  None,
  DataSymbol,  // the four-byte displacement of MemOperand::Symbol, at `openAt`
  NearJmp,     // E9 rel32 to a label further down (openAt 0: the instruction)
  NearJcc,     // 0F 8x rel32 to a label further down (openAt 0)
  ShortJump,   // the rel8 of the LOOP family (openAt: the rel8 byte)
};

// One instruction (at most 40 bytes).
struct InstrBuffer {
  uint8_t bytes[40];
  uint8_t len = 0;
  OpenField open = OpenField::None;
  uint8_t openAt = 0;

  void Clear() {
    len = 0;
    open = OpenField::None;
    openAt = 0;
  }
  void Put(uint8_t b) { bytes[len++] = b; }
  void Put16(uint32_t v) {
    Put(uint8_t(v));
    Put(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(v);
    Put16(v >> 16);
  }
  void MarkOpen(OpenField field, uint8_t at) {
    open = field;
    openAt = at;
  }
};

class Encoder {
 public:
  Encoder(Diagnostics &diag, AsmErrorSink &errors) : diag_(diag), errors_(errors) {}

  // Memory operands without a base register (absolute addresses) are
  // accepted inside a procedure only: their fields belong to it.
  void SetInProcedure(bool inside) { inProcedure_ = inside; }
  InstrBuffer &Buffer() { return buf_; }
  const InstrBuffer &Buffer() const { return buf_; }

  // Each form clears the buffer, encodes one instruction and returns its
  // length (0: nothing to emit, as for IMUL by 1).
  int MR(MnemonicId mn, const MemOperand &mem, RegNo reg);
  int MRScaled(MnemonicId mn, const MemOperand &mem, RegNo reg);
  int RM(MnemonicId mn, RegNo reg, const MemOperand &mem, bool scaled);
  int R(MnemonicId mn, RegNo reg);
  int RI(MnemonicId mn, RegNo reg, int32_t imm);
  // The four-byte immediate whatever the value (a field that receives an
  // address); MOV and the immediate group only.
  int RIWide(MnemonicId mn, RegNo reg, int32_t imm);
  int I(MnemonicId mn, int32_t imm, int size);
  int RR(MnemonicId mn, RegNo reg1, RegNo reg2);
  int M(MnemonicId mn, const MemOperand &mem, bool scaled);
  int MI(MnemonicId mn, const MemOperand &mem, int32_t imm, bool scaled);
  int S(MnemonicId mn);
  // A jump at code offset `here` to a label defined at `labelOffset`
  // (`known`) or further down (a placeholder, marked open).
  int Jump(MnemonicId mn, bool known, int32_t labelOffset, uint32_t here);
  // E8 rel32.
  int CallRel32(int32_t rel);

  // x87 forms.
  int Fpu(MnemonicId mn);
  // A memory operand of mem.Size bytes; `placeholder`: an absolute field
  // of four zero bytes that the caller completes.
  int FpuMemory(MnemonicId mn, const MemOperand &mem, bool placeholder);
  // Fails unless the operand is an x87 memory operand or a placeholder.
  void RequireFpuMemoryOperand(const OperandRecord &operand);
  int FpuScaled(MnemonicId mn, const MemOperand &mem);
  // ST(i) from the operand (Location.Disp = i), or FSTSW AX.
  int FpuST(MnemonicId mn, const OperandRecord &operand);
  // ST(a),ST when a != 0, else ST,ST(b).
  int FpuSTST(MnemonicId mn, int a, int b);

  static bool ScaledOperandValid(const MemOperand &mem);
  // Whether the x87 mnemonic has a memory form for an operand of `size`
  // bytes (its any-size form counts for every size).
  static bool HasFpuMemoryForm(MnemonicId mn, int size);
  // FSTSW AX in the operand form.
  static bool IsFstswAx(MnemonicId mn, const OperandRecord &operand) {
    return mn == mnFSTSW && operand.ValueKind == okRegister && operand.Location.Reg == rAX;
  }

 private:
  void PutSizedOpcode(const OpcodeRow &row, int size);
  void PutWideOpcode(const OpcodeRow &row, int size, uint8_t delta = 0);
  void PutAddress(int regField, const MemOperand &mem);
  void PutScaledAddress(int regField, const MemOperand &mem);
  void PutDisp32(const MemOperand &mem);
  void PutImmediate(int32_t imm, int size);
  void PutImmediateGroup(const OpcodeRow &row, RegNo reg, int32_t imm);
  void PutBackwardJump(const OpcodeRow &row, int32_t labelOffset, uint32_t here);
  void PutForwardJump(const OpcodeRow &row);
  void PutRowBytes(const OpcodeRow &row);
  [[noreturn]] void Fail(AsmErrorCode code, std::string_view detail) { errors_.AsmError(code, detail); }
  int Done() const { return buf_.len; }

  Diagnostics &diag_;
  AsmErrorSink &errors_;
  InstrBuffer buf_;
  bool inProcedure_ = false;
};

}  // namespace tv
