// The statement parser behind the module parser's BodyParser interface:
// one set of statement parsers per file (their hooks serve every
// expression of the file), told before each body which routine it is in.
#pragma once

#include <memory>

#include "body_parser.h"

namespace tv {

struct StatementParsers;

class StatementBodyParser : public BodyParser {
 public:
  StatementBodyParser();
  ~StatementBodyParser() override;

  // Makes the statement parsers for the file's front end; call once the
  // front end exists and before the first declaration is parsed.
  void Attach(ModuleEnv &env);

  void ParseCompound(ModuleEnv &env, RoutineContext &routine) override;
  void ParseAsmBody(ModuleEnv &env, RoutineContext &routine) override;
  void ParseStatementList(ModuleEnv &env, RoutineContext &routine) override;

 private:
  StatementParsers &Parsers(ModuleEnv &env);

  RoutineContext routine_;
  std::unique_ptr<StatementParsers> parsers_;
};

}  // namespace tv
