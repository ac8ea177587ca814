// The integer instruction encoder: opcode from the opcode table, operand
// size prefix, ModRM, SIB, displacement and immediate of one instruction.
#include "x86/encoder.h"

namespace tv {

namespace {

// Turns a mnemonic and its operands into machine bytes, one instruction at a time. Each public
// form clears the shared buffer, looks up the opcode row for its mnemonic and operand form, checks
// sizes and addresses, then appends bytes through the Put helpers in the order the processor reads
// them: prefix, opcode, ModRM, SIB, displacement, immediate. The row's kind picks the encoding.
// The buffer holds just the latest instruction, so a caller must take its bytes and its open field
// before calling another form. The other state is the in-procedure flag, which decides whether
// absolute addresses are accepted.
constexpr uint8_t ModRM(int mod, int reg, int rm) { return uint8_t((mod << 6) | ((reg & 7) << 3) | (rm & 7)); }
constexpr uint8_t RegModRM(int reg, int rm) { return ModRM(3, reg, rm); }

// Must be checked before PutSizedOpcode or PutImmediate: both treat a size other than 1 or 2 as
// four bytes and would encode it without complaint.
bool ValidSize(int size) { return size == 1 || size == 2 || size == 4; }
// Lets rNone through as an absolute address; the unscaled forms test separately whether such an
// operand has a symbol and lies inside a procedure.
bool ValidAddressReg(int r) { return IsReg32(r) || r == rNone; }

// The two-bit SIB scale is the base-2 logarithm of the factor. The default stands for 8 and relies
// on ScaledOperandValid having rejected other factors.
uint8_t ScaleBits(int scale) {
  switch (scale) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

std::string MN(int32_t mn) { return MnemonicName(mn); }

// The details of operand errors: each names the check that failed.
constexpr const char *kDetailMRScaledSize = "MRSIB";    // memory,register scaled: register not 1, 2 or 4 bytes (byte: word-only row)
constexpr const char *kDetailRMScaledSize = "RMSIB 2";  // register,memory scaled: register not 1, 2 or 4 bytes
constexpr const char *kDetailRMSize = "RM";             // register,memory: register not 1, 2 or 4 bytes
constexpr const char *kDetailBoundByte = "RMSIB";       // BOUND with a byte register
constexpr const char *kDetailRSize = "R";               // one register, group row: not 1, 2 or 4 bytes
constexpr const char *kDetailRIGroupSize = "RI2";       // MOV or immediate group with a register not 1, 2 or 4 bytes
constexpr const char *kDetailRIShiftSize = "RI";        // shift by an immediate: register not 1, 2 or 4 bytes
constexpr const char *kDetailRRMoveSize = "RR";         // MOV reg,reg: not 1, 2 or 4 bytes
constexpr const char *kDetailRRSize = "RR2";            // other reg,reg rows and shifts by CL: not 1, 2 or 4 bytes
constexpr const char *kDetailMovExtTarget = "2";        // MOVSX/MOVZX: target a byte, or neither 2 nor 4 bytes
constexpr const char *kDetailMovExtWordSource = "4";    // MOVSX/MOVZX into a word: source not a byte
constexpr const char *kDetailMovExtDwordSource = "3";   // MOVSX/MOVZX into a dword: source neither a byte nor a word
constexpr const char *kDetailShiftCount = "1";          // shift by a register other than CL

}  // namespace

// ---- shared steps ----------------------------------------------------------

// b for one byte, 66 (b+1) for two, (b+1) for four.
void Encoder::PutSizedOpcode(const OpcodeRow &row, int size) {
  // The prefix has to precede the whole opcode, including a 0F escape byte. The size then changes
  // the last opcode byte only, so a multi-byte row keeps its leading bytes.
  if (size == 2) buf_.Put(0x66);
  for (int i = 0; i + 1 < row.len; ++i) buf_.Put(row.op[i]);
  buf_.Put(uint8_t(row.op[row.len - 1] + (size == 1 ? 0 : 1)));
}

// For opcodes without a byte form: the size selects the prefix only. The delta is added to the
// last opcode byte and carries a register code or the step to the word-source opcode of MOVSX and
// MOVZX.
void Encoder::PutWideOpcode(const OpcodeRow &row, int size, uint8_t delta) {
  if (size == 2) buf_.Put(0x66);
  for (int i = 0; i + 1 < row.len; ++i) buf_.Put(row.op[i]);
  buf_.Put(uint8_t(row.op[row.len - 1] + delta));
}

void Encoder::PutRowBytes(const OpcodeRow &row) {
  for (int i = 0; i < row.len; ++i) buf_.Put(row.op[i]);
}

// Writes the low bytes in little-endian order and drops the rest without a range check: -1 with
// size 2 gives FF FF.
void Encoder::PutImmediate(int32_t imm, int size) {
  if (size == 1) buf_.Put(uint8_t(imm));
  else if (size == 2) buf_.Put16(uint32_t(imm));
  else buf_.Put32(uint32_t(imm));
}

// The four-byte displacement field; a data label's is completed by the
// caller.
void Encoder::PutDisp32(const MemOperand &mem) {
  // Marked before the field is written, while the buffer length is still the index of the first
  // displacement byte.
  if (mem.Symbol) buf_.MarkOpen(OpenField::DataSymbol, buf_.len);
  buf_.Put32(uint32_t(mem.Disp));
}

void Encoder::PutAddress(int regField, const MemOperand &mem) {
  if (mem.Reg == rNone) {
    // With mod 0, rm 5 means a bare 32-bit address and not EBP.
    buf_.Put(ModRM(0, regField, 5));
    PutDisp32(mem);
    return;
  }
  int rm = RegCode(mem.Reg);
  int mod;
  // A symbol forces the four-byte form even when Disp is small, because the caller completes all
  // four bytes. EBP without displacement gets a zero byte, since mod 0 with rm 5 would mean an
  // absolute address. Example: [EBP-8] with register field 0 gives mod 1, so the bytes are 45 F8.
  if (mem.Symbol) mod = 2;
  else if (mem.Disp != 0 && mem.Disp >= -126 && mem.Disp <= 126) mod = 1;  // not 127: kept as always
  else if (mem.Disp != 0) mod = 2;
  else if (mem.Reg == rEBP) mod = 1;
  else mod = 0;
  buf_.Put(ModRM(mod, regField, rm));
  // Code 4 in rm announces a SIB byte, so ESP can only be named inside one. 24 means no index and
  // base ESP, and it must come before the displacement.
  if (rm == 4) buf_.Put(0x24);  // base ESP needs a SIB byte
  if (mod == 1) buf_.Put(uint8_t(mem.Disp));
  else if (mod == 2) PutDisp32(mem);
}

bool Encoder::ScaledOperandValid(const MemOperand &mem) {
  bool scaleOk = mem.Scale == 1 || mem.Scale == 2 || mem.Scale == 4 || mem.Scale == 8;
  // ESP cannot be an index: its code means "no index".
  return scaleOk && IsReg32(mem.Reg) && mem.Reg != rESP && ValidAddressReg(mem.BaseReg);
}

// The scaled form always carries a four-byte displacement.  Without a base
// the SIB base 101 means "no base"; the caller's operand is left as it is.
void Encoder::PutScaledAddress(int regField, const MemOperand &mem) {
  // Example: [ECX4+EBX+8] has scale bits 2, index 1 and base 3, so the SIB byte is 8B. With
  // register field 0 the ModRM byte is 84, and 08 00 00 00 follows.
  uint8_t sib = uint8_t((ScaleBits(mem.Scale) << 6) | (RegCode(mem.Reg) << 3));
  // Base code 5 means "no base" under mod 0 only. Under mod 2 it is a real EBP, so the two
  // branches must not share a mod value.
  if (mem.BaseReg == rNone) {
    buf_.Put(ModRM(0, regField, 4));
    buf_.Put(uint8_t(sib | 5));
  } else {
    buf_.Put(ModRM(2, regField, 4));
    buf_.Put(uint8_t(sib | RegCode(mem.BaseReg)));
  }
  PutDisp32(mem);
}

// ---- memory <- register ----------------------------------------------------

int Encoder::MR(MnemonicId mn, const MemOperand &mem, RegNo reg) {
  // The register goes into the ModRM reg field and the memory operand into rm. Bad operands count
  // as internal faults here and go to Diagnostics, whereas MRScaled reports the same kinds of
  // check as assembler errors.
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::MR);
  if (!row || (mem.Reg == rNone && !mem.Symbol) || !ValidAddressReg(mem.Reg))
    diag_.FatalError(kErrInternal256, "Illegal EmitMR:" + MN(mn));
  int size = RegSize(reg);
  // A Wide row has no byte opcode, so a byte register would otherwise be encoded as a dword one.
  if (!ValidSize(size) || (row->kind == RowKind::Wide && size == 1))
    diag_.FatalError(kErrInternal256, "Illegal operand sizes");
  if (mem.Reg == rNone && !inProcedure_) Fail(kAsmInternal, "Command outside proc:" + MN(mn));
  if (row->kind == RowKind::Wide) PutWideOpcode(*row, size);
  else PutSizedOpcode(*row, size);
  PutAddress(RegCode(reg), mem);
  return Done();
}

int Encoder::MRScaled(MnemonicId mn, const MemOperand &mem, RegNo reg) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::MR);
  // Also establishes the factor and the index register that PutScaledAddress relies on without
  // testing them again.
  if (!row || !ScaledOperandValid(mem)) Fail(kAsmBadOperands, "Illegal EmitMRSIB:" + MN(mn));
  int size = RegSize(reg);
  if (!ValidSize(size) || (row->kind == RowKind::Wide && size == 1)) Fail(kAsmSizeMismatch, kDetailMRScaledSize);
  if (row->kind == RowKind::Wide) PutWideOpcode(*row, size);
  else PutSizedOpcode(*row, size);
  PutScaledAddress(RegCode(reg), mem);
  return Done();
}

