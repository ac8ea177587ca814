// The option text: upper-cased and searched by substring for each option,
// in table order, so that a later row overrides an earlier one.  Options
// are neither separated nor validated; unknown text is ignored.
#include <cctype>
#include <cstdint>
#include <string>

#include "driver/options.h"

namespace tv {

namespace {

struct OptionRow {
  const char *text;
  void (*apply)(Settings &s, const std::string &options, size_t at);
};

bool Has(const std::string &options, const char *text) { return options.find(text) != std::string::npos; }

// Decimal digits directly behind position `at`; false when there are
// none.  A sign is not a digit: "-EC-1" leaves the error limit alone.
bool NumberAfter(const std::string &options, size_t at, int64_t &out) {
  size_t i = at;
  if (i >= options.size() || !std::isdigit(static_cast<unsigned char>(options[i]))) return false;
  int64_t value = 0;
  while (i < options.size() && std::isdigit(static_cast<unsigned char>(options[i]))) {
    value = value * 10 + (options[i] - '0');
    if (value > 0xFFFFFFFFll) value = 0xFFFFFFFFll;  // saturate, never wrap
    ++i;
  }
  out = value;
  return true;
}

int ClampToInt(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int(v);
}

// Sizes given in KB by the project options, with the same floors as the
// M directive: stack at least 32768 bytes, heap at least 8 MB.
uint32_t KilobytesWithFloor(int64_t kb, uint32_t floor) {
  uint64_t bytes = kb < 0 ? 0 : uint64_t(kb) * 1024;
  if (bytes > 0xFFFFFFFFull) bytes = 0xFFFFFFFFull;
  return bytes < floor ? floor : uint32_t(bytes);
}

void SetWarning(Settings &s, int n, bool on) { s.warningSwitch[size_t(n - 1)] = on ? 1 : 0; }

const OptionRow kOptions[] = {
    {"-A", [](Settings &s, auto &, size_t) { s.listing = true; }},
    {"-D", [](Settings &s, auto &, size_t) { s.switches['D'] = 1; }},
    {"-$I-", [](Settings &s, auto &, size_t) { s.switches['I'] = 0; }},
    {"-$S+", [](Settings &s, auto &, size_t) { s.switches['S'] = 1; }},
    {"-$R+", [](Settings &s, auto &, size_t) { s.switches['R'] = 1; }},
    {"-C", [](Settings &s, auto &, size_t) { s.switches['Z'] = 1; s.switches['B'] = 1; }},
    {"-$A-", [](Settings &s, auto &, size_t) { s.alignment = false; s.switches['A'] = 0; }},
    {"-M", [](Settings &s, auto &, size_t) { s.make = true; }},
    {"-B", [](Settings &s, auto &, size_t) { s.build = true; }},
    {"-T1", [](Settings &s, auto &, size_t) { s.appType = 1; }},
    {"-T2", [](Settings &s, auto &, size_t) { s.appType = 2; }},
    {"-T3", [](Settings &s, auto &, size_t) { s.appType = 3; }},
    {"-V", [](Settings &s, auto &, size_t) { s.switches['V'] = 1; }},
    {"-L", [](Settings &s, auto &, size_t) { s.switches['L'] = 1; }},
    {"-%M", [](Settings &s, auto &, size_t) { s.sharedData = true; }},
    {"-$Q+", [](Settings &s, auto &, size_t) { s.switches['Q'] = 1; }},
    {"-W95", [](Settings &s, auto &, size_t) { s.target = Target::Win32; }},
    {"-OS2", [](Settings &s, auto &, size_t) { s.target = Target::OS2; }},
    {"-W32", [](Settings &s, auto &, size_t) { s.target = Target::Win32; }},
    // The spellings the project builder emits for its run-time checks and
    // memory sizes.
    {"-I", [](Settings &s, auto &o, size_t at) {
       // "-I" alone (not the start of another word) turns I/O checks off.
       char next = at + 2 < o.size() ? o[at + 2] : 0;
       if (next == 0 || next == '-' || next == ' ') s.switches['I'] = 0;
     }},
    {"-Q", [](Settings &s, auto &, size_t) { s.switches['Q'] = 1; }},
    {"-S", [](Settings &s, auto &, size_t) { s.switches['S'] = 1; }},
    {"-R", [](Settings &s, auto &, size_t) { s.switches['R'] = 1; }},
    {"-%S", [](Settings &s, auto &o, size_t at) {
       int64_t v;
       if (NumberAfter(o, at + 3, v)) s.stackSize = KilobytesWithFloor(v, 32768);
     }},
    {"-%H", [](Settings &s, auto &o, size_t at) {
       int64_t v;
       if (NumberAfter(o, at + 3, v)) s.heapSize = KilobytesWithFloor(v, 8388608);
     }},
};

void ApplyOptimisation(Settings &s, const std::string &o) {
  if (Has(o, "-O0")) {
    s.optimiseAll = false;
    s.switches['O'] = 0;
    return;
  }
  if (Has(o, "-O1")) {
    s.optimiseAll = false;
    s.subexpressionsOnly = true;
  }
  if (Has(o, "-O2")) {
    s.optimiseAll = false;
    s.peepholeOnly = true;
  }
  if (Has(o, "-O3")) {
    s.optimiseAll = true;
    s.subexpressionsOnly = s.peepholeOnly = false;
  }
  s.switches['O'] = s.optimiseAll ? 1 : 0;
}

void ApplyWarnings(Settings &s, const std::string &o) {
  for (int n = 1; n <= 7; ++n) {
    std::string off = "-$W" + std::to_string(n) + "-";
    std::string on = "-$W" + std::to_string(n) + "+";
    if (Has(o, off.c_str())) SetWarning(s, n, false);
    if (Has(o, on.c_str())) SetWarning(s, n, true);
  }
  if (Has(o, "-$WA-")) s.warningSwitch.fill(0);
  if (Has(o, "-$WA+")) s.warningSwitch.fill(1);
  int64_t v;
  size_t at = o.find("-WC");
  if (at != std::string::npos && NumberAfter(o, at + 3, v)) s.warningLimit = ClampToInt(v);
  at = o.find("-EC");
  if (at != std::string::npos && NumberAfter(o, at + 3, v)) s.errorLimit = ClampToInt(v);
}

// The define text: "$DEFINE " followed by symbols separated by ';', ','
// or blanks.  Stored upper-case, one ';' between symbols.
std::string NormalizeDefines(std::string_view text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t start = upper.find_first_not_of(" \t");
  if (start != std::string::npos && upper.compare(start, 7, "$DEFINE") == 0) upper.erase(0, start + 7);
  std::string out, symbol;
  auto flush = [&] {
    if (symbol.empty()) return;
    if (!out.empty()) out += ';';
    out += symbol;
    symbol.clear();
  };
  for (char c : upper) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') symbol += c;
    else flush();
  }
  flush();
  return out;
}

}  // namespace

Settings ParseOptions(std::string_view optionText, std::string_view defineText) {
  Settings s = DefaultSettings();
  std::string o(optionText.substr(0, optionText.find('\0')).substr(0, 255));
  for (char &c : o) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ApplyOptimisation(s, o);
  for (const OptionRow &row : kOptions) {
    size_t at = o.find(row.text);
    while (at != std::string::npos) {
      row.apply(s, o, at);
      at = o.find(row.text, at + 1);
    }
  }
  ApplyWarnings(s, o);
  s.defines = NormalizeDefines(defineText.substr(0, defineText.find('\0')));
  return s;
}

}  // namespace tv
