/*
 * Holds the opcode rows as compile-time data and answers the lookup of a mnemonic in an operand
 * form. Most rows are written out in one list, and a dense index built from that list turns a
 * (mnemonic, form) pair into a row position without searching. The SETcc instructions are
 * generated into a second array instead, because only the condition byte differs between them.
 * FindOpcode chooses between the two arrays by mnemonic range, while OpcodeRows exposes the
 * written list alone. Everything is constexpr and never changes, so no initialisation call or
 * order is needed and returned pointers stay valid for the whole run.
 */
#include "x86/opcode_table.h"

#include <array>

namespace tv {

namespace {

using K = RowKind;
using F = Form;

// Builds one row from a short list of opcode bytes, so that table entries can leave out what they
// do not need. The defaults mean no ModRM digit (-1), no accumulator opcode and no variant flags.
// The list may hold at most three bytes, the size of op. Since the tables are constexpr, a fourth
// byte would be an out-of-range write during constant evaluation and stop the build.
constexpr OpcodeRow Row(MnemonicId mn, Form form, RowKind kind, std::initializer_list<uint8_t> op,
                        int8_t digit = -1, uint8_t acc = 0, uint8_t flags = 0) {
  // Bytes of op that are not used stay 0, so only len tells where the opcode ends. A zero byte
  // cannot serve as the end mark, because 0x00 is itself the opcode of ADD in the MR form.
  OpcodeRow row{mn, form, kind, uint8_t(op.size()), {0, 0, 0}, digit, acc, flags};
  int i = 0;
  for (uint8_t b : op) row.op[i++] = b;
  return row;
}

// All three short encodings of a register with an immediate. For ADD with acc 0x04 they allow 04
// ib for AL, 66 05 iw for AX, 05 id for EAX, and 83 /0 ib for a 4-byte register with an immediate
// of 0 to 127. Rows without these flags, such as ADC and SBB, have only the general group
// encoding.
constexpr uint8_t kAccAll = kAccShort | kAccDword | kImm8Small;

// Rows may stand in any order for lookup, but each (mnemonic, form) pair must occur once, since a
// later duplicate would replace the earlier one in the index. For Sized and Group rows the byte
// opcode is listed and the wider one is one higher. The eight basic arithmetic operations can be
// checked against their digit d: MR is 8*d, RM is 8*d+2 and the accumulator opcode 8*d+4, so CMP
// with digit 7 has 38, 3A and 3C. Synonyms such as SAL and SHL, or JP and JPE, have separate rows
// with equal bytes.
constexpr OpcodeRow kRows[] = {
    // memory <- register
    Row(mnADC, F::MR, K::Sized, {0x10}), Row(mnADD, F::MR, K::Sized, {0x00}),
    Row(mnAND, F::MR, K::Sized, {0x20}), Row(mnCMP, F::MR, K::Sized, {0x38}),
    Row(mnMOV, F::MR, K::Sized, {0x88}), Row(mnOR, F::MR, K::Sized, {0x08}),
    Row(mnSBB, F::MR, K::Sized, {0x18}), Row(mnSUB, F::MR, K::Sized, {0x28}),
    Row(mnXOR, F::MR, K::Sized, {0x30}), Row(mnTEST, F::MR, K::Sized, {0x84}),
    Row(mnXCHG, F::MR, K::Sized, {0x86}),
    Row(mnBT, F::MR, K::Wide, {0x0F, 0xA3}), Row(mnBTC, F::MR, K::Wide, {0x0F, 0xBB}),
    Row(mnBTR, F::MR, K::Wide, {0x0F, 0xB3}), Row(mnBTS, F::MR, K::Wide, {0x0F, 0xAB}),

    // register <- memory
    Row(mnADC, F::RM, K::Sized, {0x12}), Row(mnADD, F::RM, K::Sized, {0x02}),
    Row(mnAND, F::RM, K::Sized, {0x22}), Row(mnCMP, F::RM, K::Sized, {0x3A}),
    Row(mnMOV, F::RM, K::Sized, {0x8A}), Row(mnOR, F::RM, K::Sized, {0x0A}),
    Row(mnSBB, F::RM, K::Sized, {0x1A}), Row(mnSUB, F::RM, K::Sized, {0x2A}),
    Row(mnXOR, F::RM, K::Sized, {0x32}), Row(mnTEST, F::RM, K::Sized, {0x84}),
    Row(mnXCHG, F::RM, K::Sized, {0x86}),
    Row(mnBOUND, F::RM, K::Wide, {0x62}), Row(mnLEA, F::RM, K::Wide, {0x8D}),
    Row(mnBSF, F::RM, K::Wide, {0x0F, 0xBC}), Row(mnBSR, F::RM, K::Wide, {0x0F, 0xBD}),
    Row(mnMOVSX, F::RM, K::MovExt, {0x0F, 0xBE}), Row(mnMOVZX, F::RM, K::MovExt, {0x0F, 0xB6}),

    // one register
    Row(mnINC, F::R, K::Group, {0xFE}, 0), Row(mnDEC, F::R, K::Group, {0xFE}, 1),
    Row(mnNOT, F::R, K::Group, {0xF6}, 2), Row(mnNEG, F::R, K::Group, {0xF6}, 3),
    Row(mnMUL, F::R, K::Group, {0xF6}, 4), Row(mnIMUL, F::R, K::Group, {0xF6}, 5),
    Row(mnDIV, F::R, K::Group, {0xF6}, 6), Row(mnIDIV, F::R, K::Group, {0xF6}, 7),
    Row(mnPUSH, F::R, K::PlusReg, {0x50}), Row(mnPOP, F::R, K::PlusReg, {0x58}),
    // (the inline assembler gives JMP a 32-bit register only)
    Row(mnJMP, F::R, K::Group, {0xFE}, 4),

    // register, immediate
    Row(mnMOV, F::RI, K::MovImm, {0xB0}),
    Row(mnADC, F::RI, K::Group, {0x80}, 2), Row(mnADD, F::RI, K::Group, {0x80}, 0, 0x04, kAccAll),
    Row(mnAND, F::RI, K::Group, {0x80}, 4, 0x24, kAccAll),
    Row(mnCMP, F::RI, K::Group, {0x80}, 7, 0x3C, kAccAll),
    Row(mnOR, F::RI, K::Group, {0x80}, 1, 0x0C, kAccAll), Row(mnSBB, F::RI, K::Group, {0x80}, 3),
    Row(mnSUB, F::RI, K::Group, {0x80}, 5, 0x2C, kAccAll), Row(mnTEST, F::RI, K::Group, {0xF6}, 0),
    Row(mnXOR, F::RI, K::Group, {0x80}, 6, 0x34, kAccShort),
    Row(mnRCL, F::RI, K::Shift, {0xC0}, 2), Row(mnRCR, F::RI, K::Shift, {0xC0}, 3),
    Row(mnROL, F::RI, K::Shift, {0xC0}, 0), Row(mnROR, F::RI, K::Shift, {0xC0}, 1),
    Row(mnSAL, F::RI, K::Shift, {0xC0}, 4), Row(mnSAR, F::RI, K::Shift, {0xC0}, 7),
    Row(mnSHL, F::RI, K::Shift, {0xC0}, 4), Row(mnSHR, F::RI, K::Shift, {0xC0}, 5),
    Row(mnBT, F::RI, K::BitTest, {0x0F, 0xBA}, 4), Row(mnBTC, F::RI, K::BitTest, {0x0F, 0xBA}, 7),
    Row(mnBTR, F::RI, K::BitTest, {0x0F, 0xBA}, 6), Row(mnBTS, F::RI, K::BitTest, {0x0F, 0xBA}, 5),
    Row(mnIMUL, F::RI, K::Imul, {0x69}),

    // immediate
    Row(mnPUSH, F::I, K::Push, {0x68}), Row(mnRETN32, F::I, K::Fixed, {0xC2}),

    // register <- register
    Row(mnMOV, F::RR, K::Sized, {0x88}, -1, 0, kRegIsSource),
    Row(mnADC, F::RR, K::Sized, {0x10}, -1, 0, kRegIsSource),
    Row(mnADD, F::RR, K::Sized, {0x00}, -1, 0, kRegIsSource),
    Row(mnAND, F::RR, K::Sized, {0x20}, -1, 0, kRegIsSource),
    Row(mnCMP, F::RR, K::Sized, {0x38}, -1, 0, kRegIsSource),
    Row(mnOR, F::RR, K::Sized, {0x08}, -1, 0, kRegIsSource),
    Row(mnSBB, F::RR, K::Sized, {0x18}, -1, 0, kRegIsSource),
    Row(mnSUB, F::RR, K::Sized, {0x28}, -1, 0, kRegIsSource),
    Row(mnTEST, F::RR, K::Sized, {0x84}, -1, 0, kRegIsSource),
    Row(mnXCHG, F::RR, K::Sized, {0x86}, -1, 0, kRegIsSource),
    Row(mnXOR, F::RR, K::Sized, {0x30}, -1, 0, kRegIsSource),
    Row(mnBSF, F::RR, K::Wide, {0x0F, 0xBC}), Row(mnBSR, F::RR, K::Wide, {0x0F, 0xBD}),
    Row(mnBT, F::RR, K::Wide, {0x0F, 0xA3}, -1, 0, kRegIsSource),
    Row(mnBTC, F::RR, K::Wide, {0x0F, 0xBB}, -1, 0, kRegIsSource),
    Row(mnBTR, F::RR, K::Wide, {0x0F, 0xB3}, -1, 0, kRegIsSource),
    Row(mnBTS, F::RR, K::Wide, {0x0F, 0xAB}, -1, 0, kRegIsSource),
    Row(mnMOVSX, F::RR, K::MovExt, {0x0F, 0xBE}), Row(mnMOVZX, F::RR, K::MovExt, {0x0F, 0xB6}),
    Row(mnRCL, F::RR, K::Shift, {0xD2}, 2), Row(mnRCR, F::RR, K::Shift, {0xD2}, 3),
    Row(mnROL, F::RR, K::Shift, {0xD2}, 0), Row(mnROR, F::RR, K::Shift, {0xD2}, 1),
    Row(mnSAL, F::RR, K::Shift, {0xD2}, 4), Row(mnSAR, F::RR, K::Shift, {0xD2}, 7),
    Row(mnSHL, F::RR, K::Shift, {0xD2}, 4), Row(mnSHR, F::RR, K::Shift, {0xD2}, 5),

    // one memory operand
    Row(mnCALLN32, F::M, K::Group, {0xFE}, 2, 0, kDwordOnly),
    Row(mnDEC, F::M, K::Group, {0xFE}, 1), Row(mnDIV, F::M, K::Group, {0xF6}, 6),
    Row(mnIDIV, F::M, K::Group, {0xF6}, 7), Row(mnIMUL, F::M, K::Group, {0xF6}, 5),
    Row(mnINC, F::M, K::Group, {0xFE}, 0), Row(mnJMP, F::M, K::Group, {0xFE}, 4, 0, kDwordOnly),
    Row(mnMUL, F::M, K::Group, {0xF6}, 4), Row(mnNEG, F::M, K::Group, {0xF6}, 3),
    Row(mnNOT, F::M, K::Group, {0xF6}, 2),
    Row(mnPUSH, F::M, K::Wide, {0xFF}, 6), Row(mnPOP, F::M, K::Wide, {0x8F}, 0),

    // memory, immediate
    Row(mnADC, F::MI, K::Group, {0x80}, 2), Row(mnADD, F::MI, K::Group, {0x80}, 0),
    Row(mnAND, F::MI, K::Group, {0x80}, 4), Row(mnCMP, F::MI, K::Group, {0x80}, 7),
    Row(mnOR, F::MI, K::Group, {0x80}, 1), Row(mnSBB, F::MI, K::Group, {0x80}, 3),
    Row(mnSUB, F::MI, K::Group, {0x80}, 5), Row(mnTEST, F::MI, K::Group, {0xF6}, 0),
    Row(mnXOR, F::MI, K::Group, {0x80}, 6), Row(mnMOV, F::MI, K::Group, {0xC6}, 0),
    Row(mnRCL, F::MI, K::Shift, {0xC0}, 2), Row(mnRCR, F::MI, K::Shift, {0xC0}, 3),
    Row(mnROL, F::MI, K::Shift, {0xC0}, 0), Row(mnROR, F::MI, K::Shift, {0xC0}, 1),
    Row(mnSAL, F::MI, K::Shift, {0xC0}, 4), Row(mnSAR, F::MI, K::Shift, {0xC0}, 7),
    Row(mnSHL, F::MI, K::Shift, {0xC0}, 4), Row(mnSHR, F::MI, K::Shift, {0xC0}, 5),
    Row(mnBT, F::MI, K::BitTest, {0x0F, 0xBA}, 4), Row(mnBTC, F::MI, K::BitTest, {0x0F, 0xBA}, 7),
    Row(mnBTR, F::MI, K::BitTest, {0x0F, 0xBA}, 6), Row(mnBTS, F::MI, K::BitTest, {0x0F, 0xBA}, 5),

    // no operand
    Row(mnAAA, F::S, K::Fixed, {0x37}), Row(mnAAD, F::S, K::Fixed, {0xD5, 0x0A}),
    Row(mnAAM, F::S, K::Fixed, {0xD4, 0x0A}), Row(mnAAS, F::S, K::Fixed, {0x3F}),
    Row(mnCBW, F::S, K::Fixed, {0x66, 0x98}), Row(mnCDQ, F::S, K::Fixed, {0x99}),
    Row(mnCLC, F::S, K::Fixed, {0xF8}), Row(mnCLD, F::S, K::Fixed, {0xFC}),
    Row(mnCLI, F::S, K::Fixed, {0xFA}), Row(mnCLTS, F::S, K::Fixed, {0x0F, 0x06}),
    Row(mnCMC, F::S, K::Fixed, {0xF5}), Row(mnCWD, F::S, K::Fixed, {0x66, 0x99}),
    Row(mnCWDE, F::S, K::Fixed, {0x98}), Row(mnDAA, F::S, K::Fixed, {0x27}),
    Row(mnDAS, F::S, K::Fixed, {0x2F}), Row(mnHLT, F::S, K::Fixed, {0xF4}),
    Row(mnINTO, F::S, K::Fixed, {0xCE}), Row(mnIRET, F::S, K::Fixed, {0xCF}),
    Row(mnLAHF, F::S, K::Fixed, {0x9F}), Row(mnLEAVE, F::S, K::Fixed, {0xC9}),
    Row(mnLOCK, F::S, K::Fixed, {0xF0}), Row(mnNOP, F::S, K::Fixed, {0x90}),
    Row(mnPOPA, F::S, K::Fixed, {0x66, 0x61}), Row(mnPOPAD, F::S, K::Fixed, {0x61}),
    Row(mnPOPF, F::S, K::Fixed, {0x66, 0x9D}), Row(mnPOPFD, F::S, K::Fixed, {0x9D}),
    Row(mnPUSHA, F::S, K::Fixed, {0x66, 0x60}), Row(mnPUSHAD, F::S, K::Fixed, {0x60}),
    Row(mnPUSHF, F::S, K::Fixed, {0x66, 0x9C}), Row(mnPUSHFD, F::S, K::Fixed, {0x9C}),
    Row(mnREP, F::S, K::Fixed, {0xF3}), Row(mnREPNE, F::S, K::Fixed, {0xF2}),
    Row(mnRETN32, F::S, K::Fixed, {0xC3}), Row(mnSAHF, F::S, K::Fixed, {0x9E}),
    Row(mnSTC, F::S, K::Fixed, {0xF9}), Row(mnSTD, F::S, K::Fixed, {0xFD}),
    Row(mnSTI, F::S, K::Fixed, {0xFB}), Row(mnWAIT, F::S, K::Fixed, {0x9B}),
    Row(mnXLAT, F::S, K::Fixed, {0xD7}),

    // jumps: short opcodes
    Row(mnJA, F::Jump, K::Jcc, {0x77}), Row(mnJAE, F::Jump, K::Jcc, {0x73}),
    Row(mnJB, F::Jump, K::Jcc, {0x72}), Row(mnJBE, F::Jump, K::Jcc, {0x76}),
    Row(mnJE, F::Jump, K::Jcc, {0x74}), Row(mnJG, F::Jump, K::Jcc, {0x7F}),
    Row(mnJGE, F::Jump, K::Jcc, {0x7D}), Row(mnJL, F::Jump, K::Jcc, {0x7C}),
    Row(mnJLE, F::Jump, K::Jcc, {0x7E}), Row(mnJNE, F::Jump, K::Jcc, {0x75}),
    Row(mnJNO, F::Jump, K::Jcc, {0x71}), Row(mnJNP, F::Jump, K::Jcc, {0x7B}),
    Row(mnJNS, F::Jump, K::Jcc, {0x79}), Row(mnJO, F::Jump, K::Jcc, {0x70}),
    Row(mnJP, F::Jump, K::Jcc, {0x7A}), Row(mnJPE, F::Jump, K::Jcc, {0x7A}),
    Row(mnJS, F::Jump, K::Jcc, {0x78}), Row(mnJMP, F::Jump, K::JmpRel, {0xEB}),
    Row(mnLOOP, F::Jump, K::LoopRel, {0xE2}), Row(mnLOOPE, F::Jump, K::LoopRel, {0xE1}),
    Row(mnLOOPNE, F::Jump, K::LoopRel, {0xE0}), Row(mnJECXZ, F::Jump, K::LoopRel, {0xE3}),
    Row(mnJCXZ, F::Jump, K::LoopRel, {0x67, 0xE3}),

    // x87 without operand
    Row(mnFABS, F::FpuNone, K::Fixed, {0xD9, 0xE1}), Row(mnFCHS, F::FpuNone, K::Fixed, {0xD9, 0xE0}),
    Row(mnFCLEX, F::FpuNone, K::Fixed, {0xDB, 0xE2}), Row(mnFCOMPP, F::FpuNone, K::Fixed, {0xDE, 0xD9}),
    Row(mnFCOS, F::FpuNone, K::Fixed, {0xD9, 0xFF}), Row(mnFDECSTP, F::FpuNone, K::Fixed, {0xD9, 0xF6}),
    Row(mnFINCSTP, F::FpuNone, K::Fixed, {0xD9, 0xF7}), Row(mnFINIT, F::FpuNone, K::Fixed, {0xDB, 0xE3}),
    Row(mnFLDLG2, F::FpuNone, K::Fixed, {0xD9, 0xEC}), Row(mnFLDLN2, F::FpuNone, K::Fixed, {0xD9, 0xED}),
    Row(mnFLDL2E, F::FpuNone, K::Fixed, {0xD9, 0xEA}), Row(mnFLDL2T, F::FpuNone, K::Fixed, {0xD9, 0xE9}),
    Row(mnFLDPI, F::FpuNone, K::Fixed, {0xD9, 0xEB}), Row(mnFLDZ, F::FpuNone, K::Fixed, {0xD9, 0xEE}),
    Row(mnFLD1, F::FpuNone, K::Fixed, {0xD9, 0xE8}), Row(mnFNOP, F::FpuNone, K::Fixed, {0xD9, 0xD0}),
    Row(mnFPATAN, F::FpuNone, K::Fixed, {0xD9, 0xF3}), Row(mnFPREM, F::FpuNone, K::Fixed, {0xD9, 0xF8}),
    Row(mnFPREM1, F::FpuNone, K::Fixed, {0xD9, 0xF5}), Row(mnFPTAN, F::FpuNone, K::Fixed, {0xD9, 0xF2}),
    Row(mnFRNDINT, F::FpuNone, K::Fixed, {0xD9, 0xFC}), Row(mnFSCALE, F::FpuNone, K::Fixed, {0xD9, 0xFD}),
    Row(mnFSIN, F::FpuNone, K::Fixed, {0xD9, 0xFE}), Row(mnFSINCOS, F::FpuNone, K::Fixed, {0xD9, 0xFB}),
    Row(mnFSQRT, F::FpuNone, K::Fixed, {0xD9, 0xFA}), Row(mnFSTSW, F::FpuNone, K::Fixed, {0xDF, 0xE0}),
    Row(mnFTST, F::FpuNone, K::Fixed, {0xD9, 0xE4}), Row(mnFUCOMPP, F::FpuNone, K::Fixed, {0xDA, 0xE9}),
    Row(mnFXAM, F::FpuNone, K::Fixed, {0xD9, 0xE5}), Row(mnFXTRACT, F::FpuNone, K::Fixed, {0xD9, 0xF4}),
    Row(mnFYL2X, F::FpuNone, K::Fixed, {0xD9, 0xF1}), Row(mnFYL2XP1, F::FpuNone, K::Fixed, {0xD9, 0xF9}),
    Row(mnF2XM1, F::FpuNone, K::Fixed, {0xD9, 0xF0}), Row(mnFWAIT, F::FpuNone, K::Fixed, {0x9B}),

    // x87 memory arithmetic: reals 4 bytes D8, 8 bytes DC; integers 4 bytes DA, 2 bytes DE
#define TV_FPU_ARITH(real, integer, d)                                                        \
  Row(mn##real, F::FpuM32, K::Fpu, {0xD8}, d), Row(mn##real, F::FpuM64, K::Fpu, {0xDC}, d), \
      Row(mn##integer, F::FpuM32, K::Fpu, {0xDA}, d), Row(mn##integer, F::FpuM16, K::Fpu, {0xDE}, d)
    TV_FPU_ARITH(FADD, FIADD, 0), TV_FPU_ARITH(FMUL, FIMUL, 1), TV_FPU_ARITH(FCOM, FICOM, 2),
    TV_FPU_ARITH(FCOMP, FICOMP, 3), TV_FPU_ARITH(FSUB, FISUB, 4), TV_FPU_ARITH(FSUBR, FISUBR, 5),
    TV_FPU_ARITH(FDIV, FIDIV, 6), TV_FPU_ARITH(FDIVR, FIDIVR, 7),
#undef TV_FPU_ARITH

    // x87 loads and stores by size
    Row(mnFILD, F::FpuM16, K::Fpu, {0xDF}, 0), Row(mnFILD, F::FpuM32, K::Fpu, {0xDB}, 0),
    Row(mnFILD, F::FpuM64, K::Fpu, {0xDF}, 5),
    Row(mnFIST, F::FpuM16, K::Fpu, {0xDF}, 2), Row(mnFIST, F::FpuM32, K::Fpu, {0xDB}, 2),
    Row(mnFISTP, F::FpuM16, K::Fpu, {0xDF}, 3), Row(mnFISTP, F::FpuM32, K::Fpu, {0xDB}, 3),
    Row(mnFISTP, F::FpuM64, K::Fpu, {0xDF}, 7),
    Row(mnFLD, F::FpuM32, K::Fpu, {0xD9}, 0), Row(mnFLD, F::FpuM64, K::Fpu, {0xDD}, 0),
    Row(mnFLD, F::FpuM80, K::Fpu, {0xDB}, 5),
    Row(mnFST, F::FpuM32, K::Fpu, {0xD9}, 2), Row(mnFST, F::FpuM64, K::Fpu, {0xDD}, 2),
    Row(mnFSTP, F::FpuM32, K::Fpu, {0xD9}, 3), Row(mnFSTP, F::FpuM64, K::Fpu, {0xDD}, 3),
    Row(mnFSTP, F::FpuM80, K::Fpu, {0xDB}, 7),
    Row(mnFBLD, F::FpuMAny, K::Fpu, {0xDF}, 4), Row(mnFBSTP, F::FpuMAny, K::Fpu, {0xDF}, 6),
    Row(mnFLDCW, F::FpuMAny, K::Fpu, {0xD9}, 5), Row(mnFLDENV, F::FpuMAny, K::Fpu, {0xD9}, 4),
    Row(mnFRSTOR, F::FpuMAny, K::Fpu, {0xDD}, 4), Row(mnFSAVE, F::FpuMAny, K::Fpu, {0xDD}, 6),
    Row(mnFSTCW, F::FpuMAny, K::Fpu, {0xD9}, 7), Row(mnFSTENV, F::FpuMAny, K::Fpu, {0xD9}, 6),
    Row(mnFSTSW, F::FpuMAny, K::Fpu, {0xDD}, 7),

    // x87 ST(i)
    Row(mnFCOM, F::FpuST, K::Fpu, {0xD8, 0xD0}), Row(mnFCOMP, F::FpuST, K::Fpu, {0xD8, 0xD8}),
    Row(mnFFREE, F::FpuST, K::Fpu, {0xDD, 0xC0}), Row(mnFLD, F::FpuST, K::Fpu, {0xD9, 0xC0}),
    Row(mnFST, F::FpuST, K::Fpu, {0xDD, 0xD0}), Row(mnFSTP, F::FpuST, K::Fpu, {0xDD, 0xD8}),
    Row(mnFUCOM, F::FpuST, K::Fpu, {0xDD, 0xE0}), Row(mnFUCOMP, F::FpuST, K::Fpu, {0xDD, 0xE8}),
    Row(mnFXCH, F::FpuST, K::Fpu, {0xD9, 0xC8}),

    // x87 ST(i),ST and ST,ST(i).  The division rows are as code generation
    // and existing inline assembler expect them (F0 and F8 exchanged
    // against the subtraction pattern).
    Row(mnFADD, F::FpuSTiST, K::Fpu, {0xDC, 0xC0}), Row(mnFADDP, F::FpuSTiST, K::Fpu, {0xDE, 0xC0}),
    Row(mnFMUL, F::FpuSTiST, K::Fpu, {0xDC, 0xC8}), Row(mnFMULP, F::FpuSTiST, K::Fpu, {0xDE, 0xC8}),
    Row(mnFSUB, F::FpuSTiST, K::Fpu, {0xDC, 0xE8}), Row(mnFSUBP, F::FpuSTiST, K::Fpu, {0xDE, 0xE8}),
    Row(mnFSUBR, F::FpuSTiST, K::Fpu, {0xDC, 0xE0}), Row(mnFSUBRP, F::FpuSTiST, K::Fpu, {0xDE, 0xE0}),
    Row(mnFDIV, F::FpuSTiST, K::Fpu, {0xDC, 0xF0}), Row(mnFDIVP, F::FpuSTiST, K::Fpu, {0xDE, 0xF0}),
    Row(mnFDIVR, F::FpuSTiST, K::Fpu, {0xDC, 0xF8}), Row(mnFDIVRP, F::FpuSTiST, K::Fpu, {0xDE, 0xF8}),
    Row(mnFADD, F::FpuSTSTi, K::Fpu, {0xD8, 0xC0}), Row(mnFMUL, F::FpuSTSTi, K::Fpu, {0xD8, 0xC8}),
    Row(mnFSUB, F::FpuSTSTi, K::Fpu, {0xD8, 0xE0}), Row(mnFSUBR, F::FpuSTSTi, K::Fpu, {0xD8, 0xE8}),
    Row(mnFDIV, F::FpuSTSTi, K::Fpu, {0xD8, 0xF8}), Row(mnFDIVR, F::FpuSTSTi, K::Fpu, {0xD8, 0xF0}),
};

// The width of one mnemonic's block in the index. It follows the enum by itself as long as kCount
// stays the last enumerator. A form placed after kCount would run into the block of the next
// mnemonic, and FindOpcode would refuse it.
constexpr size_t kFormCount = size_t(Form::kCount);

// Row index + 1 per (mnemonic, form); 0 = no such form.
struct RowIndex {
  // One block of kFormCount slots for each mnemonic number, addressed as mn * kFormCount + form.
  // The {} sets every slot to 0 first, which is why a pair without a row reads as absent. Most
  // pairs have no row, so the table trades some space for a lookup in constant time.
  std::array<uint16_t, kMnemonicCount * kFormCount> slot{};
  constexpr RowIndex() {
    // The position is stored plus one to keep 0 free for absence. The first row, ADC in the MR
    // form, has i = 0 and stores 1, and the lookup subtracts the one again. The total number of
    // rows must fit in 16 bits, as the cast would cut off a larger value without a message.
    for (size_t i = 0; i < std::size(kRows); ++i)
      slot[size_t(kRows[i].mn) * kFormCount + size_t(kRows[i].form)] = uint16_t(i + 1);
  }
};
// Evaluated by the compiler, so the index always matches kRows after an edit and can be used even
// from the constructors of other static objects.
constexpr RowIndex kIndex;

// The SETcc rows follow one pattern: 0F xx in the register and memory forms.
struct SetccRows {
  // Two neighbouring rows per mnemonic, the register form at the even position and the memory form
  // at the odd one. The size and the addressing rely on the enumerators from mnSETB to mnSETNP
  // being consecutive. FindOpcode repeats the same arithmetic, so a change of layout has to be
  // made in both places.
  std::array<OpcodeRow, 2 * (mnSETNP - mnSETB + 1)> rows{};
  constexpr SetccRows() {
    // Second opcode bytes in the order of the enumerators from mnSETB on, not in numeric order. 92
    // and 93 appear twice because different mnemonics can name the same condition. When a SETcc
    // mnemonic is inserted or moved, this list must change with it. Too few codes stop the build
    // through an out-of-range read in constant evaluation, but a wrong order compiles and yields
    // the wrong condition.
    constexpr uint8_t code[] = {0x92, 0x93, 0x96, 0x97, 0x94, 0x95, 0x9C, 0x9D, 0x9E,
                                0x9F, 0x98, 0x99, 0x92, 0x93, 0x90, 0x91, 0x9A, 0x9B};
    for (int i = 0; i <= mnSETNP - mnSETB; ++i) {
      auto mn = MnemonicId(mnSETB + i);
      // For i = 2 the code is 0x96, and the two rows land at positions 4 and 5. The register row
      // keeps digit -1, while the memory row below passes 0 for the ModRM reg field, which SETcc
      // does not use to select an operation.
      rows[size_t(2 * i)] = Row(mn, F::R, K::Setcc, {0x0F, code[i]});
      rows[size_t(2 * i + 1)] = Row(mn, F::M, K::Setcc, {0x0F, code[i]}, 0);
    }
  }
};
constexpr SetccRows kSetcc;

}  // namespace

// Takes the mnemonic as a plain integer, so a number that is no mnemonic can be passed and simply
// gives null. The result points into static tables and must not be freed. Null is the normal
// answer for a form the mnemonic lacks, for example LEA with two registers, so callers have to
// test it before reading the row.
const OpcodeRow *FindOpcode(int32_t mn, Form form) {
  // These limits must come before any table access, since both values go into the index
  // calculation. Without the form check, a number past the last form would silently read a slot of
  // the following mnemonic. Mnemonic number 0 is refused as well, so a row for it could not be
  // found.
  if (mn <= 0 || mn >= kMnemonicCount || form >= Form::kCount) return nullptr;
  // The SETcc range is decided before the index is read, because the index knows nothing of the
  // generated rows. A SETcc row added to kRows would therefore be listed by OpcodeRows but never
  // returned here.
  if (mn >= mnSETB && mn <= mnSETNP) {
    if (form == Form::R) return &kSetcc.rows[size_t(2 * (mn - mnSETB))];
    // The memory row follows its register row, hence the + 1. The mnemonic mnSETB + 2 gives 2 * 2
    // + 1 = 5.
    if (form == Form::M) return &kSetcc.rows[size_t(2 * (mn - mnSETB) + 1)];
    return nullptr;
  }
  uint16_t slot = kIndex.slot[size_t(mn) * kFormCount + size_t(form)];
  // A slot of 1 stands for kRows[0], so zero has to be tested before subtracting.
  return slot ? &kRows[slot - 1] : nullptr;
}

// The span refers to the static table itself and copies nothing. Code that walks it to visit every
// encodable pair must ask FindOpcode for the SETcc mnemonics separately.
std::span<const OpcodeRow> OpcodeRows() { return {kRows, std::size(kRows)}; }

}  // namespace tv
