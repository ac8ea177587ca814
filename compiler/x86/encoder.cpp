// The integer instruction encoder: opcode from the opcode table, operand
// size prefix, ModRM, SIB, displacement and immediate, appended to the
// code pool in one write, with one listing line under -A.
#include "codegen/assembler.h"
#include "x86/listing_text.h"

namespace tv {

namespace {

constexpr uint8_t ModRM(int mod, int reg, int rm) { return uint8_t((mod << 6) | ((reg & 7) << 3) | (rm & 7)); }
constexpr uint8_t RegModRM(int reg, int rm) { return ModRM(3, reg, rm); }

bool ValidSize(int size) { return size == 1 || size == 2 || size == 4; }
bool ValidAddressReg(int r) { return IsReg32(r) || r == rNone; }

uint8_t ScaleBits(int scale) {
  switch (scale) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

std::string MN(int32_t mn) { return MnemonicName(mn); }

}  // namespace

// ---- shared steps ----------------------------------------------------------

void Assembler::RequireProcedure() {
  if (!streams_.currentProc) AsmError(16, "");
}

std::string Assembler::Line(int32_t mn, std::string_view rest) const {
  std::string line = listing::kIndent;
  line += MnemonicName(mn);
  line += rest;
  return line;
}

int Assembler::Commit() {
  int n = buf_.len;
  streams_.code.Write(buf_.bytes, buf_.len);
  streams_.codeOffset += buf_.len;
  buf_.len = 0;
  return n;
}

void Assembler::CommitListed(const std::string &line) {
  Commit();
  ListLine(line);
}

// b for one byte, 66 (b+1) for two, (b+1) for four.
void Assembler::PutSizedOpcode(const OpcodeRow &row, int size) {
  if (size == 2) buf_.Put(0x66);
  for (int i = 0; i + 1 < row.len; ++i) buf_.Put(row.op[i]);
  buf_.Put(uint8_t(row.op[row.len - 1] + (size == 1 ? 0 : 1)));
}

void Assembler::PutWideOpcode(const OpcodeRow &row, int size, uint8_t delta) {
  if (size == 2) buf_.Put(0x66);
  for (int i = 0; i + 1 < row.len; ++i) buf_.Put(row.op[i]);
  buf_.Put(uint8_t(row.op[row.len - 1] + delta));
}

void Assembler::PutImmediate(int32_t imm, int size) {
  if (size == 1) buf_.Put(uint8_t(imm));
  else if (size == 2) buf_.Put16(uint32_t(imm));
  else buf_.Put32(uint32_t(imm));
}

// The four-byte displacement field; a data label is completed later, and
// the field must not run past the end of a page.
void Assembler::PutDisp32(const MemOperand &mem) {
  if (mem.Symbol) {
    if (PageOffset() > 4080) PagePad();
    UndefRefRecord *ref = AddUndefRef(urDataSymbol, streams_.codeOffset + buf_.len);
    ref->TargetName = CopyName(mem.Symbol);
  }
  buf_.Put32(uint32_t(mem.Disp));
}

void Assembler::PutAddress(int regField, const MemOperand &mem) {
  if (mem.Reg == rNone) {
    buf_.Put(ModRM(0, regField, 5));
    PutDisp32(mem);
    return;
  }
  int rm = RegCode(mem.Reg);
  int mod;
  if (mem.Symbol) mod = 2;
  else if (mem.Disp != 0 && mem.Disp >= -126 && mem.Disp <= 126) mod = 1;  // not 127: kept as always
  else if (mem.Disp != 0) mod = 2;
  else if (mem.Reg == rEBP) mod = 1;
  else mod = 0;
  buf_.Put(ModRM(mod, regField, rm));
  if (rm == 4) buf_.Put(0x24);  // base ESP needs a SIB byte
  if (mod == 1) buf_.Put(uint8_t(mem.Disp));
  else if (mod == 2) PutDisp32(mem);
}

bool Assembler::ScaledOperandValid(const MemOperand &mem) const {
  bool scaleOk = mem.Scale == 1 || mem.Scale == 2 || mem.Scale == 4 || mem.Scale == 8;
  // ESP cannot be an index: its code means "no index".
  return scaleOk && IsReg32(mem.Reg) && mem.Reg != rESP && ValidAddressReg(mem.BaseReg);
}

// The scaled form always carries a four-byte displacement.  Without a base
// the SIB base 101 means "no base"; the caller's operand is left as it is.
void Assembler::PutScaledAddress(int regField, const MemOperand &mem) {
  uint8_t sib = uint8_t((ScaleBits(mem.Scale) << 6) | (RegCode(mem.Reg) << 3));
  if (mem.BaseReg == rNone) {
    buf_.Put(ModRM(0, regField, 4));
    buf_.Put(uint8_t(sib | 5));
  } else {
    buf_.Put(ModRM(2, regField, 4));
    buf_.Put(uint8_t(sib | RegCode(mem.BaseReg)));
  }
  PutDisp32(mem);
}

// The address registers go back to the allocator, except the register
// operand itself (or a register it is part of).
void Assembler::FreeAddressRegs(const MemOperand &mem, int keep) {
  int keepFull = keep == rNone ? rNone : FullReg(keep);
  if (mem.Reg != rNone && FullReg(mem.Reg) != keepFull) regs_.FreeReg(mem.Reg);
  if (mem.Scale && mem.BaseReg != rNone && FullReg(mem.BaseReg) != keepFull) regs_.FreeReg(mem.BaseReg);
}

// ---- memory <- register ----------------------------------------------------

int Assembler::EmitMR(int32_t mn, const MemOperand &mem, int reg) {
  if (CacheActive() && mn != mnCMP) CacheStore(mn, mem, reg);
  return mem.Scale ? EncodeMRSIB(mn, mem, reg) : EncodeMR(mn, mem, reg);
}

int Assembler::EmitMRSIB(int32_t mn, const MemOperand &mem, int reg) {
  if (CacheActive() && mn != mnCMP) CacheStore(mn, mem, reg);
  return EncodeMRSIB(mn, mem, reg);
}

int Assembler::EncodeMR(int32_t mn, const MemOperand &mem, int reg) {
  const OpcodeRow *row = FindOpcode(mn, Form::MR);
  if (!row || (mem.Reg == rNone && !mem.Symbol) || !ValidAddressReg(mem.Reg))
    diag_.FatalError(kErrInternal256, "Illegal EmitMR:" + MN(mn));
  int size = RegSize(reg);
  if (!ValidSize(size) || (row->kind == RowKind::Wide && size == 1))
    diag_.FatalError(kErrInternal256, "Illegal operand sizes");
  if (mem.Reg == rNone && !streams_.currentProc) AsmError(0, "Command outside proc:" + MN(mn));
  if (row->kind == RowKind::Wide) PutWideOpcode(*row, size);
  else PutSizedOpcode(*row, size);
  PutAddress(RegCode(reg), mem);
  FreeAddressRegs(mem, reg);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, " " + listing::Address(mem) + "," + RegName(reg)));
  return n;
}