// ---- register <- memory ----------------------------------------------------

int Encoder::RM(MnemonicId mn, RegNo reg, const MemOperand &mem, bool scaled) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::RM);
  std::string illegal = (scaled ? "Illegal EmitRMSIB:" : "Illegal EmitRM:") + MN(mn);
  if (!row) Fail(kAsmBadOperands, illegal);
  // An unscaled operand without a register must be inside a procedure and must name a symbol;
  // BOUND alone may use a plain number as its address.
  if (scaled) {
    if (!ScaledOperandValid(mem)) Fail(kAsmBadOperands, illegal);
  } else if (!ValidAddressReg(mem.Reg) || (mem.Reg == rNone && ((!mem.Symbol && mn != mnBOUND) || !inProcedure_))) {
    Fail(kAsmBadOperands, illegal);
  }
  int size = RegSize(reg);
  if (!ValidSize(size)) Fail(kAsmSizeMismatch, scaled ? kDetailRMScaledSize : kDetailRMSize);
  switch (row->kind) {
    case RowKind::Sized:
      PutSizedOpcode(*row, size);
      break;
    case RowKind::Wide:
      if (size == 1) Fail(kAsmOperandSize, mn == mnBOUND ? kDetailBoundByte : "");
      PutWideOpcode(*row, size);
      break;
    default:  // MOVSX, MOVZX
      if (size == 1) Fail(kAsmOperandSize, "");
      // The last opcode byte tells the source width: as it stands for a byte, one higher for a
      // word. MOVZX into a dword register thus goes from 0F B6 to 0F B7 when the memory operand
      // has 2 bytes.
      PutWideOpcode(*row, size, size == 4 && mem.Size == 2 ? 1 : 0);
      break;
  }
  if (scaled) PutScaledAddress(RegCode(reg), mem);
  else PutAddress(RegCode(reg), mem);
  return Done();
}

