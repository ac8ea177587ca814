// MENU statements: item trees of MenuNode, written as Presentation
// Manager or Win32 menu templates.
#pragma once

#include <vector>

#include "blob.h"
#include "context.h"

namespace tv::rc {

constexpr size_t kMaxMenuText = 40;

void ParseMenu(CompileContext &ctx);
std::vector<ResourceBlob> MenuTemplates(const CompileContext &ctx);

}  // namespace tv::rc
