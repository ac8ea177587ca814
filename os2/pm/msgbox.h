// Message boxes (WinMessageBox): modal windows with a text and buttons.
#pragma once

#include <cstdint>
#include <string>

namespace os2::pm {

// The MBID_ value of a button name ("ok", "yes" ...) or number.
bool AnswerByName(const std::string &name, int32_t *id);
// Ends the innermost open message box with the answer (0: its default
// button); false when no box is open.
bool AnswerMessageBox(uint32_t id);

}  // namespace os2::pm
