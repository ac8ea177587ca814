// Standard routines of real numbers: the math functions (a value in ST(0)
// to a run-time routine), WRITE items of reals, READ into reals, STR of
// integers and reals into a short string, TOSTR, and VAL.
#include <string>

#include "codegen/gen/gen.h"
#include "frontend/trees/trees.h"
#include "frontend/trees/std_ids.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

constexpr int32_t kFirstMath = kStdSin, kLastMath = kStdLb;

const char *const kMathRoutines[] = {
    "SYSTEM.!SIN",   "SYSTEM.!COS",  "SYSTEM.!TAN",   "SYSTEM.!COT",   "SYSTEM.!ARCSIN", "SYSTEM.!ARCCOS",
    "SYSTEM.!ARCTAN", "SYSTEM.!ARCCOT", "SYSTEM.!SINH", "SYSTEM.!COSH", "SYSTEM.!TANH",   "SYSTEM.!COTH",
    "SYSTEM.!FRAC",  "SYSTEM.!ROUND", "SYSTEM.!INT",  "SYSTEM.!TRUNC", "SYSTEM.!SQR",   "SYSTEM.!SQRT",
    "SYSTEM.!EXP",   "SYSTEM.!LN",   "SYSTEM.!LG",    "SYSTEM.!LB",
};
static_assert(sizeof kMathRoutines / sizeof *kMathRoutines == kLastMath - kFirstMath + 1);

bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }


const TypeRecord *TypeOfOperand(const CodeNode *typeNode) {
  return typeNode && typeNode->Info.ident ? typeNode->Info.ident->Type : nullptr;
}

// The list element k (0 first) of a chain built of pair nodes.
CodeNode *Nth(CodeNode *list, int k) {
  for (; list && k > 0; --k) list = list->Right;
  return list;
}

struct RealRoutine {
  const char *shortForm;
  const char *ansiForm;
};

RealRoutine StrRoutineOf(int kind) {
  switch (kind) {
    case tySingle: return {"SYSTEM.!REAL2STR", "SYSTEM.REAL2ANSISTR"};
    case tyReal: return {"SYSTEM.!DOUBLE2STR", "SYSTEM.DOUBLE2ANSISTR"};
    case tyComp: return {"SYSTEM.!COMP2STR", "SYSTEM.COMP2ANSISTR"};
    case tyCurrency: return {"SYSTEM.!CURRENCY2STR", "SYSTEM.CURRENCY2ANSISTR"};
    default: return {"SYSTEM.!EXTENDED2STR", "SYSTEM.EXTENDED2ANSISTR"};
  }
}

RealRoutine ValRoutineOf(const TypeRecord *t) {
  int k = t ? t->Kind : 0;
  switch (k) {
    case tySingle: return {"SYSTEM.!STR2REAL", "SYSTEM.ANSISTR2REAL"};
    case tyReal: return {"SYSTEM.!STR2DOUBLE", "SYSTEM.ANSISTR2DOUBLE"};
    case tyExtended: return {"SYSTEM.!STR2EXTENDED", "SYSTEM.ANSISTR2EXTENDED"};
    case tyComp: return {"SYSTEM.!STR2COMP", "SYSTEM.ANSISTR2COMP"};
    case tyCurrency: return {"SYSTEM.!STR2CURRENCY", "SYSTEM.ANSISTR2CURRENCY"};
    default: break;
  }
  if (!IsIntegerKind(k)) return {nullptr, nullptr};
  if (t->Size == 1) return {"SYSTEM.!STR2BYTE", "SYSTEM.ANSISTR2BYTE"};
  if (t->Size == 2) return {"SYSTEM.!STR2WORD", "SYSTEM.ANSISTR2WORD"};
  return {"SYSTEM.!STR2LONG", "SYSTEM.ANSISTR2LONG"};
}

}  // namespace

// A Currency holds its value times 10000: ST(0) becomes the stored form
// (`toStored`) or the value.
void CodeGenerator::CurrencyScale(bool toStored) {
  as_.EmitCoproLabel(mnFLD, int32_t(module_.trees->FloatConstLabel(10000.0L)));
  as_.EmitCoproSTST(toStored ? mnFMULP : mnFDIVRP, 1, 0);
}

bool CodeGenerator::IsMathFunction(int32_t id) { return id >= kFirstMath && id <= kLastMath; }

void CodeGenerator::GenMathFunction(int32_t id, CodeNode *arg, OperandRecord &out) {
  GenExpression(arg, out);
  if (out.ValueKind == okCondition) ConditionToRegister(out);
  GenLoadFloat(out, arg->Type);
  if (arg->Type && arg->Type->Kind == tyCurrency) CurrencyScale(false);
  uint32_t mask = SaveLiveRegisters();
  as_.EmitCallLabel(kMathRoutines[id - kFirstMath]);
  if (id == kStdRound || id == kStdTrunc) {
    --Proc().fpuDepth;
    MakeRegister(out, rEAX);
    SetCallResultRegs(mask, rEAX, &out);
    return;
  }
  SetCallResultRegs(mask, rNone, nullptr);
  out = OperandRecord{};
  out.ValueKind = okFpuTop;
  out.ValueSize = 10;
  out.Location.Disp = 1;
}

