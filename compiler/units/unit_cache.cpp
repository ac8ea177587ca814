// The unit cache kept between calls of the library.
#include "units/unit_cache.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tv::unit {

// Keeps compiled units in a list of slots, numbered from 1, and removes a unit together with the
// units built on it. Dropping happens in two steps: slots are first marked by clearing their
// names, then compaction erases them and renumbers the rest. Add runs both when the table is full.
int UnitCache::Find(const std::string &name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i]->name.empty() && slots_[i]->name == name) return int(i + 1);
  return 0;
}

int UnitCache::Add(CachedUnit unit, Diagnostics &diag) {
  if (slots_.size() >= kMaxCachedUnits) {
    // Slots already marked as dropped are reclaimed first, before a live unit has to go.
    CompactUnitCache();
    while (slots_.size() >= kMaxCachedUnits)
      if (!EvictOneUnused())
        diag.FatalError(kErrSyntax, "Too many units: at most " + std::to_string(kMaxCachedUnits) + " at once");
  }
  unit.touched = true;
  slots_.push_back(std::make_unique<CachedUnit>(std::move(unit)));
  return int(slots_.size());
}

// Marks the slot of `name` and the slots built on it as dropped (empty name).
void UnitCache::MarkDropped(const std::string &name) {
  int slot = Find(name);
  if (slot == 0) return;
  const std::string dropped = name;  // the slot's own name is cleared next
  slots_[size_t(slot - 1)]->name.clear();
  for (size_t j = 0; j < slots_.size(); ++j) {
    while (!slots_[j]->name.empty()) {
      const auto &used = slots_[j]->usedNames;
      if (std::find(used.begin(), used.end(), dropped) == used.end()) break;
      // If B uses A and C uses B, dropping A clears B here, and that call clears C. Names are
      // cleared before the search, so units that use each other cannot recurse forever.
      MarkDropped(std::string(slots_[j]->name));
    }
  }
}

void UnitCache::DropCachedUnit(const std::string &name) {
  MarkDropped(name);
  CompactUnitCache();
}

void UnitCache::CompactUnitCache() {
  std::erase_if(slots_, [](const std::unique_ptr<CachedUnit> &u) { return u->name.empty(); });
}

void UnitCache::ClearUnitSlots() {
  for (auto &slot : slots_) {
    CachedUnit &u = *slot;
    u.SetTypeState(kPoolNotEntered);
    u.SetDeclState(kPoolNotEntered);
    u.typeIdents.clear();
    u.readAhead.clear();
  }
}

void UnitCache::ResetUnitCacheState() {
  CompactUnitCache();
  ClearUnitSlots();
  for (auto &u : slots_) u->touched = false;
}

// The oldest slot whose drop takes no slot the current call uses.
bool UnitCache::EvictOneUnused() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    std::set<std::string> closure{slots_[i]->name};
    bool grew = true;
    // Repeats until a pass adds nothing, because a slot may use a unit that joins the set only
    // later in the same pass.
    while (grew) {
      grew = false;
      for (const auto &u : slots_)
        if (!closure.count(u->name))
          for (const std::string &n : u->usedNames)
            if (closure.count(n)) {
              closure.insert(u->name);
              grew = true;
              break;
            }
    }
    bool inUse = std::any_of(slots_.begin(), slots_.end(),
                             [&](const auto &u) { return closure.count(u->name) && u->touched; });
    if (inUse) continue;
    // Dropping compacts slots_ and shifts the indexes, so the loop must end right after it.
    DropCachedUnit(std::string(slots_[i]->name));
    return true;
  }
  return false;
}

}  // namespace tv::unit
