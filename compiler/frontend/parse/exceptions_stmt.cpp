// TRY, ON, ELSE handlers, RAISE, INHERITED and constructor frames.
#include "frontend/parse/exceptions_stmt.h"

#include "frontend/parse/calls.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/assignments.h"
#include "frontend/parse/statements.h"
#include "frontend/sema/layout.h"

namespace tv {

namespace {

// Turns TRY statements, ON and ELSE handlers, RAISE, INHERITED and the implicit frames of
// constructors and of routines with managed locals into statement nodes appended through env_.
// PushTryLevel opens a level in env_.st.tries and pairs it with a heap TryRecord that outlives the
// level and is hung on the built trees. LeaveTryLevels walks the same stack for jumps out of open
// levels. env_.st.handler describes the handler part being parsed; ParseTry saves and restores it,
// while ON, ELSE and a bare RAISE read it. The End methods of the implicit frames address
// tries[1], so their Begin methods must run before the body opens a level.
constexpr int32_t kFrameSize = 44;
constexpr uint32_t kMessageHandler = 0x80;

}  // namespace

// The walk starts at the class itself, so SYSEXCEPTION counts as well as its descendants. The
// match is by name, without regard to the unit. A null class, or a chain that reaches a type that
// is no class, answers false.
bool ExceptionParser::IsExceptionClass(const IdentRecord *cls) {
  for (const IdentRecord *t = cls; t && t->Type; t = t->Type->Ancestor) {
    if (NameText(t->Name) == "SYSEXCEPTION") return true;
    if (t->Type->Kind != tyClass) return false;
  }
  return false;
}

// Append has to come first, because the info is written to the built tree and is dropped when
// there is none. What the pointer means depends on the node: a TryRecord on TRY, a TryLeave on the
// TRYEND of a jump, a label number on FAIL.
ParseNode *ExceptionParser::AppendWithInfo(ParseNode *node, const void *info) {
  env_.Append(node);
  if (node->Built) node->Built->Info.raw = reinterpret_cast<uintptr_t>(info);
  return node;
}

// The slot keeps its own `Level`: the code generator addresses variables by
// it (a main-body slot is at level 1, in the frame of "!MAIN!"), so the
// handler label travels in the TRY record instead.
IdentRecord *ExceptionParser::NewTryFrameVar() {
  // The slot is chosen by tryDepth, so the caller must have counted the new level already.
  IdentRecord *slot = env_.FrameSlot(env_.routine().trySlots, env_.st.tryDepth, kFrameSize, env_.std().pointer,
                                     "TRY statements nested too deeply");
  // Each TRY gets its own copy of the identifier record, so later changes to it do not reach the
  // record kept for the slot.
  return env_.pc.symbols.Heap().New<IdentRecord>(*slot);
}

// Opens a level for explicit and implicit frames alike. Entry 0 of tries stays unused: the first
// TRY gets tryDepth 1 and tries[1]. The limit is tested before the increment, which keeps the
// index within kMaxTry. The caller appends the TRY node itself and stores it in level.tryNode.
TryLevel &ExceptionParser::PushTryLevel(uint32_t handler, uint32_t end) {
  if (env_.st.tryDepth >= StatementState::kMaxTry) env_.Fatal(kErrSyntax, "TRY statements nested too deeply");
  ++env_.st.tryDepth;
  IdentRecord *frame = NewTryFrameVar();
  auto *record = env_.pc.symbols.Heap().New<TryRecord>();
  record->FrameVar = frame;
  record->HandlerLabel = handler;
  record->EndLabel = end;
  TryLevel &level = env_.st.tries[env_.st.tryDepth];
  // Entries are reused by TRY statements that follow one another at the same depth, so flags such
  // as inHandler and onUsed must not survive from the previous one.
  level = TryLevel{};
  level.frameVar = env_.Var(frame);
  level.record = record;
  level.startLabel = handler;
  // A fresh serial for the protected part; EnterHandlerPart draws another, so the two parts of one
  // TRY count as different contexts.
  level.context = ++env_.st.tryContextSerial;
  return level;
}

// ---- leaving ------------------------------------------------------------------

void ExceptionParser::LeaveTryLevels(int lowest) {
  // Goes from the innermost level outwards: at depth 3 with lowest 2, level 3 is left, then level
  // 2, and level 1 stays open. tryDepth is not changed, since the statements after the jump are
  // still parsed inside these levels.
  for (int i = env_.st.tryDepth; i >= lowest && i >= 1; --i) {
    TryLevel &level = env_.st.tries[i];
    // The frame of this level was ended by the TRYEND in front of its handler part, so just the
    // handler has to be ended. The info is null here, whereas the regular end in ParseTry passes
    // the TryRecord.
    if (level.inHandler) {
      AppendWithInfo(env_.Node(tkExceptEnd, level.handlerNode, nullptr), nullptr);
      continue;
    }
    TryRecord *record = level.record;
    auto *leave = env_.pc.symbols.Heap().New<TryLeave>();
    leave->Try = record;
    // Numbers start at 1 and are unique within the TRY. The entry goes to the tail of the list, so
    // the list runs in the order of the numbers.
    leave->Number = ++record->LeaveCount;
    leave->ReturnLabel = env_.NewLabel();
    TryLeave **link = &record->Leaves;
    while (*link) link = &(*link)->Next;
    *link = leave;
    // Whether EXCEPT or FINALLY follows is not known yet, as the protected part is still being
    // parsed. This node holds the place; for a FINALLY, EnterHandlerPart puts the real handler
    // into the TRYEND through leave->TryEnd.
    ParseNode *handler = env_.Node(tkExcept, level.frameVar, nullptr);
    ParseNode *end = AppendWithInfo(env_.Node(tkTryEnd, level.frameVar, handler), leave);
    leave->TryEnd = end->Built;
    // The way out continues here, with the next outer level or with the jump that the caller
    // appends.
    env_.AppendLabel(leave->ReturnLabel);
  }
}

// ---- TRY --------------------------------------------------------------------------

void ExceptionParser::ParseProtectedPart() {
  // Steps over TRY and parses up to EXCEPT or FINALLY, which stays the current token because
  // ParseTry takes the kind of handler from it. Empty statements are skipped.
  env_.next();
  while (env_.tok() == tkSemicolon) env_.next();
  while (env_.tok() != tkExcept && env_.tok() != tkFinally) {
    env_.stmts->ParseStatement();
    // The last statement needs no semicolon before EXCEPT or FINALLY.
    if (env_.tok() == tkExcept || env_.tok() == tkFinally) break;
    env_.Expect(tkSemicolon);
    while (env_.tok() == tkSemicolon) env_.next();
    // Without this test a text that stops after a semicolon would keep the loop waiting for a
    // handler part.
    if (env_.tok() == tkEndOfText) env_.Fatal(kErrIllegalStatement, TokenText(env_.tok()));
  }
}

// Closes the protected part and starts the handler part. After an EXCEPT the normal path jumps to
// EndLabel past the handlers; for a FINALLY there is no jump, so the normal path runs into the
// same statements as an exception does.
void ExceptionParser::EnterHandlerPart(TryLevel &level, int32_t kind) {
  TryRecord *record = level.record;
  // Created ahead of its place in the statement list, because the TRYEND appended first already
  // refers to it.
  ParseNode *handler = env_.Node(kind, level.frameVar, nullptr);
  env_.Append(env_.Node(tkTryEnd, level.frameVar, handler));
  if (kind == tkExcept) env_.AppendGoto(record->EndLabel);
  env_.AppendLabel(record->HandlerLabel);
  env_.Append(handler);
  record->HandlerKind = kind;
  // Read after the Append above, which provides the built tree.
  record->HandlerNode = handler->Built;
  // LeaveSlot is needed just when a jump such as EXIT left the protected part of a FINALLY. Those
  // jumps were parsed before the handler existed, so each of their TRYENDs is now pointed at the
  // real one.
  if (kind == tkFinally && record->LeaveCount) {
    record->LeaveSlot = env_.NewFrameVariable(4, env_.std().longInt);
    for (TryLeave *l = record->Leaves; l; l = l->Next) l->TryEnd->Right = handler->Built;
  }
  // From here on LeaveTryLevels merely ends the handler for this level instead of unregistering
  // the frame again.
  level.inHandler = true;
  level.handlerNode = handler;
  level.context = ++env_.st.tryContextSerial;
}

// Parses up to END and leaves it as the current token. ON and ELSE parts come through
// ParseStatement like other statements.
void ExceptionParser::ParseHandlerStatements() {
  env_.next();
  while (env_.tok() != tkEnd) {
    env_.stmts->ParseStatement();
    if (env_.tok() == tkEnd) break;
    // ELSE may follow a handler without a semicolon, as in "ON E DO a ELSE b", so the next round
    // takes it as a statement.
    if (env_.tok() == tkElse) continue;
    env_.Expect(tkSemicolon);
    if (env_.tok() == tkEndOfText) env_.Fatal(kErrIllegalStatement, TokenText(env_.tok()));
  }
}

// TRY statements (EXCEPT handlers | FINALLY statements) END
void ExceptionParser::ParseTry() {
  // The order produced is TRY, protected statements, TRYEND, a jump to end for EXCEPT, the handler
  // label, the handler node, its statements, a RAISE if needed, the onEnd label, EXCEPTEND and the
  // end label.
  uint32_t handler = env_.NewLabel();
  uint32_t end = env_.NewLabel();
  TryLevel &level = PushTryLevel(handler, end);
  TryRecord *record = level.record;
  ParseNode *tryNode = AppendWithInfo(env_.Node(tkTry, level.frameVar, nullptr), record);
  level.tryNode = tryNode;
  ParseProtectedPart();
  // The token code serves as the node code of the handler, and it must be read before the handler
  // statements move the scanner on.
  int32_t kind = env_.tok();
  EnterHandlerPart(level, kind);
  // Nested TRY statements overwrite this context, so the outer one is kept on the C++ stack and
  // put back after the handler part.
  HandlerContext saved = env_.st.handler;
  env_.st.handler.active = true;
  env_.st.handler.onEnd = env_.NewLabel();
  env_.st.handler.elseLabel = env_.NewLabel();
  env_.st.handler.tryNode = tryNode;
  ParseHandlerStatements();
  // Reached when no ON matched: the last ON falls through to its next label, which lies here. The
  // exception is raised again unless an ELSE cleared onUsed. A handler part without ON takes every
  // exception and needs no RAISE.
  if (env_.st.handler.active && level.onUsed) env_.Append(env_.Node(tkRaise, tryNode, nullptr));
  // Handlers that matched jump here, behind the RAISE.
  env_.AppendLabel(env_.st.handler.onEnd);
  // An ELSE part has placed its label and set it to 0. Otherwise the label is placed here, so it
  // is defined exactly once either way.
  if (env_.st.handler.elseLabel) env_.AppendLabel(env_.st.handler.elseLabel);
  env_.st.handler = saved;
  AppendWithInfo(env_.Node(tkExceptEnd, level.handlerNode, nullptr), record);
  // Lies behind EXCEPTEND, because the normal path of an EXCEPT never entered a handler that would
  // have to be ended.
  env_.AppendLabel(end);
  env_.next();
  --env_.st.tryDepth;
}

// ---- handlers ------------------------------------------------------------------------

IdentRecord *ExceptionParser::NewOnRecord(uint32_t &handler, uint32_t &next) {
  // A carrier for two label numbers: Level and Serial of this variable hold the handler and next
  // labels, not a nesting level and a serial. ParseOn must place both, one before the handler
  // statement and one behind it.
  handler = env_.NewLabel();
  next = env_.NewLabel();
  IdentRecord *record = env_.pc.symbols.NewIdent(tkVariable, env_.HiddenName(), nullptr);
  record->Level = static_cast<int32_t>(handler);
  record->Serial = static_cast<int32_t>(next);
  return record;
}

// `first` was looked up by ParseOn while its token is still current, hence the step after it. New
// classes go to the head of the list, so "A, B" yields B followed by A. On return the token behind
// the last class is current.
ParseNode *ExceptionParser::OnClassList(IdentRecord *first) {
  if (first->Kind != tkTypDesc) env_.Fatal(kErrTypeConflict);
  if (!IsExceptionClass(first)) env_.Fatal(kErrTypeConflict);
  ParseNode *list = env_.Node(tkVar, env_.Var(first), nullptr);
  env_.next();
  while (env_.tok() == tkComma) {
    env_.next();
    if (env_.tok() != tkTypDesc) env_.Fatal(kErrSyntax, "exception type identifier excpected");
    if (!IsExceptionClass(env_.sym())) env_.Fatal(kErrTypeConflict);
    list = env_.Node(tkVar, env_.Var(env_.sym()), list);
    env_.next();
  }
  return list;
}

// Entered at the variable's name. The type stays the current token, and ParseOn steps over it once
// the variable is set up.
IdentRecord *ExceptionParser::ExceptionTypeAfterColon() {
  env_.next();
  env_.Expect(tkColon);
  if (env_.tok() != tkTypDesc) env_.Fatal(kErrTypeConflict);
  IdentRecord *type = env_.sym();
  if (!IsExceptionClass(type)) env_.Fatal(kErrTypeConflict);
  return type;
}

// ON [name ":"] class {"," class} DO statement
void ExceptionParser::ParseOn() {
  HandlerContext &h = env_.st.handler;
  if (!h.active) env_.Fatal(kErrSyntax, "ON not allowed here");
  // Makes ParseTry raise the exception again when none of the handlers takes it.
  env_.st.tries[env_.st.tryDepth].onUsed = true;
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  // The name may be one that is not declared yet, so it is read raw and looked up by hand below.
  // The previous mode is restored before another token is read.
  s.SetMode(LookupMode::NoLookup);
  int t = s.GetToken();
  s.SetMode(mode);
  if (t != tkName) env_.Fatal(kErrSyntax, "Variable or exception type identifier excpected");
  InternedName name = s.CurrentName();
  IdentRecord *found = env_.pc.symbols.LookupIdent(name, false);
  // elseLabel is 0 once ELSE has been parsed, so an ON behind the ELSE part is refused.
  if (h.elseLabel == 0) env_.Fatal(kErrSyntax, "ON not allowed here");
  uint32_t handler, next;
  // A known name must be an exception class and starts a class list; an unknown one declares the
  // handler's variable.
  if (found) {
    ParseNode *list = OnClassList(found);
    IdentRecord *record = NewOnRecord(handler, next);
    env_.Append(env_.Node(tkExceptOn, list, env_.Var(record)));
    env_.Expect(tkDo);
    env_.AppendLabel(handler);
    ParseHandlerStatement();
  } else {
    SymbolTable &symbols = env_.pc.symbols;
    // The scope limits the variable to this handler, so the next ON can declare the same name
    // again. It keeps the owner of the enclosing scope.
    symbols.PushScope(nullptr, symbols.Top()->Owner);
    IdentRecord *var = symbols.EnterID(name);
    IdentRecord *type = ExceptionTypeAfterColon();
    // A frame slot of its own: a temporary could be handed out again inside
    // the handler, and the main body keeps named slots apart from them.
    IdentRecord *storage = env_.NewFrameVariable(4, type->Type);
    var->Kind = tkVariable;
    var->Type = type->Type;
    // The named variable takes over the address of the hidden slot, so both denote the same 4
    // bytes.
    var->Value = storage->Value;
    var->Level = storage->Level;
    var->Owner = storage->Owner;
    var->Locals.word = storage->Locals.word;
    // No assignment in the source gives this variable a value, so it is marked as defined here.
    var->Flags |= kIdentDefined;
    IdentRecord *record = NewOnRecord(handler, next);
    // The left operand is the variable itself here and a tkVar list of classes in the other form.
    env_.Append(env_.Node(tkExceptOn, env_.Var(var), env_.Var(record)));
    env_.next();
    env_.Expect(tkDo);
    env_.AppendLabel(handler);
    ParseHandlerStatement();
    symbols.PopScope();
  }
  // h refers to the shared context, yet it is still this TRY's own: a TRY nested in the handler
  // statement has restored it. Without a match, control arrives at next, where the following ON or
  // the end of the handler part stands.
  env_.AppendGoto(h.onEnd);
  env_.AppendLabel(next);
}

void ExceptionParser::ParseHandlerElse() {
  HandlerContext &h = env_.st.handler;
  if (!h.active || h.elseLabel == 0) env_.Fatal(kErrSyntax, "ELSE not allowed here");
  env_.next();
  // ELSE takes whatever the ON parts left over, so the final RAISE is dropped.
  env_.st.tries[env_.st.tryDepth].onUsed = false;
  env_.AppendLabel(h.elseLabel);
  // Zero records that the label is placed. It bars a second ELSE or a later ON, and keeps ParseTry
  // from placing the label again.
  h.elseLabel = 0;
  ParseHandlerStatement();
  env_.AppendGoto(h.onEnd);
}

// "ON E DO ;" and "ELSE END" have an empty handler statement; the ";" or
// END is left to the handler part.
void ExceptionParser::ParseHandlerStatement() {
  int t = env_.tok();
  if (t == tkSemicolon || t == tkEnd) return;
  env_.stmts->ParseStatement();
}

// The address after AT: a pointer or a 4-byte integer.
ParseNode *ExceptionParser::ParseRaiseAddress() {
  env_.next();
  ParseNode *address = env_.expr.ParseExpression();
  int kind = KindOf(address);
  bool fits = kind == tyPointer || kind == tyLongInt || kind == tyLongWord || kind == tyInternal;
  if (!fits || !address->Type || address->Type->Size != 4) env_.Fatal(kErrTypeConflict);
  return address;
}

// RAISE [expression [AT address]]
void ExceptionParser::ParseRaise() {
  env_.next();
  int t = env_.tok();
  ParseNode *operand, *address = nullptr;
  // One of these tokens ends a statement, so the RAISE has no operand and passes on the exception
  // being handled.
  if (t == tkSemicolon || t == tkEnd || t == tkElse || t == tkUntil) {
    if (!env_.st.handler.tryNode) env_.Fatal(kErrIllegalRaise);
    // The TRY node as operand, in place of an object, marks the repeated raise.
    operand = env_.st.handler.tryNode;
  } else {
    Scanner &s = env_.pc.scanner;
    InternedName at = env_.pc.symbols.Intern("AT");
    // AT is special just while this expression is parsed, so it remains usable as an ordinary name
    // elsewhere.
    s.SetSoftWord(at);
    operand = env_.expr.ParseExpression();
    s.SetSoftWord(nullptr);
    if (KindOf(operand) != tyClass || !IsExceptionClass(operand->Type->TypeIdent)) env_.Fatal(kErrTypeConflict);
    // AT is a directive word: a variable of that name cannot follow the
    // object either, so it is the directive there too.
    bool atWord = env_.tok() == tkName || (env_.tok() == tkVariable && env_.sym());
    if (atWord && s.CurrentName() == at) address = ParseRaiseAddress();
  }
  env_.Append(env_.Node(tkRaise, operand, address));
}

// ---- constructor frames --------------------------------------------------------------

void ExceptionParser::BeginConstructorFrame() {
  // Must come before the first statement of the body, so that the frame becomes level 1. The
  // labels live in the RoutineContext because other statements jump to them, as
  // FailWhenParentFailed does with ctorHandlerLabel.
  RoutineContext &r = env_.routine();
  r.isConstructor = true;
  r.ctorHandlerLabel = env_.NewLabel();
  r.ctorEndLabel = env_.NewLabel();
  r.ctorExitLabel = env_.NewLabel();
  TryLevel &level = PushTryLevel(r.ctorHandlerLabel, r.ctorEndLabel);
  level.tryNode = AppendWithInfo(env_.Node(tkTry, level.frameVar, nullptr), level.record);
}

// The end of an implicit frame's protected statements and the start of
// its EXCEPT part: the normal path skips the part.
ParseNode *ExceptionParser::OpenImplicitHandler(ParseNode *frameVar, TryRecord *record) {
  // The same sequence as EnterHandlerPart makes for EXCEPT, but without touching a TryLevel. That
  // lets EndLateManagedFrame use it for a frame that was never on the stack.
  ParseNode *handler = env_.Node(tkExcept, frameVar, nullptr);
  env_.Append(env_.Node(tkTryEnd, frameVar, handler));
  env_.AppendGoto(record->EndLabel);
  env_.AppendLabel(record->HandlerLabel);
  env_.Append(handler);
  record->HandlerKind = tkExcept;
  record->HandlerNode = handler->Built;
  return handler;
}

void ExceptionParser::EndConstructorFrame(IdentRecord *selfVar) {
  RoutineContext &r = env_.routine();
  TryLevel &level = env_.st.tries[1];
  // Placed in front of the TRYEND, so that a jump to this label still passes the end of the frame.
  env_.AppendLabel(r.ctorExitLabel);
  OpenImplicitHandler(level.frameVar, level.record);
  // The locals go first, since control does not come back from the RAISE below.
  if (OwnsManagedLocals(env_.routine().Current())) env_.Append(env_.Node(tkReleaseLocals, nullptr, nullptr));
  env_.Append(env_.Node(tkRaise, level.tryNode, selfVar ? env_.Var(selfVar) : nullptr));
  // The same label as EndLabel of the record, which is where the jump from OpenImplicitHandler
  // lands.
  env_.AppendLabel(r.ctorEndLabel);
  env_.st.tryDepth = 0;
}

// ---- frames of routines with managed locals ------------------------------------------

// The locals the epilogue releases: AnsiStrings, Variants and aggregates
// holding them, the private copies of value parameters included.
bool ExceptionParser::OwnsManagedLocals(const IdentRecord *routine) {
  if (!routine || !routine->Locals.table) return false;
  for (const IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl) {
    const TypeRecord *t = v->Type;
    // ResultVar is left out because OwnsManagedResult decides about results.
    if (v->Kind != tkVariable || !t || !t->Managed || t->Kind == tyClass || v == routine->ResultVar) continue;
    if (v->ProcFlags == pmPlain || v->ProcFlags == pmValue) return true;
    // A const AnsiString parameter counts, while a const Variant does not. Parameters of the
    // remaining modes belong to the caller.
    if (v->ProcFlags == pmConst && t->Kind == tyAnsiString) return true;
  }
  return false;
}

// A function whose result lies in its caller's buffer and holds
// references: once the body has put a value there, an exception passing
// out of the function must release it (the caller never takes it).
bool ExceptionParser::OwnsManagedResult(const IdentRecord *routine) {
  if (!routine || !IsFunctionKind(routine->Kind) || !routine->ResultVar) return false;
  const TypeRecord *t = routine->Type;
  return t && t->Managed && t->Kind != tyClass && HasBigResult(t);
}

// TRY body EXCEPT release; RAISE END, at level 1: EXIT leaves it like any
// frame, and the normal path reaches the epilogue's releases unchanged.
void ExceptionParser::BeginManagedFrame() {
  // Has to be the outermost level, since EndManagedFrame closes tries[1] and sets the depth to 0.
  TryLevel &level = PushTryLevel(env_.NewLabel(), env_.NewLabel());
  level.tryNode = AppendWithInfo(env_.Node(tkTry, level.frameVar, nullptr), level.record);
}

void ExceptionParser::EndManagedFrame() {
  TryLevel &level = env_.st.tries[1];
  CloseManagedHandler(OpenImplicitHandler(level.frameVar, level.record), level.tryNode, level.record);
  env_.st.tryDepth = 0;
}

// The handler part of a managed frame: the locals go, the exception goes on.
void ExceptionParser::CloseManagedHandler(ParseNode *handler, ParseNode *tryNode, TryRecord *record) {
  env_.Append(env_.Node(tkReleaseLocals, nullptr, nullptr));
  // With the TRY node as operand this raises the current exception again. The normal path jumps
  // straight to EndLabel and leaves the releasing to the epilogue.
  env_.Append(env_.Node(tkRaise, tryNode, nullptr));
  AppendWithInfo(env_.Node(tkExceptEnd, handler, nullptr), record);
  env_.AppendLabel(record->EndLabel);
}

ParseNode *ExceptionParser::EndLateManagedFrame(uint32_t leave) {
  auto *record = env_.pc.symbols.Heap().New<TryRecord>();
  record->FrameVar = env_.NewFrameVariable(kFrameSize, env_.std().pointer);
  record->HandlerLabel = env_.NewLabel();
  record->EndLabel = env_.NewLabel();
  ParseNode *frameVar = env_.Var(record->FrameVar);
  ParseNode *tryNode = env_.Node(tkTry, frameVar, nullptr);
  // The node is built by hand because it is not appended: it belongs before statements that
  // already exist. The RAISE made below refers to it, so it has to be complete by then.
  tryNode->Built = env_.pc.trees.BuildCodeTree(tryNode);
  tryNode->Built->Info.raw = reinterpret_cast<uintptr_t>(record);
  // EXITs of the body arrive ahead of the TRYEND and so leave through the end of the frame.
  env_.AppendLabel(leave);
  CloseManagedHandler(OpenImplicitHandler(frameVar, record), tryNode, record);
  return tryNode;
}

// ---- INHERITED -------------------------------------------------------------------------

// The nearest ancestor method handling the same message as `current`.
IdentRecord *ExceptionParser::FindMessageMethod(IdentRecord *cls, IdentRecord *current) {
  // Matches by message number and not by name, so the ancestor's method may be called something
  // else. ParseInherited makes sure messageNumberOf is set before it calls this.
  auto number = env_.routine().messageNumberOf;
  int32_t wanted = number(current);
  for (IdentRecord *t = cls; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    for (IdentRecord *m = t->Type->Members->FirstDecl(); m; m = m->NextDecl)
      if (IsMethodKind(m->Kind) && (m->ProcFlags & kMessageHandler) && number(m) == wanted) return m;
  }
  return nullptr;
}

IdentRecord *ExceptionParser::FindTObject() {
  return env_.pc.symbols.FindClassRoot();
}

// Builds the call of a bare INHERITED, which passes on Self and the message parameter of the
// current method. The parameter is the first variable declared that is neither Self nor the
// result.
ParseNode *ExceptionParser::MessageCall(IdentRecord *method, IdentRecord *current) {
  IdentRecord *param = nullptr;
  if (current->Locals.table)
    for (IdentRecord *p = current->Locals.table->FirstDecl(); p && !param; p = p->NextDecl)
      if (p->Kind == tkVariable && p != current->ResultVar && p != current->SelfVar) param = p;
  if (!param) env_.Fatal(kErrInternal256, "Message parameter not found");
  ParseNode *list = env_.Node(tkConst4, env_.Var(current->SelfVar), nullptr);
  list = env_.Node(tkConst4, env_.Var(param), list);
  ParseNode *call = env_.Node(method->Kind, env_.Var(method), list, method->Type);
  call->Ident = method;
  if (NameText(method->Name) != "DEFAULTHANDLER") call = env_.Node(tkInherited, call, nullptr, call->Type);
  return call;
}

// The fallback when no ancestor has the method, open to message handlers alone. A bare INHERITED
// passes the current message on; the form with a name parses the arguments written behind that
// name.
ParseNode *ExceptionParser::DefaultHandler(IdentRecord *current, bool bare, bool inExpression) {
  if (!(current->ProcFlags & kMessageHandler)) env_.Fatal(kErrIllegalInherited);
  IdentRecord *tobject = FindTObject();
  IdentRecord *handler = tobject ? FindMember(tobject, env_.pc.symbols.Intern("DEFAULTHANDLER")) : nullptr;
  if (!handler) env_.Fatal(kErrIllegalInherited);
  if (bare) return MessageCall(handler, current);
  env_.next();
  return InheritedCall(handler);
}

// The name must have been passed, so that ParseCall finds the arguments next. The shared CallSetup
// is cleared first, lest settings of an earlier call carry over.
ParseNode *ExceptionParser::InheritedCall(IdentRecord *method) {
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = method;
  ParseNode *result = env_.calls->ParseCall();
  return env_.Node(tkInherited, result, nullptr, result->Type);
}

// INHERITED [ ["."] name [arguments] ]
ParseNode *ExceptionParser::ParseInherited(bool inExpression) {
  IdentRecord *current = env_.routine().Current();
  if (!current || !IsMethodKind(current->Kind)) env_.Fatal(kErrIllegalInherited);
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  // The name is to be searched in the ancestors, so the scanner must not resolve it in the current
  // scope.
  s.SetMode(LookupMode::NoLookup);
  int t = s.GetToken();
  if (t == tkPeriod) t = s.GetToken();
  s.SetMode(mode);
  // In the bare form the token just read already belongs to what follows, which is why the bare
  // paths below do not call next().
  bool bare = t != tkName;
  if (bare && !(current->ProcFlags & kMessageHandler)) env_.Fatal(kErrIllegalInherited);
  InternedName name = bare ? current->Name : s.CurrentName();
  IdentRecord *owner = MemberOwner(current);
  IdentRecord *parent = owner && owner->Type ? owner->Type->Ancestor : nullptr;
  // A class without an ancestor falls back to the class root. If that is the owner itself, the
  // check on MemberOwner below refuses the call.
  if (!parent) parent = FindTObject();
  IdentRecord *found = nullptr;
  if (parent && bare && env_.routine().messageNumberOf) found = FindMessageMethod(parent, current);
  else if (parent) found = FindMember(parent, name);
  ParseNode *result;
  if (!found) {
    if (!owner || !owner->Type || owner->Type->Kind != tyClass) env_.Fatal(kErrIllegalInherited);
    result = DefaultHandler(current, bare, inExpression);
  } else if (MemberOwner(found) == owner) {
    env_.Fatal(kErrIllegalInherited);
  } else if (IsMethodKind(found->Kind)) {
    // A bare INHERITED finds its method by message number and skips the visibility check.
    if (!bare) env_.des->CheckVisibility(found);
    if (inExpression && !IsFunctionKind(found->Kind)) env_.Fatal(kErrIllegalInherited);
    if (bare) {
      result = MessageCall(found, current);
    } else {
      env_.next();
      result = InheritedCall(found);
    }
  } else if (found->Kind == tkProperty) {
    env_.des->CheckVisibility(found);
    env_.next();
    // The property of the ancestor is applied to Self, and the final `true` passed below has its
    // reader or writer called as inherited.
    ParseNode *designator =
        env_.Node(tkProperty, env_.des->MakeSelfReference(found), env_.Var(found), found->Type);
    if (inExpression) return env_.des->ParsePropertyRead(designator, false, true);
    env_.assign->ParsePropertyStatement(designator, nullptr, true);
    return nullptr;
  } else {
    env_.Fatal(kErrTypeConflict);
  }
  if (inExpression) return result;
  env_.Append(result);
  // `found` is null when DEFAULTHANDLER was called. The check on the parent has to follow the
  // appended constructor call directly.
  if (found && found->Kind == tkConstructorId && env_.routine().isConstructor) FailWhenParentFailed(current);
  return nullptr;
}

// A parent constructor that ends with nil (an EAbort it swallowed, or its
// FAIL) has freed the instance already: this constructor fails as well,
// with Self cleared, so that its own landing frees nothing a second time.
void ExceptionParser::FailWhenParentFailed(IdentRecord *current) {
  if (!current->SelfVar) return;
  uint32_t goOn = env_.NewLabel();
  // The label travels as a number in the info pointer and must never be dereferenced. With Self
  // still set control goes on at goOn; with nil it falls into the statements below.
  AppendWithInfo(env_.Node(tkFail, env_.Var(current->SelfVar), nullptr), reinterpret_cast<const void *>(uintptr_t(goOn)));
  // Levels from 2 up are TRY statements of the body. Level 1 is the constructor's own frame, whose
  // handler is the target of the jump below.
  LeaveTryLevels(2);
  env_.Append(env_.Node(tkFail, nullptr, nullptr));
  env_.AppendGoto(env_.routine().ctorHandlerLabel);
  env_.AppendLabel(goOn);
}

// The same test as in FailWhenParentFailed, on the pointer of NEW. The pointer type as right
// operand tells this form of FAIL from the one on Self.
void ExceptionParser::ReleaseWhenConstructorFailed(ParseNode *pointer, IdentRecord *pointerType) {
  uint32_t goOn = env_.NewLabel();
  AppendWithInfo(env_.Node(tkFail, pointer, env_.Var(pointerType)), reinterpret_cast<const void *>(uintptr_t(goOn)));
  env_.AppendLabel(goOn);
}

}  // namespace tv
