// The statement dispatcher and the structured statements.
#include "frontend/parse/statements.h"

#include <algorithm>
#include <string>

#include "frontend/parse/assignments.h"
#include "frontend/parse/calls.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/exceptions_stmt.h"
#include "frontend/parse/stdroutines.h"

namespace tv {

namespace {

// The result goes into CaseTable::Signed, which decides whether the bounds of a range are compared
// as signed or unsigned numbers.
bool IsSignedSelector(int kind) { return IsSignedKind(kind); }

// Case values are held as int32_t whatever the selector type, so the order depends on the
// signedness. The bit pattern of -1 comes before 0 when signed, but counts as 4294967295 and comes
// after it when unsigned.
bool Before(int32_t a, int32_t b, bool isSigned) {
  return isSigned ? a < b : static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
}

}  // namespace

// ---- dispatcher ---------------------------------------------------------------------

void StatementParser::ParseStatement() {
  while (env_.tok() == tkSemicolon) env_.next();
  // Every nested statement recurses: deep nesting ends as an error before
  // it can exhaust the stack.
  if (++statementNesting_ > kMaxStatementNesting) env_.Fatal(kErrSyntax, "Statements nested too deeply");
  // The line is put back after Dispatch, so that what an enclosing statement still has to do after
  // its body runs under its own line again.
  int outerLine = env_.st.statementLine;
  env_.st.statementLine = env_.pc.scanner.ErrorLine();
  TreeBuilder &trees = env_.trees();
  // Temporaries live as long as the statement that made them: those of a
  // WITH or ON head, taken before the body, stay while the body's come
  // and go; the statements of a loop body take the same slots in turn.
  int tempsBefore = trees.TempCursor();
  // resultBefore and begun are taken before Dispatch because nested statements raise
  // statementsBegun and may set resultAssigned. An outermost statement that first stores the
  // result is thus recorded under its own number, not under that of a statement inside it.
  RoutineContext &rc = env_.routine();
  bool resultBefore = rc.resultAssigned;
  uint32_t begun = ++rc.statementsBegun;
  rc.resultStored = false;
  Dispatch();
  env_.st.statementLine = outerLine;
  --statementNesting_;
  // (A call given the result as a VAR argument may raise after setting
  // it: only a store statement counts here.)
  if (statementNesting_ == 0 && !resultBefore && rc.resultAssigned && rc.resultStored) rc.resultSetBy = begun;
  // A nested statement gives back only the temporaries taken since it began. An outermost one has
  // no enclosing statement that could still need any, so the cursor returns to 0.
  trees.SetTempCursor(statementNesting_ == 0 ? 0 : tempsBefore);
  // Between 1 and 80 pending nodes are left to gather with those of the next statement; a larger
  // batch, or none at all, is flushed at once.
  int made = trees.CodeNodesSinceFlush();
  if (made == 0 || made > 80) trees.FlushStatements();
}

// These tokens mean an empty body to ParseWith and ParseLabelDefinition. They must test before
// calling ParseStatement, which skips leading semicolons and would take the following statement as
// the body.
bool StatementParser::StartsNoStatement(int t) const {
  return t == tkSemicolon || t == tkEnd || t == tkElse || t == tkUntil || t == tkExcept || t == tkFinally;
}

void StatementParser::Dispatch() {
  int t = env_.tok();
  // Only the local copy of the token changes: a forwarded name is dispatched by its saved kind,
  // while env_.tok() still gives tkNameForward to the parser that is called.
  if (t == tkNameForward && env_.sym() && env_.sym()->SavedKind != kNoSavedKind) t = env_.sym()->SavedKind;
  switch (t) {
    case tkBegin: ParseCompound(); return;
    case tkCase: ParseCase(); return;
    case tkElse: env_.exc->ParseHandlerElse(); return;
    case tkFor: ParseFor(); return;
    case tkGoto: ParseGoto(); return;
    case tkIf: ParseIf(); return;
    case tkRepeat: ParseRepeat(); return;
    case tkWhile: ParseWhile(); return;
    case tkWith: ParseWith(); return;
    case tkString: case tkLParen: case tkVariable: case tkTypDesc: case tkCString: case tkFile: case tkAddrOp:
      env_.assign->ParseAssignment();
      return;
    case tkProcedureId: case tkFunctionId: env_.assign->ParseCallStatement(); return;
    case tkStdProc: ParseStdProcStatement(); return;
    case tkNumber: case tkLabelId: ParseLabelDefinition(); return;
    case tkProperty:
      env_.des->CheckVisibility(env_.sym());
      env_.assign->ParsePropertyStatement(nullptr, nullptr, false);
      return;
    case tkTry: env_.exc->ParseTry(); return;
    case tkInherited: env_.exc->ParseInherited(false); return;
    case tkRaise: env_.exc->ParseRaise(); return;
    case tkAsm: ParseAsm(); return;
    default: break;
  }
  // A method named without a qualifier may belong to an open WITH, whose instance then becomes the
  // instance of the call. A constructor has no other instance to fall back on here, so without
  // such a WITH it is an error.
  if (IsMethodKind(t)) {
    IdentRecord *method = env_.sym();
    env_.des->CheckVisibility(method);
    ParseNode *instance = env_.st.withDepth > 0 ? env_.des->FindWithInstance(method) : nullptr;
    if (t == tkConstructorId && !instance) env_.Fatal(kErrIllegalMethodCall);
    // The call setup is shared state. It is cleared first so that a callee or class type left from
    // an earlier call cannot reach this one.
    env_.st.call = CallSetup{};
    env_.st.call.instance = instance;
    env_.assign->ParseCallStatement();
    return;
  }
  env_.Fatal(kErrIllegalStatement, TokenText(env_.tok()));
}

void StatementParser::ParseStdProcStatement() {
  // ON, BREAK and CONTINUE arrive as standard procedure identifiers, told apart by the
  // identifier's Value. Their parsers append their own nodes, whereas ParseStandardRoutine returns
  // a tree that has to be appended here.
  switch (static_cast<int32_t>(env_.sym()->Value)) {
    case kStdOn: env_.exc->ParseOn(); return;
    case kStdBreak: ParseBreakContinue(true); return;
    case kStdContinue: ParseBreakContinue(false); return;
    default: env_.Append(env_.stdr->ParseStandardRoutine()); return;
  }
}

// ---- sequences ---------------------------------------------------------------------------

void StatementParser::ParseCompound() {
  env_.next();
  while (env_.tok() == tkSemicolon) env_.next();
  while (env_.tok() != tkEnd) {
    ParseStatement();
    if (env_.tok() == tkEnd) break;
    // ELSE needs no semicolon before it: the loop goes round and Dispatch passes it to
    // ParseHandlerElse. A period goes round as well and ends in the illegal statement error.
    if (env_.tok() != tkElse && env_.tok() != tkPeriod) env_.Expect(tkSemicolon);
    while (env_.tok() == tkSemicolon) env_.next();
  }
  env_.next();
}

void StatementParser::ParseStatementSequence(int terminator) {
  while (env_.tok() != terminator) {
    ParseStatement();
    int t = env_.tok();
    if (t == terminator) break;
    // A stray END or ELSE is let through without a semicolon error. The next round hands it to
    // ParseStatement, which reports END as an illegal statement and sends ELSE to the handler
    // parser.
    if (t != tkEnd && t != tkElse) env_.Expect(tkSemicolon);
    while (env_.tok() == tkSemicolon) env_.next();
  }
  env_.next();
}

// Must run before the first statement of each routine body. Loop, WITH and TRY depths, labels and
// the FOR and TRY slot tables describe one routine only; kept over, they would let BREAK or GOTO
// reach into the previous body or reuse its frame slots.
void StatementParser::BeginBody() {
  StatementState &st = env_.st;
  st.loopDepth = st.forDepth = st.withDepth = st.tryDepth = 0;
  st.handler = HandlerContext{};
  st.labels.clear();
  env_.routine().forSlots = FrameSlotTable{};
  env_.routine().trySlots = FrameSlotTable{};
  env_.routine().resultAssigned = false;
  env_.routine().statementsBegun = env_.routine().resultSetBy = 0;
  env_.routine().isConstructor = false;
  env_.routine().ctorHandlerLabel = env_.routine().ctorExitLabel = env_.routine().ctorEndLabel = 0;
  st.pendingLine = 0;
  statementNesting_ = 0;
}

void StatementParser::FinishBody() {
  IdentRecord *routine = env_.routine().Current();
  // Needs resultAssigned as the whole body left it, so it runs after the last statement.
  // Procedures, and bodies with no current routine, give no warning.
  if (!routine || !IsFunctionKind(routine->Kind) || env_.routine().resultAssigned) return;
  if (env_.pc.ctx.fileSettings.Warn(7)) {
    InternedName name = routine->MixedName ? routine->MixedName : routine->Name;
    env_.pc.diag().Warning("Function should return a value in " + std::string(NameText(name)));
  }
}

// ---- conditions ---------------------------------------------------------------------------

ParseNode *StatementParser::ParseCondition(bool forIf) {
  // Returns a tree that can be tested as a Boolean. Boolean kinds pass unchanged; the other
  // accepted kinds are rewritten below.
  ParseNode *c = env_.expr.ParseExpression();
  int k = KindOf(c);
  if (IsBooleanKind(k)) return c;
  if (k == tyVariant) {
    TypeRecord *b = env_.std().boolean;
    // A Variant is converted into a Boolean temporary by tkTempVariantAssign, whose right operand
    // pairs the target type with the Variant expression. For IF the converted value is also
    // compared with 0.
    IdentRecord *temp = env_.trees().AllocTemp(b->Size, b);
    ParseNode *list = env_.Node(tkConst, env_.TypeOperand(b), c);
    c = env_.Node(tkTempVariantAssign, env_.Var(temp), list, b);
    if (forIf) c = env_.Node(tkNotEqual, c, env_.Const(0, b), b);
    return c;
  }
  // Only IF accepts a class or object value here, as a test against 0. WHILE and UNTIL pass forIf
  // as false and get the type conflict below.
  if (forIf && (k == tyClass || k == tyObject)) return env_.Node(tkNotEqual, c, env_.Const(0, c->Type), env_.std().boolean);
  env_.Fatal(kErrTypeConflict);
}

// if = IF condition THEN [statement] [ELSE [statement]]
void StatementParser::ParseIf() {
  env_.st.pendingLine = env_.pc.scanner.ErrorLine();
  env_.next();
  ParseNode *condition = ParseCondition(true);
  // The IF node carries the address of this record, so it lives in the symbol heap. EndLabel can
  // then be filled in after the node has been appended, once an ELSE turns up. For IF c THEN a
  // ELSE b the order is: IF node, a, goto End, Else label, b, End label.
  auto *labels = env_.pc.symbols.Heap().New<IfLabels>();
  labels->ElseLabel = env_.NewLabel();
  env_.AppendNode(tkIf, condition, nullptr, reinterpret_cast<uintptr_t>(labels));
  env_.Expect(tkThen);
  // An empty THEN part must not reach ParseStatement: it would skip the semicolon and make the
  // next statement conditional.
  if (env_.tok() != tkElse && env_.tok() != tkSemicolon) {
    SetNested();
    ParseStatement();
  }
  if (env_.tok() != tkElse) {
    env_.AppendLabel(labels->ElseLabel);
    return;
  }
  labels->EndLabel = env_.NewLabel();
  env_.AppendGoto(labels->EndLabel);
  env_.AppendLabel(labels->ElseLabel);
  // For "ELSE;" the semicolon becomes the current token and is left to the enclosing sequence.
  // ParseStatement would skip it and take the following statement as the ELSE part.
  if (env_.PeekChar() == ';') {
    env_.next();
  } else {
    env_.next();
    SetNested();
    ParseStatement();
  }
  env_.AppendLabel(labels->EndLabel);
}

LoopEntry &StatementParser::PushLoop(uint32_t continueLabel, uint32_t breakLabel) {
  StatementState &st = env_.st;
  // Entries are used from index 1 up to kMaxLoops, so a loopDepth of 0 means that no loop is open.
  if (st.loopDepth >= StatementState::kMaxLoops) env_.Fatal(kErrSyntax, "Loops nested too deeply");
  LoopEntry &e = st.loops[++st.loopDepth];
  // The TRY depth at the loop's start is kept so that BREAK and CONTINUE can tell which TRY levels
  // were opened inside the loop and have to be left.
  e = LoopEntry{continueLabel, breakLabel, false, false, st.tryDepth};
  return e;
}

// while = WHILE condition DO statement
void StatementParser::ParseWhile() {
  env_.st.pendingLine = env_.pc.scanner.ErrorLine();
  env_.next();
  // The condition is parsed before the body but its node is appended after it. The code runs: goto
  // test, body label, body, test label, WHILE node jumping back to body. Each round then takes a
  // single conditional jump, and the first test still comes before the body.
  ParseNode *condition = ParseCondition(false);
  uint32_t body = env_.NewLabel(), test = env_.NewLabel();
  env_.AppendGoto(test);
  env_.AppendLabel(body);
  uint32_t exit = env_.NewLabel();
  // CONTINUE goes to the test label, so the condition is evaluated again before another round.
  PushLoop(test, exit);
  env_.Expect(tkDo);
  if (env_.tok() != tkSemicolon && env_.tok() != tkEnd) {
    SetNested();
    ParseStatement();
  }
  env_.AppendLabel(test);
  env_.AppendNode(tkWhile, condition, nullptr, body);
  // The exit label is placed only when a BREAK has jumped to it. The body has been parsed by now,
  // so breakUsed is final.
  if (env_.st.loops[env_.st.loopDepth].breakUsed) env_.AppendLabel(exit);
  PopLoop();
}

// repeat = REPEAT statements UNTIL condition
void StatementParser::ParseRepeat() {
  env_.st.pendingLine = env_.pc.scanner.ErrorLine();
  env_.next();
  uint32_t body = env_.NewLabel();
  env_.AppendLabel(body);
  uint32_t cont = env_.NewLabel(), exit = env_.NewLabel();
  PushLoop(cont, exit);
  SetNested();
  // The sequence also consumes UNTIL, so the condition begins at the current token.
  ParseStatementSequence(tkUntil);
  LoopEntry &loop = env_.st.loops[env_.st.loopDepth];
  // The label stands before the condition's code: CONTINUE in a REPEAT still evaluates the UNTIL
  // condition and may end the loop.
  if (loop.continueUsed) env_.AppendLabel(cont);
  ParseNode *condition = ParseCondition(false);
  env_.AppendNode(tkUntil, condition, nullptr, body);
  if (env_.st.loops[env_.st.loopDepth].breakUsed) env_.AppendLabel(exit);
  PopLoop();
}

// for = FOR variable ":=" start (TO | DOWNTO) limit DO statement
ParseNode *StatementParser::ForLimit(ParseNode *control, ParseNode *limit) {
  int size = control->Type->Size;
  // An integer limit is brought to the control variable's size, so that the loop compares two
  // values of the same width.
  if (IsIntegerKind(KindOf(control)) && IsIntegerKind(KindOf(limit)) && limit->Type->Size != size)
    limit = env_.pc.sizes.ConvertToSize(size, limit);
  CompareTypes(control->Type, limit->Type, env_.pc.diag());
  // The limit is read once, before the control variable is assigned: a
  // variable limit changed by the body does not move the end.
  if (limit->Code == tkConstant) return limit;
  // The depth picks the frame slot, so an enclosing loop's limit is never overwritten by an inner
  // one. ParseFor puts the depth back when its loop ends.
  ++env_.st.forDepth;
  IdentRecord *slot = env_.FrameSlot(env_.routine().forSlots, env_.st.forDepth, 4, limit->Type, "FOR loops nested too deeply");
  ParseNode *slotNode = env_.Var(slot);
  env_.Append(env_.Node(tkAssign, slotNode, limit, limit->Type));
  // A second node is made for the slot because the first is already part of the store just
  // appended.
  return env_.Var(slot);
}

void StatementParser::ParseFor() {
  env_.st.pendingLine = env_.pc.scanner.ErrorLine();
  env_.next();
  // The control variable is about to be written, not read, so the w1 check is held off while its
  // reference is parsed. The earlier setting is restored rather than cleared, as it may already
  // have been on.
  bool saved = env_.st.w1Suppressed;
  env_.st.w1Suppressed = true;
  ParseNode *control = env_.des->ParseVariableReference(false);
  env_.st.w1Suppressed = saved;
  if (control->Ident) control->Ident->Flags |= kIdentDefined;
  env_.Expect(tkAssign);
  ParseNode *start = env_.expr.ParseExpression();
  int k = KindOf(control);
  if (!start->Type) env_.Fatal(kErrTypeConflict);
  CompareTypes(control->Type, start->Type, env_.pc.diag());
  if (!IsIntegerKind(k) && k != tyChar && k != tyBoolean && k != tyEnum) env_.Fatal(kErrIllegalFor);
  if (IsIntegerKind(k) && IsIntegerKind(KindOf(start)) && start->Type->Size != control->Type->Size)
    start = env_.pc.sizes.ConvertToSize(control->Type->Size, start);
  // Anything but TO or DOWNTO is reported by Expect as a missing TO, so past this point a false
  // value means DOWNTO.
  bool ascending = env_.tok() == tkTo;
  if (!ascending && env_.tok() != tkDownto) env_.Expect(tkTo);
  // A loop may take two slots, one for the start and one for the limit. With both computed in an
  // outermost loop they are 1 and 2, and a loop in its body begins at 3. Going back to this depth
  // lets the next loop in sequence use 1 and 2 again.
  int depthBefore = env_.st.forDepth;
  env_.next();
  // Both bounds are evaluated before the control variable is assigned,
  // the start first: a computed start waits in a slot of its own while
  // the limit is evaluated.
  ParseNode *limitExpr = env_.expr.ParseExpression();
  // FOR i := f(x) TO g(y) becomes slot1 := f(x), slot2 := g(y), i := slot1. With a constant limit
  // no code runs between evaluating the start and assigning it, so no slot is needed.
  bool startFirst = limitExpr->Code != tkConstant && start->Code != tkConstant && !IsVarNodeCode(start->Code);
  if (startFirst) {
    ++env_.st.forDepth;
    IdentRecord *slot = env_.FrameSlot(env_.routine().forSlots, env_.st.forDepth, 4, control->Type,
                                       "FOR loops nested too deeply");
    env_.Append(env_.Node(tkAssign, env_.Var(slot), start, control->Type));
    start = env_.Var(slot);
  }
  ParseNode *limit = ForLimit(control, limitExpr);
  // This must follow ForLimit, which has already stored a computed limit. In FOR i := 1 TO i + 5
  // with i at 3, the limit is 8, from the old value of i.
  env_.Append(env_.Node(tkAssign, control, start, control->Type));
  uint32_t cont = env_.NewLabel(), test = env_.NewLabel(), body = env_.NewLabel();
  // The test label is not placed here: it travels in ForInfo with the body label, and the FOR node
  // appended after the body carries both. The jump makes the first test come before the body, so
  // an empty range runs it zero times.
  env_.AppendGoto(test);
  env_.AppendLabel(body);
  uint32_t exit = env_.NewLabel();
  PushLoop(cont, exit);
  env_.Expect(tkDo);
  if (env_.tok() != tkEnd && env_.tok() != tkSemicolon) {
    SetNested();
    ParseStatement();
  }
  // CONTINUE lands just before the FOR node, so it still passes through the step and test and
  // cannot repeat the same value.
  env_.AppendLabel(cont);
  auto *info = env_.pc.symbols.Heap().New<ForInfo>();
  *info = ForInfo{body, test, static_cast<uint8_t>(ascending), static_cast<uint8_t>(IsSignedKind(k))};
  env_.AppendNode(tkFor, control, limit, reinterpret_cast<uintptr_t>(info));
  if (env_.st.loops[env_.st.loopDepth].breakUsed) env_.AppendLabel(exit);
  PopLoop();
  env_.st.forDepth = depthBefore;
}

// ---- CASE ---------------------------------------------------------------------------

void StatementParser::AddCaseRange(CaseIndex &index, int32_t low, int32_t high, uint32_t label) {
  CaseTable *table = index.table;
  // The arms may come in any order; the index finds the neighbours of a new range without walking
  // the list. Since the stored ranges never overlap, checking the one before and the one after is
  // enough. With 1..5 and 10..20 present, 6..9 fits, but 5..7 meets the 5 of the first and 8..10
  // the 10 of the second.
  auto after = index.byLow.upper_bound(index.Key(low));
  CaseRange *prev = after == index.byLow.begin() ? nullptr : std::prev(after)->second;
  bool overlaps = (prev && index.Key(prev->High) >= index.Key(low)) ||
                  (after != index.byLow.end() && index.Key(high) >= after->first);
  if (overlaps) env_.Fatal(kErrSyntax, "Overlapping case selector(s)");
  // The range is also linked in after its predecessor, or at the head when it has none, which
  // keeps the table's own list sorted by low bound.
  CaseRange **link = prev ? &prev->Next : &table->First;
  auto *r = env_.pc.symbols.Heap().New<CaseRange>();
  *r = CaseRange{low, high, label, *link};
  *link = r;
  index.byLow.emplace_hint(after, index.Key(low), r);
  ++table->Count;
}

void StatementParser::ParseCaseArm(CaseIndex &index, TypeRecord *selector, uint32_t endLabel) {
  // Every selector of the arm shares this one label. "1, 3..5:" adds the ranges 1..1 and 3..5,
  // both leading to the same code.
  uint32_t arm = env_.NewLabel();
  for (;;) {
    ParseNode *low = env_.expr.ParseExpression();
    if (low->Code != tkConstant) env_.Fatal(kErrIllegalCase);
    CompareTypes(selector, low->Type, env_.pc.diag());
    int32_t lowValue = static_cast<int32_t>(low->Value), highValue = lowValue;
    if (env_.tok() == tkRange) {
      env_.next();
      ParseNode *high = env_.expr.ParseExpression();
      if (high->Code != tkConstant) env_.Fatal(kErrIllegalCase);
      CompareTypes(selector, high->Type, env_.pc.diag());
      highValue = static_cast<int32_t>(high->Value);
      // The comparison follows the selector's signedness. Equal bounds are allowed and give a
      // range of one value.
      if (Before(highValue, lowValue, index.table->Signed)) env_.Fatal(kErrSyntax, "Illegal case selector");
    }
    AddCaseRange(index, lowValue, highValue, arm);
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  env_.Expect(tkColon);
  env_.AppendLabel(arm);
  // In "5: ; 6: x" the arm for 5 is empty. ParseStatement would skip the semicolon and read 6 as a
  // statement label, so the semicolon is consumed here instead.
  if (env_.tok() == tkSemicolon) {
    env_.next();
  } else {
    ParseStatement();
    if (env_.tok() == tkEnd) {
      env_.AppendGoto(endLabel);
      return;
    }
    if (env_.tok() != tkElse) env_.Expect(tkSemicolon);
  }
  // The last arm falls straight through to the end label. Any other arm needs the jump, or it
  // would run on into the next arm or the ELSE part.
  if (env_.tok() != tkEnd) env_.AppendGoto(endLabel);
}

void StatementParser::ParseCaseElse(CaseTable *table) {
  // An ELSE with no arm before it is a syntax error.
  if (table->Count == 0) env_.Fatal(kErrSyntax);
  table->ElseLabel = env_.NewLabel();
  env_.AppendLabel(table->ElseLabel);
  env_.next();
  if (env_.tok() == tkBegin) {
    ParseStatement();
  } else {
    while (env_.tok() != tkEnd) {
      ParseStatement();
      if (env_.tok() == tkEnd) break;
      env_.Expect(tkSemicolon);
      if (env_.tok() == tkEndOfText) env_.Fatal(kErrSyntax, "END expected");
    }
  }
  if (env_.tok() == tkSemicolon) env_.next();
  // END is checked but left as the current token, because ParseCase consumes it for both forms of
  // CASE.
  if (env_.tok() != tkEnd) env_.Fatal(kErrSyntax, "END expected");
}

// case = CASE selector OF arm { ";" arm } [ELSE statements] END
void StatementParser::ParseCase() {
  env_.next();
  ParseNode *selector = env_.expr.ParseExpression();
  int k = KindOf(selector);
  if (!IsIntegerKind(k) && k != tyChar && k != tyEnum && !IsBooleanKind(k)) env_.Fatal(kErrIllegalCase);
  // The node is appended with the table's address while the table is still empty; the arms fill it
  // in as they are parsed. It therefore lives in the symbol heap, while the CaseIndex is needed
  // only until this method returns.
  auto *table = env_.pc.symbols.Heap().New<CaseTable>();
  table->Signed = IsSignedSelector(k);
  env_.AppendNode(tkCase, selector, env_.TypeOperand(selector->Type), reinterpret_cast<uintptr_t>(table));
  uint32_t end = env_.NewLabel();
  env_.Expect(tkOf);
  CaseIndex index{table, {}};
  while (env_.tok() != tkEnd) {
    if (env_.tok() == tkElse) {
      ParseCaseElse(table);
      break;
    }
    ParseCaseArm(index, selector->Type, end);
    if (env_.tok() == tkEndOfText) env_.Fatal(kErrSyntax, "END expected");
  }
  env_.next();
  // Without an ELSE part, a selector that matches no range goes to the end label and the CASE does
  // nothing.
  if (!table->ElseLabel) table->ElseLabel = end;
  env_.AppendLabel(end);
}

// ---- WITH ------------------------------------------------------------------------------

ParseNode *StatementParser::WithClassMember() {
  // Handles a WITH head such as TSomeClass.Create(x): a call made through a type name, whose
  // result becomes the WITH instance.
  IdentRecord *typeIdent = env_.sym();
  IdentRecord *member = env_.des->ReadTypeMember();
  if (!member) env_.Fatal(kErrIllegalQualifier);
  CallSetup setup{};
  setup.callee = member;
  if (member->Kind == tkObjectFunction) {
    IdentRecord *current = env_.routine().Current();
    // An ordinary method named through its type needs an existing instance, so it is accepted only
    // inside a method whose class descends from the named type.
    if (!current || !IsMethodKind(current->Kind)) env_.Fatal(kErrIllegalQualifier);
    if (!DescendsFrom(MemberOwner(current), typeIdent)) env_.Fatal(kErrTypeConflict);
  } else if (member->Kind == tkConstructorId) {
    setup.instance = env_.Var(env_.trees().AllocTemp(4, typeIdent->Type));
  } else if (member->Kind == tkClassFunction) {
    setup.classType = typeIdent;
  } else {
    env_.Fatal(kErrTypeConflict);
  }
  env_.des->CheckVisibility(member);
  env_.next();
  env_.st.call = setup;
  ParseNode *call = env_.calls->ParseCall();
  ParseNode *wrapped = env_.Node(tkInherited, call, nullptr, call->Type);
  // The result is kept in a temporary so that the call runs once, however many members the body
  // uses. The temporary belongs to the WITH statement and so outlives the statements of the body.
  IdentRecord *temp = env_.trees().AllocTemp(call->Type ? call->Type->Size : 4, call->Type);
  env_.Append(env_.Node(tkAssign, env_.Var(temp), wrapped, call->Type));
  return env_.Var(temp);
}

// WITH Result DO on a record or object result assigns the result through
// its fields, so the function does not need a warning for it.
void StatementParser::MarkResultFieldsAssigned(ParseNode *e) {
  IdentRecord *current = env_.routine().Current();
  if (!current || !current->ResultVar) return;
  // Walks down from the outermost access to the variable it starts from: Result.Items[2] leads
  // back to Result.
  ParseNode *base = e;
  while (base->Left && (base->Code == tkCaret || base->Code == tkPeriod || base->Code == tkLBracket)) base = base->Left;
  if (base->Ident == current->ResultVar) env_.routine().resultAssigned = true;
}

int StatementParser::OpenWithItem() {
  if (env_.st.withDepth >= StatementState::kMaxWith) env_.Fatal(kErrSyntax, "WITH statements nested too deeply");
  ParseNode *e;
  if (env_.tok() == tkProperty) {
    e = env_.expr.ParseExpression();
  } else if (env_.tok() == tkTypDesc && env_.PeekChar() == '.') {
    e = WithClassMember();
  } else {
    e = env_.des->ParseVariableReference(true);
    // A property has no storage to refer to, so the rest of the designator is parsed as a value.
    if (e->Code == tkProperty) e = env_.des->ContinueValue(e);
  }
  int k = KindOf(e);
  if (k != tyRecord && k != tyObject && k != tyClass) env_.Fatal(kErrIllegalWith);
  // A class value is a reference: writing its fields does not set the result variable itself, so
  // it is left out.
  if (k != tyClass) MarkResultFieldsAssigned(e);
  SymbolTable &symbols = env_.pc.symbols;
  IdentRecord *hidden = symbols.NewIdent(tkVariable, env_.HiddenName(), e->Type);
  hidden->Owner = e->Type->TypeIdent;
  ScopeRecord *scope = symbols.PushScope(e->Type->Members, hidden);
  // Names found through this scope take e as their instance. The hidden identifier gives the scope
  // an owner with the type of e.
  scope->Instance = e;
  ++symbols.InstanceScopes();
  ++env_.st.withDepth;
  return 1;
}

// with = WITH designator { "," designator } DO statement
void StatementParser::ParseWith() {
  env_.next();
  int opened = 0;
  for (;;) {
    // Each item's scope is open before the next item is parsed, so in WITH a, b DO the name b may
    // be a field of a.
    opened += OpenWithItem();
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  env_.Expect(tkDo);
  // WITH r DO; and WITH r DO END have an empty body, as a loop has: the
  // statement after the ";" is not the body.
  if (!StartsNoStatement(env_.tok())) ParseStatement();
  SymbolTable &symbols = env_.pc.symbols;
  // Both counters and the scope stack must go back by exactly the number of items opened.
  // Dispatch, for one, looks for a WITH instance whenever withDepth is above 0.
  for (int i = 0; i < opened; ++i) {
    --env_.st.withDepth;
    --symbols.InstanceScopes();
    symbols.Top()->Instance = nullptr;
    symbols.PopScope();
  }
}

// ---- jumps -----------------------------------------------------------------------------

void StatementParser::ParseBreakContinue(bool isBreak) {
  StatementState &st = env_.st;
  if (st.loopDepth == 0) env_.Fatal(isBreak ? kErrIllegalBreak : kErrIllegalContinue);
  LoopEntry &loop = st.loops[st.loopDepth];
  // The TRY levels opened inside the loop must be left before the jump. For a loop begun at TRY
  // depth 1 the call starts from level 2, so a TRY around the whole loop stays active.
  env_.exc->LeaveTryLevels(loop.tryDepth + 1);
  if (isBreak) {
    env_.AppendGoto(loop.breakLabel);
    // Without this mark the loop's parser would not place the exit label and the jump would have
    // no target.
    loop.breakUsed = true;
  } else {
    env_.AppendGoto(loop.continueLabel);
    loop.continueUsed = true;
  }
  env_.next();
}

IdentRecord *StatementParser::LabelIdent(bool forGoto) {
  IdentRecord *label = env_.sym();
  if (env_.tok() == tkNumber) {
    // Numeric labels are looked up under their digits with a leading "!", so label 10 is "!10" and
    // cannot clash with an ordinary identifier.
    std::string name(1, '!');
    name.append(NameText(env_.pc.scanner.CurrentName()));
    label = env_.pc.symbols.LookupIdent(env_.pc.symbols.Intern(name), false);
    if (!label) env_.Fatal(kErrLabelExpected);
  } else if (forGoto && env_.tok() != tkLabelId) {
    env_.Fatal(kErrLabelExpected);
  }
  if (!label || label->Kind != tkLabelId) env_.Fatal(kErrLabelExpected);
  // A label belongs to the block that declares it: a jump out of a nested
  // routine would leave its frame behind.
  IdentRecord *current = env_.routine().Current();
  if (current && label->Owner != current) env_.Fatal(kErrSyntax, "Label of another routine");
  return label;
}

// A jump may not enter or leave a TRY part: its frame would stay
// registered, or be unregistered twice.
void StatementParser::CheckGotoContext(int gotoContext, int labelContext) {
  if (gotoContext != labelContext) env_.Fatal(kErrSyntax, "GOTO into or out of a TRY block");
}

// goto = GOTO label
void StatementParser::ParseGoto() {
  env_.next();
  IdentRecord *label = LabelIdent(true);
  LabelState &state = env_.st.labels[label];
  int context = env_.st.TryContext();
  // For a backward jump the label's TRY context is known and is compared now. For a forward jump
  // the context is queued, and ParseLabelDefinition compares it when the label is placed.
  if (state.placed) CheckGotoContext(context, state.context);
  else state.pendingContexts.push_back(context);
  // The identifier's Serial is the code label number. ParseLabelDefinition appends the same
  // number, which is how jump and target meet even when the GOTO comes first.
  env_.AppendGoto(static_cast<uint32_t>(label->Serial));
  label->Flags |= kIdentGotoLabel;
  env_.next();
}

// labelled statement = label ":" [statement]
void StatementParser::ParseLabelDefinition() {
  IdentRecord *label = LabelIdent(false);
  LabelState &state = env_.st.labels[label];
  if (state.placed) env_.Fatal(kErrSyntax, "Duplicate label definition");
  state.placed = true;
  state.context = env_.st.TryContext();
  // Settles the forward GOTOs that were waiting for this label's context; later ones are checked
  // directly in ParseGoto.
  for (int c : state.pendingContexts) CheckGotoContext(c, state.context);
  state.pendingContexts.clear();
  env_.AppendLabel(static_cast<uint32_t>(label->Serial));
  label->Flags &= static_cast<uint8_t>(~0x01);
  env_.next();
  if (env_.tok() != tkColon) env_.Fatal(kErrSyntax, " : expected");
  env_.next();
  // The labelled statement belongs to the label: IF c THEN L: s makes s
  // the THEN part.
  if (!StartsNoStatement(env_.tok())) ParseStatement();
}

namespace {

// "@" belongs to a word, so a local label such as @@end is read as one word and does not end the
// block.
bool IsAsmWordChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
}

// A quoted operand, copied whole so that 'end' inside it is no keyword.
void CopyQuoted(SourceInput &src, std::string &text) {
  unsigned char quote = src.Ch();
  // The opening quote is copied before the first test, or it would close itself. An unclosed quote
  // stops at the line end, so an END on a later line is still found. A doubled quote is simply
  // read as two quoted runs.
  do {
    text += static_cast<char>(src.Ch());
    src.Advance();
  } while (!src.AtEnd() && src.Ch() != quote && src.Ch() != '\n');
  if (!src.AtEnd()) {
    text += static_cast<char>(src.Ch());
    src.Advance();
  }
}

// A comment up to `close` (one or two characters), kept as blanks and
// line ends so that the assembler's lines and columns stay those of the
// source, and so that END inside it ends nothing.
void BlankComment(SourceInput &src, std::string &text, size_t opener, std::string_view close) {
  char prev = 0;
  for (size_t i = 0; !src.AtEnd(); ++i) {
    char c = static_cast<char>(src.Ch());
    text += c == '\n' ? '\n' : ' ';
    src.Advance();
    if (i < opener) continue;  // the opening characters close nothing
    // prev stays 0 while the opener is passed, so the star in "(*)" does not count towards the
    // closing pair.
    if (close.size() == 1 ? c == close[0] : prev == close[0] && c == close[1]) return;
    prev = c;
  }
}

std::string UpperWord(std::string_view word) {
  std::string s(word);
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// A word; true when it is END, which is not copied.
bool CopyWord(SourceInput &src, std::string &text) {
  std::string word;
  while (!src.AtEnd() && IsAsmWordChar(src.Ch())) {
    word += static_cast<char>(src.Ch());
    src.Advance();
  }
  // OR with 0x20 turns an ASCII capital into its small letter, so END matches in any case. The
  // whole word is compared, so "endp" is copied as text.
  if (word.size() == 3 && (word[0] | 0x20) == 'e' && (word[1] | 0x20) == 'n' && (word[2] | 0x20) == 'd') return true;
  text += word;
  return false;
}

}  // namespace

// Reads characters straight from the source, past the scanner, and must begin right after the ASM
// keyword. The closing END is consumed but not stored; null means the source ended before it was
// found.
AsmRawBlock *CollectAsmText(SourceInput &src, Arena &heap) {
  std::string text;
  int firstLine = src.ErrorLine();
  int firstColumn = src.ErrorColumn();
  bool ended = false;
  while (!src.AtEnd() && !ended) {
    unsigned char c = src.Ch();
    if (c == '\'' || c == '"') {
      CopyQuoted(src, text);
    } else if (c == '{' && src.Next() == '$') {
      // A directive runs as it does outside the block: a conditional
      // leaves out the text of its inactive branch.  Line ends and blanks
      // keep the assembler's lines and columns those of the source.
      int line = src.ErrorLine();
      src.SkipBlanks();
      if (src.ErrorLine() > line) {
        // If the source moves on 3 lines and stops at column 5, this adds 3 line ends and 4
        // blanks, so the next word keeps its line and column.
        text.append(size_t(src.ErrorLine() - line), '\n');
        text.append(size_t(std::max(src.ErrorColumn() - 1, 0)), ' ');
      } else {
        text += ' ';
      }
    } else if (c == '{') {
      BlankComment(src, text, 1, "}");
    } else if (c == '(' && src.Next() == '*') {
      BlankComment(src, text, 2, "*)");
    } else if (c == '/' && src.Next() == '/') {
      BlankComment(src, text, 2, "\n");
    } else if (IsAsmWordChar(c)) {
      ended = CopyWord(src, text);
    } else {
      text += static_cast<char>(c);
      src.Advance();
    }
  }
  if (!ended) return nullptr;
  auto *block = heap.New<AsmRawBlock>();
  // The text moves from the local string into the arena, because the node outlives this call. The
  // extra byte holds a closing zero that Length does not count.
  char *copy = static_cast<char *>(heap.Allocate(text.size() + 1, 1));
  text.copy(copy, text.size());
  copy[text.size()] = 0;
  *block = AsmRawBlock{copy, static_cast<uint32_t>(text.size()), firstLine, firstColumn};
  return block;
}

// The assembler reads the block only when its code is made, after the
// prologue has warned of unused variables: the variables it names are
// marked as used now (a word that only looks like one marks one too many).
void StatementParser::MarkAsmVariables(const AsmRawBlock &block) {
  std::string_view text(block.Text, block.Length);
  for (size_t at = 0; at < text.size();) {
    size_t end = at;
    while (end < text.size() && IsAsmWordChar(static_cast<unsigned char>(text[end]))) ++end;
    if (end == at) {
      ++at;
      continue;
    }
    // A word that starts with a digit is a number and cannot name a variable. Other words are
    // looked up in upper case.
    if (text[at] < '0' || text[at] > '9') {
      IdentRecord *id = env_.pc.symbols.LookupIdent(env_.pc.symbols.Intern(UpperWord(text.substr(at, end - at))), false);
      if (id && id->Kind == tkVariable) id->Flags |= kIdentReferenced;
    }
    at = end;
  }
}

// asm = ASM text END: the text is kept raw for the inline assembler.
void StatementParser::ParseAsm() {
  if (!env_.routine().codeOpen) env_.Fatal(kErrIllegalAsm);
  // This must come before env_.next(), which would read the assembler text as Pascal tokens.
  AsmRawBlock *block = CollectAsmText(env_.pc.scanner.Source(), env_.pc.symbols.Heap());
  if (!block) env_.Fatal(kErrUnexpectedEnd);
  MarkAsmVariables(*block);
  // The collector has already consumed END, so this reads the token after it.
  env_.next();
  env_.Append(env_.trees().NewAsmNode(block));
}

}  // namespace tv
