// The statement parsers behind the module parser's BodyParser interface:
// one StatementParsers per front end, made by Attach or on first use.
// Once attached, every expression of the file (declarations included) is
// parsed with the statement group's designators, calls and standard
// functions.
#pragma once

#include <memory>

#include "frontend/parse/body_parser.h"
#include "frontend/parse/stmt_parsers.h"

namespace tv {

struct FrontEnd;

class StatementBodyParser : public BodyParser {
 public:
  StatementBodyParser();
  ~StatementBodyParser() override;
  void ParseCompound(ModuleEnv &env, RoutineContext &routine) override;
  void ParseAsmBody(ModuleEnv &env, RoutineContext &routine) override;
  void ParseStatementList(ModuleEnv &env, RoutineContext &routine) override;
  // Makes the parsers for env's front end now (before its declarations).
  void Attach(ModuleEnv &env);
  // Drops the parsers of the last file.
  void ForgetFile();

 private:
  StatementParsers &Parsers(ModuleEnv &env);

  RoutineContext outside_;  // the routine view before the first body
  FrontEnd *frontEnd_ = nullptr;
  std::unique_ptr<StatementParsers> parsers_;
};

}  // namespace tv
