// The expression parser: expression (one relation, IN or IS), simple
// expression (adding operators), term (multiplying operators) and the
// factors that need no designator or call parser (constants, literals,
// NIL, NOT, unary minus, parentheses, type casts, set constructors,
// character-literal sequences, plain variables).  Operand types are checked
// and unified here, constant operators are folded, Currency operands are
// scaled and overloaded operators become calls.
//
// Designators with selectors, calls and standard functions are reached
// through FactorHooks, so that their parsers can be plugged in.
#pragma once

#include <cstdint>

#include "support/context.h"
#include "frontend/sema/fold.h"
#include "frontend/sema/layout.h"
#include "frontend/scan/scanner.h"
#include "frontend/sema/scopes.h"
#include "frontend/trees/trees.h"
#include "frontend/sema/types.h"

namespace tv {

class ExprParser;

// Where the factor parser hands over what other parsers own.
class FactorHooks {
 public:
  virtual ~FactorHooks() = default;
  // The current token is a variable: its designator with selectors.
  virtual ParseNode *ParseDesignator(ExprParser &parser);
  // The current token is a function, method or procedure name.
  virtual ParseNode *ParseCall(ExprParser &parser);
  // The current token is a standard function.
  virtual ParseNode *ParseStdFunction(ExprParser &parser);
  // A call of an operator routine with a prepared argument list (last
  // argument first).
  virtual ParseNode *BuildCall(ExprParser &parser, IdentRecord *routine, ParseNode *arguments);
  // A factor the expression parser does not know itself (a property, '@',
  // INHERITED, a type name followed by '.'), or nullptr.
  virtual ParseNode *ParseOtherFactor(ExprParser &parser, int token) { return nullptr; }
  // Selectors after a parenthesised expression or a type cast.
  virtual ParseNode *ContinueDesignator(ExprParser &parser, ParseNode *base) { return base; }
};

// The parser's view of one compiled file.
struct ParserContext {
  CompileContext &ctx;
  Scanner &scanner;
  SymbolTable &symbols;
  StdTypes &std;
  TreeBuilder &trees;
  ConstantFolder folder;
  SizeConverter sizes;
  FactorHooks *hooks;
  // The procedural type a procedure name on the next factor is taken as.
  TypeRecord *expectedProcType = nullptr;

  ParserContext(CompileContext &c, Scanner &s, SymbolTable &sym, StdTypes &st, TreeBuilder &t, FactorHooks *h)
      : ctx(c), scanner(s), symbols(sym), std(st), trees(t), folder(t, st, c.diag, s.Names()), sizes(t, st),
        hooks(h) {}

  Diagnostics &diag() { return ctx.diag; }
  int tok() const { return scanner.Token(); }
  int next() { return scanner.GetToken(); }
  IdentRecord *sym() const { return scanner.Symbol(); }
  bool CompleteBool() const { return ctx.fileSettings.CompleteBoolEval(); }
  bool RangeChecks() const { return ctx.fileSettings.RangeChecks(); }
  [[noreturn]] void Fatal(int number, std::string_view context = {}) { ctx.diag.FatalError(number, context); }
};

// Operator overload flags (ProcFlags of operator routines).
uint32_t OperatorFlag(int32_t token, bool unary);

class ExprParser {
 public:
  // Expressions and types nest at most this deep.
  static constexpr int kMaxNesting = 256;

  explicit ExprParser(ParserContext &pc) : pc_(pc) {}
  ParserContext &Context() { return pc_; }

  ParseNode *ParseExpression();
  ParseNode *ParseSimpleExpression();
  ParseNode *ParseTerm();
  ParseNode *ParseFactor();
  // An expression whose first factor was read already: a designator that
  // turned out to begin an expression, as in T(v + 4)^.
  ParseNode *ParseExpressionAfter(ParseNode *first);
  // The value cast T(operand) of a parsed operand (`typeIdent` is T).
  ParseNode *CastOperand(IdentRecord *typeIdent, ParseNode *operand);
  // An expression that must fold to a constant (Constant, String Text,
  // Float number or a set constant without variable elements); otherwise
  // fatal error `error`.
  ParseNode *ParseConstExpression(int error = 13);
  // The same without relational operators: the upper bound of a subrange,
  // so that "R: 0..10 = 5" leaves "= 5" to the typed constant.
  ParseNode *ParseConstSimpleExpression(int error = 13);