// ---- one register ----------------------------------------------------------

int Encoder::R(MnemonicId mn, RegNo reg) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::R);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitR:" + MN(mn));
  int size = RegSize(reg);
  int code = RegCode(reg);
  switch (row->kind) {
    case RowKind::Group:
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, kDetailRSize);
      // The register is the rm operand here; the reg field holds the row's digit, which selects
      // the operation within the opcode group.
      PutSizedOpcode(*row, size);
      buf_.Put(RegModRM(row->digit, code));
      break;
    case RowKind::PlusReg:
      if (size != 2 && size != 4) Fail(kAsmOperandSize, "");
      // The register code is part of the opcode and no ModRM byte follows: a row of 50 with ECX,
      // code 1, gives 51.
      PutWideOpcode(*row, size, uint8_t(code));
      break;
    default:  // SETcc
      if (size != 1) Fail(kAsmOperandSize, "");
      // Size 4 is passed only to keep the 66 prefix out, as the operand is a byte. The processor
      // ignores the reg field of SETcc, so repeating the code there changes nothing; rm names the
      // target.
      PutWideOpcode(*row, 4);
      buf_.Put(RegModRM(code, code));
      break;
  }
  return Done();
}

// ---- register, immediate ---------------------------------------------------

int Encoder::RI(MnemonicId mn, RegNo reg, int32_t imm) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::RI);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitRI:" + MN(mn));
  int size = RegSize(reg);
  int code = RegCode(reg);
  switch (row->kind) {
    case RowKind::MovImm:
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, kDetailRIGroupSize);
      if (size == 2) buf_.Put(0x66);
      // The register code sits in the low three bits of the opcode, so this form has no ModRM
      // byte: MOV ECX,5 gives B9 05 00 00 00.
      buf_.Put(uint8_t((size == 1 ? 0xB0 : 0xB8) + code));
      PutImmediate(imm, size);
      break;
    case RowKind::Group:
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, kDetailRIGroupSize);
      PutImmediateGroup(*row, reg, imm);
      break;
    case RowKind::Shift:
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, kDetailRIShiftSize);
      if (size == 2) buf_.Put(0x66);
      // A count of 1 has its own opcode without a count byte, one byte shorter. With EAX and digit
      // 4, a count of 1 gives D1 E0 and a count of 3 gives C1 E0 03.
      buf_.Put(uint8_t((imm == 1 ? 0xD0 : 0xC0) + (size == 1 ? 0 : 1)));
      buf_.Put(RegModRM(row->digit, code));
      if (imm != 1) buf_.Put(uint8_t(imm));
      break;
    case RowKind::BitTest:
      if (size != 2 && size != 4) Fail(kAsmOperandSize, "");
      PutWideOpcode(*row, size);
      buf_.Put(RegModRM(row->digit, code));
      // The bit number is one byte whatever the register size.
      buf_.Put(uint8_t(imm));
      break;
    default:  // IMUL reg,reg,imm
      if (size != 2 && size != 4) Fail(kAsmBadOperands, "Illegal EmitRI:" + MN(mn));
      // Multiplying by 1 leaves the register as it is, so the buffer stays empty and the length is
      // 0. The size check comes first, so a bad register fails even then.
      if (imm == 1) return 0;
      PutWideOpcode(*row, size);
      // The instruction takes separate target and source registers; both fields name the same one.
      buf_.Put(RegModRM(code, code));
      PutImmediate(imm, size);
      break;
  }
  return Done();
}

