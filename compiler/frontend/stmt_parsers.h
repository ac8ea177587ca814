// The statement parsers of one file bundled with the hooks that plug the
// designator, call and standard function parsers into the expression
// parser.  The module parser makes one StatementParsers per file, sets
// the routine view before each body and calls ParseBody.
#pragma once

#include "assignments.h"
#include "calls.h"
#include "designators.h"
#include "exceptions_stmt.h"
#include "statements.h"
#include "stdroutines.h"

namespace tv {

class StatementHooks : public FactorHooks {
 public:
  explicit StatementHooks(StmtEnv &env) : env_(env) {}
  ParseNode *ParseDesignator(ExprParser &parser) override;
  ParseNode *ParseCall(ExprParser &parser) override;
  ParseNode *ParseStdFunction(ExprParser &parser) override;
  ParseNode *BuildCall(ExprParser &parser, IdentRecord *routine, ParseNode *arguments) override;

 private:
  StmtEnv &env_;
};

struct StatementParsers {
  // Installs the hooks into `pc` (pc.hooks) for the parsers' lifetime.
  StatementParsers(ParserContext &pc, ExprParser &expr, RoutineContext &routine);
  ~StatementParsers();
  StatementParsers(const StatementParsers &) = delete;
  StatementParsers &operator=(const StatementParsers &) = delete;

  // Current token BEGIN: a whole body (state reset first, W7 checked
  // after END).
  void ParseBody();

  StmtEnv env;
  DesignatorParser designators;
  CallParser calls;
  StdRoutineParser stdRoutines;
  StatementParser statements;
  ExceptionParser exceptions;
  AssignmentParser assignments;
  StatementHooks hooks;

 private:
  FactorHooks *previousHooks_;
};

}  // namespace tv
