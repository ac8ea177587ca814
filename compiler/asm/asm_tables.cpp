/*
 * Holds the assembler's vocabulary as constant tables and answers lookups by name in them. Macros
 * expand into the mnemonic rows, so one entry can yield a plain spelling along with its
 * size-suffixed ones, and synonyms share an encoder id. Mnemonics are found by binary search over
 * a sorted array of pointers, built on the first search; the short lists of registers, directives
 * and size words are scanned from the front. Entries returned by pointer lie in static tables, so
 * a caller may keep them without owning them. Comparisons are exact, so names must arrive in upper
 * case.
 */
#include "asm/asm_tables.h"

#include <algorithm>
#include <array>
#include <string>

namespace tv {

namespace {

// Rows: name, encoder id, operand class, flags of the first and second
// operand.  Suffixed rows fix the operand size in their low bits.
#define N0(name, id) {#name, mn##id, acNone, {0, 0, 0}}
// The class stays acNone because no operand is written; the flags byte is there to carry the size.
// MOVSW gets 0x0A, whose low three bits are 2, and AsmFlagSize returns 2.
#define NS(name, id, f) {#name, mn##id, acNone, {f, 0, 0}}
#define N1(name, id, f) {#name, mn##id, acOne, {f, 0, 0}}
#define N2(name, id, f1, f2) {#name, mn##id, acTwo, {f1, f2, 0}}
#define F0(name) {#name, mn##name, acFpuNone, {0, 0, 0}}
#define F1(name, id, f) {#name, mn##id, acFpuOne, {f, 0, 0}}
// The 1 in the second slot is a marker, not an operand flag: AsmFlagSize reads it to choose
// integer widths over real ones, so 0x0A means 4 bytes in FIADDD but 8 in FADDQ.
#define FI(name, id, f) {#name, mn##id, acFpuOne, {f, 1, 0}}
#define F2(name) {#name, mn##name, acFpuTwo, {0x28, 0, 0}}
// An instruction of two operands with its B, W and D rows.
#define ARITH(name) N2(name, name, 0x28, 0x38), N2(name##B, name, 0x09, 0x10), \
                    N2(name##W, name, 0x0A, 0x10), N2(name##D, name, 0x0C, 0x10)
#define UNARY(name) N1(name, name, 0x28), N1(name##B, name, 0x09), N1(name##W, name, 0x0A), N1(name##D, name, 0x0C)
#define STRING(name, id) NS(name##B, id, 0x09), NS(name##W, id, 0x0A), NS(name##D, id, 0x0C)
#define SHIFT(name) N2(name, name, 0x28, 0x30)
#define JUMP(name, id) N1(name, id, 0x40)
#define SETCC(name, id) N1(name, id, 0x28)
// x87 arithmetic with its 4- and 8-byte memory rows.
#define FARITH(name) F2(name), F1(name##D, name, 0x09), F1(name##Q, name, 0x0A)
#define FINT(name) FI(name, name, 0x08), FI(name##W, name, 0x09), FI(name##D, name, 0x0A)

// A spelling has at most seven characters, since the literal's closing zero must fit into name[8]
// as well; a longer one does not compile. Spellings must stay unique, because the search returns a
// single row, while ids may repeat: JNBE carries the id of JA. The lookup does not depend on the
// order here, but AsmMnemonicTable hands it out as it stands.
constexpr AsmMnemonic kTable[] = {
    N0(AAA, AAA), N0(AAD, AAD), N0(AAM, AAM), N0(AAS, AAS), ARITH(ADC), ARITH(ADD), ARITH(AND),
    N2(BSF, BSF, 0x20, 0x28), N2(BSR, BSR, 0x20, 0x28), SHIFT(BT), SHIFT(BTC), SHIFT(BTR), SHIFT(BTS),
    N1(BSWAP, BSWAP, 0x20), N1(CALLN32, CALLN32, 0x80), N0(CBW, CBW), N0(CDQ, CDQ), N0(CLC, CLC),
    N0(CLD, CLD), N0(CLI, CLI), N0(CMC, CMC), ARITH(CMP), STRING(CMPS, CMPS), N0(CWD, CWD),
    N0(CWDE, CWDE), N0(DAA, DAA), N0(DAS, DAS), UNARY(DEC), UNARY(DIV), N0(ESC, ESC), N0(HLT, HLT),
    UNARY(IDIV), UNARY(IMUL), UNARY(INC), N1(IRET, IRET, 0x10), N0(INTO, INTO),
    JUMP(JA, JA), JUMP(JNBE, JA), JUMP(JAE, JAE), JUMP(JNC, JAE), JUMP(JNB, JAE), JUMP(JB, JB),
    JUMP(JC, JB), JUMP(JNAE, JB), JUMP(JBE, JBE), JUMP(JNA, JBE), JUMP(JCXZ, JCXZ), JUMP(JE, JE),
    JUMP(JECXZ, JECXZ), JUMP(JZ, JE), JUMP(JG, JG), JUMP(JNLE, JG), JUMP(JGE, JGE), JUMP(JNL, JGE),
    JUMP(JL, JL), JUMP(JNGE, JL), JUMP(JLE, JLE), JUMP(JNG, JLE), JUMP(JMP, JMP), JUMP(JNE, JNE),
    JUMP(JNZ, JNE), JUMP(JNO, JNO), JUMP(JNP, JNP), JUMP(JPO, JNP), JUMP(JNS, JNS), JUMP(JO, JO),
    JUMP(JP, JP), JUMP(JPE, JPE), JUMP(JS, JS), N0(LAHF, LAHF), N2(LEA, LEA, 0x20, 0x08),
    N0(LEAVE, LEAVE), N0(LOCK, LOCK), STRING(LODS, LODS), JUMP(LOOP, LOOP), JUMP(LOOPE, LOOPE),
    JUMP(LOOPNE, LOOPNE), ARITH(MOV), STRING(MOVS, MOVS), N2(MOVSX, MOVSX, 0x20, 0x28),
    N2(MOVSXB, MOVSX, 0x20, 0x09), N2(MOVSXW, MOVSX, 0x20, 0x0A), N2(MOVSXD, MOVSX, 0x20, 0x0C),
    N2(MOVZX, MOVZX, 0x20, 0x28), N2(MOVZXB, MOVZX, 0x20, 0x09), N2(MOVZXW, MOVZX, 0x20, 0x0A),
    N2(MOVZXD, MOVZX, 0x20, 0x0C), UNARY(MUL), UNARY(NEG), N0(NOP, NOP), UNARY(NOT), ARITH(OR),
    N1(POP, POP, 0x28), N1(POPW, POP, 0x0A), N1(POPD, POP, 0x0C), N0(POPA, POPA), N0(POPAD, POPAD),
    N0(POPF, POPF), N0(POPFD, POPFD), N1(PUSH, PUSH, 0x38), N1(PUSHW, PUSH, 0x0A),
    N1(PUSHD, PUSH, 0x0C), N0(PUSHA, PUSHA), N0(PUSHAD, PUSHAD), N0(PUSHF, PUSHF),
    N0(PUSHFD, PUSHFD), N1(PUSHL, PUSH, 0x18), SHIFT(RCL), SHIFT(RCR), N0(REP, REP), N0(REPE, REP),
    N0(REPZ, REP), N0(REPNE, REPNE), N0(REPNZ, REPNE), N1(RETN32, RETN32, 0x10), SHIFT(ROL),
    SHIFT(ROR), N0(SAHF, SAHF), SHIFT(SAL), SHIFT(SAR), ARITH(SBB), STRING(SCAS, SCAS),
    SETCC(SETB, SETB), SETCC(SETAE, SETAE), SETCC(SETBE, SETBE), SETCC(SETA, SETA),
    SETCC(SETE, SETE), SETCC(SETNE, SETNE), SETCC(SETL, SETL), SETCC(SETGE, SETGE),
    SETCC(SETLE, SETLE), SETCC(SETG, SETG), SETCC(SETS, SETS), SETCC(SETNS, SETNS),
    SETCC(SETC, SETC), SETCC(SETNC, SETNC), SETCC(SETO, SETO), SETCC(SETNO, SETNO),
    SETCC(SETP, SETP), SETCC(SETNP, SETNP), SETCC(SETNZ, SETNE), SETCC(SETZ, SETE), SHIFT(SHL),
    SHIFT(SHR), N0(STC, STC), N0(STD, STD), N0(STI, STI), STRING(STOS, STOS), ARITH(SUB),
    ARITH(TEST), N0(WAIT, WAIT), N2(XCHG, XCHG, 0x28, 0x28), N0(XLAT, XLAT), ARITH(XOR),
    F0(FABS), FARITH(FADD), F2(FADDP), F1(FBLD, FBLD, 0x08), F1(FBSTP, FBSTP, 0x08),
    F1(FBSTPD, FBSTP, 0x09), F1(FBSTPQ, FBSTP, 0x0A), F1(FBSTPT, FBSTP, 0x0C), F0(FCHS), F0(FCLEX),
    F1(FCOM, FCOM, 0x28), F1(FCOMD, FCOM, 0x09), F1(FCOMQ, FCOM, 0x0A), F1(FCOMP, FCOMP, 0x28),
    F1(FCOMPD, FCOMP, 0x09), F1(FCOMPQ, FCOMP, 0x0A), F0(FCOMPP), F0(FCOS), F0(FDECSTP), F0(FDISI),
    FARITH(FDIV), F2(FDIVP), FARITH(FDIVR), F2(FDIVRP), F0(FENI), F1(FFREE, FFREE, 0x20),
    FINT(FIADD), FINT(FICOM), FINT(FICOMP), FINT(FIDIV), FINT(FIDIVR), FINT(FILD),
    FI(FILDQ, FILD, 0x0C), FINT(FIMUL), F0(FINCSTP), F0(FINIT), FINT(FIST), FINT(FISTP),
    FI(FISTPQ, FISTP, 0x0C), FINT(FISUB), FINT(FISUBR), F1(FLD, FLD, 0x28), F1(FLDD, FLD, 0x09),
    F1(FLDQ, FLD, 0x0A), F1(FLDT, FLD, 0x0C), F1(FLDC, FLDCW, 0x08), F1(FLDCW, FLDCW, 0x08),
    F1(FLDENV, FLDENV, 0x08), F0(FLDLG2), F0(FLDLN2), F0(FLDL2E), F0(FLDL2T), F0(FLDPI), F0(FLDZ),
    F0(FLD1), FARITH(FMUL), F2(FMULP), F0(FNOP), F0(FPATAN), F0(FPREM), F0(FPREM1), F0(FPTAN),
    F0(FRNDINT), F1(FRSTOR, FRSTOR, 0x08), F1(FSAVE, FSAVE, 0x08), F0(FSCALE), F0(FSETPM), F0(FSIN),
    F0(FSINCOS), F0(FSQRT), F1(FST, FST, 0x28), F1(FSTD, FST, 0x09), F1(FSTQ, FST, 0x0A),
    F1(FSTCW, FSTCW, 0x08), F1(FSTENV, FSTENV, 0x08), F1(FSTP, FSTP, 0x28), F1(FSTPD, FSTP, 0x09),
    F1(FSTPQ, FSTP, 0x0A), F1(FSTPT, FSTP, 0x0C), F1(FSTSW, FSTSW, 0x28), FARITH(FSUB), F2(FSUBP),
    FARITH(FSUBR), F2(FSUBRP), F0(FTST), F1(FUCOM, FUCOM, 0x20), F1(FUCOMP, FUCOMP, 0x20),
    F0(FUCOMPP), F0(FWAIT), F0(FXAM), F1(FXCH, FXCH, 0x20), F0(FXTRACT), F0(FYL2X), F0(FYL2XP1),
    F0(F2XM1),
};

// One macro call can add several rows, so a new entry may move this count by more than one: ARITH
// and UNARY give four rows, STRING, FARITH and FINT three.
static_assert(std::size(kTable) == 347, "the assembler knows 347 mnemonic spellings");

// Sorted views for the lookup: built once, searched by binary search.
struct SortedTable {
  // Pointers are sorted instead of rows, which leaves kTable constant and in its own order. The
  // order must match the comparison in FindAsmMnemonic, or the binary search would miss names that
  // are present.
  std::array<const AsmMnemonic *, std::size(kTable)> rows;
  SortedTable() {
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = &kTable[i];
    std::sort(rows.begin(), rows.end(),
              [](const AsmMnemonic *a, const AsmMnemonic *b) { return AsmMnemonicName(*a) < AsmMnemonicName(*b); });
  }
};

const SortedTable &Sorted() {
  // A local static is constructed on the first call, once even if several threads arrive together,
  // and later calls just return it.
  static const SortedTable table;
  return table;
}

struct NamedNumber {
  const char *name;
  int value;
};

// The numbers run in groups of eight: 32-bit from 0, 16-bit from 8, 8-bit from 16. BX is 8 + 3 =
// 11, in step with EBX at 3. The gap at 12 and 13 is where SP and BP would stand.
constexpr NamedNumber kRegisters[] = {
    {"EAX", 0}, {"ECX", 1}, {"EDX", 2}, {"EBX", 3}, {"ESP", 4}, {"EBP", 5}, {"ESI", 6}, {"EDI", 7},
    {"AX", 8},  {"CX", 9},  {"DX", 10}, {"BX", 11}, {"SI", 14}, {"DI", 15}, {"AL", 16}, {"CL", 17},
    {"DL", 18}, {"BL", 19}, {"AH", 20}, {"CH", 21}, {"DH", 22}, {"BH", 23},
};
static_assert(std::size(kRegisters) == 22);

constexpr NamedNumber kDirectives[] = {{"CALLDLL", adCallDll}, {"DB", adDB}, {"DW", adDW}, {"DD", adDD}, {"DS", adDS}};

// Sizes are in bytes and agree with what AsmFlagSize gives for the suffixed rows: TBYTE is 10, as
// is FLDT, and DWORD is 4, as is FLDD.
constexpr AsmSizeWord kSizeWords[] = {{"BYTE", 'B', 1}, {"WORD", 'W', 2}, {"DWORD", 'D', 4}, {"QWORD", 'Q', 8}, {"TBYTE", 'T', 10}};

}  // namespace

const AsmSizeWord *FindAsmSizeWord(std::string_view name) {
  for (const AsmSizeWord &w : kSizeWords)
    if (name == w.word) return &w;
  return nullptr;
}

const AsmMnemonic *FindAsmMnemonic(std::string_view name) {
  // The name field has eight bytes, so a longer name cannot match and the search is spared.
  if (name.empty() || name.size() > 8) return nullptr;
  const auto &rows = Sorted().rows;
  auto at = std::lower_bound(rows.begin(), rows.end(), name,
                             [](const AsmMnemonic *m, std::string_view n) { return AsmMnemonicName(*m) < n; });
  // The bound is the first row not below the name, which may be another spelling: MOVQ lands on
  // MOVSB. Only the equality test turns such a near hit into null.
  return at != rows.end() && AsmMnemonicName(**at) == name ? *at : nullptr;
}

const AsmMnemonic *AsmMnemonicTable(size_t &count) {
  count = std::size(kTable);
  return kTable;
}

int AsmFlagSize(const AsmMnemonic &m) {
  // Only the first operand's flags are read. MOVSXB keeps its size in the second (0x20, 0x09), so
  // the result for it is 0.
  int bits = m.flags[0] & afSizeMask;
  if (bits == 0 || bits > 4) return 0;
  if (m.cls == acFpuOne) {
    // Indexed by the low flag bits, which the check above limits to 1 through 4; index 3 has no
    // width and gives 0. FLDT has 0x0C, so bits are 4 and the size is 10, while FILDQ with the
    // same byte is an integer form of 8.
    static constexpr int kReal[] = {0, 4, 8, 0, 10};
    static constexpr int kInteger[] = {0, 2, 4, 0, 8};
    return m.flags[1] == 1 ? kInteger[bits] : kReal[bits];
  }
  return bits;
}

int AsmRegister(std::string_view name) {
  for (const NamedNumber &r : kRegisters)
    if (name == r.name) return r.value;
  // One past the highest register number, so a caller must test for 24 before using the result as
  // a register.
  return 24;
}

AsmDirective FindAsmDirective(std::string_view name) {
  for (const NamedNumber &d : kDirectives)
    if (name == d.name) return AsmDirective(d.value);
  return adNone;
}

}  // namespace tv