int Assembler::EncodeMRSIB(int32_t mn, const MemOperand &mem, int reg) {
  const OpcodeRow *row = FindOpcode(mn, Form::MR);
  if (!row || !ScaledOperandValid(mem)) AsmError(3, "Illegal EmitMRSIB:" + MN(mn));
  int size = RegSize(reg);
  if (!ValidSize(size) || (row->kind == RowKind::Wide && size == 1)) AsmError(4, "MRSIB");
  if (row->kind == RowKind::Wide) PutWideOpcode(*row, size);
  else PutSizedOpcode(*row, size);
  PutScaledAddress(RegCode(reg), mem);
  FreeAddressRegs(mem, reg);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, " " + listing::Address(mem) + "," + RegName(reg)));
  return n;
}

// ---- register <- memory ----------------------------------------------------

int Assembler::EmitRM(int32_t mn, int reg, const MemOperand &mem) {
  int emitted = 0;
  if (CacheActive() && mn != mnCMP && CacheLoad(mn, reg, mem, emitted)) return emitted;
  return EncodeRM(mn, reg, mem, mem.Scale != 0);
}

int Assembler::EmitRMSIB(int32_t mn, int reg, const MemOperand &mem) {
  int emitted = 0;
  if (CacheActive() && mn != mnCMP && CacheLoad(mn, reg, mem, emitted)) return emitted;
  return EncodeRM(mn, reg, mem, true);
}

