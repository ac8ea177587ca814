// The module's global variables, emitted into the data segment when the
// module is linked: "U.<NAME>" for each variable of the outermost scope
// (typed constants with their bytes, thread variables as {offset in the
// thread-local block, size}, managed variables as zero dwords, the rest
// as uninitialised data), then the static variables of procedures
// ("U.<NAME><serial>"), then "U.!TLSSIZE!" (program or library) or
// "U.!FINALIZEPROC!" (unit).  With $A on, a running total of the sizes is
// padded to 4 after each variable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/tables/class_tables.h"

namespace tv {

struct ModuleVariableInput {
  std::string moduleName;                   // upper case
  ScopeTable *scope = nullptr;              // the module's outermost scope
  std::vector<IdentRecord *> statics;       // typed constants inside procedures, in order
  bool unit = false;
  bool align = true;                        // $A
  // The form file's bytes, "<module>.!UFDDATA!" when not empty (writable: the run-time
  // links form blocks through a dword inside each).
  const std::vector<uint8_t> *formData = nullptr;
};

// Emits the variables into the initialised and uninitialised data (the
// data segment is open); thread variables grow `tlsSize`, and the TLS
// size dword holds it plus `unitsTlsSize`.  Managed variables get their
// type information through `tables`.
void EmitModuleVariables(Emitter &as, ClassTables &tables, const ModuleVariableInput &in, uint32_t &tlsSize,
                         uint32_t unitsTlsSize);

}  // namespace tv
