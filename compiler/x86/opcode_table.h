// The opcode table that drives the encoder: one row per mnemonic and
// operand form with its opcode bytes, ModRM digit and the variant rules
// the form applies.  The inline assembler asks the same table which forms
// a mnemonic has.
#pragma once

#include <cstdint>
#include <span>

#include "x86/mnemonics.h"

namespace tv {

// Operand forms, one per encoder routine (the scaled twins share theirs).
enum class Form : uint8_t {
  RM,        // register <- memory
  MR,        // memory <- register
  R,         // one register
  RI,        // register, immediate
  I,         // immediate
  RR,        // register <- register
  M,         // one memory operand
  MI,        // memory, immediate
  S,         // no operand
  Jump,      // jump to a numbered label
  FpuNone,   // x87 without operand
  FpuM16,    // x87 memory operand of 2, 4, 8 or 10 bytes
  FpuM32,
  FpuM64,
  FpuM80,
  FpuMAny,   // x87 memory operand of any size (control words, state)
  FpuST,     // x87 ST(i)
  FpuSTiST,  // x87 ST(i),ST
  FpuSTSTi,  // x87 ST,ST(i)
  kCount
};

enum class RowKind : uint8_t {
  Sized,    // b for 1 byte, 66 (b+1) for 2, (b+1) for 4
  Wide,     // 2 or 4 bytes only; 66 in front for 2
  MovExt,   // MOVSX/MOVZX: opcode of a byte source, +1 for a word source
  Group,    // sized opcode with the digit in ModRM
  Shift,    // C0/C1 with the digit; D0/D1 for a count of 1; D2/D3 by CL
  BitTest,  // 0F BA with the digit, 2 or 4 bytes
  PlusReg,  // opcode + register code
  MovImm,   // B0+r ib, 66 B8+r iw, B8+r id
  Setcc,    // 0F xx, byte operand
  Imul,     // 69 with the register as both operands
  Push,     // PUSH immediate: 6A ib, 66 68 iw, 68 id
  Fixed,    // the bytes as listed
  Jcc,      // short 7x, near 0F 8x
  JmpRel,   // short EB, near E9
  LoopRel,  // short only (LOOP, LOOPE, LOOPNE, JECXZ, JCXZ)
  Fpu,      // x87: op[0] with the digit, or op[0] op[1]+i
};

enum RowFlag : uint8_t {
  kAccShort = 1,     // AL/AX short form with `acc` (and `acc`+1)
  kAccDword = 2,     // EAX short form `acc`+1
  kImm8Small = 4,    // 83 /d ib for a 4-byte register and 0..127
  kDwordOnly = 8,    // the memory form takes only 4-byte operands
  kRegIsSource = 16, // RR: the second register goes into the ModRM reg field
};

struct OpcodeRow {
  MnemonicId mn;
  Form form;
  RowKind kind;
  uint8_t len;     // opcode bytes used in op
  uint8_t op[3];
  int8_t digit;    // ModRM reg digit, -1 when the form has none
  uint8_t acc;     // accumulator short opcode (byte form) when kAccShort
  uint8_t flags;
};

// The row of a mnemonic in a form, or null when it has no such form.
const OpcodeRow *FindOpcode(int32_t mn, Form form);
// The listed rows in table order; the SETcc rows (register and memory
// forms, 0F 90..9F) follow one pattern and are reached through FindOpcode.
std::span<const OpcodeRow> OpcodeRows();

}  // namespace tv
