// The registry of service entries that service files fill at static
// initialisation and the loader reads when it resolves imports.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "guest/api.h"

namespace os2 {
namespace {

std::vector<ApiExport> &Registry() {
  static std::vector<ApiExport> *entries = new std::vector<ApiExport>;
  return *entries;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void RegisterExports(const ApiExport *table, size_t count) {
  Registry().insert(Registry().end(), table, table + count);
}

const ApiExport *FindExport(std::string_view module, uint16_t ordinal) {
  for (const ApiExport &e : Registry())
    if (e.ordinal == ordinal && SameName(e.module, module)) return &e;
  return nullptr;
}

const ApiExport *FindExportByName(std::string_view module, std::string_view name) {
  for (const ApiExport &e : Registry())
    if (e.name && std::string_view(e.name) == name && SameName(e.module, module)) return &e;
  return nullptr;
}

size_t ExportCount() { return Registry().size(); }
const ApiExport &ExportAt(size_t index) { return Registry()[index]; }

bool IsBuiltinModule(std::string_view module) {
  for (const ApiExport &e : Registry())
    if (SameName(e.module, module)) return true;
  return false;
}

}  // namespace os2
