// Operators: the term, simple expression and expression levels.
#include "frontend/parse/expr.h"

namespace tv {

namespace {

// Parses the operator levels of expressions and turns them into typed trees. ParseExpression takes
// at most one relation, IN or IS over simple expressions, which loop over additive operators on
// terms, which loop over multiplicative operators on signed factors. The Apply methods look for an
// overloaded operator, check that the types fit, bring the operands to a common form, and then
// fold constants or build a node. Helpers often replace an operand through a reference, so the
// order of conversions counts. Errors go to pc_.Fatal, which must not return: several methods end
// in it without a result.
int KindOf(const ParseNode *n) { return n && n->Type ? n->Type->Kind : tyNone; }
bool IsSetConst(const ParseNode *n) { return n->Code == tkSetConstant; }
// A constructor whose elements are all known at compile time; a null Set, meaning no elements,
// counts as well. Just these may be folded.
bool IsPureSetConst(const ParseNode *n) { return IsSetConst(n) && (!n->Set || !n->Set->HasVariable()); }
// Values that already lie in a temporary of their own, so a further operation may work in that
// storage without harming a variable.
bool IsSetResult(const ParseNode *n) {
  return n->Code == tkSetAdd || n->Code == tkSetMul || n->Code == tkSetMinus || n->Code == tkSetTemporary;
}
// Relies on the six relation tokens being numbered without a gap from tkLess to tkNotEqual;
// RelationNode computes with the same order.
bool IsRelation(int t) { return t >= tkLess && t <= tkNotEqual; }
bool IsTermOperator(int t) {
  return t == tkTimes || t == tkSlash || t == tkDiv || t == tkMod || t == tkAnd || t == tkShl || t == tkShr ||
         t == tkXor || t == tkPreChar;
}
bool IsAddOperator(int t) { return t == tkPlus || t == tkMinus || t == tkOr; }
bool IsCharNode(const ParseNode *n) { return KindOf(n) == tyChar; }

// Equality does not depend on the sign, so = and <> keep their codes.
int32_t UnsignedRelation(int32_t op) {
  switch (op) {
    case tkLess: return tkLessUnsigned;
    case tkGreater: return tkGreaterUnsigned;
    case tkLessEqual: return tkLessEqualUnsigned;
    case tkGreaterEqual: return tkGreaterEqualUnsigned;
    default: return op;
  }
}

}  // namespace

// One bit for each operator that can be overloaded, with separate bits for minus as a sign and
// minus between operands. Tokens such as DIV or AND yield 0.
uint32_t OperatorFlag(int32_t token, bool unary) {
  switch (token) {
    case tkPlus: return 0x200;
    case tkMinus: return unary ? 0x80000 : 0x400;
    case tkTimes: return 0x800;
    case tkSlash: return 0x1000;
    case tkEqual: return 0x2000;
    case tkNotEqual: return 0x4000;
    case tkGreaterEqual: return 0x8000;
    case tkLessEqual: return 0x10000;
    case tkGreater: return 0x20000;
    case tkLess: return 0x40000;
    case tkPreChar: return 0x100000;
    default: return 0;
  }
}

// Bounds the recursion, so that a deeply nested source ends in an error message rather than in an
// exhausted stack. ParseExpression, ParseSimpleExpression and ParseTerm each hold a guard, so one
// full expression takes three steps of the depth.
ExprParser::NestingGuard::NestingGuard(ExprParser &p) : parser(p) {
  if (++parser.depth_ > kMaxNesting) parser.pc_.Fatal(kErrSyntax, "Expression nested too deeply");
}

// ---- small builders -------------------------------------------------------

ParseNode *ExprParser::Node(int32_t code, ParseNode *left, ParseNode *right, TypeRecord *type) {
  ParseNode *n = pc_.trees.NewParseNodeCount(code, left, right);
  n->Type = type;
  return n;
}

ParseNode *ExprParser::Pair(int32_t code, ParseNode *left, ParseNode *right) {
  return pc_.trees.NewParseNodeCount(code, left, right);
}

// Wraps a type as an operand, so that the code generator can tell what it works on. Types without
// an identifier are represented by the internal type, which keeps the operand non-null.
ParseNode *ExprParser::TypeOperand(const TypeRecord *type) {
  IdentRecord *id = type ? type->TypeIdent : nullptr;
  if (!id) id = pc_.std.internal->TypeIdent;
  return pc_.trees.NewVarNode(id);
}

// Copies a set into a temporary of the given type, which may be wider than the operand's own. The
// result satisfies IsSetResult, so later operators do not copy it again.
ParseNode *ExprParser::StoreSetTemp(ParseNode *operand, TypeRecord *type) {
  IdentRecord *temp = pc_.trees.AllocTemp(type->Size, type);
  return Node(tkSetTemporary, pc_.trees.NewVarNode(temp), operand, type);
}

ParseNode *ExprParser::StoreStringTemp(ParseNode *operand, TypeRecord *type) {
  // Text constants are exempt from the test of a character array against a string.
  if (operand->Code != tkStringText && CharArrayMeetsString(type, operand->Type)) pc_.Fatal(kErrTypeConflict);
  IdentRecord *temp = pc_.trees.AllocTemp(type->Size, type);
  return Node(tkTempStringAssign, pc_.trees.NewVarNode(temp), operand, type);
}

// The pair hands over the type of the operand along with its value, since the conversion to a
// Variant depends on it.
ParseNode *ExprParser::StoreVariantTemp(ParseNode *operand) {
  TypeRecord *v = pc_.std.variant;
  IdentRecord *temp = VariantTemp(v);
  return Node(tkTempVariantAssign, pc_.trees.NewVarNode(temp), Pair(tkConst, TypeOperand(operand->Type), operand), v);
}

// `original` is the type of the left operand before it was widened. The product of two Bytes is
// computed in 4 bytes and then tested against Byte, so 20 * 20 = 400 is caught. A 4-byte type has
// nothing narrower to be tested against.
ParseNode *ExprParser::RangeCheck(ParseNode *node, TypeRecord *original) {
  if (!pc_.RangeChecks() || !original || original->Size == 4 || !IsIntegerKind(KindOf(node))) return node;
  return Node(tkRangeCheck, node, TypeOperand(original), node->Type);
}

// ---- Currency scaling -------------------------------------------------------

// A Currency value brought to its unscaled Extended value.
ParseNode *ExprParser::Unscale(ParseNode *operand) {
  // Currency is kept as the value times 10000, so 12.5 is held as 125000 and times 0.0001 gives
  // 12.5 again. A constant is changed in place and needs no operation at run time.
  if (operand->Code == tkFloatNumber) {
    operand->Real *= 0.0001L;
    operand->Type = pc_.std.extended;
    return operand;
  }
  return Node(tkFloatTimes, operand, pc_.trees.NewFloatConstNode(0.0001L), pc_.std.extended);
}

// Acts when exactly one side is Currency. Two Currency values share the same scale and can be
// added or compared as they are.
void ExprParser::ScaleCurrency(ParseNode *&left, ParseNode *&right) {
  bool lc = KindOf(left) == tyCurrency, rc = KindOf(right) == tyCurrency;
  if (lc && !rc) left = Unscale(left);
  if (rc && !lc) right = Unscale(right);
}

// Prepares integers for floating-point operations. Operands of 4 bytes and signed ones of 2 bytes
// stay as they are; a Byte or Word becomes LongWord and a signed 1-byte value LongInt. Constants
// merely change their type.
void ExprParser::WidenToLongInt(ParseNode *&operand) {
  TypeRecord *t = operand->Type;
  if (!t || !IsIntegerKind(t->Kind) || t->Size >= 4) return;
  if (IsSignedKind(t->Kind) && t->Size == 2) return;
  bool isUnsigned = IsUnsignedKind(t->Kind);
  TypeRecord *target = isUnsigned ? pc_.std.longWord : pc_.std.longInt;
  if (operand->Code == tkConstant) {
    operand->Type = target;
    return;
  }
  operand = Node(isUnsigned ? tkUnsignedConvert4 : tkIntConvert4, operand, nullptr, target);
}

// ---- sets -----------------------------------------------------------------

// One set constant facing another set: its elements must lie within an
// integer or Char base type, and it takes the other operand's set type.
void ExprParser::MatchSetConstant(ParseNode *&left, ParseNode *&right) {
  // Nothing happens unless exactly one side is a constructor. For a set over 0..9 the constant [3,
  // 12] is an error because of the 12. Taking over the set type also gives both operands the same
  // size.
  if (KindOf(left) != tySet || KindOf(right) != tySet || IsSetConst(left) == IsSetConst(right)) return;
  ParseNode *constant = IsSetConst(left) ? left : right;
  ParseNode *other = IsSetConst(left) ? right : left;
  TypeRecord *base = other->Type->ElemType;
  if (!base || !(IsIntegerKind(base->Kind) || base->Kind == tyChar)) return;
  const SetConstructor *set = constant->Set;
  for (uint32_t i = 0; set && i < set->Count; ++i)
    if (set->Values[i] < base->Low || set->Values[i] > base->High) pc_.Fatal(kErrSetRange);
  constant->Type = other->Type;
}

// Two constructors meeting: the operation is made in the wider form of
// the two (a 4-byte [] or [1] would drop the other's values from 32 on).
void ExprParser::WidenConstructors(ParseNode *left, ParseNode *right) {
  if (!IsSetConst(left) || !IsSetConst(right) || !left->Type || !right->Type) return;
  if (left->Type->Size < right->Type->Size) left->Type = right->Type;
  else if (right->Type->Size < left->Type->Size) right->Type = left->Type;
}

// Checks a constructor against a set type that is known beforehand. Unlike MatchSetConstant it
// assigns the type for other element types too, where just the range test is skipped.
void ExprParser::CheckSetConstant(TypeRecord *setType, ParseNode *constant) {
  if (!setType || setType->Kind != tySet) pc_.Fatal(kErrTypeConflict);
  TypeRecord *base = setType->ElemType;
  if (base && (IsIntegerKind(base->Kind) || base->Kind == tyChar)) {
    const SetConstructor *set = constant->Set;
    for (uint32_t i = 0; set && i < set->Count; ++i)
      if (set->Values[i] < base->Low || set->Values[i] > base->High) pc_.Fatal(kErrSetRange);
  }
  constant->Type = setType;
}

// ---- overloads and Variants -------------------------------------------------

ParseNode *ExprParser::MakeVariantOperation(int32_t op, ParseNode *left, ParseNode *right) {
  // The left operand goes into a temporary that collects the result. In a + b + c the second
  // operation finds the first one as its left operand and does not copy it again. `right` is null
  // for a negation.
  if (left->Code != tkVariantOp) left = StoreVariantTemp(left);
  if (right && KindOf(right) != tyVariant) right = StoreVariantTemp(right);
  ParseNode *inner = pc_.trees.NewParseNodeCount(op, left, right);
  return Node(tkVariantOp, inner, nullptr, pc_.std.variant);
}

// Turns an operator into an ordinary call. Each operand is put in front of the list, so the right
// one comes first; a unary operator has no right operand and yields a list of one.
ParseNode *ExprParser::BuildOperatorCall(IdentRecord *routine, ParseNode *left, ParseNode *right) {
  ParseNode *list = nullptr;
  for (ParseNode *operand : {left, right}) {
    if (!operand) continue;
    TypeRecord *t = operand->Type;
    // A computed real value has no address, so it is stored first. Variables and number constants
    // can be passed as they are.
    if (t && IsRealKind(t->Kind) && !IsVarNodeCode(operand->Code) && operand->Code != tkFloatNumber) {
      IdentRecord *temp = pc_.trees.AllocTemp(t->Size, t);
      operand = Node(tkTempFloatAssign, pc_.trees.NewVarNode(temp), operand, t);
    }
    int32_t mode = tkConst;
    int size = t ? t->Size : 4;
    int kind = KindOf(operand);
    // Values above 4 bytes and strings are passed by reference, the rest by value in a mode that
    // fits the size. The Boolean types have modes of their own.
    if (size > 4 || kind == tyShortString || kind == tyCString) mode = tkVar;
    else if (size == 2) mode = kind == tyWordBool ? tkBoolConst2 : tkConst2;
    else if (size == 4) mode = kind == tyLongBool ? tkBoolConst4 : tkConst4;
    else if (kind == tyBoolean || kind == tyByteBool) mode = tkBoolConst;
    list = pc_.trees.NewParseNodeCount(mode, operand, list);
  }
  return pc_.hooks->BuildCall(*this, routine, list);
}

// ---- term -------------------------------------------------------------------

ParseNode *ExprParser::ParseSignedFactor() {
  // A factor handed to ParseExpressionAfter is used exactly once. It is cleared before returning,
  // or the right operand would receive the same node again.
  if (ParseNode *first = firstFactor_) {
    firstFactor_ = nullptr;
    return first;
  }
  if (pc_.tok() == tkPlus) {
    pc_.next();
    return ParseFactor();
  }
  if (pc_.tok() == tkMinus) {
    pc_.next();
    // The sign binds to the factor alone: -a * b is (-a) * b, and a * -b is accepted too.
    return NegateOperand(ParseFactor());
  }
  return ParseFactor();
}

// Applies each operator as soon as its right operand is read, so a DIV b * c groups as (a DIV b) *
// c.
ParseNode *ExprParser::ParseTerm() {
  NestingGuard guard(*this);
  ParseNode *left = ParseSignedFactor();
  while (IsTermOperator(pc_.tok())) {
    int32_t op = pc_.tok();
    pc_.next();
    ParseNode *right = ParseSignedFactor();
    left = ApplyTermOperator(op, left, right);
  }
  return left;
}

// Brings integer operands to the form the operation needs. The left one is returned, the right one
// is replaced through its reference, and `result` receives the type.
ParseNode *ExprParser::TermInteger(int32_t op, ParseNode *left, ParseNode *&right, TypeRecord *&result) {
  bool isUnsigned = !IsSignedKind(KindOf(left)) && !IsSignedKind(KindOf(right));
  // AND cannot produce more bits than its operands have, so it may stay narrow. The other
  // operators work on 4 bytes.
  if (op != tkAnd && left->Type->Size != 4) {
    TypeRecord *target = isUnsigned ? pc_.std.longWord : pc_.std.longInt;
    // The operand keeps its value: a Byte or Word is zero-extended even
    // when the operation is signed.
    bool leftUnsigned = !IsSignedKind(KindOf(left));
    if (left->Code == tkConstant) left->Type = target;
    else left = Node(leftUnsigned ? tkUnsignedConvert4 : tkIntConvert4, left, nullptr, target);
  }
  if (op == tkShl || op == tkShr) {
    // A shift count goes down to one byte, whatever the size of the shifted value, so the two are
    // not brought to equal size.
    if (right->Type->Size != 1 && right->Code != tkConstant) right = Node(tkShrink1, right, nullptr, pc_.std.byte);
  } else if (left->Type->Size != right->Type->Size) {
    pc_.sizes.MakeSameSize(left, right);
  }
  // Read at the end, because MakeSameSize may have replaced the left operand.
  result = left->Type;
  return left;
}

// Intersection of two sets. Pure constants are folded into the left node; otherwise the left
// operand also decides the type of the result.
ParseNode *ExprParser::TermSet(ParseNode *left, ParseNode *right) {
  if (IsPureSetConst(left) && IsPureSetConst(right)) {
    pc_.folder.FoldSetOperation(tkSetMul, left, right);
    return left;
  }
  WidenConstructors(left, right);
  // A constant left operand goes into a temporary even when the right one
  // is a constant too: the intersection is made in the left's storage.
  if ((IsSetConst(left) || left->Type->Size > 4) && !IsSetResult(left)) left = StoreSetTemp(left, left->Type);
  // Elements computed at run time have to be stored before the set can serve as an operand.
  if (IsSetConst(right) && right->Set && right->Set->HasVariable()) right = StoreSetTemp(right, left->Type);
  return Node(tkSetMul, left, Pair(tkConst, TypeOperand(left->Type), right), left->Type);
}

ParseNode *ExprParser::FinishTerm(int32_t op, ParseNode *left, ParseNode *right, TypeRecord *result,
                                  TypeRecord *original) {
  bool rightConst = IsConstLeaf(right) || IsSetConst(right);
  if (IsConstLeaf(left) && rightConst) {
    pc_.folder.FoldMultiplicative(left, right, op);
    // Folding may have turned the node into a real number, which keeps the type the folder gave
    // it.
    if (left->Code != tkFloatNumber && result) left->Type = result;
    return left;
  }
  int rk = result ? result->Kind : tyNone;
  if (rk == tyExtended || rk == tyCurrency) {
    // Integers may still stand beside reals here, since the caller left them unconverted.
    WidenToLongInt(left);
    WidenToLongInt(right);
    ParseNode *n = Node(op == tkSlash ? tkSlash : tkFloatTimes, left, right, result);
    // Corrects the scale of 10000 after an operation on two Currency values. 2.00 * 3.00 is 20000
    // * 30000 = 600000000, and times 0.0001 that is 60000, or 6.00. 6.00 / 2.00 is 60000 / 20000 =
    // 3, and times 10000 that is 30000, or 3.00.
    if (rk == tyCurrency)
      n = Node(tkFloatTimes, n, pc_.trees.NewFloatConstNode(op == tkSlash ? 10000.0L : 0.0001L), result);
    return n;
  }
  int32_t code = op;
  bool isUnsigned = !IsSignedKind(KindOf(left)) && !IsSignedKind(KindOf(right));
  if (IsBooleanKind(rk)) {
    // Without complete evaluation the Boolean forms are used; otherwise the operator keeps its
    // plain code.
    if (!pc_.CompleteBool()) code = op == tkAnd ? tkAndBoolean : tkXorBoolean;
  } else if (op == tkTimes) {
    code = isUnsigned ? tkUnsignedTimes : tkIntTimes;
  } else if (op == tkDiv) {
    code = isUnsigned ? tkUnsignedDivide : tkIntDivide;
  } else if (op == tkMod) {
    code = isUnsigned ? tkUnsignedModulo : tkIntModulo;
  }
  return RangeCheck(Node(code, left, right, result), original);
}

// Order matters here: a set constant takes its type from the other operand first, then overloaded
// operators are tried, and the built-in rules come last.
ParseNode *ExprParser::ApplyTermOperator(int32_t op, ParseNode *left, ParseNode *right) {
  if (!left->Type || !right->Type) pc_.Fatal(kErrTypeConflict);
  MatchSetConstant(left, right);
  // These are the operators of this level that can be overloaded. tkPreChar has no built-in
  // meaning, so it is an error when no routine is found.
  if (op == tkTimes || op == tkSlash || op == tkPreChar) {
    if (IdentRecord *routine = pc_.symbols.FindOperator(OperatorFlag(op, false), left->Type, right->Type))
      return BuildOperatorCall(routine, left, right);
    if (op == tkPreChar) pc_.Fatal(kErrSyntax);
  }
  if (KindOf(left) == tyVariant || KindOf(right) == tyVariant) {
    CompareTypes(left->Type, right->Type, pc_.diag());
    return MakeVariantOperation(op, left, right);
  }
  CompareTypes(left->Type, right->Type, pc_.diag());
  // Kept before the operands are widened, for the range check at the end.
  TypeRecord *original = left->Type;
  TypeRecord *result = nullptr;
  int lk = KindOf(left), rk = KindOf(right);
  if (IsIntegerKind(lk)) {
    // The slash gives Extended even for two integers; the integer quotient is DIV.
    if (IsRealKind(rk) || op == tkSlash) {
      if (op != tkTimes && op != tkSlash) pc_.Fatal(kErrTypeConflict);
      result = pc_.std.extended;
      if (rk == tyCurrency) right = Unscale(right);
    } else {
      left = TermInteger(op, left, right, result);
    }
  } else if (IsBooleanKind(lk)) {
    if (op != tkAnd && op != tkXor) pc_.Fatal(kErrTypeConflict);
    pc_.sizes.MakeSameSize(left, right);
    result = pc_.std.boolean;
  } else if (IsRealKind(lk)) {
    if (op != tkTimes && op != tkSlash) pc_.Fatal(kErrTypeConflict);
    // Currency results from two Currency operands alone. Mixed with another real type, the
    // Currency side is unscaled and the result is Extended.
    result = lk == tyCurrency && rk == tyCurrency ? pc_.std.currency : pc_.std.extended;
    if (result != pc_.std.currency) ScaleCurrency(left, right);
  } else if (lk == tySet) {
    if (op != tkTimes) pc_.Fatal(kErrTypeConflict);
    return TermSet(left, right);
  } else {
    pc_.Fatal(kErrTypeConflict);
  }
  return FinishTerm(op, left, right, result, original);
}

// ---- simple expression ----------------------------------------------------

ParseNode *ExprParser::ParseSimpleExpression() {
  NestingGuard guard(*this);
  ParseNode *left = ParseTerm();
  while (IsAddOperator(pc_.tok())) {
    int32_t op = pc_.tok();
    pc_.next();
    ParseNode *right = ParseTerm();
    left = ApplyAddOperator(op, left, right);
  }
  return left;
}

// String operands of '+': the result is STRING for a Char left operand,
// else the left operand's type, ANSISTRING when the right one is.
ParseNode *ExprParser::AddString(ParseNode *left, ParseNode *right) {
  TypeRecord *result = IsCharNode(left) ? pc_.std.string : left->Type;
  if (KindOf(right) == tyAnsiString) result = pc_.std.ansiString;
  // A character array cannot hold a sum, so the result becomes STRING.
  if (IsCharArray(result)) result = pc_.std.string;
  bool bothConst = IsConstLeaf(left) && IsConstLeaf(right);
  if (bothConst) {
    pc_.folder.FoldAdditive(left, right, tkPlus);
    return left;
  }
  // A left operand that is a sum already lies in a temporary, and the right one is appended there:
  // a + b + c needs one temporary, not two. An exception is a sum of another string kind that
  // meets an AnsiString, which moves to a new temporary.
  bool leftIsSum = left->Code == tkStringAdd || left->Code == tkTempStringAssign;
  if (!leftIsSum || (result->Kind == tyAnsiString && KindOf(left) != tyAnsiString))
    left = StoreStringTemp(left, result);
  if (KindOf(right) != result->Kind && (!IsConstLeaf(right) || result->Kind == tyAnsiString))
    right = StoreStringTemp(right, result);
  return Node(tkStringAdd, left, right, result);
}

// Union and difference. As in TermSet, a left operand above 4 bytes is copied unless it is a
// temporary already, so that the operation does not change a variable.
ParseNode *ExprParser::AddSet(int32_t op, ParseNode *left, ParseNode *right) {
  if (op == tkOr) pc_.Fatal(kErrTypeConflict);
  int32_t code = op == tkPlus ? tkSetAdd : tkSetMinus;
  if (IsPureSetConst(left) && IsPureSetConst(right)) {
    pc_.folder.FoldSetOperation(code, left, right);
    return left;
  }
  WidenConstructors(left, right);
  if ((IsSetConst(left) || left->Type->Size > 4) && !IsSetResult(left)) left = StoreSetTemp(left, left->Type);
  return Node(code, left, Pair(tkConst, TypeOperand(left->Type), right), left->Type);
}

// Last step for numbers and Booleans: folds two constants, or builds the node with its conversions
// and range check.
ParseNode *ExprParser::FinishAdd(int32_t op, ParseNode *left, ParseNode *right, TypeRecord *result,
                                 TypeRecord *original) {
  if (IsConstLeaf(left) && IsConstLeaf(right)) {
    pc_.folder.FoldAdditive(left, right, op);
    // Numbers and texts keep the type that folding gave them. So does a negative difference such
    // as 3 - 5, which an unsigned result type could not hold.
    if (left->Code != tkFloatNumber && left->Code != tkStringText && result && !pc_.folder.NegativeDifference())
      left->Type = result;
    return left;
  }
  int rk = result ? result->Kind : tyNone;
  if (rk == tyExtended || rk == tyCurrency) {
    WidenToLongInt(left);
    WidenToLongInt(right);
    // Two Currency values need no correction of the scale: 1.50 + 2.25 is 15000 + 22500 = 37500,
    // which is 3.75.
    return Node(op == tkMinus ? tkFloatMinus : tkFloatAdd, left, right, result);
  }
  int32_t code = op;
  // OR that may stop after the left operand, unless complete evaluation is switched on.
  if (op == tkOr && IsBooleanKind(rk) && !pc_.CompleteBool()) code = tkOrBoolean;
  return RangeCheck(Node(code, left, right, result), original);
}

ParseNode *ExprParser::ApplyAddOperator(int32_t op, ParseNode *left, ParseNode *right) {
  if (!left->Type || !right->Type) pc_.Fatal(kErrTypeConflict);
  if (op != tkOr) {
    if (IdentRecord *routine = pc_.symbols.FindOperator(OperatorFlag(op, false), left->Type, right->Type))
      return BuildOperatorCall(routine, left, right);
  }
  int lk = KindOf(left), rk = KindOf(right);
  // A string and a Char differ in type but may be joined, so they skip the comparison of types.
  bool stringAndChar = (IsStringLike(left->Type) && rk == tyChar) || (lk == tyChar && IsStringLike(right->Type));
  if (!stringAndChar) {
    // Only a single set constant is matched to the other set; two set
    // variables (or two constants) must have compatible types.
    bool oneSetConst = lk == tySet && rk == tySet && IsSetConst(left) != IsSetConst(right);
    if (oneSetConst) MatchSetConstant(left, right);
    else if (!(lk == tyPointer && IsIntegerKind(rk))) CompareTypes(left->Type, right->Type, pc_.diag());
  }
  if (lk == tyVariant || rk == tyVariant) return MakeVariantOperation(op, left, right);
  TypeRecord *original = left->Type;
  TypeRecord *result = nullptr;
  if (IsIntegerKind(lk)) {
    if (IsRealKind(rk)) {
      if (op == tkOr) pc_.Fatal(kErrTypeConflict);
      result = pc_.std.extended;
      if (rk == tyCurrency) right = Unscale(right);
    } else {
      // OR needs equal sizes and no more, while plus and minus can leave the range of narrow
      // operands and so use the widening variant.
      if (op == tkOr) pc_.sizes.MakeSameSize(left, right);
      else pc_.sizes.MakeSameSizeWidened(left, right);
      bool isUnsigned = !IsSignedKind(KindOf(left)) && !IsSignedKind(KindOf(right));
      int size = left->Type->Size;
      // The result is unsigned when both operands are; a single signed one makes it signed.
      result = isUnsigned ? pc_.std.UnsignedOfSize(size) : pc_.std.SignedOfSize(size);
      if (!result) result = left->Type;
    }
  } else if (IsRealKind(lk)) {
    if (op == tkOr) pc_.Fatal(kErrTypeConflict);
    result = lk == tyCurrency && rk == tyCurrency ? pc_.std.currency : pc_.std.extended;
    if (result != pc_.std.currency) ScaleCurrency(left, right);
  } else if (IsBooleanKind(lk)) {
    if (op != tkOr) pc_.Fatal(kErrTypeConflict);
    pc_.sizes.MakeSameSize(left, right);
    result = original;
  } else if (IsStringLike(left->Type) || lk == tyChar) {
    if (op != tkPlus) pc_.Fatal(kErrTypeConflict);
    if (!IsStringLike(right->Type) && rk != tyChar) pc_.Fatal(kErrTypeConflict);
    return AddString(left, right);
  } else if (lk == tySet) {
    return AddSet(op, left, right);
  } else if (lk == tyPointer && left->Code != tkConstant) {
    // An integer offset on a pointer: it is brought to 4 bytes and used without a factor for the
    // size of the element. The result keeps the pointer type, and a constant pointer is not
    // accepted.
    if (!IsIntegerKind(rk) || op == tkOr) pc_.Fatal(kErrTypeConflict);
    right = pc_.sizes.ConvertToSize(4, right);
    return Node(op, left, right, left->Type);
  } else {
    pc_.Fatal(kErrTypeConflict);
  }
  return FinishAdd(op, left, right, result, original);
}

// ---- expression -------------------------------------------------------------

ParseNode *ExprParser::ParseExpressionAfter(ParseNode *first) {
  // For callers that had to read a factor before they knew an expression follows. The current
  // token must be the one behind that factor; the first ParseSignedFactor picks the node up.
  firstFactor_ = first;
  return ParseExpression();
}

ParseNode *ExprParser::ParseExpression() {
  NestingGuard guard(*this);
  ParseNode *left = ParseSimpleExpression();
  int t = pc_.tok();
  // An `if` and not a loop: in a < b < c the second relation is left to the caller, who finds it
  // as the current token.
  if (IsRelation(t)) {
    pc_.next();
    // Tells the parsing of the right operand that a routine name there may be meant as a value of
    // this procedural type. It is cleared after the operand, so that later expressions are not
    // affected.
    if (IsProcKind(KindOf(left))) pc_.expectedProcType = left->Type;
    SourceInput &src = pc_.scanner.Source();
    // Moves to the next character without reading a token, so the test below can tell a bare class
    // name from a cast T(...) or a member T.x.
    src.SkipBlanks();
    ParseNode *right;
    if (KindOf(left) == tyClassRef && pc_.tok() == tkTypDesc && src.Ch() != '(' && src.Ch() != '.') {
      // A class reference compared with a class type name: its address.
      IdentRecord *cls = pc_.sym();
      IdentRecord *referenced = left->Type->ClassIdent;
      if (referenced && referenced->Type && cls->Type) CompareTypes(referenced->Type, cls->Type, pc_.diag());
      right = Node(tkAddrOp, pc_.trees.NewVarNode(cls), nullptr, left->Type);
      pc_.next();
    } else {
      right = ParseSimpleExpression();
    }
    pc_.expectedProcType = nullptr;
    if (!right->Type) pc_.Fatal(kErrTypeConflict);
    return ApplyRelation(t, left, right);
  }
  if (t == tkIn) return ParseInOperand(left);
  if (t == tkIs) return ParseIsOperand(left);
  return left;
}

ParseNode *ExprParser::StringCompare(int32_t op, ParseNode *left, ParseNode *right) {
  for (int side = 0; side < 2; ++side) {
    ParseNode *&a = side == 0 ? left : right;
    ParseNode *b = side == 0 ? right : left;
    // A character array must fit the other side exactly. An array of 5 characters can be compared
    // with 'ABCDE', whereas 'ABC' is a type conflict.
    if (!IsCharArray(a->Type)) continue;
    if (b->Code == tkStringText) {
      if (int64_t(NameLength(b->Text)) != ElementCountOf(a->Type)) pc_.Fatal(kErrTypeConflict);
    } else if (b->Type->Size != a->Type->Size) {
      pc_.Fatal(kErrTypeConflict);
    }
  }
  // A side that is no string, such as a Char, is stored in a temporary of the other side's type,
  // so that both sides reach the comparison as strings.
  if (!IsStringLike(left->Type)) {
    left = KindOf(left) == tyVariant ? StoreVariantTemp(left) : StoreStringTemp(left, right->Type);
    left->Type = right->Type;
  } else if (!IsStringLike(right->Type)) {
    right = KindOf(right) == tyVariant ? StoreVariantTemp(right) : StoreStringTemp(right, left->Type);
    right->Type = left->Type;
  }
  auto sideType = [&](ParseNode *n) { return n->Code == tkStringText ? pc_.std.string : n->Type; };
  ParseNode *cmp = pc_.trees.NewParseNodeCount(UnsignedRelation(op), left, right);
  // The node holds the unsigned relation on the operands, and this pair holds the original
  // operator with both types, where a text constant counts as STRING.
  ParseNode *pair = Pair(op, TypeOperand(sideType(left)), TypeOperand(sideType(right)));
  return Node(tkStringCompare, cmp, pair, pc_.std.boolean);
}

// Just = and <> arrive here, because ApplyRelation refuses the other relations on sets.
ParseNode *ExprParser::SetCompare(int32_t op, ParseNode *left, ParseNode *right) {
  if (IsPureSetConst(left) && IsPureSetConst(right)) {
    pc_.folder.FoldSetOperation(op, left, right);
    return left;
  }
  // A constructor on the left is compared from a temporary of the wider
  // form (a 32-byte one with computed elements cannot be compared directly).
  if (IsSetConst(left) && right->Type->Size > 4) left = StoreSetTemp(left, right->Type);
  else if (IsSetConst(left) && left->Type->Size > 4) left = StoreSetTemp(left, left->Type);
  if (IsSetConst(right) && right->Set && right->Set->HasVariable() && left->Type->Size > 4)
    right = StoreSetTemp(right, left->Type);
  return Node(tkSetCompare, left, Pair(op, TypeOperand(left->Type), right), pc_.std.boolean);
}

// Picks the kind of comparison, and the order of the tests decides: one real operand makes it a
// real comparison, then one signed operand makes it a signed one.
ParseNode *ExprParser::RelationNode(int32_t op, ParseNode *left, ParseNode *right) {
  int lk = KindOf(left), rk = KindOf(right);
  if ((lk == tyVariant) != (rk == tyVariant)) {
    // A Variant against a typed value: the value becomes a Variant too.
    if (lk != tyVariant) left = StoreVariantTemp(left);
    else right = StoreVariantTemp(right);
    lk = rk = tyVariant;
  }
  // Works because the real relations are numbered in the same order as the relation tokens.
  if (IsRealKind(lk) || IsRealKind(rk)) return Node(tkFloatLess + (op - tkLess), left, right, pc_.std.boolean);
  if (IsSignedKind(lk) || IsSignedKind(rk)) return Node(op, left, right, pc_.std.boolean);
  if (IsStringLike(left->Type) || IsStringLike(right->Type)) return StringCompare(op, left, right);
  if (lk == tySet) return SetCompare(op, left, right);
  if (lk == tyVariant && rk == tyVariant) {
    ParseNode *cmp = pc_.trees.NewParseNodeCount(UnsignedRelation(op), left, right);
    return Node(tkVariantCompare, cmp, nullptr, pc_.std.boolean);
  }
  // What remains, such as pointers, characters and unsigned integers, is compared without a sign.
  return Node(UnsignedRelation(op), left, right, pc_.std.boolean);
}

// Checks and adjusts both operands of a relation before RelationNode chooses the form. An
// overloaded operator takes precedence over all of this.
ParseNode *ExprParser::ApplyRelation(int32_t op, ParseNode *left, ParseNode *right) {
  if (!left->Type) pc_.Fatal(kErrTypeConflict);
  if (IdentRecord *routine = pc_.symbols.FindOperator(OperatorFlag(op, false), left->Type, right->Type))
    return BuildOperatorCall(routine, left, right);
  int lk = KindOf(left), rk = KindOf(right);
  if (lk == tySet && rk == tySet) {
    if (op != tkEqual && op != tkNotEqual) pc_.Fatal(kErrTypeConflict);
    // Has to come before CompareTypes, so that a constructor is compared under the set type of the
    // other side.
    MatchSetConstant(left, right);
  }
  bool stringAndChar = (IsStringLike(left->Type) && rk == tyChar) || (lk == tyChar && IsStringLike(right->Type));
  if (!stringAndChar) CompareTypes(left->Type, right->Type, pc_.diag());
  if (IsBooleanKind(lk) && op != tkEqual && op != tkNotEqual) pc_.Fatal(kErrTypeConflict);
  // Reals are left out, because they are compared in floating point whatever their size.
  if (left->Type->Size != right->Type->Size && !IsRealKind(lk) && !IsRealKind(rk))
    pc_.sizes.MakeSameSize(left, right);
  ScaleCurrency(left, right);
  if (IsConstLeaf(left) && IsConstLeaf(right)) {
    // The folder leaves its result in the left node, which still has the operand's type until the
    // next line.
    pc_.folder.FoldComparison(left, right, op);
    left->Type = pc_.std.boolean;
    return left;
  }
  return RelationNode(op, left, right);
}

ParseNode *ExprParser::ParseInOperand(ParseNode *left) {
  if (!IsOrdinal(left->Type)) pc_.Fatal(kErrTypeConflict, "Ordinal expression expected");
  pc_.next();
  ParseNode *right = ParseExpression();
  if (IsSetConst(right)) {
    if (right->Type && right->Type->ElemType) CompareTypes(right->Type->ElemType, left->Type, pc_.diag());
    for (SetElement *e = right->Set ? right->Set->First : nullptr; e; e = e->Next) {
      // An element narrower than the tested value is widened to its size: for a LongInt tested
      // against [b] with a Byte b, b goes to 4 bytes. Wider elements stay as they are.
      if (!e->Expr || !e->Expr->Type || e->Expr->Type->Size >= left->Type->Size) continue;
      e->Expr = pc_.sizes.ConvertToSize(left->Type->Size, e->Expr);
      e->Tree = nullptr;  // rebuilt from the converted node
    }
  } else {
    if (KindOf(right) != tySet) pc_.Fatal(kErrTypeConflict);
    if (right->Type->ElemType) CompareTypes(right->Type->ElemType, left->Type, pc_.diag());
    // For a set that is no constructor, the tested value is passed in 4 bytes.
    left = pc_.sizes.ConvertToSize(4, left);
  }
  return Node(tkIn, left, Pair(tkConst, TypeOperand(right->Type), right), pc_.std.boolean);
}

// The right side is a class name or an expression yielding a class reference. A name becomes a
// tkConst pair, while an expression is taken over as it is.
ParseNode *ExprParser::ParseIsOperand(ParseNode *left) {
  int lk = KindOf(left);
  if (lk != tyClass && lk != tyClassRef) pc_.Fatal(kErrTypeConflict);
  pc_.next();
  ParseNode *right;
  if (pc_.tok() == tkTypDesc) {
    IdentRecord *t = pc_.sym();
    if (!t->Type || t->Type->Kind != tyClass) pc_.Fatal(kErrTypeConflict);
    // The classes must be related, the one an ancestor of the other.
    // Aliases are compared through the identifiers that name the types.
    IdentRecord *own = lk == tyClassRef ? left->Type->ClassIdent : left->Type->TypeIdent;
    if (own && own->Type && own->Type->TypeIdent) own = own->Type->TypeIdent;
    IdentRecord *named = t->Type->TypeIdent ? t->Type->TypeIdent : t;
    // Either direction is allowed, from an ancestor to a descendant or the reverse. Classes on
    // separate branches can never match, so they are refused at compile time.
    if (own && !IsDescendantOf(own, NameText(named->Name), named->UnitNo) &&
        !IsDescendantOf(named, NameText(own->Name), own->UnitNo))
      pc_.Fatal(kErrTypeConflict);
    right = Pair(tkConst, pc_.trees.NewVarNode(t), nullptr);
    pc_.next();
  } else {
    right = ParseExpression();
    if (KindOf(right) != tyClassRef) pc_.Fatal(kErrTypeConflict);
  }
  return Node(tkIs, Pair(tkConst, left, TypeOperand(left->Type)), right, pc_.std.boolean);
}

ParseNode *ExprParser::NegateOperand(ParseNode *operand) {
  if (!operand->Type) pc_.Fatal(kErrTypeConflict);
  // The null right type asks for a unary operator, in line with the separate bit for the sign.
  if (IdentRecord *routine = pc_.symbols.FindOperator(OperatorFlag(tkMinus, true), operand->Type, nullptr))
    return BuildOperatorCall(routine, operand, nullptr);
  int k = KindOf(operand);
  if (IsIntegerKind(k)) {
    // The folder may decline a constant; the negation is then done at run time.
    if (operand->Code == tkConstant && pc_.folder.FoldNegate(operand)) return operand;
    return Node(tkNegate, operand, nullptr, operand->Type);
  }
  if (IsRealKind(k)) {
    if (operand->Code == tkFloatNumber && pc_.folder.FoldNegate(operand)) return operand;
    return Node(tkFloatNegate, operand, nullptr, operand->Type);
  }
  if (k == tyVariant) return MakeVariantOperation(tkNegate, operand, nullptr);
  pc_.Fatal(kErrTypeConflict);
}

// Parses any expression and judges the finished tree, so 2 * 3 + 1 passes because folding has
// reduced it to one constant. The caller chooses the error for anything else.
ParseNode *ExprParser::ParseConstExpression(int error) {
  ParseNode *n = ParseExpression();
  if (IsConstLeaf(n) || IsPureSetConst(n)) return n;
  pc_.Fatal(error);
}

// Stops in front of a relation, so an = behind the constant is left for the caller.
ParseNode *ExprParser::ParseConstSimpleExpression(int error) {
  ParseNode *n = ParseSimpleExpression();
  if (IsConstLeaf(n) || IsPureSetConst(n)) return n;
  pc_.Fatal(error);
}

}  // namespace tv
