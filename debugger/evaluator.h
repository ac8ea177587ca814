// The expression evaluator and value formatter, over the debug lists and
// a memory reader (the debuggee's, or a test's).
//
// expression = identifier { "^" | "." field | "[" constant "]" }
// Identifiers are the characters 0-9, A-Z and _ (the host upper-cases);
// the first is looked up among the locals at EIP, the fields of SELF, the
// current module's globals, then every module's globals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debug_info.h"
#include "debuggee_tables.h"

namespace tvdbg {

// Flag values of an evaluation (beside primitive type codes).
constexpr uint8_t kFlagArray = 0, kFlagRecord = 0xF0, kFlagObject = 0xF1, kFlagEnumSet = 0xF2;

struct EvalInput {
  const DebugInfo *info = nullptr;
  uint32_t eip = 0, ebp = 0;
  MemoryReader read;
  bool ansiDisplay = false;
  bool collect = false;
  // The type-information list: whether it is empty, and appending to it.
  std::function<bool()> listEmpty;
  std::function<void(const std::string &name, const std::string &text, uint8_t flag)> add;
};

struct EvalOutput {
  bool ok = false;
  std::string text;  // the value, or an error text beginning with "<"
  uint32_t addr = 0, typeIndex = 0;
  uint8_t flag = 0;
};

EvalOutput Evaluate(const EvalInput &in, const std::string &expr);

// SETVALUEFROMEXPR's conversion: the `size` bytes to write for `text` as
// a value of primitive type `typeIndex`; false for a text that does not
// convert (nothing is to be written then).
bool ConvertValue(const std::string &text, uint32_t size, uint8_t typeIndex, std::vector<uint8_t> *bytes);

// A real as the run-time's Str writes it with width 23:
// " 1.50000000000000E+0000".
std::string RealText(long double value);

}  // namespace tvdbg
