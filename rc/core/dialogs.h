// DLGTEMPLATE statements: a dialog frame and its controls, parsed into
// DialogNode trees and written as Presentation Manager or Win32 dialog
// templates.
#pragma once

#include <vector>

#include "blob.h"
#include "context.h"

namespace tv::rc {

void ParseDlgTemplate(CompileContext &ctx);
// One template per dialog in source order, sized as recorded.
std::vector<ResourceBlob> DialogTemplates(const CompileContext &ctx);

}  // namespace tv::rc
