// File items the READ and WRITE generators hand over: a string item of a
// READ arrives in the item string and is copied, cut to the target's
// declared length, into the target.
#include "codegen/gen.h"

namespace tv {

void CodeGenerator::CopyReadString(CodeNode *itemString, CodeNode *target) {
  OperandRecord s;
  GenLValue1(itemString, s);
  PushAddress(s.Location);
  OperandRecord t;
  GenLValue1(target, t);
  PushAddress(t.Location);
  int32_t size = target->Type ? target->Type->Size : 256;
  as_.EmitI(mnPUSH, size > 1 && size <= 256 ? size - 1 : 255, 4);
  as_.EmitCallLabelKeep("SYSTEM.!STRCOPY");
}

}  // namespace tv
