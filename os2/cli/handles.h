// The handles a program holds: small numbers standing for the driver
// manager's environment, connection and statement handles.  A program
// never sees a host pointer, and a number that names no live handle of the
// expected kind is refused (SQL_INVALID_HANDLE) before the driver manager
// is called.
//
// Each handle can also hold one diagnostic record of os2run's own (a bad
// pointer, a bad length, a missing driver manager), which SQLError gives
// before the driver's records; handle 0 holds the one of a failed
// SQLAllocEnv.
#pragma once

#include <cstdint>
#include <string>

#include "cli/driver_manager.h"

namespace os2::cli {

enum class Kind : uint32_t { Environment = 0x51, Connection = 0x52, Statement = 0x53 };

// A new handle for `host`, a child of `parent` (0 for an environment).
uint32_t AddHandle(Kind kind, SqlHandle host, uint32_t parent);
// The host handle behind `id` when it is a live handle of that kind.
bool FindHandle(uint32_t id, Kind kind, SqlHandle *host);
// Forgets a handle (after the driver manager freed it).
void DropHandle(uint32_t id);
// Forgets the statements of a connection (a disconnect frees them).
void DropChildren(uint32_t parent);

struct OwnRecord {
  std::string state;  // five characters
  std::string message;
};
// Leaves a record on a handle, replacing one that was there.
void PostRecord(uint32_t id, const char *state, const std::string &message);
// Takes the handle's record; false when it has none.
bool TakeRecord(uint32_t id, OwnRecord *record);

}  // namespace os2::cli
