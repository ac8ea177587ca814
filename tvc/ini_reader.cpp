/*
 * Parses INI text into a list of sections with their entries and answers typed lookups from it.
 * Parsing goes line by line and carries the index of the current section along, so a header that
 * appears twice continues its earlier section instead of opening a new one. Lookups search
 * linearly without regard to case, and each takes a fallback that comes back when the key is
 * absent. Integers and booleans also fall back when the text cannot be converted.
 */
#include "ini_reader.h"

#include <cctype>
#include <limits>

#include "support/hostpath.h"

namespace tvc {

namespace {

constexpr size_t kMaxLine = 255;  // longer lines are cut

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only the blank counts; tabs belong to the text.
std::string_view TrimBlanks(std::string_view s) {
  size_t start = s.find_first_not_of(' ');
  // An all-blank text has no start position, and substr would throw on npos, so it returns empty
  // here.
  if (start == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(' ');
  return s.substr(start, end - start + 1);
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Examples: "12" gives 12, "$FFFFFFFF" gives -1, and "12 " gives the fallback because blanks are
// skipped only in front.
int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  // Catches an empty text as well as a lone sign or a lone '$'.
  if (at == text.size()) return fallback;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    int digit = HexDigit(text[at]);
    // HexDigit accepts A to F in both bases, so the comparison with base is what rejects "1A" as
    // decimal.
    if (digit < 0 || digit >= base) return fallback;
    value = value * base + digit;
    // Checked after each digit, so value stays below 2^32 before the next multiplication and the
    // 64-bit arithmetic cannot overflow.
    if (value > int64_t(std::numeric_limits<uint32_t>::max())) return fallback;
  }
  if (negative) value = -value;
  // Hex text may name any 32-bit pattern; decimal text must fit a LongInt.
  if (base == 10 && (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()))
    return fallback;
  // Only negated hex text can still be too small here: "-$80000000" passes, "-$80000001" falls
  // back.
  if (value < std::numeric_limits<int32_t>::min()) return fallback;
  return int32_t(uint32_t(value));
}

// Returns an index rather than a pointer because push_back may move the sections.
size_t IniText::SelectSection(std::string_view name) {
  for (size_t i = 0; i < sections_.size(); ++i)
    if (SameText(sections_[i].name, name)) return i;
  sections_.push_back({std::string(name), {}});
  return sections_.size() - 1;
}

// One line of the file; `current` is the index of the selected section.
void IniText::AddLine(std::string_view line, size_t &current) {
  if (line.empty()) return;
  char first = line[0];
  if (first == '[') {
    std::string_view name = line.substr(1);
    // Without a closing ']' find returns npos, and the rest of the line becomes the name. Blanks
    // inside the brackets are kept.
    current = SelectSection(name.substr(0, name.find(']')));
    return;
  }
  if (first == '#' || first == '%' || first == ';') return;
  // Keys before the first header land in a nameless section.
  if (current == kNone) current = SelectSection("");
  // The first '=' splits, so "A=B=C" gives key A and value "B=C". A line without '=' becomes a key
  // with an empty value.
  size_t eq = line.find('=');
  std::string_view key = line.substr(0, eq);
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
  sections_[current].entries.push_back({std::string(TrimBlanks(key)), std::string(TrimBlanks(value))});
}

IniText IniText::Parse(std::string_view text) {
  IniText ini;
  size_t current = kNone;
  // A byte order mark written by a Linux editor is not part of the first line.
  size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // TrimBlanks removes only blanks, so a carriage return left here would end up in the value,
    // and "True\r" would no longer read as True.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ini.AddLine(line.substr(0, kMaxLine), current);
    // For a last line without a newline, end is the text size, so at passes it and the loop ends.
    at = end + 1;
  }
  return ini;
}

std::optional<IniText> IniText::Load(const std::string &path) {
  std::string text;
  if (!tv::hostpath::ReadFile(path, text)) return std::nullopt;
  return Parse(text);
}

const IniText::Section *IniText::FindSection(std::string_view name) const {
  for (const Section &s : sections_)
    if (SameText(s.name, name)) return &s;
  return nullptr;
}

// The pointer leads into sections_ and is good only while the sections stay unchanged.
const std::string *IniText::FindValue(std::string_view section, std::string_view key) const {
  const Section *s = FindSection(section);
  if (!s) return nullptr;
  for (const Entry &e : s->entries)
    if (SameText(e.key, key)) return &e.value;
  return nullptr;
}

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const std::string *v = FindValue(section, key);
  // A key that is present with an empty value returns the empty text, not the fallback.
  return v ? *v : std::string(fallback);
}

int32_t IniText::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  const std::string *v = FindValue(section, key);
  return v ? StrToIntDef(*v, fallback) : fallback;
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string *v = FindValue(section, key);
  if (!v) return fallback;
  if (SameText(*v, "True")) return true;
  if (SameText(*v, "False")) return false;
  return fallback;
}

}  // namespace tvc
