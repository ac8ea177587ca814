// The narrow hand-over of parsed bodies to code generation.
//
// The module parser calls these in a fixed order for every body:
//   procedure:     BeginProc, [statements parsed], GenPrologue, GenStatements,
//                  DefineLocalLabel(exit), GenEpilogue
//   assembler:     BeginProc, [asm parsed], GenPrologue, GenStatements,
//                  GenEpilogue (no exit label)
//   module body:   GenAbstractStubs, GenClassTables, LinkUsedUnits,
//                  [statements parsed], GenProgramStartup, GenStatements,
//                  DefineLocalLabel(exit), EndProcBody
//   finalization:  GenUnitFinalization, [statements parsed], GenStatements,
//                  EmitProcReturn
// OpenCodeSegment comes once, before the first body of a file.  When the
// file has counted errors, GenStatements is replaced by FlushOnly: the
// trees are closed but no code is made.  DebugLine marks body start and
// end under -D.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/scan/names.h"
#include "frontend/trees/stmt_trees.h"
#include "frontend/trees/tree_interface.h"

namespace tv {

class CodeGenHandover {
 public:
  virtual ~CodeGenHandover() = default;
  virtual void OpenCodeSegment() {}
  virtual void GenAbstractStubs(const std::vector<IdentRecord *> &classes) {}
  virtual void GenClassTables(const std::vector<IdentRecord *> &classes) {}
  virtual void LinkUsedUnits() {}
  virtual void BeginProc(IdentRecord *routine) {}
  virtual void GenPrologue(IdentRecord *routine) {}
  virtual void GenProgramStartup(bool finalizationFollows) {}
  virtual void GenStatements(const RoutineTrees &trees) {}
  virtual void FlushOnly(const RoutineTrees &trees) {}
  virtual void DebugLine(int line) {}
  virtual void DefineLocalLabel(uint32_t label) {}
  virtual void GenEpilogue(IdentRecord *routine) {}
  virtual void EndProcBody() {}
  virtual void GenUnitFinalization() {}
  virtual void EmitProcReturn() {}
  // A module-level ASSEMBLER ... END block.
  virtual void AsmBlock(const AsmRawBlock &block) {}
};

// Records every call as one line of text ("BeginProc P", "Statements",
// "ExitLabel 3" ...); the order of the hand-over is checked with it.
class RecordingHandover : public CodeGenHandover {
 public:
  std::vector<std::string> calls;

  void OpenCodeSegment() override { calls.push_back("OpenCodeSegment"); }
  void GenAbstractStubs(const std::vector<IdentRecord *> &classes) override;
  void GenClassTables(const std::vector<IdentRecord *> &classes) override;
  void LinkUsedUnits() override { calls.push_back("LinkUsedUnits"); }
  void BeginProc(IdentRecord *routine) override;
  void GenPrologue(IdentRecord *routine) override;
  void GenProgramStartup(bool finalizationFollows) override;
  void GenStatements(const RoutineTrees &) override { calls.push_back("Statements"); }
  void FlushOnly(const RoutineTrees &) override { calls.push_back("FlushOnly"); }
  void DebugLine(int line) override { calls.push_back("DebugLine " + std::to_string(line)); }
  void DefineLocalLabel(uint32_t label) override { calls.push_back("ExitLabel"); }
  void GenEpilogue(IdentRecord *routine) override;
  void EndProcBody() override { calls.push_back("EndProcBody"); }
  void GenUnitFinalization() override { calls.push_back("UnitFinalization"); }
  void EmitProcReturn() override { calls.push_back("ProcReturn"); }
  void AsmBlock(const AsmRawBlock &) override { calls.push_back("AsmBlock"); }
};

}  // namespace tv