int Assembler::EncodeRM(int32_t mn, int reg, const MemOperand &mem, bool scaled) {
  const OpcodeRow *row = FindOpcode(mn, Form::RM);
  std::string illegal = (scaled ? "Illegal EmitRMSIB:" : "Illegal EmitRM:") + MN(mn);
  if (!row) AsmError(3, illegal);
  if (scaled) {
    if (!ScaledOperandValid(mem)) AsmError(3, illegal);
  } else if (!ValidAddressReg(mem.Reg) ||
             (mem.Reg == rNone && ((!mem.Symbol && mn != mnBOUND) || !streams_.currentProc))) {
    AsmError(3, illegal);
  }
  int size = RegSize(reg);
  if (!ValidSize(size)) AsmError(4, scaled ? "RMSIB 2" : "RM");
  switch (row->kind) {
    case RowKind::Sized:
      PutSizedOpcode(*row, size);
      break;
    case RowKind::Wide:
      if (size == 1) AsmError(7, mn == mnBOUND ? "RMSIB" : "");
      PutWideOpcode(*row, size);
      break;
    default:  // MOVSX, MOVZX
      if (size == 1) AsmError(7, "");
      PutWideOpcode(*row, size, size == 4 && mem.Size == 2 ? 1 : 0);
      break;
  }
  if (scaled) PutScaledAddress(RegCode(reg), mem);
  else PutAddress(RegCode(reg), mem);
  FreeAddressRegs(mem, reg);
  if (!Listing()) return Commit();
  int n = buf_.len;
  bool extend = row->kind == RowKind::MovExt && (mem.Size == 1 || mem.Size == 2);
  std::string ptr = extend ? (mem.Size == 1 ? "BYTE PTR " : "WORD PTR ") : "";
  if (scaled)
    CommitListed(Line(mn, (extend ? " " + ptr.substr(0, ptr.size() - 1) : std::string()) + " " + RegName(reg) +
                              "," + listing::Address(mem)));
  else
    CommitListed(Line(mn, std::string(" ") + RegName(reg) + "," + ptr + listing::Address(mem)));
  return n;
}

// ---- one register ----------------------------------------------------------

int Assembler::EmitR(int32_t mn, int reg) {
  if (CacheActive()) CacheRegisterForm(mn, reg);
  const OpcodeRow *row = FindOpcode(mn, Form::R);
  if (!row) AsmError(3, "Illegal EmitR:" + MN(mn));
  int size = RegSize(reg);
  int code = RegCode(reg);
  switch (row->kind) {
    case RowKind::Group:
      if (!ValidSize(size)) AsmError(4, "R");
      PutSizedOpcode(*row, size);
      buf_.Put(RegModRM(row->digit, code));
      break;
    case RowKind::PlusReg:
      if (size != 2 && size != 4) AsmError(7, "");
      PutWideOpcode(*row, size, uint8_t(code));
      break;
    default:  // SETcc
      if (size != 1) AsmError(7, "");
      PutWideOpcode(*row, 4);
      buf_.Put(RegModRM(code, code));
      break;
  }
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(" ") + RegName(reg)));
  return n;
}

// ---- register, immediate ---------------------------------------------------

