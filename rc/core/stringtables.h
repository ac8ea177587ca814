// STRINGTABLE statements: numbered strings merged into bundles of 16 ids,
// and named tables (sorted id/text blocks for the run-time's lookup).
#pragma once

#include <vector>

#include "blob.h"
#include "context.h"

namespace tv::rc {

void ParseStringTable(CompileContext &ctx);
uint32_t StringBundleSize(const StringBundle &b, Target t);
std::vector<ResourceBlob> StringBundles(const CompileContext &ctx);
// The data of a named table's entry in the named list: low id, high id,
// then the entries.
std::vector<uint8_t> NamedStringTableData(const NamedStringTable &t);

}  // namespace tv::rc
