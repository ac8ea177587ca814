// Applying the fixup records of a loaded module.
#pragma once

#include "loader/loaded_module.h"

namespace os2 {

// Applies every record of every page; false with a message naming the
// record when one is malformed or its target cannot be resolved.
bool ApplyFixups(LoadedModule &m, LoadError *error);

}  // namespace os2
