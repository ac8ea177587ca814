// One parsed assembler item (an instruction, a label or a directive) and
// the kinds that say which emitter routine takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "x86/mnemonics.h"
#include "x86/operand.h"
#include "x86/registers.h"

namespace tv {

enum AsmItemKind : int32_t {
  akRR = 0,               // reg, reg2
  akRM = 1,               // reg, mem
  akRI = 2,               // reg, value
  akMR = 3,               // mem, reg
  akMI = 4,               // mem, value
  akCoproM = 5,           // mem (size in mem.Size)
  akCoproSTST = 6,        // a, b
  akJump = 7,             // label
  akCallName = 8,         // name
  akNone = 9,             // nothing
  akM = 10,               // mem
  akR = 11,               // reg
  akLabel = 12,           // label
  akRLabel = 13,          // reg, label
  akI = 14,               // value, size1 (2 or 4)
  akPushLabel = 15,       // label
  akPushName = 16,        // name
  akPushOffset = 17,      // name
  akMovRName = 18,        // reg, name
  akRName = 19,           // reg, name
  akROffset = 20,         // reg, name
  akDB = 21,              // bytes
  akDW = 22,              // words
  akDD = 23,              // dwords
  akDS = 24,              // value = size, fill
  akDDLabel = 25,         // label
  akDDName = 26,          // name
  akDDOffset = 27,        // name
  akCallDll = 28,         // module, value = ordinal
  akCallDllName = 29,     // module, name = entry
  akCoproST = 30,         // a = i, or reg = AX for FSTSW
  akString = 31,          // size1
  akDDDllEntry = 32,      // module, value = ordinal
};

// Fields by kind (see the comments above): `mn` and `line` always.
struct AsmItem {
  MnemonicId mn = mnNichts;
  uint8_t size1 = 0, size2 = 0;  // operand sizes
  int line = 0;
  AsmItemKind kind = akNone;
  RegNo reg = rNone, reg2 = rNone;
  int32_t value = 0;
  int32_t label = 0;
  uint8_t a = 0, b = 0;   // stack registers
  uint8_t fill = 0;
  MemOperand mem;
  std::string name;       // label or symbol text; the entry of kind 29
  std::string module;     // DLL module of kinds 28, 29, 32
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> words;
  std::vector<int32_t> dwords;
};

}  // namespace tv
