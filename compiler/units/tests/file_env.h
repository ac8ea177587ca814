// The symbol tables of one compiled file, set up as the front end does,
// for tests and benchmarks that build or read declarations directly.
#pragma once

#include <string_view>

#include "support/context.h"
#include "frontend/sema/scopes.h"
#include "frontend/sema/types.h"

namespace unittest {

struct FileEnv {
  explicit FileEnv(tv::CompileContext &c) : ctx(c) {
    ctx.compilerHeap.Reset();
    symbols.InitSymbolTables();
    tv::InitPredefinedTypes(symbols, std);
    tv::InitStdIdents(symbols, std);
    symbols.SetModuleScope(symbols.PushScope(nullptr, nullptr));
  }
  tv::CompileContext &ctx;
  tv::NameTable names{ctx.compilerHeap};
  tv::SymbolTable symbols{ctx.compilerHeap, names, ctx.diag};
  tv::StdTypes std{};

  tv::InternedName N(std::string_view text) { return names.Intern(text); }
  tv::Arena &heap() { return ctx.compilerHeap; }
  tv::IdentRecord *Find(const char *name) { return symbols.LookupIdent(N(name), false); }
  tv::ScopeTable *ModuleTable() { return symbols.ModuleScope()->Table; }
};

}  // namespace unittest
