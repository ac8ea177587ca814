// The unit cache: the interfaces of every unit read or written while the
// library stays loaded, so that later compilations take them from memory.
//
// A slot keeps the unit's three pools, its used-unit names with the
// headers it was compiled against and, once known, its file's header.  A
// slot is dropped when its unit is compiled again, together with every
// cached unit that uses it, directly or indirectly.
//
// Besides the bytes, each slot carries the state of the current
// compilation: the identifiers created from its type pool (keyed by pool
// offset) and those made by a read-ahead and not yet entered.  That state
// points into the compiler heap and is forgotten by ClearUnitSlots, which
// must run whenever that heap is discarded.
#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/diag.h"
#include "units/unit_format.h"

namespace tv {
struct IdentRecord;
}

namespace tv::unit {

using HeaderBytes = std::array<uint8_t, kHeaderSize>;

struct CachedUnit {
  std::string name;  // upper case; empty while the slot is being emptied
  std::vector<std::string> usedNames;
  std::vector<HeaderBytes> usedHeaders;
  std::vector<uint8_t> typePool;  // byte 0: state in this compilation
  std::vector<uint8_t> declPool;  // byte 0: state in this compilation
  std::vector<uint8_t> namePool;
  std::optional<HeaderBytes> headerCopy;
  std::string sourceFile;  // the unit file the pools came from (messages)

  // State of the current compilation.
  std::unordered_map<uint32_t, IdentRecord *> typeIdents;  // pool offset -> identifier
  std::vector<IdentRecord *> readAhead;  // created by a read-ahead, not entered yet
  bool touched = false;                  // looked at in the current call

  uint8_t TypeState() const { return typePool.empty() ? 0 : typePool[0]; }
  uint8_t DeclState() const { return declPool.empty() ? 0 : declPool[0]; }
  void SetTypeState(uint8_t s) { if (!typePool.empty()) typePool[0] = s; }
  void SetDeclState(uint8_t s) { if (!declPool.empty()) declPool[0] = s; }
};

class UnitCache {
 public:
  // Slot number 1..Count() of `name`, 0 when absent (exact comparison).
  int Find(const std::string &name) const;
  CachedUnit &Slot(int slot) { return *slots_.at(size_t(slot - 1)); }
  const CachedUnit &Slot(int slot) const { return *slots_.at(size_t(slot - 1)); }
  int Count() const { return int(slots_.size()); }

  // Appends a filled slot and returns its number.  A full table first
  // gives up the oldest slots the current call has not used; when every
  // slot is in use the call ends with a numbered fatal error.
  int Add(CachedUnit unit, Diagnostics &diag);

  // Empties the slot of `name` and, recursively, every slot whose used
  // names contain it; then compacts.
  void DropCachedUnit(const std::string &name);
  // The same without compacting: slot numbers stay valid for the rest of
  // the compilation; the empty slots go at the next compaction.
  void ForgetCachedUnit(const std::string &name) { MarkDropped(name); }
  void CompactUnitCache();
  // Start of a call and every fatal error path: compact, forget the
  // compilation state, clear the in-use marks.
  void ResetUnitCacheState();
  // Pool states := not entered; identifiers of the old heap forgotten.
  void ClearUnitSlots();
  void Clear() { slots_.clear(); }

 private:
  void MarkDropped(const std::string &name);
  bool EvictOneUnused();
  // Slots keep their addresses while others are added (readers hold them).
  std::vector<std::unique_ptr<CachedUnit>> slots_;
};

}  // namespace tv::unit
