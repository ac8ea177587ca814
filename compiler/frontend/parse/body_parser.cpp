#include "frontend/parse/body_parser.h"

#include "frontend/parse/module_state.h"

namespace tv {

namespace {

bool OpensBlock(int t) {
  return t == tkBegin || t == tkCase || t == tkTry || t == tkAsm || t == tkAssembler || t == tkRecord;
}

// Reads tokens without look-up until the END that closes the block opened
// by the current token, then the token after it with look-up.
void SkipBlock(ModuleEnv &env) {
  int depth = 0;
  for (;;) {
    int t = env.tok();
    if (t == tkEndOfText) env.Fatal(kErrUnexpectedEnd);
    if (OpensBlock(t)) ++depth;
    else if (t == tkEnd && --depth == 0) break;
    env.NextRaw();
  }
  env.next();
}

}  // namespace

void SkippingBodyParser::ParseCompound(ModuleEnv &env, RoutineContext &) { SkipBlock(env); }

void SkippingBodyParser::ParseAsmBody(ModuleEnv &env, RoutineContext &) { SkipBlock(env); }

void SkippingBodyParser::ParseStatementList(ModuleEnv &env, RoutineContext &) {
  int depth = 0;
  for (;;) {
    int t = env.tok();
    if (t == tkEndOfText) env.Fatal(kErrUnexpectedEnd);
    if (depth == 0 && (t == tkEnd || t == tkFinalization)) return;
    if (OpensBlock(t)) ++depth;
    else if (t == tkEnd) --depth;
    env.NextRaw();
  }
}

}  // namespace tv