int Assembler::EmitRI(int32_t mn, int reg, int32_t imm) {
  if (CacheActive() && mn != mnCMP) cache_.Invalidate(reg);
  const OpcodeRow *row = FindOpcode(mn, Form::RI);
  if (!row) AsmError(3, "Illegal EmitRI:" + MN(mn));
  int size = RegSize(reg);
  int code = RegCode(reg);
  switch (row->kind) {
    case RowKind::MovImm:
      if (!ValidSize(size)) AsmError(4, "RI2");
      if (size == 2) buf_.Put(0x66);
      buf_.Put(uint8_t((size == 1 ? 0xB0 : 0xB8) + code));
      PutImmediate(imm, size);
      break;
    case RowKind::Group:
      if (!ValidSize(size)) AsmError(4, "RI2");
      PutImmediateGroup(*row, reg, imm);
      break;
    case RowKind::Shift:
      if (!ValidSize(size)) AsmError(4, "RI");
      if (size == 2) buf_.Put(0x66);
      buf_.Put(uint8_t((imm == 1 ? 0xD0 : 0xC0) + (size == 1 ? 0 : 1)));
      buf_.Put(RegModRM(row->digit, code));
      if (imm != 1) buf_.Put(uint8_t(imm));
      break;
    case RowKind::BitTest:
      if (size != 2 && size != 4) AsmError(7, "");
      PutWideOpcode(*row, size);
      buf_.Put(RegModRM(row->digit, code));
      buf_.Put(uint8_t(imm));
      break;
    default:  // IMUL reg,reg,imm
      if (size != 2 && size != 4) AsmError(3, "Illegal EmitRI:" + MN(mn));
      if (imm == 1) return 0;
      PutWideOpcode(*row, size);
      buf_.Put(RegModRM(code, code));
      PutImmediate(imm, size);
      break;
  }
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(" ") + RegName(reg) + "," + std::to_string(imm)));
  return n;
}

// The immediate group: 83 /d ib for 0..127 with a 4-byte register (never
// for negative values), the accumulator's short opcodes, else 80/81 /d.
void Assembler::PutImmediateGroup(const OpcodeRow &row, int reg, int32_t imm) {
  int size = RegSize(reg);
  bool accumulator = (reg == rAL || reg == rAX || reg == rEAX);
  if (size == 4 && (row.flags & kImm8Small) && imm >= 0 && imm <= 127) {
    buf_.Put(0x83);
    buf_.Put(RegModRM(row.digit, RegCode(reg)));
    buf_.Put(uint8_t(imm));
  } else if (accumulator && (row.flags & (size == 4 ? kAccDword : kAccShort))) {
    if (size == 2) buf_.Put(0x66);
    buf_.Put(uint8_t(row.acc + (size == 1 ? 0 : 1)));
    PutImmediate(imm, size);
  } else {
    PutSizedOpcode(row, size);
    buf_.Put(RegModRM(row.digit, RegCode(reg)));
    PutImmediate(imm, size);
  }
}

// The four-byte immediate form whatever the value (fields that receive an
// address); only MOV and the immediate group have it.
int Assembler::EncodeRIWide(int32_t mn, int reg, int32_t imm) {
  const OpcodeRow *row = FindOpcode(mn, Form::RI);
  if (!row || (row->kind != RowKind::MovImm && row->kind != RowKind::Group) || RegSize(reg) != 4)
    AsmError(3, "Illegal EmitRI:" + MN(mn));
  if (CacheActive() && mn != mnCMP) cache_.Invalidate(reg);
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
  return Commit();
}

// ---- immediate -------------------------------------------------------------

int Assembler::EmitI(int32_t mn, int32_t imm, int size) {
  const OpcodeRow *row = FindOpcode(mn, Form::I);
  if (!row) AsmError(3, "Illegal EmitI:" + MN(mn));
  if (mn == mnPUSH) {
    if (!ValidSize(size)) AsmError(3, "Illegal EmitI:" + MN(mn));
    if (CacheActive()) CacheStackChange();
    if (size == 1) buf_.Put(0x6A);
    else if (size == 2) buf_.Put(0x66);
    if (size != 1) buf_.Put(0x68);
    PutImmediate(imm, size);
  } else {
    buf_.Put(row->op[0]);
    buf_.Put16(uint32_t(imm));
  }
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(mn == mnPUSH && size == 4 ? "L" : "") + " " + std::to_string(imm)));
  return n;
}

