/*
 * Evaluates operators whose operands are constants, working directly on parse nodes. The binary
 * folders sort the operand pair into integer, real, Boolean, textual or set, compute the result,
 * and leave it in `left`, either by changing that node or by pointing `left` at a new one.
 * Integers are held as 32 bits in Value, and the node's type decides whether they are read as
 * signed or unsigned, so the type a fold leaves behind affects the next one. FoldNegate and
 * FoldNot change their node in place and return whether they could fold it.
 */
#include "frontend/sema/fold.h"

#include <cstring>
#include <string>

namespace tv {

namespace {
constexpr size_t kTextMax = 255;

// These tests accept the plain operator token as well as its typed forms, so folding works whether
// or not the operator has been specialised. The slash is not a DIV; it has its own path that gives
// a real result.
bool IsTimes(int32_t op) { return op == tkTimes || op == tkIntTimes || op == tkUnsignedTimes || op == tkFloatTimes; }
bool IsDiv(int32_t op) { return op == tkDiv || op == tkIntDivide || op == tkUnsignedDivide; }
bool IsMod(int32_t op) { return op == tkMod || op == tkIntModulo || op == tkUnsignedModulo; }
bool IsPlus(int32_t op) { return op == tkPlus || op == tkFloatAdd; }
bool IsMinus(int32_t op) { return op == tkMinus || op == tkFloatMinus; }

// Both operands arrive in one type T, so the caller chooses signedness by its casts: -1 < 1 holds
// as int32_t, but as uint32_t it compares 4294967295 with 1 and fails. The default branch serves
// tkNotEqual.
template <class T>
bool Relation(int32_t op, T a, T b) {
  switch (op) {
    case tkLess: return a < b;
    case tkGreater: return a > b;
    case tkLessEqual: return a <= b;
    case tkGreaterEqual: return a >= b;
    case tkEqual: return a == b;
    default: return a != b;
  }
}

// The integer type of the same size and opposite signedness, or a wider
// signed one when the negated value does not fit it.
TypeRecord *NegatedType(const StdTypes &std, const TypeRecord *t, int32_t value) {
  int size = t->Size;
  if (IsSignedKind(t->Kind)) return std.UnsignedOfSize(size);
  TypeRecord *result = std.SignedOfSize(size);
  // Widening doubles the size until the value fits or 4 bytes are reached. Negating an unsigned
  // 1-byte 200 gives -200, which no signed byte holds, so the 2-byte type is taken.
  while (result && (value < result->Low || value > result->High) && result->Size < 4)
    result = std.SignedOfSize(result->Size * 2);
  return result;
}

}  // namespace

bool ConstantFolder::IsInteger(const ParseNode *n) {
  return n->Code == tkConstant && n->Type && IsIntegerKind(n->Type->Kind);
}
bool ConstantFolder::IsReal(const ParseNode *n) { return n->Code == tkFloatNumber; }
bool ConstantFolder::IsBoolean(const ParseNode *n) {
  return n->Code == tkConstant && n->Type && IsBooleanKind(n->Type->Kind);
}
bool ConstantFolder::IsTextual(const ParseNode *n) {
  return n->Code == tkStringText || (n->Code == tkConstant && n->Type && n->Type->Kind == tyChar);
}
// Reads both types without a null test, so call it only after IsInteger has accepted both nodes.
// One signed operand makes the whole operation signed.
bool ConstantFolder::UnsignedPair(const ParseNode *a, const ParseNode *b) {
  return IsUnsignedKind(a->Type->Kind) && IsUnsignedKind(b->Type->Kind);
}

// An unsigned constant above 2147483647 is negative in Value; the cast restores it, so stored bits
// of -1 become 4294967295.0.
long double ConstantFolder::RealOf(const ParseNode *n) {
  if (n->Code == tkFloatNumber) return n->Real;
  if (n->Type && IsUnsignedKind(n->Type->Kind)) return static_cast<long double>(static_cast<uint32_t>(n->Value));
  return static_cast<long double>(n->Value);
}

// For a Char constant the view points into `scratch`, which must outlive it.
std::string_view ConstantFolder::TextOf(const ParseNode *node, char &scratch) {
  if (node->Code == tkStringText) return NameText(node->Text);
  scratch = static_cast<char>(node->Value);
  return std::string_view(&scratch, 1);
}

ParseNode *ConstantFolder::MakeText(std::string_view text, std::string_view what) {
  if (text.size() > kTextMax) diag_.FatalError(kErrConstantRange, what);
  return trees_.NewStringConstNode(names_.Intern(text));
}

// ---- multiplicative ---------------------------------------------------------

void ConstantFolder::FoldIntegerMultiplicative(ParseNode *left, const ParseNode *right, int32_t op) {
  // Unsigned arithmetic makes overflow wrap to 32 bits instead of being undefined: 65536 * 65536
  // gives 0.
  uint32_t a = static_cast<uint32_t>(left->Value), b = static_cast<uint32_t>(right->Value);
  bool isUnsigned = UnsignedPair(left, right);
  uint32_t r = a;
  if (op == tkAnd || op == tkAndBoolean) {
    r = a & b;
  } else if (op == tkXor || op == tkXorBoolean) {
    r = a ^ b;
  } else if (IsTimes(op)) {
    r = a * b;
  } else if (IsDiv(op) || IsMod(op)) {
    // Must stand before the division, as dividing by zero is undefined in C++.
    if (b == 0) diag_.FatalError(kErrDivisionByZero);
    if (isUnsigned) {
      r = IsDiv(op) ? a / b : a % b;
    } else {
      int64_t sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);  // INT_MIN DIV -1 wraps
      r = static_cast<uint32_t>(IsDiv(op) ? sa / sb : sa % sb);
    }
  } else if (op == tkShl) {
    // Only the low five bits of the count are used, since C++ leaves shifts by 32 or more
    // undefined: 1 SHL 33 gives 2.
    r = a << (b & 31);
  } else if (op == tkShr) {
    r = a >> (b & 31);  // logical, as the generated SHR
  }
  left->Value = static_cast<int32_t>(r);
}

