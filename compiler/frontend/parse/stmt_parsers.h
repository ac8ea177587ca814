// The statement parsers of one file bundled with the hooks that plug the
// designator, call and standard function parsers into the expression
// parser.  The module parser makes one StatementParsers per file, sets
// the routine view before each body and calls ParseBody.
#pragma once

#include "frontend/parse/assignments.h"
#include "frontend/parse/calls.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/exceptions_stmt.h"
#include "frontend/parse/statements.h"
#include "frontend/parse/stdroutines.h"

namespace tv {

class StatementHooks : public FactorHooks {
 public:
  explicit StatementHooks(StmtEnv &env) : env_(env) {}
  ParseNode *ParseDesignator(ExprParser &parser) override;
  ParseNode *ParseCall(ExprParser &parser) override;
  ParseNode *ParseStdFunction(ExprParser &parser) override;
  ParseNode *BuildCall(ExprParser &parser, IdentRecord *routine, ParseNode *arguments) override;
  // Factors the expression parser leaves to this group: a property (104),
  // the address operator (123), INHERITED (136) and T.Member after a type
  // name (51); nil for other tokens.
  ParseNode *ParseOtherFactor(ExprParser &parser, int token) override;
  // Selectors after a parenthesised expression or a cast.
  ParseNode *ContinueDesignator(ExprParser &parser, ParseNode *base) override;

 private:
  StmtEnv &env_;
};

// One per file's ParserContext, which keeps pointing at its hooks: the
// parsers must live as long as that context parses.
struct StatementParsers {
  // Installs the hooks into `pc` (pc.hooks).
  StatementParsers(ParserContext &pc, ExprParser &expr, RoutineContext &routine);
  ~StatementParsers();
  StatementParsers(const StatementParsers &) = delete;
  StatementParsers &operator=(const StatementParsers &) = delete;

  // Current token BEGIN: a whole body (state reset first, constructor
  // frames around constructor bodies, W7 checked after END); the token
  // after END is current afterwards.
  void ParseBody();
  void ParseBody(RoutineContext &routine);
  // Statements separated by ";" up to END or FINALIZATION (left current):
  // a unit's initialization part.
  void ParseStatementList(RoutineContext &routine);
  // Current token ASM: an assembler body.
  void ParseAsmBody(RoutineContext &routine);

  StmtEnv env;
  DesignatorParser designators;
  CallParser calls;
  StdRoutineParser stdRoutines;
  StatementParser statements;
  ExceptionParser exceptions;
  AssignmentParser assignments;
  StatementHooks hooks;
};

}  // namespace tv
