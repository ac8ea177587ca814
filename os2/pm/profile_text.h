// The text form of a profile: the user profile os2run is given and every
// profile file a program opens.
//
//   ; a comment (a line whose first character is ';')
//   [PM_National]
//   iDate=1
//   sThousand=
//
// A line "[name]" starts an application; "key=value" lines follow it: the
// key is the text before the first '=', the value the rest of the line,
// neither trimmed.  Empty lines and comments are skipped; lines end in LF
// or CR LF.  Values are text (no line ends, no zero bytes).
#pragma once

#include <map>
#include <string>

namespace os2::pm {

using ProfileKeys = std::map<std::string, std::string>;  // key -> value
using ProfileData = std::map<std::string, ProfileKeys>;  // application -> keys

// Fills data from text; false with the reason ("line 3: ...") when a line
// is neither of the forms above.
bool ParseProfileText(const std::string &text, ProfileData *data, std::string *reason);

// The text form of data (applications and keys in byte order); false when
// a name or value holds a line end or a zero byte, which the form cannot
// keep.
bool ProfileText(const ProfileData &data, std::string *text);

}  // namespace os2::pm
