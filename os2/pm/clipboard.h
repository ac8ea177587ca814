// The clipboard, and its text for the controls (CF_TEXT).
#pragma once

#include <string>

namespace os2::pm {

// Puts text on the clipboard (opening and closing it); false when another
// thread holds it open or memory runs out.
bool PutClipboardText(const std::string &text);
// The clipboard's CF_TEXT; false when there is none.
bool GetClipboardText(std::string *text);

}  // namespace os2::pm
