// Memory operands as code generation fills them and every memory form of
// the encoder reads them, and the description of a generated value.
#pragma once

#include <cstdint>

#include "x86/registers.h"

namespace tv {

struct MemOperand {
  const char *Symbol = nullptr;  // data label name, or null
  int32_t Size = 0;              // access width in bytes: 1, 2, 4 (8, 10 for x87)
  int32_t Reg = rNone;           // base register; the index in the scaled form
  int32_t Disp = 0;
  uint8_t Scale = 0;             // 0 = no SIB byte; 1, 2, 4, 8 = Reg scaled
  int32_t BaseReg = rNone;       // base of the scaled form
};

// How a generated value is held.
enum OperandKind : int32_t {
  okNone = 0,
  okRegister = 1,     // Location.Reg holds the register
  okImmediate = 2,
  okCondition = 6,
  okFpuTop = 7,       // ST(0); for x87 register operands Location.Disp is i of ST(i)
  okFloatConst = 9,
  okStringConst = 10,
  okSetConst = 11,
  okMethodDesignator = 12,
  okMemory = 13,
  okFloatMemory = 14,
  okMethodPointerMemory = 15,
  okShortStringMemory = 16,
  okCStringMemory = 17,
  okAnsiStringMemory = 18,
  okCurrencyMemory = 19,
  okCompMemory = 20,
  okPlaceholder = 4,  // x87 memory field completed by the caller
};

struct OperandRecord {
  int32_t ValueSize = 0;
  int32_t ValueKind = okNone;
  int32_t NodeReg = rNone;
  MemOperand Location;
};

}  // namespace tv
