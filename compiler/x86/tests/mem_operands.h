// Memory operands for the encoder and emitter tests.
#pragma once

#include <cstdint>

#include "x86/operand.h"

namespace tv::test {

// Scale stays 0, so reg is the base register. Passing rNone gives an absolute operand.
inline MemOperand Mem(int reg, int32_t disp, int size = 4, const char *symbol = nullptr) {
  MemOperand m;
  m.Reg = reg;
  m.Disp = disp;
  m.Size = size;
  m.Symbol = symbol;
  return m;
}

// The index goes into Reg and the base into BaseReg. The scale must be 1, 2, 4 or 8.
inline MemOperand Scaled(int index, int scale, int base, int32_t disp, int size = 4) {
  MemOperand m;
  m.Reg = index;
  m.Scale = uint8_t(scale);
  m.BaseReg = base;
  m.Disp = disp;
  m.Size = size;
  return m;
}

}  // namespace tv::test
