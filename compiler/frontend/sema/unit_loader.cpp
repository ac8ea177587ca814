/*
 * Default unit check, which accepts the exact upper-case name SYSTEM alone.
 */
#include "frontend/sema/unit_loader.h"

#include "support/errors.h"

namespace tv {

void UnitLoader::CheckUnitFile(Diagnostics &diag, const std::string &name) {
  if (name != "SYSTEM") diag.FatalError(kErrUnitNotFound, name);
}

}  // namespace tv
