#include "codegen/emit/reg_cache.h"

#include <cstring>

namespace tv {

namespace {

// An operand that reaches memory through a register other than the frame
// pointer (or a scaled index): it may point anywhere.
bool IsIndirect(const MemOperand &m) { return m.Scale != 0 || (m.Reg != rEBP && m.Reg != rNone); }

bool Overlaps(const MemOperand &slot, const MemOperand &mem) {
  // A cached operand counts as 4 bytes wide.
  if (slot.Disp < mem.Disp) return int64_t(slot.Disp) + 4 >= mem.Disp;
  return int64_t(mem.Disp) + mem.Size >= slot.Disp;
}

}  // namespace

bool RegCache::SameSymbol(const char *a, const char *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return std::strcmp(a, b) == 0;
}

bool RegCache::SameOperand(const MemOperand &a, const MemOperand &b) {
  return a.Reg == b.Reg && a.Disp == b.Disp && a.Scale == b.Scale && a.BaseReg == b.BaseReg &&
         SameSymbol(a.Symbol, b.Symbol);
}

// Visits the slots that are not empty; `f` returns true to empty one.
template <class F>
void RegCache::ForLive(F &&f) {
  for (uint32_t m = live_; m; m &= m - 1) {
    int r = __builtin_ctz(m);
    if (f(r, slots_[size_t(r)])) Empty(r);
  }
}

void RegCache::Set(int r, State state, const MemOperand &mem) {
  if (!IsRealReg(r)) return;
  slots_[size_t(r)].state = state;
  slots_[size_t(r)].mem = mem;
  if (state == kEmpty) live_ &= ~(1u << r);
  else live_ |= 1u << r;
}

void RegCache::Invalidate(int r) {
  if (!IsRealReg(r)) return;
  Empty(r);
  uint32_t mask = AliasMask(r) & live_;
  for (; mask; mask &= mask - 1) Empty(__builtin_ctz(mask));
  ClearAddressedBy(FullReg(r));
}

void RegCache::ClearAddressedBy(int reg32) {
  if (reg32 == rNone) return;
  ForLive([&](int, const Slot &s) { return s.mem.Reg == reg32 || s.mem.BaseReg == reg32; });
}

void RegCache::OnMemoryWrite(const MemOperand &mem, bool compareSymbol) {
  bool indirect = IsIndirect(mem);
  // 2 (looked at first, before 1 may empty it): the base register may
  // point into a variable with a data label.
  const char *label = nullptr;
  int32_t labelDisp = 0;
  if (IsRealReg(mem.Reg) && slots_[size_t(mem.Reg)].state != kEmpty) {
    label = slots_[size_t(mem.Reg)].mem.Symbol;
    labelDisp = slots_[size_t(mem.Reg)].mem.Disp;
  }
  ForLive([&](int r, const Slot &s) {
    // 1: slots on the same base (and label) whose ranges meet the write.
    if (s.mem.Reg == mem.Reg && (!compareSymbol || SameSymbol(s.mem.Symbol, mem.Symbol)) && Overlaps(s.mem, mem))
      return true;
    if (label && r != mem.Reg && SameSymbol(s.mem.Symbol, label) && s.mem.Disp >= labelDisp) return true;
    // 3: a write through a pointer or VAR parameter may reach any variable;
    // a direct write may reach what a pointer slot reads.
    return s.state == kValue && (indirect || IsIndirect(s.mem));
  });
}

void RegCache::ClearValues() {
  ForLive([](int, const Slot &s) { return s.state == kValue; });
}

int RegCache::FindValue(const MemOperand &mem, int first, int last) const {
  uint32_t range = ((2u << last) - 1) & ~((1u << first) - 1);
  for (uint32_t m = live_ & range; m; m &= m - 1) {
    int r = __builtin_ctz(m);
    if (slots_[size_t(r)].state == kValue && SameOperand(slots_[size_t(r)].mem, mem)) return r;
  }
  return rNone;
}

}  // namespace tv
