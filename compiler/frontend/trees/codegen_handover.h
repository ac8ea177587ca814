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

#include "frontend/sema/ident_record.h"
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
  // A palette component of an EXPORTS clause, its bitmap file name empty
  // for none; the code segment is open when a bitmap is named.
  virtual void ExportComponent(const IdentRecord *cls, const std::string &page, const std::string &bitmap) {}
  // A module-level ASSEMBLER ... END block.
  virtual void AsmBlock(const AsmRawBlock &block) {}
};

}  // namespace tv
