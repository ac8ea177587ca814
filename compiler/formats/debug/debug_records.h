// The debug records of one module (the program, a library or a unit) as the
// compiler gathers them and as a unit file carries them.  Vectors hold the
// records in creation order; the block and the unit file store locals and
// globals newest first, so their writers walk those two vectors backwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::debug {

// Kind byte of a local: where its value lies relative to the frame.
enum LocalKind : uint8_t {
  kLocalValue = 4,    // the value lies at the frame offset
  kLocalAddress = 5,  // the frame offset holds the value's address
  kLocalSelf = 6,     // SELF of an object or class method
};

struct DebugLine {
  uint32_t codeOffset;  // the module's code size when the line began
  uint32_t line;
};

struct DebugLocal {
  std::string name;  // mixed case when known
  uint16_t typeIndex;
  uint8_t kind;  // LocalKind
  int32_t frameOffset;
};

struct DebugProc {
  std::string label;        // the procedure's code label
  std::string displayName;  // "<CLASS>.<METHOD>", the name, or empty for main bodies
  std::vector<DebugLine> lines;
  std::vector<DebugLocal> locals;  // creation order
};

struct DebugGlobal {
  std::string name;  // mixed case when known
  uint16_t typeIndex;
};

// One HLL type record: its bytes (length word included) and its number in
// the module (type index = 512 + number).
struct DebugTypeRecord {
  std::vector<uint8_t> bytes;
  uint16_t number;
};

struct DebugModuleRecords {
  std::vector<DebugTypeRecord> types;  // numbered 0, 1, 2, ... in order
  std::vector<DebugGlobal> globals;    // creation order
  std::vector<DebugProc> procs;
};

}  // namespace tv::debug
