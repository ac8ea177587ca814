// The option text and the define text the compiler gets for a project.
#pragma once

#include <string>

#include "project.h"

namespace tvc {

// The project's compiler and linker settings as options, one after the
// other without separators, at most 255 characters.
std::string BuildOptionString(const TProjectRec &rec);
// Empty when the project defines no symbols, else "$DEFINE " and the list.
std::string BuildDefineString(const TProjectRec &rec);

}  // namespace tvc