  ParseNode *NegateOperand(ParseNode *operand);
  ParseNode *MakeVariantOperation(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *BuildOperatorCall(IdentRecord *routine, ParseNode *left, ParseNode *right);
  void WidenToLongInt(ParseNode *&operand);
  ParseNode *ParseSetConstructor();
  TypeRecord *MakeSetType(TypeRecord *element, int32_t lowest, int32_t highest);
  // A set constant used where `setType` is expected: the type must be a
  // set (else error 19); with an integer or Char base every element must
  // lie within its bounds (else error 103); the node takes the set type.
  void CheckSetConstant(TypeRecord *setType, ParseNode *constant);
  static void WidenConstructors(ParseNode *left, ParseNode *right);
  // A variable node of a type's identifier (pair operands).
  ParseNode *TypeOperand(const TypeRecord *type);
  // The variable node of `ident` (VAR parameters dereferenced).
  ParseNode *PlainVariable(IdentRecord *ident);

  // The slot of a Variant temporary (a hidden local in a routine).
  IdentRecord *VariantTemp(TypeRecord *type);

 private:
  struct NestingGuard {
    explicit NestingGuard(ExprParser &p);
    ~NestingGuard() { --parser.depth_; }
    ExprParser &parser;
  };

  ParseNode *ParseSignedFactor();
  IdentRecord *KeptStringSlot(TypeRecord *type);
  IdentRecord *HiddenLocal(IdentRecord *routine, TypeRecord *type, int32_t size, char letter);
  ParseNode *ApplyTermOperator(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *TermInteger(int32_t op, ParseNode *left, ParseNode *&right, TypeRecord *&result);
  ParseNode *TermSet(ParseNode *left, ParseNode *right);
  ParseNode *FinishTerm(int32_t op, ParseNode *left, ParseNode *right, TypeRecord *result, TypeRecord *original);
  ParseNode *ApplyAddOperator(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *AddString(ParseNode *left, ParseNode *right);
  ParseNode *AddSet(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *FinishAdd(int32_t op, ParseNode *left, ParseNode *right, TypeRecord *result, TypeRecord *original);
  ParseNode *ApplyRelation(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *RelationNode(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *StringCompare(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *SetCompare(int32_t op, ParseNode *left, ParseNode *right);
  ParseNode *ParseInOperand(ParseNode *left);
  ParseNode *ParseIsOperand(ParseNode *left);

  void MatchSetConstant(ParseNode *&left, ParseNode *&right);
  void ScaleCurrency(ParseNode *&left, ParseNode *&right);
  ParseNode *Unscale(ParseNode *operand);
  ParseNode *StoreSetTemp(ParseNode *operand, TypeRecord *type);
  ParseNode *StoreStringTemp(ParseNode *operand, TypeRecord *type);
  ParseNode *StoreVariantTemp(ParseNode *operand);
  ParseNode *Pair(int32_t code, ParseNode *left, ParseNode *right);
  ParseNode *RangeCheck(ParseNode *node, TypeRecord *original);
  ParseNode *Node(int32_t code, ParseNode *left, ParseNode *right, TypeRecord *type);

  ParseNode *FactorNot();
  ParseNode *FactorCast(IdentRecord *typeIdent);
  ParseNode *FactorConstant();
  ParseNode *FactorCharCode(int32_t code);
  // `afterCode`: the sequence began with a '#' or '^' piece, after which
  // any piece may follow.
  ParseNode *JoinCharacterLiterals(ParseNode *node, bool afterCode);
  int32_t ReadControlCharacter();
  ParseNode *FactorNamedSet();
  void AddSetRange(SetConstructor &set, ParseNode *low, ParseNode *high, int32_t &lowest, int32_t &highest);
  static void CheckSetElementRange(ParserContext &pc, const ParseNode *element);

  ParserContext &pc_;
  int depth_ = 0;
  ParseNode *firstFactor_ = nullptr;  // taken by the next ParseSignedFactor
};

}  // namespace tv
