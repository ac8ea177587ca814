// What the DOSCALLS, NLS and KVTIO32 services need from the rest of os2run,
// and what the loader tells them at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os2 {

// --- Set by the loader before the program starts --------------------------

// Maps drive letter A..Z to a host directory; an empty dir removes the drive.
// C: is "/" unless changed; OS2RUN_DRIVE_<letter> in the host environment is
// read on first use.  Returns false for a bad letter or a missing directory.
bool SetDriveRoot(char letter, const std::string &hostDir);

// --- Between the service files ---------------------------------------------

namespace kvt {
// Text written to standard output through DosWrite: the virtual screen
// stores it and its cursor follows it.
void NoteOutput(const char *text, size_t length);
// Back to an empty screen of the size found at start-up (tests only).
void ResetForTests();
}  // namespace kvt

}  // namespace os2
