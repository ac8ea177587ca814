// How the module parser has the statements of a body parsed.  The
// statement parser plugs in here (StatementBodyParser, statement_body.h);
// SkippingBodyParser reads over the statements without building trees
// (blocks are matched by BEGIN, CASE, TRY, ASM, ASSEMBLER and RECORD
// against END), for checks of the declarations alone.
#pragma once

#include "frontend/parse/stmt_context.h"

namespace tv {

struct ModuleEnv;

class BodyParser {
 public:
  virtual ~BodyParser() = default;
  // Current token BEGIN: the compound statement to its END; leaves the
  // token after END.
  virtual void ParseCompound(ModuleEnv &env, RoutineContext &routine) = 0;
  // Current token ASM: an assembler body to its END; leaves the token
  // after END.
  virtual void ParseAsmBody(ModuleEnv &env, RoutineContext &routine) = 0;
  // Statements separated by ";" up to END or FINALIZATION (left current).
  virtual void ParseStatementList(ModuleEnv &env, RoutineContext &routine) = 0;
};

class SkippingBodyParser : public BodyParser {
 public:
  void ParseCompound(ModuleEnv &env, RoutineContext &routine) override;
  void ParseAsmBody(ModuleEnv &env, RoutineContext &routine) override;
  void ParseStatementList(ModuleEnv &env, RoutineContext &routine) override;
};

}  // namespace tv
