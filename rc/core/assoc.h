// ASSOCTABLE statements: file associations, checked and kept for the
// compilation but not part of the resource file.
#pragma once

#include "context.h"

namespace tv::rc {

void ParseAssocTable(CompileContext &ctx);

}  // namespace tv::rc
