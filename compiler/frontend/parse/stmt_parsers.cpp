// Wiring of the statement parsers and the factor hooks.
#include "frontend/parse/stmt_parsers.h"

namespace tv {

ParseNode *StatementHooks::ParseDesignator(ExprParser &) { return env_.des->ParseValue(); }

ParseNode *StatementHooks::ParseCall(ExprParser &) { return env_.calls->ParseRoutineFactor(); }

ParseNode *StatementHooks::ParseStdFunction(ExprParser &) {
  ParseNode *n = env_.stdr->ParseStandardRoutine();
  if (!n) env_.Fatal(kErrTypeConflict);
  return n;
}

ParseNode *StatementHooks::BuildCall(ExprParser &, IdentRecord *routine, ParseNode *arguments) {
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = routine;
  call.prepared = true;
  call.arguments = arguments;
  return env_.calls->ParseCall();
}

ParseNode *StatementHooks::ParseOtherFactor(ExprParser &, int token) {
  switch (token) {
    case tkProperty: return env_.des->ParseValue();
    case tkAddrOp: return env_.des->ParseAddressOf();
    case tkInherited: return env_.des->ContinueValue(env_.exc->ParseInherited(true));
    case tkTypDesc:
      if (env_.PeekChar() == '.') return env_.des->ContinueValue(env_.calls->ParseTypeMemberFactor());
      return nullptr;
    default: return nullptr;
  }
}

ParseNode *StatementHooks::ContinueDesignator(ExprParser &, ParseNode *base) {
  if (!DesignatorParser::IsSelector(env_.tok())) return base;
  if (!base->Type) env_.Fatal(kErrTypeConflict);
  return env_.des->ContinueValue(base);
}

StatementParsers::StatementParsers(ParserContext &pc, ExprParser &expr, RoutineContext &routine)
    : env(pc, expr, routine),
      designators(env),
      calls(env),
      stdRoutines(env),
      statements(env),
      exceptions(env),
      assignments(env),
      hooks(env) {
  env.des = &designators;
  env.calls = &calls;
  env.stdr = &stdRoutines;
  env.stmts = &statements;
  env.exc = &exceptions;
  env.assign = &assignments;
  pc.hooks = &hooks;
}

// The hooks stay installed: the ParserContext may already be gone (a
// file's front end and its parsers end together), and nothing parses with
// it afterwards.
StatementParsers::~StatementParsers() = default;

namespace {

// Points the statement parsers at a body's routine while the body is
// parsed and back at the one before afterwards: the body's context lives
// in its caller's frame, and an expression parsed later must not reach it.
class RoutineScope {
 public:
  RoutineScope(StmtEnv &env, RoutineContext &routine) : env_(env), saved_(env.routine()) {
    env_.SetRoutine(routine);
  }
  ~RoutineScope() { env_.SetRoutine(saved_); }
  RoutineScope(const RoutineScope &) = delete;
  RoutineScope &operator=(const RoutineScope &) = delete;

 private:
  StmtEnv &env_;
  RoutineContext &saved_;
};

}  // namespace

void StatementParsers::ParseBody(RoutineContext &routine) {
  RoutineScope scope(env, routine);
  ParseBody();
}

void StatementParsers::ParseStatementList(RoutineContext &routine) {
  RoutineScope scope(env, routine);
  statements.BeginBody();
  if (!env.routine().exitLabel) env.routine().exitLabel = env.NewLabel();
  while (env.tok() != tkEnd && env.tok() != tkFinalization && env.tok() != tkEndOfText) {
    statements.ParseStatement();
    if (env.tok() == tkEnd || env.tok() == tkFinalization) break;
    env.Expect(tkSemicolon);
    while (env.tok() == tkSemicolon) env.next();
  }
  env.trees().FlushStatements();
}

void StatementParsers::ParseAsmBody(RoutineContext &routine) {
  RoutineScope scope(env, routine);
  statements.BeginBody();
  if (!env.routine().exitLabel) env.routine().exitLabel = env.NewLabel();
  statements.ParseStatement();
  env.trees().FlushStatements();
}

void StatementParsers::ParseBody() {
  statements.BeginBody();
  if (!env.routine().exitLabel) env.routine().exitLabel = env.NewLabel();
  IdentRecord *routine = env.routine().Current();
  bool constructor = routine && routine->Kind == tkConstructorId;
  bool managed = routine && !constructor && ExceptionParser::OwnsManagedLocals(routine);
  if (constructor) exceptions.BeginConstructorFrame();
  if (managed) exceptions.BeginManagedFrame();
  // Without a frame the body may still gain a managed local (the slot of a
  // kept PChar cast, a Variant temporary) or put a managed result into its
  // caller's buffer: the frame then goes around it afterwards, and its
  // EXITs end the frame first.
  bool late = routine && !constructor && !managed && routine->Locals.table;
  StatementBlock *before = late ? env.trees().MarkStatements() : nullptr;
  statements.ParseCompound();
  if (constructor) exceptions.EndConstructorFrame(routine->SelfVar);
  if (managed) exceptions.EndManagedFrame();
  ParseNode *lateTry = nullptr;
  uint32_t leave = 0;
  // A result first given its value by the body's last statement, one with
  // no statement inside it, is set after everything that could raise: such
  // a function (a getter, say) needs no frame for it.
  const RoutineContext &rc = env.routine();
  bool setLast = rc.resultSetBy != 0 && rc.resultSetBy == rc.statementsBegun;
  bool result = rc.resultAssigned && !setLast && ExceptionParser::OwnsManagedResult(routine);
  if (late && (result || ExceptionParser::OwnsManagedLocals(routine))) {
    leave = env.NewLabel();
    lateTry = exceptions.EndLateManagedFrame(leave);
  }
  env.trees().FlushStatements();
  if (lateTry) {
    env.trees().RetargetGotos(before, env.routine().exitLabel, leave);
    env.trees().InsertStatementAfter(before, lateTry->Built);
  }
  statements.FinishBody();
}

}  // namespace tv
