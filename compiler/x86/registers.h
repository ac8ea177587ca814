// Register numbers shared by the whole code generator, the encoder and the
// inline assembler, their constant tables and views, and the allocator
// that hands registers out by size.
//
//   0-7   EAX ECX EDX EBX ESP EBP ESI EDI
//   8-15  AX CX DX BX SP BP SI DI
//   16-23 AL CL DL BL AH CH DH BH
//   24    no register ("Nix")
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tv {

class Diagnostics;
struct OperandRecord;

enum RegNo : int32_t {
  rEAX, rECX, rEDX, rEBX, rESP, rEBP, rESI, rEDI,
  rAX, rCX, rDX, rBX, rSP, rBP, rSI, rDI,
  rAL, rCL, rDL, rBL, rAH, rCH, rDH, rBH,
  rNone,
};
constexpr int kRegisterCount = 25;

const char *RegName(int r);  // "Nix" for 24 and anything out of range
int RegSize(int r);          // 4, 2, 1; 0 for 24
int RegCode(int r);          // x86 register code: the number modulo 8
inline bool IsReg32(int r) { return r >= rEAX && r <= rEDI; }

// The four views of a register (identity for 24 and out-of-range numbers).
int NarrowerReg(int r);  // EAX->AX, AX->AL; SP BP SI DI and bytes stay
int WiderView(int r);    // AX->EAX, AL/AH->AX; 32-bit stay
int OtherView(int r);    // AX->AH, SP->ESP, AL/AH->EAX; 32-bit stay
int WiderReg(int r);     // chain: AL->AH->AX->EAX; 16-bit -> 32-bit
// The 32-bit register a register is part of (24 for none).
int FullReg(int r);
// Bits of the used mask that a register takes: EAX/AX take EAX AX AL AH,
// AL takes EAX AX AL, ESI/SI take ESI SI; ESP, EBP, SP, BP take nothing.
uint32_t AliasMask(int r);

// The allocator's state: the used mask, the operand that owns each
// register and the operand parked in it while a sibling is evaluated.
// An owner keeps its register in Location.Reg; detaching an owner sets
// that field to 24.  The allocator ranks owners for spilling by their
// location's data-label name (operands without one are spilled first).
class RegisterFile {
 public:
  explicit RegisterFile(Diagnostics &diag) : diag_(diag) {}

  int AllocReg(int size);
  int PeekFreeReg(int size) const;
  void FreeReg(int r);
  void DropReg(int r);
  void ReleaseAllRegs();
  void ReleaseRegsExcept(uint32_t keep);
  void ResetRegisters();
  // At a join point: every owned register is detached and given back.
  void ReleaseOwnedRegs();

  uint32_t UsedMask() const { return used_; }
  bool IsUsed(int r) const { return r >= 0 && r < 24 && (used_ >> r) & 1; }
  OperandRecord *Owner(int r) const { return Valid(r) ? owner_[size_t(r)] : nullptr; }
  OperandRecord *SecondOwner(int r) const { return Valid(r) ? second_[size_t(r)] : nullptr; }
  void SetOwner(int r, OperandRecord *op);
  void SetSecondOwner(int r, OperandRecord *op) {
    if (Valid(r)) second_[size_t(r)] = op;
  }

 private:
  static bool Valid(int r) { return r >= 0 && r < 24; }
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
