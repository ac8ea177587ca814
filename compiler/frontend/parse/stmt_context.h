// State shared by the designator, call, standard routine and statement
// parsers of one body, and the narrow view of the enclosing routine that
// the module parser fills in (current routine, result, Self, labels of
// EXIT and of the constructor frame, frame slot tables).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/parse/expr.h"
#include "frontend/trees/stmt_trees.h"

namespace tv {

class DesignatorParser;
class CallParser;
class StdRoutineParser;
class StatementParser;
class ExceptionParser;
class AssignmentParser;

// Hidden frame slots reused per nesting depth (FOR limits, TRY frames):
// slot d serves every construct at depth d of one frame.
struct FrameSlotTable {
  static constexpr int kSlots = 40;
  IdentRecord *slot[kSlots] = {};
  int count = 0;
};

// What the module parser tells the statement parsers about the body being
// parsed.  Nesting lists the enclosing routines, innermost last (empty in
// the main body).
struct RoutineContext {
  std::vector<IdentRecord *> nesting;
  uint32_t exitLabel = 0;         // where EXIT jumps
  bool isConstructor = false;     // the body has a constructor frame
  uint32_t ctorHandlerLabel = 0;  // FAIL target
  uint32_t ctorExitLabel = 0;     // EXIT target inside constructors
  uint32_t ctorEndLabel = 0;
  bool codeOpen = true;           // a procedure label is current (ASM allowed)
  bool resultAssigned = false;    // the function result got a value
  uint32_t statementsBegun = 0;   // statements of the body so far, nested ones included
  uint32_t resultSetBy = 0;       // the top-level store statement that first gave the result a value
  bool resultStored = false;      // the statement being parsed stores into the result itself
  uint32_t mainFrameSize = 0;     // hidden slots of the main body
  FrameSlotTable forSlots;
  FrameSlotTable trySlots;
  // The message number of a message method (ProcFlags 0x80); nil: the
  // bare INHERITED of a message handler matches ancestors by name.
  int32_t (*messageNumberOf)(const IdentRecord *method) = nullptr;

  IdentRecord *Current() const { return nesting.empty() ? nullptr : nesting.back(); }
};

// Identifier flag: a variable was given a value or read (suppresses W1).
constexpr uint8_t kIdentDefined = 0x80;

// The call parser's set-up, primed by its callers and cleared on entry.
struct CallSetup {
  IdentRecord *callee = nullptr;
  ParseNode *procVar = nullptr;    // call through a procedural variable
  ParseNode *instance = nullptr;   // Self of a method call
  IdentRecord *classType = nullptr;  // T of T.Method calls
  bool prepared = false;           // `arguments` is the whole list
  ParseNode *arguments = nullptr;
};

struct LoopEntry {
  uint32_t continueLabel;
  uint32_t breakLabel;
  bool continueUsed;
  bool breakUsed;
  int tryDepth;  // TRY levels open outside the loop
};

struct TryLevel {
  ParseNode *frameVar;
  ParseNode *tryNode;     // the 114 TRY node
  TryRecord *record;
  uint32_t startLabel;
  bool onUsed;
  bool inHandler;         // the EXCEPT or FINALLY part is being parsed
  ParseNode *handlerNode; // the 115 or 116 parse node once reached
  int context;            // GOTO context of the part being parsed
};

struct HandlerContext {
  bool active = false;
  uint32_t onEnd = 0;
  uint32_t elseLabel = 0;
  ParseNode *tryNode = nullptr;
};

// Placement of a named label and the GOTO contexts that target it.
struct LabelState {
  bool placed = false;
  int context = 0;
  std::vector<int> pendingContexts;
};

struct StatementState {
  static constexpr int kMaxLoops = 50;
  static constexpr int kMaxTry = 49;
  // Open WITH scopes; every name looked up inside passes them all.
  static constexpr int kMaxWith = 64;

  LoopEntry loops[kMaxLoops + 1] = {};
  int loopDepth = 0;
  int forDepth = 0;
  int withDepth = 0;
  TryLevel tries[kMaxTry + 1] = {};
  int tryDepth = 0;
  int tryContextSerial = 0;
  HandlerContext handler;
  uint8_t nestedStatement = 0;
  bool w1Suppressed = false;       // FOR control variable, VAR arguments
  int statementLine = 0;
  int pendingLine = 0;             // given to the next appended node
  // designator state
  ParseNode *pendingBase = nullptr;
  bool assignTarget = false;
  bool doNotCall = false;
  ParseNode *preParsedLeft = nullptr;
  CallSetup call;
  std::unordered_map<IdentRecord *, LabelState> labels;