// A real WRITE item: the value in ST(0), then the width and the decimals.
void CodeGenerator::WriteRealItem(const TypeRecord *t, CodeNode *value, CodeNode *format, bool toFile) {
  OperandRecord op;
  GenExpression(value, op);
  GenLoadFloat(op, value->Type);
  CodeNode *width = format && format->Code == tkConst ? format->Left : format;
  CodeNode *decimals = format && format->Code == tkConst ? format->Right : nullptr;
  PushWriteWidth(width, true, false);
  PushWriteWidth(decimals, true, true);
  bool comp = t->Kind == tyComp, currency = t->Kind == tyCurrency;
  const char *name = comp       ? (toFile ? "SYSTEM.WRITECOMPTEXT" : "SYSTEM.!WRITECOMP")
                     : currency ? (toFile ? "SYSTEM.WRITECURRENCYTEXT" : "SYSTEM.!WRITECURRENCY")
                                : (toFile ? "SYSTEM.WRITEEXTENDEDTEXT" : "SYSTEM.!WRITEEXTENDED");
  IoCall(name);
  --Proc().fpuDepth;
}

// The item string of a READ converted into a real target.
void CodeGenerator::ReadRealItem(CodeNode *value, CodeNode *itemString) {
  OperandRecord s, target;
  GenLValue1(itemString, s);
  PushAddress(s.Location);
  IoCall("SYSTEM.CONVERTSTR2EXTENDED");
  ++Proc().fpuDepth;
  as_.Registers().ReleaseAllRegs();
  if (value->Type && value->Type->Kind == tyCurrency) CurrencyScale(true);
  GenLValue1(value, target);
  StoreFloat(target);
}

void CodeGenerator::PushStrValue(OperandRecord &op) {
  if (op.ValueKind == okRegister) {
    as_.EmitR(mnPUSH, FamilyOf(op.Location.Reg));
    as_.Registers().FreeReg(op.Location.Reg);
  } else if (op.ValueKind == okImmediate) {
    as_.EmitI(mnPUSH, op.Location.Reg, 4);
  } else if (op.ValueKind == okFloatConst) {
    as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
  } else if (IsMemory(op) && op.ValueKind != okFloatMemory && op.ValueSize <= 4) {
    MemOperand m = op.Location;
    m.Size = 4;
    if (op.ValueSize < 4) {
      // A narrow integer is widened so that the routine reads a dword.
      m.Size = op.ValueSize;
      FreeOperand(op);
      RegNo r = NewReg(4);
      as_.EmitRM(op.ValueKind == okMemory && op.ValueSize < 4 ? mnMOVSX : mnMOV, r, m);
      as_.EmitR(mnPUSH, r);
      as_.Registers().FreeReg(r);
      return;
    }
    as_.EmitM(mnPUSH, m);
    FreeOperand(op);
  } else if (IsMemory(op)) {
    PushAddress(op.Location);
  } else {
    Internal("Fatal STR error");
  }
}

// STR (value[:width[:decimals]], destination) and TOSTR (the destination
// is a temporary that becomes the result).
void CodeGenerator::GenStrConversion(CodeNode *node, OperandRecord &out, bool isFunction) {
  CodeNode *args = node->Right;
  const TypeRecord *t = TypeOfOperand(args ? args->Left : nullptr);
  bool real = t && IsRealKind(t->Kind);
  CodeNode *last = Nth(args, real ? 3 : 2);
  CodeNode *dest = last ? last->Right : nullptr;
  if (!t || !dest) Internal("Fatal STR error");
  bool ansi = IsAnsiDest(dest);
  if (NeedsStrBlock(dest)) as_.EmitRI(mnSUB, rESP, 256);
  // A computed real for an AnsiString goes through a slot reserved here,
  // above the arguments.
  if (ansi && real) as_.EmitRI(mnSUB, rESP, 12);
  if (real) StrOfReal(args, t, dest, ansi);
  else StrOfInteger(args, t, dest, ansi);
  if (ansi && real) as_.EmitRI(mnADD, rESP, 12);
  if (isFunction) GenLValue1(dest, out);
}