// An integer `left` cannot hold the result, so it is replaced by a new float node: 7 / 2 becomes
// 3.5. That is why `left` is passed by reference.
void ConstantFolder::FoldRealMultiplicative(ParseNode *&left, const ParseNode *right, int32_t op) {
  long double b = RealOf(right);
  if (op == tkSlash && b == 0.0L) diag_.FatalError(kErrDivisionByZero);
  long double a = RealOf(left);
  long double r = op == tkSlash ? a / b : a * b;
  if (left->Code == tkFloatNumber) {
    left->Real = r;
  } else {
    left = trees_.NewFloatConstNode(r);
  }
}

void ConstantFolder::FoldMultiplicative(ParseNode *&left, ParseNode *right, int32_t op) {
  if (IsInteger(left) && IsInteger(right)) {
    if (op == tkSlash) {
      FoldRealMultiplicative(left, right, op);
      return;
    }
    FoldIntegerMultiplicative(left, right, op);
    return;
  }
  if ((IsInteger(left) || IsReal(left)) && (IsInteger(right) || IsReal(right))) {
    // With a real operand, any other operator leaves `left` unchanged and reports nothing here.
    if (IsTimes(op) || op == tkSlash) FoldRealMultiplicative(left, right, op);
    return;
  }
  if (IsBoolean(left) && IsBoolean(right)) {
    if (op == tkAnd || op == tkAndBoolean) left->Value = (left->Value != 0 && right->Value != 0) ? 1 : 0;
    else if (op == tkXor || op == tkXorBoolean) left->Value = (left->Value ^ right->Value) & 0xFF;
  }
}

// ---- additive ---------------------------------------------------------------

void ConstantFolder::FoldAdditive(ParseNode *&left, ParseNode *right, int32_t op) {
  // Cleared on entry so that the flag describes this call alone and not an earlier subtraction.
  negativeDifference_ = false;
  if (IsInteger(left) && IsInteger(right)) {
    uint32_t a = static_cast<uint32_t>(left->Value), b = static_cast<uint32_t>(right->Value);
    uint32_t r = IsPlus(op) ? a + b : IsMinus(op) ? a - b : a | b;
    // A difference of unsigned constants that goes below zero (5 - 10) is
    // the negative number, not a large unsigned one: it is signed from here
    // on, so (5 - 10) DIV 2 is -2 and (5 - 10) < 0 holds.
    negativeDifference_ = IsMinus(op) && UnsignedPair(left, right) && a < b;
    left->Value = static_cast<int32_t>(r);
    if (negativeDifference_) left->Type = std_.longInt;
    return;
  }
  if ((IsInteger(left) || IsReal(left)) && (IsInteger(right) || IsReal(right))) {
    if (!IsPlus(op) && !IsMinus(op)) return;
    long double r = IsPlus(op) ? RealOf(left) + RealOf(right) : RealOf(left) - RealOf(right);
    if (left->Code == tkFloatNumber) left->Real = r;
    else left = trees_.NewFloatConstNode(r);
    return;
  }
  if (IsBoolean(left) && IsBoolean(right)) {
    left->Value = (left->Value != 0 || right->Value != 0) ? 1 : 0;
    return;
  }
  if (IsTextual(left) && IsTextual(right)) {
    char sl, sr;
    std::string joined(TextOf(left, sl));
    joined += TextOf(right, sr);
    left = MakeText(joined);
  }
}

// ---- comparisons ------------------------------------------------------------