  int TryContext() const { return tryDepth ? tries[tryDepth].context : 0; }
};

// Everything a parser of this group reaches: the expression parser and
// its context, the routine view, the shared state and the other parsers.
struct StmtEnv {
  ParserContext &pc;
  ExprParser &expr;
  StatementState st;
  DesignatorParser *des = nullptr;
  CallParser *calls = nullptr;
  StdRoutineParser *stdr = nullptr;
  StatementParser *stmts = nullptr;
  ExceptionParser *exc = nullptr;
  AssignmentParser *assign = nullptr;

  StmtEnv(ParserContext &p, ExprParser &e, RoutineContext &r) : pc(p), expr(e), routine_(&r) {}

  // The routine whose body is being parsed (set before each body).
  RoutineContext &routine() { return *routine_; }
  void SetRoutine(RoutineContext &r) { routine_ = &r; }

  int tok() const { return pc.tok(); }
  int next() { return pc.next(); }
  IdentRecord *sym() const { return pc.sym(); }
  void Expect(int code) { pc.scanner.ExpectToken(code); }
  [[noreturn]] void Fatal(int number, std::string_view context = {}) { pc.Fatal(number, context); }
  TreeBuilder &trees() { return pc.trees; }
  StdTypes &std() { return pc.std; }
  ParseNode *Node(int32_t code, ParseNode *left, ParseNode *right, TypeRecord *type = nullptr) {
    ParseNode *n = pc.trees.NewParseNodeCount(code, left, right);
    n->Type = type;
    return n;
  }
  ParseNode *Const(int32_t value, TypeRecord *type) {
    ParseNode *n = pc.trees.NewConstNode(value);
    n->Type = type;
    return n;
  }
  ParseNode *Var(IdentRecord *ident) { return pc.trees.NewVarNode(ident); }
  ParseNode *TypeOperand(const TypeRecord *t) { return expr.TypeOperand(t); }
  // The next source character after blanks and comments.
  unsigned char PeekChar() {
    pc.scanner.Source().SkipBlanks();
    return pc.scanner.Source().Ch();
  }
  // The line of the next appended node: the line where the statement
  // being parsed (the innermost one) begins.
  uint16_t LineForNode();
  uint8_t TakeNested();
  // Converts and appends one statement tree.
  void Append(ParseNode *node);
  // Appends a statement node of its own (never shared) with `info`.
  CodeNode *AppendNode(int32_t code, ParseNode *left, ParseNode *right, uintptr_t info);
  void AppendLabel(uint32_t label) { Append(pc.trees.NewLabelNode(label)); }
  void AppendGoto(uint32_t label) { Append(pc.trees.NewGotoNode(label)); }
  uint32_t NewLabel() { return pc.trees.NewLabel(); }
  // The name of the hidden records statements make (WITH variables, TRY
  // frames, ON records): never entered in a scope, so one name serves all
  // and the name table does not grow with every statement.
  InternedName HiddenName() {
    if (!hiddenName_) hiddenName_ = pc.symbols.Intern("?_STMT");
    return hiddenName_;
  }
  // A hidden variable of the current frame (FOR limits, TRY frames).
  IdentRecord *NewFrameVariable(int32_t size, TypeRecord *type);
  // Slot `depth` (1-based) of `table`, allocated on first use.
  IdentRecord *FrameSlot(FrameSlotTable &table, int depth, int32_t size, TypeRecord *type, const char *what);

 private:
  RoutineContext *routine_;
  InternedName hiddenName_ = nullptr;
};


inline int KindOf(const ParseNode *n) { return n && n->Type ? n->Type->Kind : tyNone; }
// A method designator (instance, method) as opposed to a call node of
// the same code: calls carry their callee in Ident.
inline bool IsMethodDesignator(const ParseNode *n) { return n && IsMethodKind(n->Code) && !n->Ident; }
inline bool IsStructuredKind(int k) {
  return k == tyArray || k == tyRecord || k == tyShortString || k == tyCString || k == tyObject ||
         k == tyMethodProc || k == tyMethodFunc;
}

}  // namespace tv