// (type, width, decimals, value): the width and decimals, then the value's
// address, or the value in ST(0) when it is computed (for an AnsiString
// stored into the slot above the arguments first).
void CodeGenerator::StrOfReal(CodeNode *args, const TypeRecord *t, CodeNode *dest, bool ansi) {
  CodeNode *value = Nth(args, 3)->Left;
  for (int k : {1, 2}) {
    OperandRecord w;
    GenExpression(Nth(args, k)->Left, w);
    PushStrValue(w);
  }
  OperandRecord v;
  GenExpression(value, v);
  RealRoutine r = StrRoutineOf(v.ValueKind == okFloatConst ? tyExtended : t->Kind);
  if (v.ValueKind == okFloatMemory && v.ValueSize == 4) {
    r = StrRoutineOf(tySingle);
  } else if (v.ValueKind == okFloatMemory && v.ValueSize == 8) {
    r = StrRoutineOf(tyReal);
  } else if (v.ValueKind == okRegister || v.ValueKind == okImmediate || v.ValueKind == okMemory) {
    GenLoadFloat(v, value->Type);
  }
  bool popped = v.ValueKind == okFpuTop;
  if (popped && t->Kind == tyCurrency) CurrencyScale(false);
  const char *routine = ansi ? r.ansiForm : r.shortForm;
  if (popped && ansi) {
    // width and decimals lie between ESP and the slot
    as_.EmitCoproM(mnFSTP, FpuMemory(rESP, 8, 10));
    --Proc().fpuDepth;
    RegNo a = NewReg(4);
    as_.EmitRM(mnLEA, a, MemOperand{nullptr, 4, rESP, 8});
    as_.EmitR(mnPUSH, a);
    as_.Registers().FreeReg(a);
    routine = StrRoutineOf(tyExtended).ansiForm;
    popped = false;
  } else if (popped) {
    routine = "SYSTEM.!EXTENDED2STRREG";
  } else {
    PushStrValue(v);
  }
  CallIntoString(dest, routine, popped ? 8 : 12);
  if (popped) --Proc().fpuDepth;
}

// (type, value, width)
void CodeGenerator::StrOfInteger(CodeNode *args, const TypeRecord *t, CodeNode *dest, bool ansi) {
  OperandRecord v, w;
  GenExpression(Nth(args, 1)->Left, v);
  if (v.ValueKind == okCondition) ConditionToRegister(v);
  PushStrValue(v);
  GenExpression(Nth(args, 2)->Left, w);
  PushStrValue(w);
  bool sign = IsSignedKind(t->Kind);
  const char *routine = ansi ? (sign ? "SYSTEM.LONGINT2ANSISTR" : "SYSTEM.LONGWORD2ANSISTR")
                             : (sign ? "SYSTEM.LONGINT2STR" : "SYSTEM.LONGWORD2STR");
  CallIntoString(dest, routine, 8);
}

// The conversion routines write up to 255 characters: a shorter string
// type gets the text through a 256-byte block reserved on the stack
// before the arguments (`argBytes` of them lie above it), copied with its
// maximum length.
bool CodeGenerator::NeedsStrBlock(const CodeNode *dest) {
  return dest->Type && dest->Type->Kind == tyShortString && dest->Type->Size < 256;
}

bool CodeGenerator::IsAnsiDest(const CodeNode *dest) {
  return dest->Type && dest->Type->Kind == tyAnsiString;
}

void CodeGenerator::CallIntoString(CodeNode *dest, const char *routine, int32_t argBytes) {
  if (!NeedsStrBlock(dest)) {
    OperandRecord d;
    GenLValue1(dest, d);
    PushAddress(d.Location);
    as_.EmitCallLabelKeep(routine);
    return;
  }
  RegNo r = NewReg(4);
  as_.EmitRM(mnLEA, r, MemOperand{nullptr, 4, rESP, argBytes});
  as_.EmitR(mnPUSH, r);
  as_.Registers().FreeReg(r);
  as_.EmitCallLabelKeep(routine);
  as_.EmitR(mnPUSH, rESP);
  OperandRecord d;
  GenLValue1(dest, d);
  PushAddress(d.Location);
  as_.EmitI(mnPUSH, int32_t(dest->Type->Size - 1), 4);
  as_.EmitCallLabelKeep("SYSTEM.!STRCOPY");
  as_.EmitRI(mnADD, rESP, 256);
}

// VAL (s, v, code): the text, the addresses of v and of code.
void CodeGenerator::GenVal(CodeNode *node) {
  // (type, s), ((type, v), code)
  CodeNode *args = node->Right;
  CodeNode *rest = args ? args->Right : nullptr;
  CodeNode *text = args && args->Left ? args->Left->Right : nullptr;
  CodeNode *var = rest && rest->Left ? rest->Left->Right : nullptr;
  CodeNode *code = rest ? rest->Right : nullptr;
  if (!text || !var || !code) Internal("GenVal Error");
  RealRoutine r = ValRoutineOf(var->Type);
  if (!r.shortForm) Internal("GenVal Error");
  bool ansi = text->Type && text->Type->Kind == tyAnsiString;
  OperandRecord s, v, c;
  if (ansi) {
    GenLValue1(text, s);
    PushAddress(s.Location);
  } else {
    GenExpression(text, s);
    PushString(s);
  }
  GenLValue1(var, v);
  PushAddress(v.Location);
  GenLValue1(code, c);
  PushAddress(c.Location);
  as_.EmitCallLabel(ansi ? r.ansiForm : r.shortForm);
}

}  // namespace tv
