// The constant list of a compilation and the expressions over it: the 40
// predefined command constants, CONST blocks and EvalExpr, through which
// every statement parser turns an id text into a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "context.h"

namespace tv::rc {

void DefinePredefinedConstants(CompileContext &ctx);
// Appends a constant; a name defined before is "Duplicate constant:".
void AddConstant(CompileContext &ctx, const std::string &name, int32_t value);
// expr = term {"+" term}; term = constant-name | number.  Upper-cases and
// trims `text` in place; nothing on failure, never an error itself.
std::optional<int32_t> EvalExpr(const CompileContext &ctx, std::string &text);
// EvalExpr, or "Illegal numeric format".
int32_t EvalOrFail(const CompileContext &ctx, std::string text);
// The CONST statement: definition lines up to the next keyword line.
void ParseConstBlock(CompileContext &ctx);

}  // namespace tv::rc