// The immediate group: 83 /d ib for 0..127 with a 4-byte register (never
// for negative values), the accumulator's short opcodes, else 80/81 /d.
void Encoder::PutImmediateGroup(const OpcodeRow &row, RegNo reg, int32_t imm) {
  int size = RegSize(reg);
  bool accumulator = (reg == rAL || reg == rAX || reg == rEAX);
  // Tested before the accumulator form because it is shorter: three bytes against five for EAX.
  // The processor sign-extends the byte, so 127 is the largest positive value that fits. With
  // digit 0 and ECX, 5 gives 83 C1 05, while 200 needs 81 C1 C8 00 00 00.
  if (size == 4 && (row.flags & kImm8Small) && imm >= 0 && imm <= 127) {
    buf_.Put(0x83);
    buf_.Put(RegModRM(row.digit, RegCode(reg)));
    buf_.Put(uint8_t(imm));
  } else if (accumulator && (row.flags & (size == 4 ? kAccDword : kAccShort))) {
    // The row's flags say for which accumulator sizes the short opcode may be used: one flag for
    // EAX, another for AL and AX. It has no ModRM byte.
    if (size == 2) buf_.Put(0x66);
    buf_.Put(uint8_t(row.acc + (size == 1 ? 0 : 1)));
    PutImmediate(imm, size);
  } else {
    PutSizedOpcode(row, size);
    buf_.Put(RegModRM(row.digit, RegCode(reg)));
    PutImmediate(imm, size);
  }
}