void ConstantFolder::FoldComparison(ParseNode *&left, ParseNode *right, int32_t op) {
  // Stays false when no operand pair below matches, which yields a FALSE constant.
  bool result = false;
  if (IsInteger(left) && IsInteger(right)) {
    if (UnsignedPair(left, right))
      result = Relation(op, static_cast<uint32_t>(left->Value), static_cast<uint32_t>(right->Value));
    else
      result = Relation(op, left->Value, right->Value);
  } else if ((IsInteger(left) || IsReal(left)) && (IsInteger(right) || IsReal(right))) {
    result = Relation(op, RealOf(left), RealOf(right));
  } else if (IsBoolean(left) && IsBoolean(right)) {
    result = Relation(op, left->Value & 0xFF, right->Value & 0xFF);
  } else if (IsTextual(left) && IsTextual(right) && (left->Code == tkStringText || right->Code == tkStringText)) {
    char sl, sr;
    std::string_view a = TextOf(left, sl), b = TextOf(right, sr);
    size_t n = a.size() < b.size() ? a.size() : b.size();
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    // When the common part is equal, the shorter text is the smaller: 'AB' < 'ABC'.
    if (c == 0) c = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    result = Relation(op, c, 0);
  } else if (left->Code == tkConstant && right->Code == tkConstant) {
    // Char, enumeration, pointer constants: by their ordinal values.
    result = Relation(op, static_cast<uint32_t>(left->Value), static_cast<uint32_t>(right->Value));
  }
  ParseNode *n = trees_.NewConstNode(result ? 1 : 0);
  n->Type = std_.boolean;
  left = n;
}

// ---- sets -------------------------------------------------------------------

void ConstantFolder::FoldSetOperation(int32_t op, ParseNode *&left, ParseNode *right) {
  // One bit for each value 0..255. Value 37 sets bit 5 of word 1; duplicates set the same bit
  // again, and a null set counts as empty.
  uint32_t a[8] = {}, b[8] = {};
  auto fill = [](uint32_t *bits, const SetConstructor *set) {
    for (uint32_t i = 0; set && i < set->Count; ++i) {
      uint32_t v = static_cast<uint32_t>(set->Values[i]);
      bits[(v / 32) & 7] |= 1u << (v & 31);
    }
  };
  fill(a, left->Set);
  fill(b, right->Set);
  if (op == tkEqual || op == tkNotEqual) {
    bool same = std::memcmp(a, b, sizeof a) == 0;
    // True when the wanted and the found equality agree: for tkNotEqual, differing sets give false
    // == false, hence 1.
    ParseNode *n = trees_.NewConstNode((op == tkEqual) == same ? 1 : 0);
    n->Type = std_.boolean;
    left = n;
    return;
  }
  for (int i = 0; i < 8; ++i) {
    if (op == tkSetAdd) a[i] |= b[i];
    else if (op == tkSetMul) a[i] &= b[i];
    else if (op == tkSetMinus) a[i] &= ~b[i];
    else diag_.FatalError(kErrTypeConflict);
  }
  SetConstructor *result = trees_.NewSetConstructor();
  // Rebuilds the value list in ascending order without duplicates: [3, 1] + [3] becomes 1, 3.
  for (int v = 0; v < 256; ++v)
    if (a[v / 32] & (1u << (v & 31))) trees_.AddSetValue(*result, v);
  ParseNode *n = trees_.NewSetConstNode(result);
  n->Type = left->Type;
  left = n;
}

// ---- unary --------------------------------------------------------------------

bool ConstantFolder::FoldNegate(ParseNode *node) {
  if (IsInteger(node)) {
    // Subtracting from unsigned zero avoids signed overflow; the lowest 32-bit integer negates to
    // itself.
    node->Value = static_cast<int32_t>(0u - static_cast<uint32_t>(node->Value));
    // NegatedType needs the value already negated. If it finds no type, the node keeps its old
    // one.
    if (TypeRecord *t = NegatedType(std_, node->Type, node->Value)) node->Type = t;
    return true;
  }
  if (IsReal(node)) {
    node->Real = -node->Real;
    return true;
  }
  return false;
}

// Picks the type by value alone: 255 is a byte, 256 a word, 65536 a longWord.
TypeRecord *ConstantFolder::LiteralTypeOf(int32_t value) const {
  if (value < 0) return std_.longInt;
  if (value <= 255) return std_.byte;
  if (value <= 65535) return std_.word;
  return std_.longWord;
}

bool ConstantFolder::FoldNot(ParseNode *node) {
  if (IsInteger(node)) {
    node->Value = ~node->Value;
    // The complement of an unsigned constant lies outside its type: it is
    // typed as a literal of its value would be (a negative one LongInt),
    // so that DIV, MOD and comparisons see the value the bits stand for.
    if (IsUnsignedKind(node->Type->Kind)) node->Type = LiteralTypeOf(node->Value);
    return true;
  }
  if (IsBoolean(node)) {
    // Any nonzero value counts as true, so 255 becomes 0.
    node->Value = node->Value == 0 ? 1 : 0;
    return true;
  }
  return false;
}

}  // namespace tv
