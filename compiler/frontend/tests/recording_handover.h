// A code generation hand-over for the tests of the module parser.
#pragma once

#include <string>
#include <vector>

#include "frontend/trees/codegen_handover.h"

namespace tv {

// Records every call as one line of text ("BeginProc P", "Statements",
// "ExitLabel 3" ...); the order of the hand-over is checked with it.
class RecordingHandover : public CodeGenHandover {
 public:
  // In the order the calls came in. Tests compare these texts by position, so a changed wording or
  // an added entry shows up in them.
  std::vector<std::string> calls;

  void OpenCodeSegment() override { calls.push_back("OpenCodeSegment"); }
  // Of the class list just the length is kept, so an empty list gives "AbstractStubs 0".
  void GenAbstractStubs(const std::vector<IdentRecord *> &classes) override {
    calls.push_back("AbstractStubs " + std::to_string(classes.size()));
  }
  void GenClassTables(const std::vector<IdentRecord *> &classes) override {
    calls.push_back("ClassTables " + std::to_string(classes.size()));
  }
  void LinkUsedUnits() override { calls.push_back("LinkUsedUnits"); }
  void BeginProc(IdentRecord *routine) override { calls.push_back("BeginProc " + NameOf(routine)); }
  void GenPrologue(IdentRecord *routine) override { calls.push_back("Prologue " + NameOf(routine)); }
  // The suffix " final" tells that a finalization part follows.
  void GenProgramStartup(bool finalizationFollows) override {
    calls.push_back(finalizationFollows ? "ProgramStartup final" : "ProgramStartup");
  }
  // The trees are not kept or looked into; the entry proves that they were handed over, and where
  // in the order.
  void GenStatements(const RoutineTrees &) override { calls.push_back("Statements"); }
  void FlushOnly(const RoutineTrees &) override { calls.push_back("FlushOnly"); }
  void DebugLine(int line) override { calls.push_back("DebugLine " + std::to_string(line)); }
  // The label number is left out of the text, so a test must compare with plain "ExitLabel".
  void DefineLocalLabel(uint32_t label) override { calls.push_back("ExitLabel"); }
  void GenEpilogue(IdentRecord *routine) override { calls.push_back("Epilogue " + NameOf(routine)); }
  void EndProcBody() override { calls.push_back("EndProcBody"); }
  void GenUnitFinalization() override { calls.push_back("UnitFinalization"); }
  void EmitProcReturn() override { calls.push_back("ProcReturn"); }
  void AsmBlock(const AsmRawBlock &) override { calls.push_back("AsmBlock"); }

 private:
  // Names are interned in upper case, so Inner is recorded as "INNER". A null routine gives "?"
  // instead of a crash.
  static std::string NameOf(const IdentRecord *id) { return id ? std::string(NameText(id->Name)) : "?"; }
};

}  // namespace tv
