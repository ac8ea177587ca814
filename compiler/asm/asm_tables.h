// The inline assembler's own spellings: its mnemonic table (names with
// size suffixes and synonyms mapped onto the encoder's `MnemonicId`s,
// each with its operand class and operand flags), its register table and
// its directives.
#pragma once

#include <cstdint>
#include <string_view>

#include "x86/mnemonics.h"

namespace tv {

// How many operands a mnemonic takes and of which family.
enum AsmOperandClass : uint8_t {
  acNone = 0,       // no operand
  acOne = 1,        // one operand
  acTwo = 2,        // two operands
  acFpuNone = 4,    // coprocessor, no operand
  acFpuOne = 5,     // coprocessor, ST(i) or memory
  acFpuTwo = 6,     // coprocessor, two stack registers (or memory)
};

// Operand flag bits; the low three bits give the size of a suffixed
// variant (see AsmFlagSize).
enum AsmOperandFlag : uint8_t {
  afSizeMask = 0x07,
  afMemory = 0x08,
  afImmediate = 0x10,
  afRegister = 0x20,
  afJump = 0x40,
  afCall = 0x80,
};

struct AsmMnemonic {
  char name[8];        // zero-padded when shorter
  MnemonicId id;
  AsmOperandClass cls;
  uint8_t flags[3];    // first, second operand; flags[1] is 1 for the integer x87 forms
};

// The entry of an upper-case name, or null.
const AsmMnemonic *FindAsmMnemonic(std::string_view name);
// The 347 entries in table order.
const AsmMnemonic *AsmMnemonicTable(size_t &count);
inline std::string_view AsmMnemonicName(const AsmMnemonic &m) {
  size_t n = 0;
  while (n < sizeof m.name && m.name[n]) ++n;
  return {m.name, n};
}

// The operand size a suffixed entry fixes: 1, 2 or 4 for integer forms;
// 4, 8, 10 for x87 reals; 2, 4, 8 for x87 integers; 0 when none.
int AsmFlagSize(const AsmMnemonic &m);

// Register name -> register number (0..23 as in registers.h), or 24.
// SP and BP are not assembler registers.
int AsmRegister(std::string_view name);

// BYTE, WORD, DWORD, QWORD, TBYTE: the operand size and the mnemonic suffix.
struct AsmSizeWord {
  const char *word;
  char suffix;
  int size;
};
const AsmSizeWord *FindAsmSizeWord(std::string_view name);

enum AsmDirective : uint8_t { adNone = 0, adCallDll = 1, adDB = 2, adDW = 3, adDD = 4, adDS = 5 };
AsmDirective FindAsmDirective(std::string_view name);

}  // namespace tv