// ---- register <- register --------------------------------------------------

int Assembler::EmitRR(int32_t mn, int reg1, int reg2) {
  if (CacheActive() && mn != mnCMP) {
    cache_.Invalidate(reg1);
    if (mn == mnXCHG) cache_.Invalidate(reg2);
    if (mn == mnXOR) cache_.Clear();
  }
  const OpcodeRow *row = FindOpcode(mn, Form::RR);
  if (!row) AsmError(3, "Illegal EmitRR:" + MN(mn));
  int size = RegSize(reg1);
  int size2 = RegSize(reg2);
  int c1 = RegCode(reg1), c2 = RegCode(reg2);
  switch (row->kind) {
    case RowKind::Sized:
      if (!ValidSize(size)) AsmError(4, mn == mnMOV ? "RR" : "RR2");
      PutSizedOpcode(*row, size);
      buf_.Put(RegModRM(c2, c1));
      break;
    case RowKind::Wide:  // BSF, BSR, BT group
      if (size != 2 && size != 4) AsmError(4, "");
      PutWideOpcode(*row, size);
      buf_.Put((row->flags & kRegIsSource) ? RegModRM(c2, c1) : RegModRM(c1, c2));
      break;
    case RowKind::MovExt:
      if (size == 1) AsmError(5, "2");
      if (size == 2 && size2 != 1) AsmError(5, "4");
      if (size == 4 && size2 != 1 && size2 != 2) AsmError(5, "3");
      if (size != 2 && size != 4) AsmError(5, "2");
      PutWideOpcode(*row, size, size == 4 && size2 == 2 ? 1 : 0);
      buf_.Put(RegModRM(c1, c2));
      break;
    default:  // shifts and rotates by CL
      if (reg2 != rCL) AsmError(5, "1");
      if (!ValidSize(size)) AsmError(4, "RR2");
      if (size == 2) buf_.Put(0x66);
      buf_.Put(uint8_t(0xD2 + (size == 1 ? 0 : 1)));
      buf_.Put(RegModRM(row->digit, c1));
      break;
  }
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, std::string(" ") + RegName(reg1) + "," + RegName(reg2)));
  return n;
}

// ---- one memory operand ----------------------------------------------------

int Assembler::EmitM(int32_t mn, const MemOperand &mem) {
  if (CacheActive()) CacheMemoryForm(mn, mem);
  return EncodeM(mn, mem, mem.Scale != 0);
}

int Assembler::EmitMSIB(int32_t mn, const MemOperand &mem) {
  if (CacheActive()) CacheMemoryForm(mn, mem);
  return EncodeM(mn, mem, true);
}

