// Where values live: sizes of array and string types still open, the
// frame of a routine (parameters above the frame base, locals below it),
// and the size conversions that make the operands of an operation equally
// wide.
//
// Frame picture for the default order (addresses grow upwards): the first
// parameter ... the last parameter, the hidden words (result pointer,
// outer-frame link), the return address at base + 4, the saved frame base
// at base + 0, then the locals and the copies of big value parameters.
#pragma once

#include <cstdint>

#include "support/diag.h"
#include "frontend/trees/trees.h"
#include "frontend/sema/types.h"

namespace tv {

// Sizes an array or ShortString type whose size is still -1.
void TypLocation(TypeRecord *type, Diagnostics &diag);

// Big types are passed by reference and returned through a hidden buffer.
bool IsBigType(const TypeRecord *type);
// A value parameter of this type arrives as the address of the caller's
// value (the callee copies it into its frame): every structured value,
// whatever its size, and every value larger than 4 bytes.
bool ValueParamPassedByAddress(const TypeRecord *type);
// Functions of this result type receive a hidden result pointer.
bool HasBigResult(const TypeRecord *resultType);

// Lays out the parameters and locals of `routine` (its Locals table):
// Value = parameter area size, Value2 = local area size; per variable
// Value = offset from the frame base, Locals.word = its size in the
// frame, Value2 = the offset of a value parameter's local copy.
void LayoutFrame(IdentRecord *routine, Diagnostics &diag);

// Size conversions (node codes 78 to 83).
class SizeConverter {
 public:
  SizeConverter(TreeBuilder &trees, const StdTypes &std) : trees_(trees), std_(std) {}
  // Makes an integer operand `size` bytes wide.
  ParseNode *ConvertToSize(int size, ParseNode *node);
  // Widens the narrower integer operand to the other's size.
  void MakeSameSize(ParseNode *&left, ParseNode *&right);
  // Addition and subtraction: 1- and 2-byte operands are first widened to
  // twice their size, so that sums are computed one size wider.
  void MakeSameSizeWidened(ParseNode *&left, ParseNode *&right);

 private:
  TreeBuilder &trees_;
  const StdTypes &std_;
};

}  // namespace tv
