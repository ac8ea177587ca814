// The code trees' "no register" is the register numbers' rNone.
#include "frontend/trees/tree_interface.h"
#include "x86/registers.h"

namespace tv {

static_assert(kRegNone == rNone);

}  // namespace tv
