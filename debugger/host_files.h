// Finding the program file on the host from the name the host passed:
// an OS/2 name ("C:\DIR\PROG.EXE", drive C: being the host's root) or a
// host path, with '/' or '\' and any case (each component is looked up
// with its exact spelling first, then without regard to case).
#pragma once

#include <string>

namespace tvdbg {

// The existing regular file, or "" when there is none.
std::string FindHostFile(const std::string &name);

}  // namespace tvdbg
