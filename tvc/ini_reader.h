// Reading side of the text INI format that project files use.
//
// Sections and keys keep file order, duplicate keys are kept (the first
// one is found), and section and key names match without regard to case.
// The reader never writes: a project file is only ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvc {

// Whole-text conversion with the default on any error: optional blanks,
// an optional sign, decimal digits or '$' and hex digits, nothing after,
// and a value that fits 32 bits.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// Case-insensitive comparison of ASCII text.
bool SameText(std::string_view a, std::string_view b);

class IniText {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  // Builds the sections from the text of a file.
  static IniText Parse(std::string_view text);
  // Reads the file; nothing when it cannot be opened or read.
  static std::optional<IniText> Load(const std::string &path);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  const std::vector<Section> &Sections() const { return sections_; }

 private:
  const Section *FindSection(std::string_view name) const;
  const std::string *FindValue(std::string_view section, std::string_view key) const;
  static constexpr size_t kNone = size_t(-1);
  size_t SelectSection(std::string_view name);
  void AddLine(std::string_view line, size_t &current);

  std::vector<Section> sections_;
};

}  // namespace tvc
