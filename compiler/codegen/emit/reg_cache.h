// The register-content cache: per register, whether it holds the value
// stored at a memory operand or that operand's address, so that a repeated
// load is dropped or becomes a register move.  The encoder consults and
// updates it under -O2 and -O3 only.
//
// A slot must never outlive what it describes: every write to a register,
// to memory that a slot's operand may overlap, and every change of an
// address register clears the slots it can affect.
#pragma once

#include <array>
#include <cstdint>

#include "x86/operand.h"

namespace tv {

class RegCache {
 public:
  enum State : uint8_t { kEmpty = 0, kValue = 1, kAddress = 2 };
  struct Slot {
    State state = kEmpty;
    MemOperand mem;
  };

  // Same memory operand for the cache: Reg, Disp, Symbol (by text), Scale
  // and BaseReg agree; Size is not compared.
  static bool SameOperand(const MemOperand &a, const MemOperand &b);
  static bool SameSymbol(const char *a, const char *b);

  void Clear() {
    for (uint32_t m = live_; m; m &= m - 1) slots_[size_t(__builtin_ctz(m))].state = kEmpty;
    live_ = 0;
  }
  const Slot &At(int r) const { return slots_[size_t(r)]; }
  void Set(int r, State state, const MemOperand &mem);
  void Empty(int r) {
    slots_[size_t(r)].state = kEmpty;
    live_ &= ~(1u << r);
  }

  // A write to register r: its slot, the slots of the registers that share
  // its bits, and every slot whose operand is addressed through r's 32-bit
  // register.
  void Invalidate(int r);
  void ClearAddressedBy(int reg32);
  // A write to memory at `mem` (`width` bytes, 0 = mem.Size).
  // compareSymbol false: the one-operand forms compare only Reg.
  void OnMemoryWrite(const MemOperand &mem, bool compareSymbol);
  // Every slot that holds a memory value (addresses stay valid).
  void ClearValues();
  // A register whose value equals `mem` among [first, last], or rNone.
  int FindValue(const MemOperand &mem, int first, int last) const;

 private:
  template <class F>
  void ForLive(F &&f);

  std::array<Slot, rNone> slots_{};
  uint32_t live_ = 0;  // bit r: slot r is not empty
};

}  // namespace tv
