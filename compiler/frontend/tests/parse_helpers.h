// Shared set-up of the declaration, folding and layout tests: a whole
// source text parsed by the module parser (as the compile loop runs it,
// with the statement parser for bodies) from a host buffer, with the
// fatal error (if any) and the counted messages collected, and the symbol
// table left open for reading back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/context.h"
#include "message_log.h"
#include "test_compile.h"
#include "frontend/parse/module_parser.h"

namespace parsetest {

using testlog::Collect;
using testlog::Message;
using testlog::Messages;

inline std::string FixtureDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "decl").string();
}

inline std::string ReadFixture(const std::string &name) {
  std::ifstream in(FixtureDir() + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the last statement list handed to code generation that holds a
// statement (the trees stay in the node heap of a small test).
struct LastTrees : tv::CodeGenHandover {
  tv::StatementBlock *head = nullptr;
  void Keep(const tv::RoutineTrees &trees) {
    for (tv::StatementBlock *b = trees.Head; b; b = b->Next)
      if (b->Chain) {
        head = trees.Head;
        return;
      }
  }
  void GenStatements(const tv::RoutineTrees &trees) override { Keep(trees); }
  void FlushOnly(const tv::RoutineTrees &trees) override { Keep(trees); }
};

// One parsed source.  `fatal` is set when the parse stopped.
struct Parsed {
  tv::CompileContext ctx;
  std::string source;
  MemFileRecord mem{};
  LastTrees codegen;
  tv::UnitLoader units;
  std::unique_ptr<tv::ModuleCompilation> mc;
  tv::FrontEnd *fe = nullptr;
  bool stopped = false;
  tv::FatalErrorException fatal{};

  // The visible declaration of an upper-case name, or nullptr.
  tv::IdentRecord *Find(const char *name) {
    return fe->symbols.LookupIdent(fe->symbols.Intern(name), false);
  }
  tv::TypeRecord *TypeOf(const char *name) {
    tv::IdentRecord *id = Find(name);
    return id ? id->Type : nullptr;
  }
  // A field of a record type, or a parameter or local of a routine.
  tv::IdentRecord *Member(const char *owner, const char *name) {
    tv::IdentRecord *o = Find(owner);
    if (!o) return nullptr;
    tv::ScopeTable *table = o->Kind == tv::tkTypDesc && o->Type ? o->Type->Members : o->Locals.table;
    return table ? table->Find(fe->symbols.Intern(name)) : nullptr;
  }
  int Errors() const { return ctx.diag.Errors(); }
};

// Parses `text` as the host file `fileName`; `options` as on the command
// line.
inline std::unique_ptr<Parsed> Parse(const std::string &text, const std::string &options = "",
                                     const std::string &fileName = "TEST.PAS") {
  auto p = std::make_unique<Parsed>();
  testcompile::PrepareSource(*p, text, fileName, options, FixtureDir());
  p->mc = std::make_unique<tv::ModuleCompilation>(p->ctx, p->codegen, p->units);
  p->fe = &p->mc->Front();
  testcompile::RunModule(*p, fileName);
  return p;
}

// A program with `decls` as its declaration part and an empty body.
inline std::unique_ptr<Parsed> ParseDecls(const std::string &decls, const std::string &options = "") {
  return Parse("program T;\n" + decls + "\nbegin\nend.\n", options);
}

}  // namespace parsetest
