// Helpers of the unit file tests: a scratch directory, the symbol tables
// of one compiled file, and builders for interface declarations.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "driver/compile_loop.h"
#include "file_env.h"
#include "frontend/parse/module_state.h"
#include "frontend/sema/scopes.h"
#include "frontend/sema/types.h"
#include "units/unit_loader.h"

namespace unittest {

using namespace tv;

// Runs `f`; a fatal error fails the test with its message.
template <class F>
void NoFatal(F f) {
  try {
    f();
  } catch (const FatalErrorException &e) {
    ADD_FAILURE() << "fatal error " << e.number << ": " << e.message;
  }
}
// The fatal error `f` raises (number 0 when it returns).
template <class F>
FatalErrorException FatalOf(F f) {
  try {
    f();
  } catch (const FatalErrorException &e) {
    return e;
  }
  return FatalErrorException{0, "", "", 0, 0, ""};
}

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/unit_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~ScratchDir() { if (!getenv("UNIT_TEST_KEEP")) std::filesystem::remove_all(path_); }
  const std::string &path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  void Write(const std::string &name, const std::string &text) const {
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string &name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

// Builds interface declarations the way the declaration parsers leave them.
struct Builder {
  FileEnv &f;

  IdentRecord *Decl(int32_t kind, const char *upper, const char *mixed = nullptr) {
    IdentRecord *id = f.symbols.EnterID(f.N(upper));
    id->Kind = kind;
    id->Flags |= kIdentInterface;
    if (mixed) id->MixedName = f.N(mixed);
    return id;
  }
  IdentRecord *TypeIdent(const char *upper, const char *mixed, TypeRecord *t) {
    IdentRecord *id = Decl(tkTypDesc, upper, mixed);
    id->Type = t;
    if (t && !t->TypeIdent) t->TypeIdent = id;
    return id;
  }
  IdentRecord *Hidden(TypeRecord *t) {
    IdentRecord *id = f.symbols.EnterGlobalName(f.symbols.NewTempName('T'));
    id->Kind = tkTypDesc;
    id->Type = t;
    t->TypeIdent = id;
    return id;
  }
  IdentRecord *Const(const char *upper, TypeRecord *t, uint32_t value) {
    IdentRecord *id = Decl(tkConstant, upper);
    id->Type = t;
    id->Value = value;
    return id;
  }
  IdentRecord *Var(const char *upper, IdentRecord *type) {
    IdentRecord *id = Decl(tkVariable, upper);
    id->Type = type->Type;
    id->Aux = type;
    return id;
  }
  // A parameter or hidden variable of a routine's scope.
  IdentRecord *Param(IdentRecord *routine, const char *upper, uint32_t mode, IdentRecord *type) {
    if (!routine->Locals.table) routine->Locals.table = f.symbols.NewScopeTable();
    IdentRecord *p = f.symbols.NewIdent(tkVariable, f.N(upper), type->Type);
    p->ProcFlags = mode;
    p->Aux = type;
    routine->Locals.table->Enter(p);
    return p;
  }
  IdentRecord *Routine(int32_t kind, const char *upper, const char *mixed = nullptr) {
    IdentRecord *r = Decl(kind, upper, mixed);
    r->Locals.table = f.symbols.NewScopeTable();
    return r;
  }
  void Result(IdentRecord *routine, IdentRecord *type) {
    routine->Type = type->Type;
    routine->Aux = type;
    // RESULT and locals end the parameter list.
    IdentRecord *res = f.symbols.NewIdent(tkVariable, f.N("RESULT"), type->Type);
    res->ProcFlags = pmPlain;
    routine->Locals.table->Enter(res);
  }
};

}  // namespace unittest
