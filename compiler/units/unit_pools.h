// The interface pools of a unit: the name pool (every name as text), the
// type pool (every type the interface needs, described field by field) and
// the declaration pool (procedures, variables, constants).
//
// The writer builds them from the unit's own scope after the unit has been
// compiled.  The reader recreates the identifiers and types in a user's
// symbol table as if the interface had been compiled there.  Types of
// other units are written as references into those units' type pools,
// which the reader loads on demand through PoolReaderEnv.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "frontend/sema/scopes.h"
#include "units/unit_cache.h"

namespace tv::unit {

struct InterfacePools {
  std::vector<uint8_t> names;  // byte 0, then zero-terminated names
  std::vector<uint8_t> types;  // state byte, entries, 0xFFFFFFFF
  std::vector<uint8_t> decls;  // state byte, records, 0xFFFFFFFF
};

// The header's checksum: CRC-32 over the whole unit file, its own four
// bytes (header offset 138) counted as zero.  Every header field the
// linker reads (data sizes, counts, positions), the used-unit list, the
// pools, the link section and the symbol information are under it: any
// single-bit change and any burst of up to 32 bits changes it.
uint32_t UnitFileChecksum(std::span<const uint8_t> image);

// What the writer asks about identifiers that are not its own.
struct PoolWriterEnv {
  SymbolTable &symbols;               // makes names for nameless types
  ScopeTable *unitScope = nullptr;    // the unit's own scope (declaration order)
  std::string unitMixedName;          // the unit as written in its heading
  // Number of a foreign identifier's unit in the used-unit list (default:
  // its UnitNo).
  std::function<uint8_t(const IdentRecord *)> usedIndexOf;
  // Upper-case name of the unit that declares a foreign variable (ABSOLUTE
  // targets); "" for the unit itself.
  std::function<std::string(const IdentRecord *)> unitNameOf;
  std::vector<std::string> dllNames;  // the module's DLL table, 1-based numbers
};

InterfacePools BuildInterfacePools(PoolWriterEnv &env);

// What the reader needs from the unit loader.
class PoolReaderEnv {
 public:
  virtual ~PoolReaderEnv() = default;
  // The identifier at `offset` of the type pool of used unit `index` of
  // `slot` (1-based in that unit's used-unit list): the loader makes sure
  // that unit is cached and read ahead.
  virtual IdentRecord *ForeignType(int slot, int index, uint32_t offset) = 0;
  // Number of a DLL module name in the compiler's DLL table (appended when new).
  virtual uint32_t DllNumber(const std::string &name) = 0;
  // The USES number of a unit by name, 0 when it is not used; the unit
  // being read has `unitNo`.
  virtual int UsedUnitNumber(const std::string &name) = 0;
};

struct PoolReaderSetup {
  SymbolTable &symbols;
  StdTypes &std;
  PoolReaderEnv &env;
  uint8_t unitNo = 0;       // the current USES count: the unit's number
  bool debugNames = false;  // -D: fields keep their names as declared
};

// Creates the type identifiers of `slot` without entering the interface
// ones into scopes (a read-ahead for references from other units); state 1.
void PreloadTypePool(UnitCache &cache, int slot, PoolReaderSetup &setup);
// Enters the unit's types, then its declarations; states become 2.
void EnterUnitInterface(UnitCache &cache, int slot, PoolReaderSetup &setup);

}  // namespace tv::unit