int Assembler::EncodeM(int32_t mn, const MemOperand &mem, bool scaled) {
  const OpcodeRow *row = FindOpcode(mn, Form::M);
  if (!row) AsmError(3, "Illegal EmitM(SIB 3):");
  std::string sib = "Illegal EmitMSIB:" + MN(mn);
  if (!ValidSize(mem.Size)) AsmError(3, scaled ? sib : "Illegal EmitM (1):" + MN(mn));
  if ((row->flags & kDwordOnly) && mem.Size != 4) AsmError(3, scaled ? sib : "Illegal EmitM (2):" + MN(mn));
  if (row->kind == RowKind::Wide && mem.Size == 1) AsmError(3, "Illegal EmitM(SIB 1):");
  if (row->kind == RowKind::Setcc && mem.Size != 1) AsmError(3, "Illegal EmitM(SIB 2):");
  if (scaled) {
    if (!ScaledOperandValid(mem)) AsmError(3, sib);
  } else {
    if (!ValidAddressReg(mem.Reg) || (mem.Reg == rNone && !mem.Symbol)) AsmError(3, "Illegal EmitM (3):" + MN(mn));
    if (mem.Reg == rNone && !streams_.currentProc) AsmError(3, "Illegal EmitM (4):" + MN(mn));
  }
  if (row->kind == RowKind::Group) PutSizedOpcode(*row, mem.Size);
  else if (row->kind == RowKind::Wide) PutWideOpcode(*row, mem.Size);
  else PutWideOpcode(*row, 4);
  if (scaled) PutScaledAddress(row->digit, mem);
  else PutAddress(row->digit, mem);
  FreeAddressRegs(mem, rNone);
  if (!Listing()) return Commit();
  int n = buf_.len;
  std::string rest;
  if (scaled) {
    rest = " " + listing::Address(mem);
  } else {
    rest = listing::SizeWord(mem.Size);
    if (mn == mnCALLN32 && mem.Symbol) rest += std::string(" [") + mem.Symbol + "]";
    else rest += std::string(" ") + (mem.Symbol ? mem.Symbol : "");
    rest += listing::Address(mem, false);
  }
  CommitListed(Line(mn, rest));
  return n;
}

// ---- memory, immediate -----------------------------------------------------

int Assembler::EmitMI(int32_t mn, const MemOperand &mem, int32_t imm) {
  if (CacheActive() && mn != mnCMP) CacheMemoryForm(mnNichts, mem);
  return EncodeMI(mn, mem, imm, mem.Scale != 0);
}

int Assembler::EmitMISIB(int32_t mn, const MemOperand &mem, int32_t imm) {
  if (CacheActive() && mn != mnCMP) CacheMemoryForm(mnNichts, mem);
  return EncodeMI(mn, mem, imm, true);
}

int Assembler::EncodeMI(int32_t mn, const MemOperand &mem, int32_t imm, bool scaled) {
  const OpcodeRow *row = FindOpcode(mn, Form::MI);
  std::string illegal = (scaled ? "Illegal EmitMISIB:" : "Illegal EmitMI:") + MN(mn);
  if (!row || (row->kind == RowKind::BitTest && mem.Size == 1)) AsmError(3, illegal);
  if (scaled) {
    if (!ScaledOperandValid(mem)) AsmError(3, illegal);
  } else if (!ValidAddressReg(mem.Reg) || (mem.Reg == rNone && (!mem.Symbol || !streams_.currentProc))) {
    AsmError(3, illegal);
  }
  if (!ValidSize(mem.Size)) AsmError(4, "");
  if (row->kind == RowKind::BitTest) PutWideOpcode(*row, mem.Size);
  else PutSizedOpcode(*row, mem.Size);
  if (scaled) PutScaledAddress(row->digit, mem);
  else PutAddress(row->digit, mem);
  PutImmediate(imm, row->kind == RowKind::Group ? mem.Size : 1);
  FreeAddressRegs(mem, rNone);
  if (!Listing()) return Commit();
  int n = buf_.len;
  const char *word = mem.Size == 1 ? " BYTE PTR" : mem.Size == 2 ? " WORD PTR" : " DWORD PTR";
  CommitListed(Line(mn, std::string(word) + " " + listing::Address(mem) + "," + std::to_string(imm)));
  return n;
}

// ---- no operand ------------------------------------------------------------

int Assembler::EmitS(int32_t mn) {
  const OpcodeRow *row = FindOpcode(mn, Form::S);
  if (!row) AsmError(3, "Illegal EmitS:" + MN(mn));
  if (CacheActive()) CacheNoOperand(mn);
  for (int i = 0; i < row->len; ++i) buf_.Put(row->op[i]);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn));
  return n;
}

// ---- jumps -----------------------------------------------------------------

