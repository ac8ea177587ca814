// ACCELTABLE, HELPTABLE and HELPSUBTABLE statements: Presentation Manager
// accelerator and help tables (OS/2 forms only).
#pragma once

#include <vector>

#include "blob.h"
#include "context.h"

namespace tv::rc {

void ParseAccelTable(CompileContext &ctx);
void ParseHelpTable(CompileContext &ctx);
void ParseHelpSubTable(CompileContext &ctx);
std::vector<ResourceBlob> AccelTables(const CompileContext &ctx);
std::vector<ResourceBlob> HelpTables(const CompileContext &ctx);
std::vector<ResourceBlob> HelpSubTables(const CompileContext &ctx);

}  // namespace tv::rc