int Encoder::RIWide(MnemonicId mn, RegNo reg, int32_t imm) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::RI);
  // Shifts, bit tests and IMUL are refused because their encodings here do not promise a four-byte
  // field; so are registers of other sizes.
  if (!row || (row->kind != RowKind::MovImm && row->kind != RowKind::Group) || RegSize(reg) != 4)
    Fail(kAsmBadOperands, "Illegal EmitRI:" + MN(mn));
  int code = RegCode(reg);
  if (row->kind == RowKind::MovImm) {
    buf_.Put(uint8_t(0xB8 + code));
  } else if (reg == rEAX && (row->flags & kAccDword)) {
    buf_.Put(uint8_t(row->acc + 1));
  } else {
    PutSizedOpcode(*row, 4);
    buf_.Put(RegModRM(row->digit, code));
  }
  buf_.Put32(uint32_t(imm));
  return Done();
}

// ---- immediate -------------------------------------------------------------

int Encoder::I(MnemonicId mn, int32_t imm, int size) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::I);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitI:" + MN(mn));
  if (mn == mnPUSH) {
    if (!ValidSize(size)) Fail(kAsmBadOperands, "Illegal EmitI:" + MN(mn));
    // PUSH has three encodings: 6A ib, 66 68 iw and 68 id. The prefix must be out before the
    // shared 68 is written.
    if (size == 1) buf_.Put(0x6A);
    else if (size == 2) buf_.Put(0x66);
    if (size != 1) buf_.Put(0x68);
    PutImmediate(imm, size);
  } else {
    // Rows other than PUSH take one opcode byte and a 16-bit immediate; the size argument is not
    // looked at, and higher bits of the value are dropped.
    buf_.Put(row->op[0]);
    buf_.Put16(uint32_t(imm));
  }
  return Done();
}

// ---- register <- register --------------------------------------------------

int Encoder::RR(MnemonicId mn, RegNo reg1, RegNo reg2) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::RR);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitRR:" + MN(mn));
  int size = RegSize(reg1);
  int size2 = RegSize(reg2);
  int c1 = RegCode(reg1), c2 = RegCode(reg2);
  switch (row->kind) {
    case RowKind::Sized:
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, mn == mnMOV ? kDetailRRMoveSize : kDetailRRSize);
      PutSizedOpcode(*row, size);
      // The source goes into the reg field and the target into rm, so the row must hold the opcode
      // that stores a register into r/m. With a row of 88, MOV EAX,ECX gives 89 C8.
      buf_.Put(RegModRM(c2, c1));
      break;
    case RowKind::Wide:  // BSF, BSR, BT group
      if (size != 2 && size != 4) Fail(kAsmSizeMismatch, "");
      PutWideOpcode(*row, size);
      // The bit-test instructions take the bit number from the reg field and the tested register
      // from rm, while the bit scans have their target in the reg field. The flag tells the two
      // layouts apart.
      buf_.Put((row->flags & kRegIsSource) ? RegModRM(c2, c1) : RegModRM(c1, c2));
      break;
    case RowKind::MovExt:
      if (size == 1) Fail(kAsmIllegalInstruction, kDetailMovExtTarget);
      if (size == 2 && size2 != 1) Fail(kAsmIllegalInstruction, kDetailMovExtWordSource);
      if (size == 4 && size2 != 1 && size2 != 2) Fail(kAsmIllegalInstruction, kDetailMovExtDwordSource);
      // Catches the remaining target sizes; it comes after the source checks, which apply to word
      // and dword targets only.
      if (size != 2 && size != 4) Fail(kAsmIllegalInstruction, kDetailMovExtTarget);
      // A word target has passed the check for a byte source, so only a dword target can need the
      // higher opcode.
      PutWideOpcode(*row, size, size == 4 && size2 == 2 ? 1 : 0);
      buf_.Put(RegModRM(c1, c2));
      break;
    default:  // shifts and rotates by CL
      if (reg2 != rCL) Fail(kAsmIllegalInstruction, kDetailShiftCount);
      if (!ValidSize(size)) Fail(kAsmSizeMismatch, kDetailRRSize);
      if (size == 2) buf_.Put(0x66);
      // The count is implied by the opcode, so CL appears nowhere in the bytes and the reg field
      // is free for the digit that selects the shift.
      buf_.Put(uint8_t(0xD2 + (size == 1 ? 0 : 1)));
      buf_.Put(RegModRM(row->digit, c1));
      break;
  }
  return Done();
}

