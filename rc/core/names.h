// The name tables of styles, frame flags, window classes and menu item
// styles and attributes.  Each row carries its OS/2 and its Win32 value;
// a compilation reads the column of its own target, so no call depends on
// what an earlier call selected.  Lookup is first row wins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "context.h"

namespace tv::rc {

struct NameRow {
  std::string_view name;
  uint32_t os2;
  uint32_t win32;
};

std::span<const NameRow> StyleNames();        // 217 rows
std::span<const NameRow> WindowClassNames();  // 23 rows
std::span<const NameRow> MenuStyleNames();    // 14 rows
std::span<const NameRow> MenuAttrNames();     // 5 rows

// The value of `name` in `table` for the target, nothing when absent.
std::optional<uint32_t> LookupName(std::span<const NameRow> table, std::string_view name, Target t);
// name-list = name {"|" name}: ORs the values into `value`; an unknown
// name fails with `err` followed by the name.
void OrNameList(std::span<const NameRow> table, std::string text, Target t, Err err, uint32_t &value);
// A whole-line list: the text is cut at its first ',' outside quotes.
void OrNameLine(std::span<const NameRow> table, std::string text, Target t, Err err, uint32_t &value);

}  // namespace tv::rc
