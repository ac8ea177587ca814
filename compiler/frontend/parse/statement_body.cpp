// Adapter from the module parser to the statement parsers.
#include "frontend/parse/statement_body.h"

#include "frontend/parse/module_state.h"

namespace tv {

StatementBodyParser::StatementBodyParser() = default;
StatementBodyParser::~StatementBodyParser() = default;

void StatementBodyParser::ForgetFile() {
  parsers_.reset();
  frontEnd_ = nullptr;
}

StatementParsers &StatementBodyParser::Parsers(ModuleEnv &env) {
  if (!parsers_ || frontEnd_ != &env.fe) {
    parsers_.reset();
    parsers_ = std::make_unique<StatementParsers>(env.fe.pc, env.fe.expr, outside_);
    frontEnd_ = &env.fe;
  }
  return *parsers_;
}

void StatementBodyParser::Attach(ModuleEnv &env) { Parsers(env); }

void StatementBodyParser::ParseCompound(ModuleEnv &env, RoutineContext &routine) {
  Parsers(env).ParseBody(routine);
}

void StatementBodyParser::ParseAsmBody(ModuleEnv &env, RoutineContext &routine) {
  Parsers(env).ParseAsmBody(routine);
}

void StatementBodyParser::ParseStatementList(ModuleEnv &env, RoutineContext &routine) {
  Parsers(env).ParseStatementList(routine);
}

}  // namespace tv