// ---- one memory operand ----------------------------------------------------

int Encoder::M(MnemonicId mn, const MemOperand &mem, bool scaled) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::M);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitM(SIB 3):");
  std::string sib = "Illegal EmitMSIB:" + MN(mn);
  if (!ValidSize(mem.Size)) Fail(kAsmBadOperands, scaled ? sib : "Illegal EmitM (1):" + MN(mn));
  // These checks all run before the first opcode byte is written. The operand size comes from the
  // memory operand itself, as there is no register to take it from.
  if ((row->flags & kDwordOnly) && mem.Size != 4) Fail(kAsmBadOperands, scaled ? sib : "Illegal EmitM (2):" + MN(mn));
  if (row->kind == RowKind::Wide && mem.Size == 1) Fail(kAsmBadOperands, "Illegal EmitM(SIB 1):");
  if (row->kind == RowKind::Setcc && mem.Size != 1) Fail(kAsmBadOperands, "Illegal EmitM(SIB 2):");
  if (scaled) {
    if (!ScaledOperandValid(mem)) Fail(kAsmBadOperands, sib);
  } else {
    if (!ValidAddressReg(mem.Reg) || (mem.Reg == rNone && !mem.Symbol)) Fail(kAsmBadOperands, "Illegal EmitM (3):" + MN(mn));
    if (mem.Reg == rNone && !inProcedure_) Fail(kAsmBadOperands, "Illegal EmitM (4):" + MN(mn));
  }
  // A SETcc row has a byte operand and one fixed opcode; passing 4 there leaves that opcode
  // unchanged and without a prefix.
  if (row->kind == RowKind::Group) PutSizedOpcode(*row, mem.Size);
  else if (row->kind == RowKind::Wide) PutWideOpcode(*row, mem.Size);
  else PutWideOpcode(*row, 4);
  // No register operand exists, so the reg field carries the row's digit.
  if (scaled) PutScaledAddress(row->digit, mem);
  else PutAddress(row->digit, mem);
  return Done();
}

// ---- memory, immediate -----------------------------------------------------

int Encoder::MI(MnemonicId mn, const MemOperand &mem, int32_t imm, bool scaled) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::MI);
  std::string illegal = (scaled ? "Illegal EmitMISIB:" : "Illegal EmitMI:") + MN(mn);
  if (!row || (row->kind == RowKind::BitTest && mem.Size == 1)) Fail(kAsmBadOperands, illegal);
  if (scaled) {
    if (!ScaledOperandValid(mem)) Fail(kAsmBadOperands, illegal);
  } else if (!ValidAddressReg(mem.Reg) || (mem.Reg == rNone && (!mem.Symbol || !inProcedure_))) {
    Fail(kAsmBadOperands, illegal);
  }
  if (!ValidSize(mem.Size)) Fail(kAsmSizeMismatch, "");
  if (row->kind == RowKind::BitTest) PutWideOpcode(*row, mem.Size);
  else PutSizedOpcode(*row, mem.Size);
  if (scaled) PutScaledAddress(row->digit, mem);
  else PutAddress(row->digit, mem);
  // Only a Group row has an immediate as wide as its operand; the other kinds take a one-byte
  // count or bit number. The immediate follows the displacement, so a symbol's open field is not
  // at the end of the instruction and has to be found through openAt.
  PutImmediate(imm, row->kind == RowKind::Group ? mem.Size : 1);
  return Done();
}