// A jump to a label already defined at `l`: short when it lies less than
// 120 bytes back.
void Assembler::PutBackwardJump(const OpcodeRow &row, int32_t l) {
  int32_t p = int32_t(streams_.codeOffset);
  bool isShort = int64_t(p) - l < 120;
  switch (row.kind) {
    case RowKind::JmpRel:
      buf_.Put(isShort ? 0xEB : 0xE9);
      if (isShort) buf_.Put(uint8_t(l - p - 2));
      else buf_.Put32(uint32_t(l - p - 5));
      break;
    case RowKind::Jcc:
      if (isShort) {
        buf_.Put(row.op[0]);
        buf_.Put(uint8_t(l - p - 2));
      } else {
        buf_.Put(0x0F);
        buf_.Put(uint8_t(row.op[0] + 0x10));
        buf_.Put32(uint32_t(l - p - 6));
      }
      break;
    default:  // LOOP family: short only
      if (!isShort) AsmError(6, "");
      for (int i = 0; i < row.len; ++i) buf_.Put(row.op[i]);
      buf_.Put(uint8_t(l - p - 1 - row.len));
      break;
  }
}

// A jump to a label further down: near with a placeholder (the LOOP family
// short), completed once linking is done.
void Assembler::PutForwardJump(const OpcodeRow &row, int32_t label) {
  uint32_t p = streams_.codeOffset;
  switch (row.kind) {
    case RowKind::JmpRel:
      AddUndefRef(urNearJmp, p)->TargetNumber = label;
      buf_.Put(0xE9);
      buf_.Put32(0);
      break;
    case RowKind::Jcc:
      AddUndefRef(urNearJcc, p)->TargetNumber = label;
      buf_.Put(0x0F);
      buf_.Put(uint8_t(row.op[0] + 0x10));
      buf_.Put32(0);
      break;
    default:
      AddUndefRef(urShortJump, p + row.len - 1)->TargetNumber = label;
      for (int i = 0; i < row.len; ++i) buf_.Put(row.op[i]);
      buf_.Put(0);
      break;
  }
}

int Assembler::EmitJMP(int32_t mn, int32_t label) {
  if (!streams_.currentProc) AsmError(3, "Illegal EmitJNP:" + MN(mn));
  const OpcodeRow *row = FindOpcode(mn, Form::Jump);
  if (!row) AsmError(3, "Illegal EmitJMP:");
  int32_t l = 0;
  if (FindLocalLabel(streams_.currentProc, label, l)) PutBackwardJump(*row, l);
  else PutForwardJump(*row, label);
  if (!Listing()) return Commit();
  int n = buf_.len;
  CommitListed(Line(mn, " !" + std::to_string(label)));
  return n;
}

// ---- register views that emit code -------------------------------------

int Assembler::LowReg(int r) {
  if (r >= rEAX && r <= rEDI && r != rESP && r != rEBP) return r + 8;
  if (r >= rAX && r <= rBX) return r + 8;
  if (r != rSI && r != rDI) return r;
  // SI and DI have no byte register: move into one that has.
  regs_.FreeReg(r);
  int a = regs_.AllocReg(2);
  if (a == rSI || a == rDI) diag_.FatalError(kErrInternal256, "Illegal LowReg");
  EmitRR(mnMOV, a, r);
  regs_.FreeReg(a + 12);  // its high byte
  return a + 8;
}

int Assembler::HighReg(int r) {
  if (r >= rAX && r <= rBX) return r + 12;
  if (r == rSI || r == rDI) {
    regs_.FreeReg(r);
    int a = regs_.AllocReg(2);
    if (a == rSI || a == rDI) diag_.FatalError(kErrInternal256, "Illegal LowReg");
    EmitRR(mnMOV, a, r);
    regs_.FreeReg(a + 8);  // its low byte
    return a + 12;
  }
  if (IsReg32(r) && r != rESP && r != rEBP) {
    // The upper word: push the register and pop the word above its low one.
    EmitR(mnPUSH, r);
    regs_.FreeReg(r);
    int a = regs_.AllocReg(2);
    EmitRI(mnADD, rESP, 2);
    EmitR(mnPOP, a);
    return a;
  }
  return r;
}

}  // namespace tv
