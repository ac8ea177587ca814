// The services os2run offers to the programs it runs.
//
// Each OS/2 entry point is a plain 32-bit C function with the system
// calling convention of OS/2 (arguments pushed right to left, the caller
// removes them, result in EAX, EBX/ESI/EDI/EBP preserved), so guest code
// calls it with the arguments as it pushed them, through a gate stub that
// sets up the host state first (guest/host_gate.h).
//
// Every file that implements entries lists them in a table per module it
// serves and registers each table with a static ApiRegistrar:
//
//   const ApiEntry kEntries[] = {
//       OS2_ENTRY(716, WinCreateMsgQueue),
//       OS2_ENTRY(763, WinInitialize),
//   };
//   const ApiRegistrar kRegistrar("PMWIN", kEntries);
//
// so a new group of entries is a new file with its table and nothing else.
// The loader resolves imports by module name and ordinal (or by name); an
// entry with ordinal 0 is imported by name only.  An ordinal or name of a
// module that two tables claim ends os2run at the first lookup, before any
// program code runs, with a message naming both entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#define OS2API extern "C" __attribute__((cdecl))

namespace os2 {

// A row of a module's table.
struct ApiEntry {
  uint16_t ordinal;    // 0: imported by name only
  const char *name;    // the entry's documented name, e.g. "DosWrite"
  void *entry;
};

// The row of the C function `function`, under its own name.
#define OS2_ENTRY(ordinal, function) \
  ::os2::ApiEntry { ordinal, #function, reinterpret_cast<void *>(&function) }

// A registered entry with the module that exports it.
struct ApiExport {
  const char *module;  // upper-case module name: "DOSCALLS", "KVTIO32", ...
  uint16_t ordinal;
  const char *name;
  void *entry;
};

void RegisterExports(const char *module, const ApiEntry *entries, size_t count);
const ApiExport *FindExport(std::string_view module, uint16_t ordinal);
const ApiExport *FindExportByName(std::string_view module, std::string_view name);
// True when some service file provides the module at all.
bool IsBuiltinModule(std::string_view module);
// Every registered export, in registration order.
size_t ExportCount();
const ApiExport &ExportAt(size_t index);

struct ApiRegistrar {
  template <size_t N>
  ApiRegistrar(const char *module, const ApiEntry (&entries)[N]) {
    RegisterExports(module, entries, N);
  }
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
  ERROR_GEN_FAILURE = 31,
  ERROR_BROKEN_PIPE = 109,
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
  // Further codes of the DOSCALLS, NLS and KVTIO32 services.
  ERROR_INVALID_DRIVE = 15,
  ERROR_CURRENT_DIRECTORY = 16,
  ERROR_NOT_SAME_DEVICE = 17,
  ERROR_SEM_OWNER_DIED = 105,
  ERROR_TOO_MANY_SEM_REQUESTS = 103,
  ERROR_DISK_FULL = 112,
  ERROR_NO_MORE_SEARCH_HANDLES = 113,
  ERROR_INVALID_TARGET_HANDLE = 114,
  ERROR_INVALID_LEVEL = 124,
  ERROR_NEGATIVE_SEEK = 131,
  ERROR_SEEK_ON_DEVICE = 132,
  ERROR_ALREADY_EXISTS = 183,
  ERROR_SEM_NOT_FOUND = 187,
  ERROR_EA_LIST_INCONSISTENT = 255,
  ERROR_DUPLICATE_NAME = 285,
  ERROR_NOT_OWNER = 288,
  ERROR_TOO_MANY_HANDLES = 290,
  ERROR_TOO_MANY_OPENS = 291,
  ERROR_TOO_MANY_POSTS = 298,
  ERROR_ALREADY_POSTED = 299,
  ERROR_ALREADY_RESET = 300,
  ERROR_SEM_BUSY = 301,
  ERROR_DOSSUB_SHRINK = 310,
  ERROR_DOSSUB_NOMEM = 311,
  ERROR_DOSSUB_OVERLAP = 312,
  ERROR_DOSSUB_BADSIZE = 313,
  ERROR_DOSSUB_BADFLAG = 314,
  ERROR_INVALID_FREQUENCY = 395,
  ERROR_NLS_TABLE_TRUNCATED = 399,
  ERROR_CPLIST_TOO_SMALL = 473,
  ERROR_INVALID_ADDRESS = 487,
};

}  // namespace os2
