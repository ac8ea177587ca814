// Mnemonic ids of the instruction encoder.  The id is the index into the
// name table; 0 "Nichts" and 234 "Ende" are sentinels, 1 to 156 are the
// integer instructions and 157 to 233 the x87 instructions.  The inline
// assembler maps its own mnemonic spellings onto these ids.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

#define TV_MNEMONICS(X) \
  X(Nichts) X(AAA) X(AAD) X(AAM) X(AAS) X(ADC) X(ADD) X(AND) X(ARPL) X(BOUND) X(BSF) X(BSR) X(BT) \
  X(BTC) X(BTR) X(BTS) X(BSWAP) X(CALLN32) X(CBW) X(CDQ) X(CLC) X(CLD) X(CLI) X(CLTS) X(CMC) X(CMP) \
  X(CMPS) X(CMPXCHG) X(CWD) X(CWDE) X(DAA) X(DAS) X(DEC) X(DIV) X(ENTER) X(ESC) X(HLT) X(IDIV) \
  X(IMUL) X(IN) X(INC) X(INS) X(INT) X(INTO) X(IRET) X(JA) X(JAE) X(JB) X(JBE) X(JCXZ) X(JE) X(JG) \
  X(JGE) X(JL) X(JLE) X(JMP) X(JNE) X(JNO) X(JNP) X(JNS) X(JO) X(JP) X(JPE) X(JS) X(LAHF) X(LAR) \
  X(LDS) X(LEA) X(LEAVE) X(LES) X(LFS) X(LGDT) X(LGS) X(LIDT) X(LLDT) X(LMSW) X(LOCK) X(LODS) \
  X(LOOP) X(LOOPE) X(LOOPNE) X(LSL) X(LSS) X(LTR) X(MOV) X(MOVS) X(MOVSX) X(MOVZX) X(MUL) X(NEG) \
  X(NOP) X(NOT) X(OR) X(OUT) X(OUTS) X(POP) X(POPA) X(POPAD) X(POPF) X(POPFD) X(PUSH) X(PUSHA) \
  X(PUSHAD) X(PUSHF) X(PUSHFD) X(RCL) X(RCR) X(REP) X(REPNE) X(RETN32) X(ROL) X(ROR) X(SAHF) X(SAL) \
  X(SAR) X(SBB) X(SCAS) X(SETB) X(SETAE) X(SETBE) X(SETA) X(SETE) X(SETNE) X(SETL) X(SETGE) \
  X(SETLE) X(SETG) X(SETS) X(SETNS) X(SETC) X(SETNC) X(SETO) X(SETNO) X(SETP) X(SETNP) X(SHL) \
  X(SHLD) X(SHR) X(SHRD) X(SIDT) X(SLDT) X(SMSW) X(STC) X(STD) X(STI) X(STOS) X(STR) X(SUB) X(TEST) \
  X(VERR) X(VERW) X(WAIT) X(XCHG) X(XADD) X(XLAT) X(XOR) X(JECXZ) X(FABS) X(FADD) X(FADDP) X(FBLD) \
  X(FBSTP) X(FCHS) X(FCLEX) X(FCOM) X(FCOMP) X(FCOMPP) X(FCOS) X(FDECSTP) X(FDISI) X(FDIV) X(FDIVP) \
  X(FDIVR) X(FDIVRP) X(FENI) X(FFREE) X(FIADD) X(FICOM) X(FICOMP) X(FIDIV) X(FIDIVR) X(FILD) \
  X(FIMUL) X(FINCSTP) X(FINIT) X(FIST) X(FISTP) X(FISUB) X(FISUBR) X(FLD) X(FLDCW) X(FLDENV) \
  X(FLDLG2) X(FLDLN2) X(FLDL2E) X(FLDL2T) X(FLDPI) X(FLDZ) X(FLD1) X(FMUL) X(FMULP) X(FNOP) \
  X(FPATAN) X(FPREM) X(FPREM1) X(FPTAN) X(FRNDINT) X(FRSTOR) X(FSAVE) X(FSCALE) X(FSETPM) X(FSIN) \
  X(FSINCOS) X(FSQRT) X(FST) X(FSTCW) X(FSTENV) X(FSTP) X(FSTSW) X(FSUB) X(FSUBP) X(FSUBR) \
  X(FSUBRP) X(FTST) X(FUCOM) X(FUCOMP) X(FUCOMPP) X(FWAIT) X(FXAM) X(FXCH) X(FXTRACT) X(FYL2X) \
  X(FYL2XP1) X(F2XM1) X(Ende)

enum MnemonicId : int32_t {
#define TV_MNEMONIC_ENUM(name) mn##name,
  TV_MNEMONICS(TV_MNEMONIC_ENUM)
#undef TV_MNEMONIC_ENUM
  kMnemonicCount
};

static_assert(mnNichts == 0 && mnJECXZ == 156 && mnFABS == 157 && mnF2XM1 == 233 && mnEnde == 234);
static_assert(kMnemonicCount == 235);

// The name of a mnemonic as the listing spells it ("" for an id out of range).
const char *MnemonicName(int32_t id);
// The id of a name (exact, upper case), or mnNichts.
MnemonicId FindMnemonic(std::string_view name);

inline bool IsFpuMnemonic(int32_t id) { return id >= mnFABS && id <= mnF2XM1; }
inline bool IsConditionalJump(int32_t id) { return id >= mnJA && id <= mnJS && id != mnJCXZ && id != mnJMP; }

}  // namespace tv
