// Constant folding: an operator whose operands are both constants is
// evaluated at compile time.  No node is built for it; the left operand's
// node is changed in place or replaced by a new constant node.
//
// Integer constants fold in 32-bit arithmetic as generated code computes
// it: DIV, MOD and the relations are unsigned when neither operand has a
// signed type (so $FFFFFFFF DIV 2 = $7FFFFFFF), SHR is a logical shift.
// Texts keep an explicit length, so #0 is a character like any other.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/diag.h"
#include "frontend/scan/names.h"
#include "frontend/trees/trees.h"
#include "frontend/sema/types.h"

namespace tv {

class ConstantFolder {
 public:
  ConstantFolder(TreeBuilder &trees, const StdTypes &std, Diagnostics &diag, NameTable &names)
      : trees_(trees), std_(std), diag_(diag), names_(names) {}

  // AND, XOR, *, DIV, MOD, SHL, SHR, /, 84..89, 124.
  void FoldMultiplicative(ParseNode *&left, ParseNode *right, int32_t op);
  // +, -, OR, 126, 127.
  void FoldAdditive(ParseNode *&left, ParseNode *right, int32_t op);
  // The last FoldAdditive made an unsigned difference negative (its result
  // is a LongInt then, whatever the operand types).
  bool NegativeDifference() const { return negativeDifference_; }
  // 53..58; the left node becomes a BOOLEAN Constant.
  void FoldComparison(ParseNode *&left, ParseNode *right, int32_t op);
  // =, <>, 162, 163, 164 on two set constants without variable elements.
  void FoldSetOperation(int32_t op, ParseNode *&left, ParseNode *right);
  // Unary minus of a Constant or Float number; false when not folded.
  bool FoldNegate(ParseNode *node);
  // NOT of an integer or Boolean Constant; false when not folded.
  bool FoldNot(ParseNode *node);
  // The type an integer literal of this value has (negative: LongInt).
  TypeRecord *LiteralTypeOf(int32_t value) const;

  // The text a constant stands for in a concatenation (String Text, or a
  // Char Constant as one character).
  static std::string_view TextOf(const ParseNode *node, char &scratch);
  // A String Text node of `text` (at most 255 characters, else fatal
  // error 93 with `what`).
  ParseNode *MakeText(std::string_view text, std::string_view what = "string constant too long");

 private:
  void FoldIntegerMultiplicative(ParseNode *left, const ParseNode *right, int32_t op);
  void FoldRealMultiplicative(ParseNode *&left, const ParseNode *right, int32_t op);
  static long double RealOf(const ParseNode *node);
  static bool IsInteger(const ParseNode *n);
  static bool IsReal(const ParseNode *n);
  static bool IsBoolean(const ParseNode *n);
  static bool IsTextual(const ParseNode *n);
  static bool UnsignedPair(const ParseNode *a, const ParseNode *b);

  TreeBuilder &trees_;
  const StdTypes &std_;
  Diagnostics &diag_;
  NameTable &names_;
  bool negativeDifference_ = false;
};

}  // namespace tv
