// Settings of one call: what the option text and the switch directives set.
// The switch block holds one byte per letter A..Z; the complete Boolean
// evaluation state lives in the Z byte (set by both $B and $Z).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum class Target : uint8_t { OS2 = 0, Win32 = 1 };

struct SwitchStates {
  std::array<uint8_t, 26> letter{};  // 'A'..'Z', 1 = on
  uint8_t &operator[](char c) { return letter[static_cast<unsigned>(c - 'A')]; }
  uint8_t operator[](char c) const { return letter[static_cast<unsigned>(c - 'A')]; }
};

struct Settings {
  bool listing = false;           // -A
  bool optimiseAll = true;        // switch O; -O3
  bool subexpressionsOnly = false;  // -O1
  bool peepholeOnly = false;      // -O2
  bool alignment = true;          // switch A; not restored per file
  bool make = false;              // -M
  bool build = false;             // -B
  uint8_t appType = 1;            // -T1 PM, -T2 windowed text, -T3 full screen
  bool sharedData = false;        // -%M
  Target target = Target::OS2;
  std::array<uint8_t, 10> warningSwitch{0, 1, 1, 1, 1, 1, 1, 0, 0, 0};  // W1..W7 (+3 unused)
  int warningLimit = 200;
  int errorLimit = 10;
  uint32_t stackSize = 65535;
  uint32_t heapSize = 8192;
  SwitchStates switches;          // per-letter states, restored per file
  // Conditional symbols from the second half of the option area: upper
  // case, one ';' between symbols ("DEBUG;TRACE").
  std::string defines;

  // Switch letters that the option text and the defaults set.
  bool IoChecks() const { return switches['I'] != 0; }
  bool RangeChecks() const { return switches['R'] != 0; }
  bool OverflowChecks() const { return switches['Q'] != 0; }
  bool CompleteBoolEval() const { return switches['Z'] != 0; }
  bool DebugInfo() const { return switches['D'] != 0; }
  bool LocalSymbols() const { return switches['L'] != 0; }
  bool HugeStrings() const { return switches['H'] != 0; }
  bool Warn(int n) const { return warningSwitch[static_cast<size_t>(n - 1)] != 0; }
  // Common subexpressions: -O1 and -O3.  Register-content cache and the
  // encoder's choices: -O2 and -O3.
  bool SharesSubexpressions() const { return optimiseAll || subexpressionsOnly; }
  bool UsesRegisterCache() const { return optimiseAll || peepholeOnly; }
};

// The settings before any option is applied.
Settings DefaultSettings();

}  // namespace tv
