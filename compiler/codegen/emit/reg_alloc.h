// The register allocator that hands registers out by size, spills their
// owners and frees them; the emitter frees address registers through it.
#pragma once

#include <array>
#include <cstdint>

#include "support/diag.h"
#include "x86/operand.h"
#include "x86/registers.h"

namespace tv {

// The allocator's state: the used mask, the operand that owns each
// register and the operand parked in it while a sibling is evaluated.
// An owner keeps its register in Location.Reg; detaching an owner sets
// that field to rNone.  The allocator ranks owners for spilling by their
// location's data-label name (operands without one are spilled first).
class RegisterFile {
 public:
  explicit RegisterFile(Diagnostics &diag) : diag_(diag) {}

  int AllocReg(int size);
  // Whether AllocReg(size) would find a register (free, or one a shared
  // value gives up).
  bool Available(int size) const;
  int PeekFreeReg(int size) const;
  void FreeReg(int r);
  // Takes a given register and its views (a call's result, a register an
  // instruction needs).
  void MarkUsed(int r);
  // Gives registers back without touching their owners: their values were
  // pushed (a call saves them) and come back with their holders.
  void Unmark(uint32_t mask) { used_ &= ~mask; }
  // Takes back exactly the registers of a mask Unmark gave back.
  void Remark(uint32_t mask) { used_ |= mask; }
  void DropReg(int r);
  void ReleaseAllRegs();
  void ReleaseRegsExcept(uint32_t keep);
  void ResetRegisters();
  // At a join point: every owned register is detached and given back
  // (unless an operand is parked in it).
  void ReleaseOwnedRegs();

  // Whether the family of 32-bit register `full` is free or can be taken
  // by giving up shared values: no view holds a parked operand or a value
  // no owner answers for.
  bool FamilyAvailable(int full) const;

  uint32_t UsedMask() const { return used_; }
  bool IsUsed(int r) const { return IsRealReg(r) && (used_ >> r) & 1; }
  OperandRecord *Owner(int r) const { return Valid(r) ? owner_[size_t(r)] : nullptr; }
  OperandRecord *SecondOwner(int r) const { return Valid(r) ? second_[size_t(r)] : nullptr; }
  void SetOwner(int r, OperandRecord *op);
  void SetSecondOwner(int r, OperandRecord *op) {
    if (Valid(r)) second_[size_t(r)] = op;
  }

 private:
  static bool Valid(int r) { return IsRealReg(r); }
  bool Held(int r) const { return owner_[size_t(r)] || second_[size_t(r)]; }
  bool Qualifies(int r) const { return owner_[size_t(r)] && !second_[size_t(r)]; }
  int QualifyingOwner(int candidate, int size) const;
  void Detach(int r);
  void ClearBits(uint32_t mask) { used_ &= ~mask; }

  Diagnostics &diag_;
  uint32_t used_ = 0;
  std::array<OperandRecord *, kRegisterCount> owner_{};
  std::array<OperandRecord *, kRegisterCount> second_{};
};

}  // namespace tv
