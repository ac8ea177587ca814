// The console of KVTIO32: a virtual screen whose cursor follows the text a
// program writes to standard output, so that the cursor services answer
// where DosWrite left it.
#pragma once

#include <cstddef>

namespace os2::kvt {

// Text written to standard output through DosWrite: the virtual screen
// stores it and its cursor follows it.
void NoteOutput(const char *text, size_t length);
// Back to an empty screen of the size found at start-up (tests only).
void ResetForTests();

}  // namespace os2::kvt
