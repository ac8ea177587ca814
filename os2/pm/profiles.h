// The user profile os2run answers PMSHAPI's queries from.
#pragma once

#include <string>

namespace os2 {

// Reads the user profile (HINI_USERPROFILE) from a host file in the text
// form of profile_text.h; false with a reason when it cannot be read.
bool LoadUserProfile(const std::string &hostPath, std::string *reason);

// Empties every profile and forgets the opened ones (tests only).
void ResetProfilesForTests();

}  // namespace os2
