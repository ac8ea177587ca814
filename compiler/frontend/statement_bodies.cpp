/*
 * Feeds routine bodies to a single set of statement parsers, made on first use and bound to
 * routine_ by reference. Each body copies the caller's RoutineContext into routine_, parses, then
 * copies it back, so what parsing changed reaches the caller. A fatal error thrown while parsing
 * skips the copy back.
 */
#include "statement_bodies.h"

#include "module_state.h"
#include "stmt_parsers.h"

namespace tv {

// Defined here because unique_ptr needs StatementParsers complete, and the header merely declares
// it.
StatementBodyParser::StatementBodyParser() = default;
StatementBodyParser::~StatementBodyParser() = default;

void StatementBodyParser::Attach(ModuleEnv &env) {
  // Later calls keep the first env's pc and expr.
  if (!parsers_) parsers_ = std::make_unique<StatementParsers>(env.fe.pc, env.fe.expr, routine_);
}

StatementParsers &StatementBodyParser::Parsers(ModuleEnv &env) {
  Attach(env);
  return *parsers_;
}

void StatementBodyParser::ParseCompound(ModuleEnv &env, RoutineContext &routine) {
  StatementParsers &p = Parsers(env);
  routine_ = routine;
  p.ParseBody();
  routine = routine_;
}

// An assembler body is one ASM statement.
void StatementBodyParser::ParseAsmBody(ModuleEnv &env, RoutineContext &routine) {
  StatementParsers &p = Parsers(env);
  routine_ = routine;
  p.statements.BeginBody();
  p.statements.ParseStatement();
  env.fe.trees.FlushStatements();
  routine = routine_;
}

// INITIALIZATION and FINALIZATION parts: statements up to END or
// FINALIZATION, which stay current.
void StatementBodyParser::ParseStatementList(ModuleEnv &env, RoutineContext &routine) {
  StatementParsers &p = Parsers(env);
  routine_ = routine;
  p.statements.BeginBody();
  while (env.tok() != tkEnd && env.tok() != tkFinalization && env.tok() != tkEndOfText) {
    p.statements.ParseStatement();
    if (env.tok() == tkEnd || env.tok() == tkFinalization) break;
    env.Expect(tkSemicolon);
    while (env.tok() == tkSemicolon) env.next();
  }
  env.fe.trees.FlushStatements();
  routine = routine_;
}

}  // namespace tv
