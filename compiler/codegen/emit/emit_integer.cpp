// The integer instruction forms of the emitter: the register cache before
// the encoder, the address registers back to the allocator after it, then
// the bytes, the reference that completes an open field, and one listing
// line under -A.
#include "codegen/emit/emitter.h"
#include "x86/listing_text.h"

namespace tv {

namespace {

std::string MN(int32_t mn) { return MnemonicName(mn); }

}  // namespace

// ---- shared steps ----------------------------------------------------------

void Emitter::RequireProcedure() {
  if (!streams_.currentProc) AsmError(kAsmProcExpected, "");
}

void Emitter::ListInstr(MnemonicId mn, std::string_view rest) { ListLine(listing::Instr(mn, rest)); }

// Moves the encoded instruction into the code pool and empties the buffer for the next one. Until
// this runs, codeOffset is still the start of the instruction, which is why references to its
// fields are recorded beforehand.
int Emitter::Commit() {
  InstrBuffer &buf = encoder_.Buffer();
  int n = buf.len;
  streams_.code.Write(buf.bytes, buf.len);
  streams_.codeOffset += buf.len;
  buf.Clear();
  return n;
}

// The reference that completes the field the encoder left open.  A data
// label's displacement must not run past the end of a page.
void Emitter::ReferOpenField(const char *symbol, int32_t label) {
  // Must run before Commit: codeOffset plus openAt is the field's place only while the instruction
  // is still in the buffer. An instruction starting at 0x100 with openAt 2 gets its reference at
  // 0x102.
  const InstrBuffer &buf = encoder_.Buffer();
  switch (buf.open) {
    case OpenField::None:
      return;
    case OpenField::DataSymbol:
      // The NOPs enter the pool ahead of the buffered instruction and move codeOffset, so the
      // reference has to be computed after them. From offset 4080 or below, even a 15-byte
      // instruction ends within the page. The NOPs are not part of the count that Commit returns.
      if (PageOffset() > 4080) PagePad();
      Refer(urDataSymbol, streams_.codeOffset + buf.openAt)->TargetName = symbols_.CopyName(symbol);
      return;
    case OpenField::NearJmp:
      Refer(urNearJmp, streams_.codeOffset + buf.openAt)->TargetNumber = label;
      return;
    case OpenField::NearJcc:
      Refer(urNearJcc, streams_.codeOffset + buf.openAt)->TargetNumber = label;
      return;
    case OpenField::ShortJump:
      Refer(urShortJump, streams_.codeOffset + buf.openAt)->TargetNumber = label;
      return;
  }
}

// Shared ending of the memory forms: reference first, then registers, then bytes. keep names the
// register operand that must stay allocated, or rNone when the instruction has none.
int Emitter::CommitMemory(const MemOperand &mem, int keep) {
  ReferOpenField(mem.Symbol, 0);
  FreeAddressRegs(mem, keep);
  return Commit();
}

// The address registers go back to the allocator, except the register
// operand itself (or a register it is part of).
void Emitter::FreeAddressRegs(const MemOperand &mem, int keep) {
  // Comparing full registers covers partial overlap: after MOV AL,[EAX], EAX must stay allocated
  // because AL holds the result.
  int keepFull = keep == rNone ? rNone : FullReg(keep);
  if (mem.Reg != rNone && FullReg(mem.Reg) != keepFull) regs_.FreeReg(mem.Reg);
  // BaseReg counts only when Scale is nonzero; otherwise it is ignored and not freed.
  if (mem.Scale && mem.BaseReg != rNone && FullReg(mem.BaseReg) != keepFull) regs_.FreeReg(mem.BaseReg);
}

// ---- memory <- register ----------------------------------------------------

int Emitter::EmitMR(MnemonicId mn, const MemOperand &mem, RegNo reg) {
  // CMP with a memory operand only sets flags and stores nothing, so the cache is not told of a
  // store.
  if (CacheActive() && mn != mnCMP) CacheStore(mn, mem, reg);
  return PutMR(mn, mem, reg, mem.Scale != 0);
}

// Asks for the scaled encoding even when mem.Scale is 0, where EmitMR lets Scale decide.
int Emitter::EmitMRSIB(MnemonicId mn, const MemOperand &mem, RegNo reg) {
  if (CacheActive() && mn != mnCMP) CacheStore(mn, mem, reg);
  return PutMR(mn, mem, reg, true);
}

int Emitter::PutMR(MnemonicId mn, const MemOperand &mem, RegNo reg, bool scaled) {
  if (scaled) encoder_.MRScaled(mn, mem, reg);
  else encoder_.MR(mn, mem, reg);
  int n = CommitMemory(mem, reg);
  if (Listing()) ListInstr(mn, " " + listing::Address(mem) + "," + RegName(reg));
  return n;
}

// ---- register <- memory ----------------------------------------------------

int Emitter::EmitRM(MnemonicId mn, RegNo reg, const MemOperand &mem) {
  int emitted = 0;
  // When CacheLoad returns true it has dealt with the load itself, and emitted holds its byte
  // count. PutRM is then skipped, along with its freeing of the address registers and its listing
  // line.
  if (CacheActive() && mn != mnCMP && CacheLoad(mn, reg, mem, emitted)) return emitted;
  return PutRM(mn, reg, mem, mem.Scale != 0);
}

int Emitter::EmitRMSIB(MnemonicId mn, RegNo reg, const MemOperand &mem) {
  int emitted = 0;
  if (CacheActive() && mn != mnCMP && CacheLoad(mn, reg, mem, emitted)) return emitted;
  return PutRM(mn, reg, mem, true);
}

int Emitter::PutRM(MnemonicId mn, RegNo reg, const MemOperand &mem, bool scaled) {
  encoder_.RM(mn, reg, mem, scaled);
  int n = CommitMemory(mem, reg);
  if (!Listing()) return n;
  // With MOVSX and MOVZX the register does not tell the width of the memory operand, so the
  // listing has to name it.
  bool extend = (mn == mnMOVSX || mn == mnMOVZX) && (mem.Size == 1 || mem.Size == 2);
  std::string ptr = extend ? (mem.Size == 1 ? "BYTE PTR " : "WORD PTR ") : "";
  if (scaled)
    ListInstr(mn, (extend ? " " + ptr.substr(0, ptr.size() - 1) : std::string()) + " " + RegName(reg) + "," +
                      listing::Address(mem));
  else
    ListInstr(mn, std::string(" ") + RegName(reg) + "," + ptr + listing::Address(mem));
  return n;
}

// ---- one register ----------------------------------------------------------

int Emitter::EmitR(MnemonicId mn, RegNo reg) {
  if (CacheActive()) CacheRegisterForm(mn, reg);
  encoder_.R(mn, reg);
  int n = Commit();
  if (Listing()) ListInstr(mn, std::string(" ") + RegName(reg));
  return n;
}

// ---- register, immediate ---------------------------------------------------

int Emitter::EmitRI(MnemonicId mn, RegNo reg, int32_t imm) {
  // The register is about to change, so what the cache knew of it is dropped; CMP leaves it
  // intact.
  if (CacheActive() && mn != mnCMP) cache_.Invalidate(reg);
  // A zero length means that no instruction is needed: nothing is committed or listed, and the
  // caller gets 0 bytes.
  if (encoder_.RI(mn, reg, imm) == 0) return 0;
  int n = Commit();
  if (Listing()) ListInstr(mn, std::string(" ") + RegName(reg) + "," + std::to_string(imm));
  return n;
}

// Writes no listing line, unlike EmitRI; a caller that wants one has to add it.
int Emitter::PutRIWide(MnemonicId mn, RegNo reg, int32_t imm) {
  encoder_.RIWide(mn, reg, imm);
  if (CacheActive() && mn != mnCMP) cache_.Invalidate(reg);
  return Commit();
}

// ---- immediate -------------------------------------------------------------

int Emitter::EmitI(MnemonicId mn, int32_t imm, int size) {
  encoder_.I(mn, imm, size);
  // PUSH moves ESP, so the same ESP-relative operand now names another slot: after a four-byte
  // push, the old [ESP] is found at [ESP+4].
  if (mn == mnPUSH && CacheActive()) CacheStackChange();
  int n = Commit();
  if (Listing()) ListInstr(mn, std::string(mn == mnPUSH && size == 4 ? "L" : "") + " " + std::to_string(imm));
  return n;
}

// ---- register <- register --------------------------------------------------

int Emitter::EmitRR(MnemonicId mn, RegNo reg1, RegNo reg2) {
  if (CacheActive() && mn == mnMOV) {
    // True means that the move can be left out, so no bytes are emitted and the result is 0.
    if (CacheRegisterMove(reg1, reg2)) return 0;
  } else if (CacheActive() && mn != mnCMP) {
    // The first operand is the destination. XCHG changes the second as well, and XOR empties the
    // whole cache, not just its destination.
    cache_.Invalidate(reg1);
    if (mn == mnXCHG) cache_.Invalidate(reg2);
    if (mn == mnXOR) cache_.Clear();
  }
  encoder_.RR(mn, reg1, reg2);
  int n = Commit();
  if (Listing()) ListInstr(mn, std::string(" ") + RegName(reg1) + "," + RegName(reg2));
  return n;
}

// ---- one memory operand ----------------------------------------------------

int Emitter::EmitM(MnemonicId mn, const MemOperand &mem) {
  // EmitM and EmitMSIB differ only in the encoding they ask for; the cache has to hear of the
  // access in both.
  if (CacheActive()) CacheMemoryForm(mn, mem);
  return PutM(mn, mem, mem.Scale != 0);
}

int Emitter::EmitMSIB(MnemonicId mn, const MemOperand &mem) {
  if (CacheActive()) CacheMemoryForm(mn, mem);
  return PutM(mn, mem, true);
}

int Emitter::PutM(MnemonicId mn, const MemOperand &mem, bool scaled) {
  encoder_.M(mn, mem, scaled);
  // There is no register operand to protect, so all the address registers go back to the
  // allocator.
  int n = CommitMemory(mem, rNone);
  if (!Listing()) return n;
  std::string rest;
  if (scaled) {
    rest = " " + listing::Address(mem);
  } else {
    rest = listing::SizeWord(mem.Size);
    // An indirect call through a symbol is listed with the name in brackets; other forms show the
    // bare name, or nothing when there is no symbol.
    if (mn == mnCALLN32 && mem.Symbol) rest += std::string(" [") + mem.Symbol + "]";
    else rest += std::string(" ") + (mem.Symbol ? mem.Symbol : "");
    rest += listing::Address(mem, false);
  }
  ListInstr(mn, rest);
  return n;
}

// ---- memory, immediate -----------------------------------------------------

int Emitter::EmitMI(MnemonicId mn, const MemOperand &mem, int32_t imm) {
  // mnNichts is passed in place of the mnemonic, so the cache treats MOV, ADD and the other
  // writing forms alike. CMP only reads memory and is left out.
  if (CacheActive() && mn != mnCMP) CacheMemoryForm(mnNichts, mem);
  return PutMI(mn, mem, imm, mem.Scale != 0);
}

int Emitter::EmitMISIB(MnemonicId mn, const MemOperand &mem, int32_t imm) {
  if (CacheActive() && mn != mnCMP) CacheMemoryForm(mnNichts, mem);
  return PutMI(mn, mem, imm, true);
}

int Emitter::PutMI(MnemonicId mn, const MemOperand &mem, int32_t imm, bool scaled) {
  encoder_.MI(mn, mem, imm, scaled);
  int n = CommitMemory(mem, rNone);
  if (!Listing()) return n;
  // Any size other than 1 or 2 is listed as DWORD PTR.
  const char *word = mem.Size == 1 ? " BYTE PTR" : mem.Size == 2 ? " WORD PTR" : " DWORD PTR";
  ListInstr(mn, std::string(word) + " " + listing::Address(mem) + "," + std::to_string(imm));
  return n;
}

// ---- no operand ------------------------------------------------------------

int Emitter::EmitS(MnemonicId mn) {
  encoder_.S(mn);
  if (CacheActive()) CacheNoOperand(mn);
  int n = Commit();
  if (Listing()) ListInstr(mn);
  return n;
}

// ---- jumps -----------------------------------------------------------------

int Emitter::EmitJMP(MnemonicId mn, int32_t label) {
  // Local labels are looked up per procedure, so a jump outside one cannot be resolved.
  if (!streams_.currentProc) AsmError(kAsmBadOperands, "Illegal EmitJNP:" + MN(mn));
  int32_t l = 0;
  // A label that is already defined gives the encoder its offset in l. For one not yet defined, l
  // stays 0 and known is false, and any field left open is recorded under the label number for
  // later completion.
  bool known = symbols_.FindLocalLabel(streams_.currentProc, label, l);
  encoder_.Jump(mn, known, l, streams_.codeOffset);
  ReferOpenField(nullptr, label);
  int n = Commit();
  if (Listing()) ListInstr(mn, " !" + std::to_string(label));
  return n;
}

// ---- register views that emit code -------------------------------------

// SI and DI have no byte registers: the value moves into a word register
// that has them.
RegNo Emitter::MoveToByteReg(RegNo r) {
  // Freeing r only changes the allocator's books; its value is still there for the MOV below. The
  // allocator may hand out SI or DI, which would be no better than the start, so that ends in a
  // fatal error.
  regs_.FreeReg(r);
  RegNo a = RegNo(regs_.AllocReg(2));
  if (a == rSI || a == rDI) diag_.FatalError(kErrInternal256, "Illegal LowReg");
  EmitRR(mnMOV, a, r);
  return a;
}

// Yields the lower half by register number: a 32-bit register gives its word, and AX to BX give
// their low byte. ESP, EBP and registers that are already bytes come back unchanged. Only SI and
// DI cost code, and for them the caller gets a different register and must stop using r.
RegNo Emitter::LowReg(RegNo r) {
  if (r >= rEAX && r <= rEDI && r != rESP && r != rEBP) return RegNo(r + 8);
  if (r >= rAX && r <= rBX) return RegNo(r + 8);
  if (r != rSI && r != rDI) return r;
  RegNo a = MoveToByteReg(r);
  // The allocation took the whole word, but only its low byte is handed out.
  regs_.FreeReg(a + 12);  // its high byte
  return RegNo(a + 8);
}

// Counterpart of LowReg, but the upper word of a 32-bit register has no name of its own and has to
// be fetched through the stack.
RegNo Emitter::HighReg(RegNo r) {
  if (r >= rAX && r <= rBX) return RegNo(r + 12);
  if (r == rSI || r == rDI) {
    RegNo a = MoveToByteReg(r);
    regs_.FreeReg(a + 8);  // its low byte
    return RegNo(a + 12);
  }
  if (IsReg32(r) && r != rESP && r != rEBP) {
    // The upper word: push the register and pop the word above its low one.
    EmitR(mnPUSH, r);
    // Once pushed, the value no longer needs its register, so the allocation below may reuse it.
    regs_.FreeReg(r);
    RegNo a = RegNo(regs_.AllocReg(2));
    // With EAX = 0x12345678 the stack holds 78 56 34 12; skipping two bytes makes the word POP
    // fetch 0x1234. ESP moves by -4, +2 and +2 and ends where it began. The ADD changes the flags.
    EmitRI(mnADD, rESP, 2);
    EmitR(mnPOP, a);
    return a;
  }
  return r;
}

}  // namespace tv
