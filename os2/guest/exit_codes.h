// Exit codes of os2run itself.  A program that runs to its end exits with
// its own code; these mark the ways os2run ends a program or refuses one.
#pragma once

namespace os2 {

constexpr int kExitUsage = 240;               // bad command line
constexpr int kExitBadFormat = 241;           // not an LX module, truncated or corrupt
constexpr int kExitMissingImport = 242;       // a DLL or an imported entry that cannot be found
constexpr int kExitUnhandledException = 243;  // an exception no handler took
constexpr int kExitInternalError = 244;       // a fault inside os2run itself
constexpr int kExitCannotRead = 245;          // the program file cannot be read
constexpr int kExitLoadFailed = 246;           // objects cannot be placed, DLL initialisation failed
constexpr int kExitHostFaultAfterGuest = 247; // a fault in os2run's own code after guest code ran
                                              // (a program can overwrite any memory of the process)

}  // namespace os2
