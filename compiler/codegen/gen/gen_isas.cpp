// The class operators IS and AS: the instance and the class are pushed
// and a run-time check decides; IS answers in ZF, AS passes the instance
// through or ends the program.
#include "codegen/gen/gen.h"
#include "frontend/sema/types.h"

namespace tv {

void CodeGenerator::PushClassOperand(OperandRecord &op, const char *error) {
  if (op.ValueKind == okCondition) ConditionToRegister(op);
  if (op.ValueKind == okRegister) {
    as_.EmitR(mnPUSH, RegOf(op));
  } else if (op.ValueKind >= okMemory && op.ValueKind <= okCompMemory) {
    MemOperand m = op.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
  } else {
    Internal(error);
  }
}

void CodeGenerator::GenISAS(CodeNode *node, OperandRecord &out) {
  CodeNode *pair = node->Left, *target = node->Right;
  OperandRecord instance;
  GenExpression(pair->Left, instance);
  PushClassOperand(instance, "GenISAS error 1");
  bool isAs = node->Code == tkAs;
  if (!isAs) FreeOperand(instance);
  if (target->Code == tkConst && !target->Right && target->Left && target->Left->Info.ident) {
    as_.EmitOpNamedLabel(mnPUSH, VmtLabel(target->Left->Info.ident));
  } else {
    OperandRecord cls;
    GenExpression(target, cls);
    PushClassOperand(cls, "GenISAS error 2");
    FreeOperand(cls);
  }
  if (isAs) {
    as_.EmitCallLabelKeep("SYSTEM.CHECK_AS");
    out = instance;
    return;
  }
  const TypeRecord *t = pair->Right ? pair->Right->Type : nullptr;
  as_.EmitCallLabelKeep(t && t->Kind == tyClassRef ? "SYSTEM.CHECK_IS_CLASS" : "SYSTEM.CHECK_IS");
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = tkEqual;
}

}  // namespace tv
