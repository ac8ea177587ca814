#include "reg_cache.h"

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

void RegCache::Set(int r, State state, const MemOperand &mem) {
  if (r < 0 || r >= 24) return;
  slots_[size_t(r)].state = state;
  slots_[size_t(r)].mem = mem;
}

void RegCache::Invalidate(int r) {
  if (r < 0 || r >= 24) return;
  slots_[size_t(r)].state = kEmpty;
  uint32_t mask = AliasMask(r);
  for (int i = 0; i < 24; ++i)
    if ((mask >> i) & 1) slots_[size_t(i)].state = kEmpty;
  ClearAddressedBy(FullReg(r));
}

void RegCache::ClearAddressedBy(int reg32) {
  if (reg32 == rNone) return;
  for (Slot &s : slots_)
    if (s.state != kEmpty && (s.mem.Reg == reg32 || s.mem.BaseReg == reg32)) s.state = kEmpty;
}

void RegCache::OnMemoryWrite(const MemOperand &mem, bool compareSymbol) {
  bool indirect = IsIndirect(mem);
  // 1: slots on the same base (and label) whose ranges meet the write.
  for (Slot &s : slots_) {
    if (s.state == kEmpty || s.mem.Reg != mem.Reg) continue;
    if (compareSymbol && !SameSymbol(s.mem.Symbol, mem.Symbol)) continue;
    if (Overlaps(s.mem, mem)) s.state = kEmpty;
  }
  // 2: the base register may point into a variable with a data label.
  if (mem.Reg >= 0 && mem.Reg < 24) {
    const Slot &base = slots_[size_t(mem.Reg)];
    if (base.state != kEmpty && base.mem.Symbol) {
      MemOperand label = base.mem;
      for (int i = 0; i < 24; ++i) {
        Slot &s = slots_[size_t(i)];
        if (i == mem.Reg || s.state == kEmpty) continue;
        if (SameSymbol(s.mem.Symbol, label.Symbol) && s.mem.Disp >= label.Disp) s.state = kEmpty;
      }
    }
  }
  // 3: a write through a pointer or VAR parameter may reach any variable;
  // a direct write may reach what a pointer slot reads.
  for (Slot &s : slots_)
    if (s.state == kValue && (indirect || IsIndirect(s.mem))) s.state = kEmpty;
}

void RegCache::ClearValues() {
  for (Slot &s : slots_)
    if (s.state == kValue) s.state = kEmpty;
}

int RegCache::FindValue(const MemOperand &mem, int first, int last) const {
  for (int r = first; r <= last; ++r)
    if (slots_[size_t(r)].state == kValue && SameOperand(slots_[size_t(r)].mem, mem)) return r;
  return rNone;
}

}  // namespace tv