// ---- no operand ------------------------------------------------------------

int Encoder::S(MnemonicId mn) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::S);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitS:" + MN(mn));
  // The row is written as it stands: no prefix or width is derived, so anything the instruction
  // needs must already be in its bytes.
  PutRowBytes(*row);
  return Done();
}

// ---- jumps and calls -------------------------------------------------------

// A jump to a label already defined at `l`: short when it lies less than
// 120 bytes back.
void Encoder::PutBackwardJump(const OpcodeRow &row, int32_t l, uint32_t here) {
  int32_t p = int32_t(here);
  // The subtraction is done in 64 bits so that distant offsets cannot overflow. A distance of 119
  // gives -121 for a two-byte jump, which fits a signed byte; from 120 on the near form is used.
  bool isShort = int64_t(p) - l < 120;
  switch (row.kind) {
    case RowKind::JmpRel:
      buf_.Put(isShort ? 0xEB : 0xE9);
      // Displacements count from the end of the instruction, so its own length is subtracted: 2
      // for a short jump, 5 for E9 and 6 for a near conditional jump. From 100 back to 40 the byte
      // is 40-100-2 = -62, or C2.
      if (isShort) buf_.Put(uint8_t(l - p - 2));
      else buf_.Put32(uint32_t(l - p - 5));
      break;
    case RowKind::Jcc:
      if (isShort) {
        buf_.Put(row.op[0]);
        buf_.Put(uint8_t(l - p - 2));
      } else {
        buf_.Put(0x0F);
        // The near opcodes lie 10 hex above the short ones, behind a 0F escape: JE is 74 short and
        // 0F 84 near.
        buf_.Put(uint8_t(row.op[0] + 0x10));
        buf_.Put32(uint32_t(l - p - 6));
      }
      break;
    default:  // LOOP family: short only
      // These instructions have no near form to fall back on.
      if (!isShort) Fail(kAsmLoopRange, "");
      PutRowBytes(row);
      // The row's length is counted in because an opcode may have a prefix byte in front; the
      // extra 1 is the displacement byte itself.
      buf_.Put(uint8_t(l - p - 1 - row.len));
      break;
  }
}

// A jump to a label further down: near with a placeholder (the LOOP family
// short).
void Encoder::PutForwardJump(const OpcodeRow &row) {
  // The distance is not known yet, so the form with full reach is chosen. Its length is final, so
  // code after it keeps its offset when the caller fills in the target.
  switch (row.kind) {
    case RowKind::JmpRel:
      buf_.MarkOpen(OpenField::NearJmp, 0);
      buf_.Put(0xE9);
      buf_.Put32(0);
      break;
    case RowKind::Jcc:
      buf_.MarkOpen(OpenField::NearJcc, 0);
      buf_.Put(0x0F);
      buf_.Put(uint8_t(row.op[0] + 0x10));
      buf_.Put32(0);
      break;
    default:
      buf_.MarkOpen(OpenField::ShortJump, uint8_t(row.len - 1));
      PutRowBytes(row);
      // One signed byte is all the room there is, so the label must end up at most 127 bytes past
      // the end of this instruction.
      buf_.Put(0);
      break;
  }
}

// With an unknown label, labelOffset and here are ignored and play no part in the bytes.
int Encoder::Jump(MnemonicId mn, bool known, int32_t labelOffset, uint32_t here) {
  buf_.Clear();
  const OpcodeRow *row = FindOpcode(mn, Form::Jump);
  if (!row) Fail(kAsmBadOperands, "Illegal EmitJMP:");
  if (known) PutBackwardJump(*row, labelOffset, here);
  else PutForwardJump(*row);
  return Done();
}

// Writes rel unchanged and marks nothing open. Unlike the backward jumps, it leaves it to the
// caller to measure from the end of the five-byte instruction.
int Encoder::CallRel32(int32_t rel) {
  buf_.Clear();
  buf_.Put(0xE8);
  buf_.Put32(uint32_t(rel));
  return Done();
}

}  // namespace tv
