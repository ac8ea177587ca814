// Module services: DosLoadModule, DosFreeModule, DosQueryModuleHandle,
// DosQueryModuleName, DosQueryProcAddr and DosQueryProcType.
#include <cstring>
#include <mutex>
#include <string>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/guestmem.h"
#include "guest/os2_types.h"
#include "guest/process.h"
#include "kernel/os2path.h"
#include "loader/loader.h"

namespace os2 {
namespace {

// A module or procedure name; false for a bad pointer (or one too long).
bool ReadName(const char *p, std::string &out) {
  return guest::ReadString(p, 260, out) == guest::StrResult::Ok;
}

// Tests the whole range before it is written through the raw pointer. Guest addresses are 32 bits
// wide, so the pointer is narrowed for the page check.
bool Writable(const void *p, uint32_t size) {
  return PagesAccessible(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)), size, kProtRead | kProtWrite);
}

// The handle's target is checked before anything is loaded, so a bad pointer cannot leave a module
// loaded whose handle the caller never receives. It also allows the plain store on success.
OS2API uint32_t DosLoadModule(char *failName, uint32_t failSize, const char *name, uint32_t *handle) {
  std::string module;
  if (!name || !handle || !Writable(handle, 4)) return ERROR_INVALID_PARAMETER;
  if (!ReadName(name, module)) return ERROR_INVALID_ADDRESS;
  LoadError error;
  uint32_t loaded = LoadLibrary(module, &error);
  if (loaded) {
    *handle = loaded;
    return NO_ERROR;
  }
  if (failName && failSize && Writable(failName, failSize)) {
    // strncpy leaves out the terminator when the name fills the space, so the last byte is set by
    // hand: "ABCDE" with failSize 4 arrives as "ABC" and a zero byte.
    strncpy(failName, error.module.c_str(), failSize - 1);
    failName[failSize - 1] = 0;
  }
  return error.os2Error ? error.os2Error : ERROR_MOD_NOT_FOUND;
}

OS2API uint32_t DosFreeModule(uint32_t handle) { return FreeModule(handle); }

OS2API uint32_t DosQueryModuleHandle(const char *name, uint32_t *handle) {
  std::string module;
  if (!name || !handle) return ERROR_INVALID_PARAMETER;
  if (!ReadName(name, module)) return ERROR_INVALID_ADDRESS;
  uint32_t found = FindModule(module);
  if (!found) return ERROR_MOD_NOT_FOUND;
  return guest::Store(handle, found) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// The record is used only while the process lock is held. Both strings are copied out first, since
// turning the host path into an OS/2 name takes the path lock and asks the file system.
OS2API uint32_t DosQueryModuleName(uint32_t handle, uint32_t size, char *buffer) {
  std::string path, host;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    ModuleRecord *r = ModuleByHandle(handle);
    if (!r) return ERROR_INVALID_HANDLE;
    host = r->path;
    path = r->name;
  }
  // Named by the drive that holds it, outside the process lock.
  if (!host.empty()) path = path::Os2NameOfHostFile(host);
  // size must cover the terminator too: a path of 12 characters needs 13 bytes. A null buffer
  // gives the same error.
  if (!buffer || path.size() + 1 > size) return ERROR_BAD_LENGTH;
  return guest::Write(buffer, path.c_str(), path.size() + 1) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// A non-zero ordinal wins, and the name is then not even read.
OS2API uint32_t DosQueryProcAddr(uint32_t handle, uint32_t ordinal, const char *name, uint32_t *address) {
  if (!address) return ERROR_INVALID_PARAMETER;
  std::string procedure;
  if (!ordinal && name && !ReadName(name, procedure)) return ERROR_INVALID_ADDRESS;
  uint32_t os2Error;
  // With neither ordinal nor name, the comma expression sets the error and yields 0, which takes
  // the common failure path below.
  uint32_t found = ordinal ? EntryByOrdinal(handle, ordinal, &os2Error)
                   : name  ? EntryByName(handle, procedure, &os2Error)
                           : (os2Error = ERROR_INVALID_PARAMETER, 0);
  if (!found) return os2Error;
  return guest::Store(address, found) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

constexpr uint32_t PT_32BIT = 1;

// Runs the address lookup for its result alone: an entry that resolves is reported as 32-bit, and
// lookup errors pass through. A null type is skipped.
OS2API uint32_t DosQueryProcType(uint32_t handle, uint32_t ordinal, const char *name, uint32_t *type) {
  uint32_t address;
  uint32_t rc = DosQueryProcAddr(handle, ordinal, name, &address);
  if (rc == NO_ERROR && type && !guest::Store(type, PT_32BIT)) return ERROR_INVALID_ADDRESS;
  return rc;
}

const ApiEntry kEntries[] = {
    OS2_ENTRY(318, DosLoadModule),
    OS2_ENTRY(319, DosQueryModuleHandle),
    OS2_ENTRY(320, DosQueryModuleName),
    OS2_ENTRY(321, DosQueryProcAddr),
    OS2_ENTRY(322, DosFreeModule),
    OS2_ENTRY(586, DosQueryProcType),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
