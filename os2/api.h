// The services os2run offers to the programs it runs.
//
// Each OS/2 entry point is a plain 32-bit C function with the system
// calling convention of OS/2 (arguments pushed right to left, the caller
// removes them, result in EAX, EBX/ESI/EDI/EBP preserved), so guest code
// calls it directly through its import fixup.  Every service file lists its
// entries in a table and registers it with a static ApiRegistrar; the
// loader resolves imports by module name and ordinal (or by name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#define OS2API extern "C" __attribute__((cdecl))

namespace os2 {

struct ApiExport {
  const char *module;  // upper-case module name: "DOSCALLS", "KVTIO32", ...
  uint16_t ordinal;
  const char *name;    // the entry's documented name, e.g. "DosWrite"
  void *entry;
};

void RegisterExports(const ApiExport *table, size_t count);
const ApiExport *FindExport(std::string_view module, uint16_t ordinal);
const ApiExport *FindExportByName(std::string_view module, std::string_view name);
// True when some service file provides the module at all.
bool IsBuiltinModule(std::string_view module);

struct ApiRegistrar {
  ApiRegistrar(const ApiExport *table, size_t count) { RegisterExports(table, count); }
};

// OS/2 return codes used by several services.
enum : uint32_t {
  NO_ERROR = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_ACCESS = 12,
  ERROR_INVALID_DATA = 13,
  ERROR_NO_MORE_FILES = 18,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INTERRUPT = 95,
  ERROR_OPEN_FAILED = 110,
  ERROR_BUFFER_OVERFLOW = 111,
  ERROR_INVALID_NAME = 123,
  ERROR_MOD_NOT_FOUND = 126,
  ERROR_PROC_NOT_FOUND = 127,
  ERROR_FILENAME_EXCED_RANGE = 206,
  ERROR_ENVVAR_NOT_FOUND = 203,
  ERROR_TIMEOUT = 640,
};

}  // namespace os2
