// CASE dispatch: the arm values are grouped into clusters that are dense
// enough for a jump table, and the clusters are searched by a balanced
// decision tree.  All span and density arithmetic is 64-bit, so labels at
// the extremes of LongInt and LongWord give correct tables and trees.
#include <cstdint>
#include <vector>

#include "codegen/gen/gen.h"

namespace tv {

namespace {

// Ranges wider than this stay single entries tested by a subtraction.
constexpr int64_t kExpandLimit = 256;
constexpr size_t kTableMinEntries = 4;

struct CaseEntry {
  int64_t low, high;  // low < high only for a kept range
  int32_t label;
};

struct Cluster {
  size_t first, last;  // entry indexes
};

int64_t Widen(int32_t v, bool isSigned) { return isSigned ? int64_t(v) : int64_t(uint32_t(v)); }

std::vector<CaseEntry> Entries(const CaseTable *table) {
  std::vector<CaseEntry> out;
  bool s = table->Signed;
  for (const CaseRange *r = table->First; r; r = r->Next) {
    int64_t lo = Widen(r->Low, s), hi = Widen(r->High, s);
    if (hi - lo + 1 > kExpandLimit) {
      out.push_back({lo, hi, int32_t(r->Label)});
      continue;
    }
    for (int64_t v = lo; v <= hi; ++v) out.push_back({v, v, int32_t(r->Label)});
  }
  return out;
}

bool IsRange(const CaseEntry &e) { return e.low != e.high; }

// Each entry starts a cluster; earlier clusters absorb it while at least
// half of the values in their span are labels.
std::vector<Cluster> Clusters(const std::vector<CaseEntry> &e) {
  std::vector<Cluster> c;
  for (size_t i = 0; i < e.size(); ++i) {
    c.push_back({i, i});
    if (IsRange(e[i])) continue;
    while (c.size() >= 2) {
      Cluster &prev = c[c.size() - 2];
      if (IsRange(e[prev.first])) break;
      int64_t count = int64_t(i - prev.first + 1);
      int64_t span = e[i].low - e[prev.first].low + 1;
      if (2 * count < span) break;
      prev.last = i;
      c.pop_back();
    }
  }
  return c;
}

}  // namespace

namespace {

// The 32-bit register a byte or word register is part of.
int FullRegister(int r) {
  if (r >= 20) return r - 20;
  if (r >= 16) return r - 16;
  return r % 8;
}

}  // namespace

// A scratch register that is neither of the two: the selector stays in
// its register behind the labels of the search, where the allocator
// counts it free.
RegNo CodeGenerator::CaseScratch(int keep1, int keep2) {
  RegNo t = NewReg(4);
  int k1 = FullRegister(keep1), k2 = FullRegister(keep2);
  if (FullRegister(t) != k1 && FullRegister(t) != k2) return t;
  RegNo other = AllocExcept(4, {k1, k2});
  as_.Registers().FreeReg(t);
  return other;
}

struct CodeGenerator::CaseState {
  std::vector<CaseEntry> entries;
  std::vector<Cluster> clusters;
  RegNo sel = rNone;
  bool isSigned = false;
  int32_t elseLabel = 0;
};

void CodeGenerator::GenCase(CodeNode *node) {
  const CaseTable *table = reinterpret_cast<const CaseTable *>(node->Info.raw);
  OperandRecord sel;
  GenOperandValue(node->Left, sel);
  if (sel.ValueKind == okCondition) ConditionToRegister(sel);
  if (sel.ValueKind != okRegister) LoadToRegister(sel);
  CaseState st;
  st.entries = Entries(table);
  st.clusters = Clusters(st.entries);
  st.sel = RegOf(sel);
  st.isSigned = table->Signed;
  st.elseLabel = int32_t(table->ElseLabel);
  // The selector stays taken for every test: a table jump through
  // [t + sel*4] would otherwise give it back, and the next cluster's
  // registers could land on it.
  Protect keep(as_.Registers(), sel);
  if (!st.clusters.empty()) GenCaseRange(st, 0, st.clusters.size() - 1);
  else as_.EmitJMP(mnJMP, st.elseLabel);
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::CaseCompare(const CaseState &st, int64_t value) {
  as_.EmitRI(mnCMP, st.sel, int32_t(uint32_t(uint64_t(value))));
}

void CodeGenerator::GenCaseRange(CaseState &st, size_t lo, size_t hi) {
  size_t mid = (lo + hi) / 2;
  bool below = mid > lo, above = mid < hi;
  int32_t b = below ? NewLabel() : st.elseLabel;
  int32_t a = above ? NewLabel() : st.elseLabel;
  const Cluster &c = st.clusters[mid];
  size_t n = c.last - c.first + 1;
  if (n >= kTableMinEntries) CaseTableCluster(st, mid, b, a);
  else CaseCompareCluster(st, mid, below, above, b, a);
  if (below) {
    as_.DefineLocalLabel(b);
    GenCaseRange(st, lo, mid - 1);
  }
  if (above) {
    as_.DefineLocalLabel(a);
    GenCaseRange(st, mid + 1, hi);
  }
}

void CodeGenerator::CaseCompareCluster(CaseState &st, size_t k, bool below, bool above, int32_t b, int32_t a) {
  const Cluster &c = st.clusters[k];
  const CaseEntry *last = nullptr;
  for (size_t i = c.first; i <= c.last; ++i) {
    const CaseEntry &e = st.entries[i];
    last = &e;
    if (!IsRange(e)) {
      CaseCompare(st, e.low);
      as_.EmitJMP(mnJE, e.label);
      continue;
    }
    // sel in low..high: (sel - low) unsigned <= high - low.
    RegNo t = CaseScratch(st.sel, st.sel);
    if (RegSize(st.sel) == 4) as_.EmitRR(mnMOV, t, st.sel);
    else as_.EmitRR(st.isSigned ? mnMOVSX : mnMOVZX, t, st.sel);
    as_.EmitRI(mnSUB, t, int32_t(uint32_t(uint64_t(e.low))));
    as_.EmitRI(mnCMP, t, int32_t(uint32_t(uint64_t(e.high - e.low))));
    as_.EmitJMP(mnJBE, e.label);
    as_.Registers().FreeReg(t);
  }
  bool rangeSeen = false;
  for (size_t i = c.first; i <= c.last; ++i) rangeSeen |= IsRange(st.entries[i]);
  MnemonicId jb = st.isSigned ? mnJL : mnJB, ja = st.isSigned ? mnJG : mnJA;
  if (!below && above) {
    if (c.last > c.first || rangeSeen) CaseCompare(st, st.entries[c.first].low);
    as_.EmitJMP(jb, b);
  } else if (!below && !above) {
    if (rangeSeen) as_.EmitJMP(mnJMP, st.elseLabel);
    else as_.EmitJMP(mnJNE, st.elseLabel);
  } else {
    if (rangeSeen) CaseCompare(st, last->high);
    as_.EmitJMP(ja, a);
  }
}

void CodeGenerator::CaseTableCluster(CaseState &st, size_t k, int32_t b, int32_t a) {
  const Cluster &c = st.clusters[k];
  int64_t first = st.entries[c.first].low, lastValue = st.entries[c.last].low;
  MnemonicId jb = st.isSigned ? mnJL : mnJB, ja = st.isSigned ? mnJG : mnJA;
  CaseCompare(st, first);
  as_.EmitJMP(jb, b);
  CaseCompare(st, lastValue);
  as_.EmitJMP(ja, a);
  RegNo index = st.sel;
  if (RegSize(index) != 4) {
    index = NewReg(4);
    as_.EmitRR(st.isSigned ? mnMOVSX : mnMOVZX, index, st.sel);
  }
  RegNo t = CaseScratch(st.sel, index);
  int32_t tableLabel = NewLabel();
  as_.EmitRLabelOffset(t, tableLabel);
  // [t + index*4 - first*4]: the displacement wraps like the address does.
  MemOperand slot{nullptr, 4, index, int32_t(uint32_t(uint64_t(-first * 4))), 4, t};
  as_.EmitMSIB(mnJMP, slot);
  as_.DefineLocalLabel(tableLabel);
  size_t i = c.first;
  for (int64_t v = first; v <= lastValue; ++v) {
    while (i <= c.last && st.entries[i].low < v) ++i;
    bool hit = i <= c.last && st.entries[i].low == v;
    as_.EmitDDLocalLabel(hit ? st.entries[i].label : st.elseLabel);
  }
  as_.Registers().FreeReg(t);
  if (index != st.sel) as_.Registers().FreeReg(index);
}

}  // namespace tv
