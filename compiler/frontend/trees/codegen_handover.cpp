/*
 * Records hand-over calls as lines of text instead of making code, so their order can be read back
 * from `calls`. Each entry is the name of the step, followed where it applies by the routine's
 * name, the number of classes or the word `final`. A null routine is written as "?".
 */
#include "frontend/trees/codegen_handover.h"

namespace tv {

namespace {
std::string NameOf(const IdentRecord *id) {
  if (!id) return "?";
  return std::string(NameText(id->Name));
}
}  // namespace

void RecordingHandover::GenAbstractStubs(const std::vector<IdentRecord *> &classes) {
  calls.push_back("AbstractStubs " + std::to_string(classes.size()));
}
void RecordingHandover::GenClassTables(const std::vector<IdentRecord *> &classes) {
  calls.push_back("ClassTables " + std::to_string(classes.size()));
}
void RecordingHandover::BeginProc(IdentRecord *routine) { calls.push_back("BeginProc " + NameOf(routine)); }
void RecordingHandover::GenPrologue(IdentRecord *routine) { calls.push_back("Prologue " + NameOf(routine)); }
void RecordingHandover::GenProgramStartup(bool finalizationFollows) {
  calls.push_back(finalizationFollows ? "ProgramStartup final" : "ProgramStartup");
}
void RecordingHandover::GenEpilogue(IdentRecord *routine) { calls.push_back("Epilogue " + NameOf(routine)); }

}  // namespace tv
