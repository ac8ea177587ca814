// Bodies of procedures and of the module, and the order in which each is
// handed to code generation (see codegen_handover.h).
#include <string>

#include "frontend/sema/layout.h"
#include "frontend/parse/module_parser.h"

namespace tv {

namespace {

bool IsBodyOwnerKind(int32_t k) { return IsRoutineKind(k); }

}  // namespace

RoutineContext ModuleParser::MakeRoutineContext() {
  RoutineContext rc;
  ModuleState &st = env_.st;
  for (int i = 1; i <= st.level; ++i) rc.nesting.push_back(st.levels[static_cast<size_t>(i)].routine);
  rc.exitLabel = st.levels[static_cast<size_t>(st.level)].exitLabel;
  IdentRecord *current = rc.Current();
  rc.isConstructor = current && current->Kind == tkConstructorId;
  // A bare INHERITED in a message handler calls the ancestor's handler of
  // the same message.
  rc.messageNumberOf = [](const IdentRecord *method) -> int32_t {
    const RoutineExtra *extra = ExtraOf(method);
    return extra ? extra->MessageNo : 0;
  };
  return rc;
}

// The -D switch in force when a body begins also decides its end record.
bool ModuleParser::DebugStart() {
  bool on = env_.fe.ctx.fileSettings.DebugInfo();
  DebugLine(on);
  return on;
}

void ModuleParser::DebugLine(bool on) {
  if (on) env_.codegen.DebugLine(env_.scanner().ErrorLine());
}

void ModuleParser::HandTrees() {
  RoutineTrees trees = env_.fe.trees.Trees();
  if (env_.Generating()) env_.codegen.GenStatements(trees);
  else env_.codegen.FlushOnly(trees);
}

// After a body at level 0 or 1 the tree memory is released and made anew.
// Giving pages back costs more than small bodies are worth, so the release
// waits until the trees hold more than a few megabytes; the node heap stays
// bounded all the same.
void ModuleParser::ResetTrees() {
  constexpr size_t kNodeHeapKept = size_t(4) << 20;
  bool release = env_.st.level <= 1 && env_.fe.ctx.nodeHeap.Used() > kNodeHeapKept;
  env_.fe.trees.ResetTreeState(release);
}

// Module body: class tables and the used units' link data come first.
void ModuleParser::ModuleBodyStart() {
  ModuleState &st = env_.st;
  if (!st.codeSegmentOpen) {
    env_.codegen.OpenCodeSegment();
    st.codeSegmentOpen = true;
  }
  env_.codegen.GenAbstractStubs(st.classes);
  env_.codegen.GenClassTables(st.classes);
  env_.codegen.LinkUsedUnits();
  env_.fe.trees.SetRoutine(nullptr);
}

void ModuleParser::ProcedureBodyStart(IdentRecord *routine) {
  ModuleState &st = env_.st;
  LayoutFrame(routine, env_.diag());
  if (!st.codeSegmentOpen) {
    env_.codegen.OpenCodeSegment();
    st.codeSegmentOpen = true;
  }
  env_.codegen.BeginProc(routine);
  env_.fe.trees.SetRoutine(routine);
}

void ModuleParser::ParseBeginBody() {
  ModuleState &st = env_.st;
  if (st.IsUnit() && !st.implementationSeen) env_.Fatal(kErrSyntax, "IMPLEMENTATION expected");
  env_.fe.decl.CheckForwardPointers();
  LevelState &level = st.levels[static_cast<size_t>(st.level)];
  bool module = st.level == 0;
  if (module) ModuleBodyStart();
  else ProcedureBodyStart(level.routine);
  bool debug = DebugStart();
  RoutineContext rc = MakeRoutineContext();
  env_.bodies.ParseCompound(env_, rc);
  if (module) procs_.CheckLevelLabels(level);
  if (module) env_.codegen.GenProgramStartup(false);
  else env_.codegen.GenPrologue(level.routine);
  HandTrees();
  DebugLine(debug);
  env_.codegen.DefineLocalLabel(level.exitLabel);
  if (module) {
    env_.codegen.EndProcBody();
  } else {
    env_.codegen.GenEpilogue(level.routine);
    if (env_.tok() != tkEnd) env_.Expect(tkSemicolon);
  }
  ResetTrees();
}

void ModuleParser::ParseAsmBody() {
  ModuleState &st = env_.st;
  if (st.IsUnit() && !st.implementationSeen) env_.Fatal(kErrSyntax, "IMPLEMENTATION expected");
  env_.fe.decl.CheckForwardPointers();
  IdentRecord *owner = env_.symbols().Top()->Owner;
  if (st.level == 0 || !owner || !IsBodyOwnerKind(owner->Kind)) env_.Fatal(kErrSyntax, "Unexpected ASM statement");
  LevelState &level = st.levels[static_cast<size_t>(st.level)];
  ProcedureBodyStart(level.routine);
  bool debug = env_.fe.ctx.fileSettings.DebugInfo();
  RoutineContext rc = MakeRoutineContext();
  env_.bodies.ParseAsmBody(env_, rc);
  env_.codegen.GenPrologue(level.routine);
  HandTrees();
  DebugLine(debug);
  env_.codegen.GenEpilogue(level.routine);
  if (env_.tok() != tkEnd) env_.Expect(tkSemicolon);
  ResetTrees();
}

void ModuleParser::ParseInitialization() {
  ModuleState &st = env_.st;
  if (st.level != 0 || !st.IsUnit() || !st.implementationSeen) env_.Fatal(kErrSyntax, "Keyword not allowed here");
  env_.fe.decl.CheckForwardPointers();
  ModuleBodyStart();
  bool debug = DebugStart();
  env_.next();
  RoutineContext rc = MakeRoutineContext();
  env_.bodies.ParseStatementList(env_, rc);
  bool finalization = env_.tok() == tkFinalization;
  env_.codegen.GenProgramStartup(finalization);
  HandTrees();
  DebugLine(debug);
  env_.codegen.DefineLocalLabel(st.moduleExitLabel);
  env_.codegen.EndProcBody();
  ResetTrees();
  if (finalization) {
    env_.codegen.GenUnitFinalization();
    bool finalDebug = DebugStart();
    env_.next();
    RoutineContext fin = MakeRoutineContext();
    env_.bodies.ParseStatementList(env_, fin);
    HandTrees();
    DebugLine(finalDebug);
    env_.codegen.EmitProcReturn();
    ResetTrees();
  }
  if (env_.tok() != tkEnd) env_.Fatal(kErrExpected, TokenText(tkEnd));
  env_.next();
}

// END at the end of a block: "END." closes a unit without initialisation
// part; any other END is left to the caller.
bool ModuleParser::EndAtModuleLevel() {
  ModuleState &st = env_.st;
  SourceInput &src = env_.scanner().Source();
  src.SkipBlanks();
  if (src.Ch() != '.') return false;
  if (!st.IsUnit() || !st.implementationSeen || st.level != 0) env_.Fatal(kErrSyntax, "Unexpected END");
  ModuleBodyStart();
  bool debug = DebugStart();
  env_.codegen.GenProgramStartup(false);
  HandTrees();
  DebugLine(debug);
  env_.codegen.DefineLocalLabel(st.moduleExitLabel);
  env_.codegen.EndProcBody();
  ResetTrees();
  env_.next();
  return true;
}

}  // namespace tv
