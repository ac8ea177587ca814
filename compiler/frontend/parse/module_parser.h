// The top of the parser: module heading (PROGRAM, UNIT, LIBRARY or none),
// the declaration loop shared by the module and every procedure, USES,
// the bodies (BEGIN, ASM, INITIALIZATION/FINALIZATION, END.) and their
// hand-over to code generation in a fixed order.
//
// Use from the compile loop:
//   ModuleCompilation mc(ctx, codegen, units);   // codegen: CodeGenHandover
//   [mc.SetUnitLoader(fileUnits);]               // e.g. built on mc.Front()
//   mc.Run(ctx.currentFile);                     // throws on fatal errors
//   loop.lastOutcome = mc.Outcome();
#pragma once

#include <memory>
#include <string>

#include "frontend/parse/body_parser.h"
#include "frontend/parse/classes.h"
#include "support/context.h"
#include "frontend/parse/externals.h"
#include "frontend/parse/procs.h"
#include "frontend/parse/statement_body.h"
#include "frontend/parse/typedconsts.h"

namespace tv {

class ModuleParser : public BlockParser {
 public:
  ModuleParser(FrontEnd &fe, CodeGenHandover &codegen, UnitLoader &units, BodyParser &bodies);

  // The whole file from its first token to the final ".".
  void ParseModule();
  void ParseModuleText();
  void CheckForwards();
  void ParseBlock() override;
  ModuleEnv &Env() { return env_; }
  ModuleState &State() { return env_.st; }

 private:
  void ParseModuleHeading();
  void OpenModule(const std::string &name, const std::string &mixed);
  void ParseProgramParams();
  std::string SourceBaseName() const;
  bool ParseDeclarationRound();
  void ParseRoutine();
  void ParseInterfaceKeyword();
  void ParseImplementationKeyword();
  void ParseConstSection();
  void ParseTypeSection();
  void ParseVarSection(bool threadVar);
  void ParseUsesClause();
  void ParseModuleAssembler();
  IdentRecord *DeclareFirst();
  bool NextIsDeclaration();
  void FinishName(IdentRecord *id);
  void StoreConstant(IdentRecord *id, ParseNode *value);

  void ParseBeginBody();
  void ParseAsmBody();
  void ParseInitialization();
  bool EndAtModuleLevel();
  void ModuleBodyStart();
  void ProcedureBodyStart(IdentRecord *routine);
  void HandTrees();
  void ResetTrees();
  bool DebugStart();
  void DebugLine(bool on);
  RoutineContext MakeRoutineContext();
  void CheckForwardProcs();

  ModuleEnv env_;
  TypedConstParser consts_;
  ProcParser procs_;
  ClassParser classes_;
  ExternalsParser externals_;
};

// One file through the front end and the module parser.
class ModuleCompilation {
 public:
  // Without `bodies` the statement parser parses every body.
  ModuleCompilation(CompileContext &ctx, CodeGenHandover &codegen, UnitLoader &units, BodyParser *bodies = nullptr);
  ~ModuleCompilation();

  // Opens `path`, parses the module, checks its end and closes it; the
  // line count is left in ctx.lastLine.  Fatal errors throw.
  void Run(const std::string &path);
  // 1 unit, 2 library, 3 program (the result record's outcome).
  int Outcome() const;
  // A loader that needs the file's front end and module state (unit
  // files) is made after this object and set here before Run.
  void SetUnitLoader(UnitLoader &units);

  FrontEnd &Front() { return *fe_; }
  ModuleParser &Parser() { return *parser_; }

 private:
  CompileContext &ctx_;
  std::unique_ptr<StatementBodyParser> statements_;
  std::unique_ptr<FrontEnd> fe_;
  std::unique_ptr<ModuleParser> parser_;
};

}  // namespace tv
