// The run-time routines and variables that generated code refers to by
// their public labels, with what the code passes to each.  Routines marked
// kept are called with EmitCallLabelKeep: they leave EAX, EBX, ECX, EDX,
// ESI and EDI unchanged apart from the result register named here, so the
// register-content cache survives the call; what they may write in memory
// is noted so that the cache drops the memory values it holds.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tv {

enum RuntimeKind : uint8_t {
  rkRoutine,   // called (CALLN32, arguments pushed in the order listed, callee removes them)
  rkVariable,  // a variable addressed as [name]
  rkData,      // a data label (the BOUND pairs)
};

struct RuntimeEntry {
  const char *name;       // the public label, e.g. "SYSTEM.!STRCOPY"
  RuntimeKind kind;
  const char *arguments;  // what generated code passes, first listed = pushed first
  bool kept;              // registers survive the call (see above)
  int32_t result;         // register a kept routine changes (rNone: none; flags are free)
  bool writesMemory;      // a kept routine may change memory the cache holds
};

std::span<const RuntimeEntry> RuntimeContract();
// The entry of a label, or null when the contract does not name it.
const RuntimeEntry *FindRuntimeEntry(std::string_view name);

}  // namespace tv
