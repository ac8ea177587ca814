// An element's byte offset is (index - low) * size, built as
// index * size - low * size.  The constant part need not be computed at run
// time: it joins the displacement of the element's address, which wraps the
// same way the subtraction would.  A size of 2, 4 or 8 is the scale of the
// address instead of a multiplication.
#include "codegen/gen/gen_shared.h"
#include "frontend/scan/tokens.h"
#include "frontend/trees/tree_interface.h"

namespace tv {

CodeNode *SplitConstantOffset(CodeNode *offset, int32_t &constant) {
  uint32_t sum = 0;
  // A shared node's value is kept for its other uses, so it is made whole.
  while (offset && (offset->Code == tkMinus || offset->Code == tkPlus) && !offset->Shared && offset->Uses <= 1 &&
         offset->Left && offset->Right && offset->Right->Code == tkConstant && offset->Type &&
         offset->Type->Size == 4) {
    uint32_t v = uint32_t(offset->Right->Info.value);
    sum = offset->Code == tkMinus ? sum - v : sum + v;
    offset = offset->Left;
  }
  constant = int32_t(sum);
  return offset;
}

CodeNode *SplitScale(CodeNode *offset, int &scale) {
  scale = 1;
  if (!offset || (offset->Code != tkIntTimes && offset->Code != tkUnsignedTimes) || offset->Shared ||
      offset->Uses > 1 || !offset->Left || !offset->Right || offset->Right->Code != tkConstant || !offset->Type ||
      offset->Type->Size != 4 || !offset->Left->Type || offset->Left->Type->Size != 4)
    return offset;
  int32_t v = offset->Right->Info.value;
  if (v != 2 && v != 4 && v != 8) return offset;
  scale = v;
  return offset->Left;
}

}  // namespace tv
