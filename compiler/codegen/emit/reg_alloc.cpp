// The register allocator.
#include "codegen/emit/reg_alloc.h"

namespace tv {

namespace {

// Candidates in scan order per size.
constexpr int kCandidates1[] = {rAL, rCL, rDL, rBL, rAH, rCH, rDH, rBH};
constexpr int kCandidates2[] = {rAX, rCX, rDX, rBX};
constexpr int kCandidates4[] = {rEAX, rECX, rEDX, rEBX, rESI, rEDI};

struct Candidates {
  const int *list;
  int count;
};

bool CandidatesFor(int size, Candidates &out) {
  switch (size) {
    case 1: out = {kCandidates1, 8}; return true;
    case 2: out = {kCandidates2, 4}; return true;
    case 4: out = {kCandidates4, 6}; return true;
    default: return false;
  }
}

// Spill order: operands whose location names no data label come first;
// others in the (fixed) order of their label addresses.
bool SpillsBefore(const OperandRecord *a, const OperandRecord *b) {
  auto key = [](const OperandRecord *op) { return reinterpret_cast<uintptr_t>(op->Location.Symbol); };
  return key(a) < key(b);
}

}  // namespace

void RegisterFile::SetOwner(int r, OperandRecord *op) {
  if (!Valid(r)) return;
  owner_[size_t(r)] = op;
  if (op) op->Location.Reg = r;
}

void RegisterFile::Detach(int r) {
  if (OperandRecord *op = owner_[size_t(r)]) op->Location.Reg = rNone;
  owner_[size_t(r)] = nullptr;
  second_[size_t(r)] = nullptr;
}

// The register whose owner makes `candidate` a possible victim, or rNone.
int RegisterFile::QualifyingOwner(int candidate, int size) const {
  int chain[4] = {candidate, rNone, rNone, rNone};
  if (size == 1) {
    chain[1] = WiderView(candidate);
    chain[2] = OtherView(candidate);
  } else if (size == 2) {
    // The whole family is given up for a word register: only when shared
    // values are all that live in it.
    if (!FamilyAvailable(FullReg(candidate))) return rNone;
    chain[1] = NarrowerReg(candidate);
    chain[2] = OtherView(candidate);
    chain[3] = WiderView(candidate);
  } else {
    // A shared value in a byte view gives the whole register up as well,
    // when nothing else lives in the register.
    int full = FullReg(candidate);
    if (full <= rEBX) {
      if (!FamilyAvailable(full)) return rNone;
      for (int v : {full, full + 8, full + 16, full + 20})
        if (Qualifies(v)) return v;
      return rNone;
    }
    chain[1] = NarrowerReg(candidate);
  }
  for (int r : chain)
    if (Valid(r) && Qualifies(r)) return r;
  return rNone;
}

bool RegisterFile::FamilyAvailable(int full) const {
  uint32_t family = 0, covered = 0;
  for (int v : {full, full + 8, full + 16, full + 20}) {
    if (full > rEBX && v >= 16) continue;
    if (second_[size_t(v)]) return false;
    family |= RegBit(v);
    if (owner_[size_t(v)]) covered |= AliasMask(v);
  }
  // Every view in use is one a shared value's register covers.
  return (used_ & family & ~covered) == 0;
}

int RegisterFile::AllocReg(int size) {
  Candidates c{};
  if (!CandidatesFor(size, c)) diag_.FatalError(kErrInternal256, "Illegal register size 1");
  int chosen = rNone;
  for (int i = 0; i < c.count && chosen == rNone; ++i) {
    int r = c.list[i];
    if (!IsUsed(r) && !owner_[size_t(r)]) chosen = r;
  }
  if (chosen == rNone) {
    const OperandRecord *best = nullptr;
    for (int i = 0; i < c.count; ++i) {
      int via = QualifyingOwner(c.list[i], size);
      if (via == rNone) continue;
      const OperandRecord *op = owner_[size_t(via)];
      if (!best || SpillsBefore(op, best)) {
        best = op;
        chosen = c.list[i];
      }
    }
    if (chosen == rNone) diag_.FatalError(kErrInternal256, "No more Registers");
    DropReg(chosen);
  }
  used_ |= AliasMask(chosen);
  return chosen;
}

bool RegisterFile::Available(int size) const {
  Candidates c{};
  if (!CandidatesFor(size, c)) return false;
  for (int i = 0; i < c.count; ++i)
    if (!IsUsed(c.list[i]) && !owner_[size_t(c.list[i])]) return true;
  for (int i = 0; i < c.count; ++i)
    if (QualifyingOwner(c.list[i], size) != rNone) return true;
  return false;
}

int RegisterFile::PeekFreeReg(int size) const {
  Candidates c{};
  if (!CandidatesFor(size, c)) diag_.FatalError(kErrInternal256, "Illegal register size 2");
  for (int i = 0; i < c.count; ++i)
    if (!IsUsed(c.list[i])) return c.list[i];
  return rNone;
}

void RegisterFile::MarkUsed(int r) {
  if (Valid(r)) used_ |= AliasMask(r);
}

void RegisterFile::FreeReg(int r) {
  if (!Valid(r) || Held(r)) return;
  int full = FullReg(r);
  if (full == rESP || full == rEBP) return;
  if (r >= rAL && r <= rBL) {
    int high = r + 4;
    if (IsUsed(high) || owner_[size_t(high)]) ClearBits(RegBit(r));
    else ClearBits(RegBit(r) | RegBit(full + 8) | RegBit(full));
    return;
  }
  if (r >= rAH) {
    int low = r - 4;
    if (IsUsed(low) || owner_[size_t(low)]) ClearBits(RegBit(r));
    else ClearBits(RegBit(r) | RegBit(full + 8) | RegBit(full));
    return;
  }
  ClearBits(AliasMask(r));
}

void RegisterFile::DropReg(int r) {
  if (!Valid(r)) return;
  if (owner_[size_t(r)]) Detach(r);
  int full = FullReg(r);
  if (full == rESP || full == rEBP) return;
  if (full == rESI || full == rEDI) {
    ClearBits(AliasMask(r));
    Detach(r == full ? full + 8 : full);
    return;
  }
  if (r >= rAL) {
    // A value owned in the 16- or 32-bit register occupied every view:
    // taking the byte register from it gives the whole family back.
    bool wideOwner = owner_[size_t(full + 8)] || owner_[size_t(full)];
    Detach(full + 8);
    Detach(full);
    if (wideOwner) ClearBits(AliasMask(full));
    else FreeReg(r);
    return;
  }
  ClearBits(AliasMask(r));
  for (int related : {full, full + 8, full + 16, full + 20})
    if (related != r) Detach(related);
}

void RegisterFile::ReleaseAllRegs() {
  for (int r = 0; r < kRegisterCount; ++r) {
    if (OperandRecord *op = owner_[size_t(r)]) op->Location.Reg = rNone;
    owner_[size_t(r)] = nullptr;
  }
  used_ = 0;
}

void RegisterFile::ReleaseRegsExcept(uint32_t keep) {
  for (int r = 0; r < rNone; ++r)
    if (IsUsed(r) && !((keep >> r) & 1)) DropReg(r);
}

void RegisterFile::ResetRegisters() {
  used_ = 0;
  owner_.fill(nullptr);
  second_.fill(nullptr);
}

void RegisterFile::ReleaseOwnedRegs() {
  for (int r = 0; r < rNone; ++r) {
    if (!owner_[size_t(r)]) continue;
    // An operand parked in the register (a sibling still being generated)
    // keeps it.
    OperandRecord *parked = second_[size_t(r)];
    Detach(r);
    second_[size_t(r)] = parked;
    FreeReg(r);
  }
}

}  // namespace tv
