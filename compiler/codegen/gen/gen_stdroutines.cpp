// Standard procedures and functions: WRITE/WRITELN and READ/READLN item by
// item, NEW, DISPOSE, INC, DEC, and the ordinal and pointer functions
// computed inline or by one run-time call.
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/trees/std_ids.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

// Gives -1 when the node names no identifier, so the dispatchers can switch on the result without
// a null test of their own.
int32_t StdIdOf(const CodeNode *node) {
  const CodeNode *r = node->Left;
  return r && r->Info.ident ? int32_t(r->Info.ident->Value) : -1;
}

// The items of a WRITE or READ argument chain in source order (the chain
// holds the last item first).
std::vector<CodeNode *> InSourceOrder(CodeNode *chain) {
  // For WRITE(a, b, c) the chain runs c, b, a through Right, with each item in Left; the reversed
  // copy gives a, b, c. A null chain gives an empty vector.
  std::vector<CodeNode *> items;
  for (CodeNode *p = chain; p; p = p->Right) items.push_back(p->Left);
  return std::vector<CodeNode *>(items.rbegin(), items.rend());
}

// The pair of run-time labels for one kind of value: console is called when the statement has no
// file argument, text when it has one. Null labels mean the kind has no routine.
struct WriteRoutine {
  const char *console;
  const char *text;
  MnemonicId widen;  // mnMOVSX, mnMOVZX or mnNichts (an address or a pointer)
};

}  // namespace

// ---- dispatch -----------------------------------------------------------------

void CodeGenerator::StdProcStat(CodeNode *node) {
  switch (StdIdOf(node)) {
    case kStdWriteln: GenWrite(node, true); break;
    case kStdWrite: GenWrite(node, false); break;
    case kStdReadln: GenRead(node, true); break;
    case kStdRead: GenRead(node, false); break;
    case kStdNew: GenNew(node); break;
    case kStdDispose: GenDispose(node); break;
    case kStdInc: GenIncDec(node, true); break;
    case kStdDec: GenIncDec(node, false); break;
    case kStdStr: {
      // The procedure shares its generator with the function form; the last argument tells them
      // apart, and the operand is ignored here.
      OperandRecord unused;
      GenStrConversion(node, unused, false);
      break;
    }
    case kStdVal: GenVal(node); break;
    case kStdInclude: case kStdExclude: GenIncludeExclude(node); break;
    default: Internal("StdProcStat error 1");
  }
  // A procedure leaves no result behind, so registers its generator still holds can be dropped
  // here for all cases at once.
  as_.Registers().ReleaseAllRegs();
}

// The result is left in out and may sit in a register. No general release follows as in
// StdProcStat, because the enclosing expression may hold registers of its own.
void CodeGenerator::StdFuncStat(CodeNode *node, OperandRecord &out) {
  CodeNode *arg = node->Right;
  switch (StdIdOf(node)) {
    case kStdUpCase: return GenUpcase(arg, out);
    case kStdLength: return GenLength(arg, out);
    case kStdLo: return GenLoHi(arg, out, false);
    case kStdHi: return GenLoHi(arg, out, true);
    case kStdHigh: return GenHigh(arg, out);
    case kStdAbs: return GenAbs(arg, out);
    case kStdOdd: return GenOddEven(arg, out, true);
    case kStdEven: return GenOddEven(arg, out, false);
    case kStdAssigned: return GenAssigned(arg, out);
    case kStdConcat: return GenConcat(arg, out);
    case kStdToStr: return GenStrConversion(node, out, true);
    default: break;
  }
  if (IsMathFunction(StdIdOf(node))) return GenMathFunction(StdIdOf(node), arg, out);
  Internal("StdFuncStat error: no code for standard function " + std::to_string(StdIdOf(node)));
}

// A call of a run-time I/O routine under the $I state of its statement.
void CodeGenerator::IoCall(const char *name) {
  // Both halves read the same switch state, so a check prepared before the call is also completed
  // after it.
  IoCheckBefore(sw_.io);
  as_.EmitCallLabel(name);
  IoCheckAfter(sw_.io);
}

// ---- WRITE and WRITELN ------------------------------------------------------------

// The file argument of a WRITE or READ (a pair node in front of the
// items), or null; `args` is left at the items.
CodeNode *CodeGenerator::SplitFileArgument(CodeNode *&args) {
  // A tkConst node in front marks the file. The node returned is itself a pair, and callers find
  // the file variable in its Left.
  if (!args || args->Code != tkConst) return nullptr;
  CodeNode *file = args->Left;
  args = args->Right;
  return file;
}

void CodeGenerator::GenWrite(CodeNode *node, bool line) {
  CodeNode *args = node->Right;
  CodeNode *file = SplitFileArgument(args);
  bool typed = false;
  if (file) {
    OperandRecord f;
    GenLValue1(file->Left, f);
    // The file's address is pushed once and stays on the stack beneath the parameters of each
    // item, so an item's run-time call must leave it in place.
    PushAddress(f.Location);
    typed = file->Left->Type && file->Left->Type->Kind == tyFile;
  }
  for (CodeNode *item : InSourceOrder(args)) {
    if (typed) FileItem(item, true);
    else WriteItem(item, file != nullptr);
    as_.Registers().ReleaseAllRegs();
  }
  // With a typed file no closing call takes the file's address, so a WRITE drops its four bytes
  // itself. For text the closing routine receives the address, and ADD must not follow.
  if (line) IoCall(file ? "SYSTEM.WRITELNTEXT" : "SYSTEM.WRITELINE");
  else if (file && typed) as_.EmitRI(mnADD, rESP, 4);
  else if (file) IoCall("SYSTEM.WRITETEXT");
}

namespace {

// The first match wins, so the specific kinds stand ahead of the signed and unsigned groups. The
// extension must fit the sign: a one-byte -1 is FF and has to become FFFFFFFF through MOVSX, while
// 255 has to become 000000FF through MOVZX. An enumeration is written as its unsigned ordinal.
WriteRoutine WriteRoutineFor(const TypeRecord *t) {
  int k = t ? t->Kind : 0;
  if (IsBooleanKind(k)) return {"SYSTEM.BOOLEANWRITE", "SYSTEM.WRITEBOOLEANTEXT", mnMOVZX};
  if (k == tyChar) return {"SYSTEM.CHARWRITE", "SYSTEM.WRITECHARTEXT", mnMOVZX};
  if (k == tyEnum) return {"SYSTEM.LONGWORDWRITE", "SYSTEM.WRITELONGWORDTEXT", mnMOVZX};
  if (IsSignedKind(k)) return {"SYSTEM.LONGINTWRITE", "SYSTEM.WRITELONGINTTEXT", mnMOVSX};
  if (IsUnsignedKind(k)) return {"SYSTEM.LONGWORDWRITE", "SYSTEM.WRITELONGWORDTEXT", mnMOVZX};
  if (k == tyPointer || k == tyCString) return {"SYSTEM.CSTRWRITE", "SYSTEM.CSTRWRITETEXT", mnNichts};
  if (k == tyArray) return {"SYSTEM.ARRAYWRITE", "SYSTEM.ARRAYWRITETEXT", mnNichts};
  if (k == tyShortString) return {"SYSTEM.STRWRITE", "SYSTEM.STRWRITETEXT", mnNichts};
  if (k == tyAnsiString) return {"SYSTEM.ANSISTRWRITE", "SYSTEM.ANSISTRWRITETEXT", mnNichts};
  if (k == tyVariant) return {"SYSTEM.VARIANTWRITE", "SYSTEM.VARIANTWRITETEXT", mnNichts};
  return {nullptr, nullptr, mnNichts};
}

}  // namespace

void CodeGenerator::WriteItem(CodeNode *item, bool toFile) {
  // Parameters go onto the stack in a fixed order: the value or its address, the width, and for an
  // array its size. The run-time routines depend on that order.
  CodeNode *typed = item->Left;  // (type operand, value)
  CodeNode *width = item->Right;
  CodeNode *value = typed ? typed->Right : nullptr;
  const TypeRecord *t = typed && typed->Left && typed->Left->Info.ident ? typed->Left->Info.ident->Type : nullptr;
  // The type operand decides how the item is written; the value's own type is used only when there
  // is none.
  if (!t && value) t = value->Type;
  if (!value) Internal("PushStrParams error");
  if (t && IsRealKind(t->Kind)) return WriteRealItem(t, value, width, toFile);
  WriteRoutine w = WriteRoutineFor(t);
  // This also catches a null type, for which WriteRoutineFor returns null labels, so t can be
  // dereferenced below.
  if (!w.console) return;
  OperandRecord op;
  int k = t->Kind;
  // A boolean is made into a real byte, since a comparison might otherwise exist only in the
  // flags. Strings, arrays and variants are asked for by address because their routines receive
  // one.
  if (IsBooleanKind(k)) MaterialiseBoolean(value, op, 1);
  else GenExpression(value, op, k == tyCString || k == tyArray || k == tyShortString || k == tyVariant ? Want::Address : Want::Value);
  if (op.ValueKind == okCondition) ConditionToRegister(op);
  // Copied now because the push helpers free the operand, and the variant's place is needed again
  // after the call.
  MemOperand written = op.Location;
  if (w.widen != mnNichts) PushWriteValue(w.widen, op);
  else PushWriteAddress(k, op);
  // A width that comes as a pair has the field width in its Left, and nothing else of it is used
  // for items that are not real.
  PushWriteWidth(width && width->Code == tkConst ? width->Left : width, false, false);
  if (k == tyArray) as_.EmitI(mnPUSH, t->Size, 4);
  IoCall(toFile ? w.text : w.console);
  // Has to wait until after the call, because the routine reads the variant through the address
  // pushed.
  if (k == tyVariant) ReleaseIfVariantTemporary(value, written);
}

// Pushes one 4-byte parameter. For a pointer or an ansi string that is the content of the
// variable, for the other kinds the address of the variable itself.
void CodeGenerator::PushWriteAddress(int kind, OperandRecord &op) {
  if (op.ValueKind == okStringConst) {
    // A string constant has no variable behind it, so the offset of its label is pushed whatever
    // the kind.
    as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
    return;
  }
  if (kind == tyPointer) {
    if (op.ValueKind == okRegister) {
      as_.EmitR(mnPUSH, FamilyOf(op.Location.Reg));
    } else if (op.ValueKind == okImmediate) {
      as_.EmitI(mnPUSH, op.Location.Reg, 4);
    } else if (IsMemory(op)) {
      MemOperand m = op.Location;
      m.Size = 4;
      as_.EmitM(mnPUSH, m);
    } else {
      Internal("PushStrParams error");
    }
    FreeOperand(op);
    return;
  }
  if (!IsMemory(op)) Internal("PushStrParams error");
  // The variable holds only a pointer to the characters, and that pointer is what the routine
  // gets.
  if (kind == tyAnsiString) {
    MemOperand m = op.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
    FreeOperand(op);
    return;
  }
  PushAddress(op.Location);
}

// Each path pushes exactly four bytes and gives the operand's registers back, so the caller has
// nothing to free.
void CodeGenerator::PushWriteValue(MnemonicId widen, OperandRecord &op) {
  if (op.ValueKind == okImmediate) {
    as_.EmitI(mnPUSH, op.Location.Reg, 4);
    return;
  }
  if (op.ValueKind == okRegister) {
    RegNo r = RegOf(op);
    if (RegSize(r) < 4) {
      // Freed before w is requested, so w may be the wide form of the same register. MOVSX EAX,AL
      // is fine, since the source is read before the result is written.
      as_.Registers().FreeReg(r);
      RegNo w = NewReg(4);
      as_.EmitRR(widen, w, r);
      r = w;
    }
    as_.EmitR(mnPUSH, r);
    as_.Registers().FreeReg(r);
    return;
  }
  if (!IsMemory(op)) Internal("StdProcStat error 3");
  MemOperand m = op.Location;
  m.Size = op.ValueSize;
  // The copy in m still names the address registers after they are freed. The next register taken
  // is w, and the load into it reads the address before overwriting it.
  FreeOperand(op);
  // Four bytes can be pushed straight from memory. A smaller value has to be widened in a
  // register, or the push would take in the bytes next to it.
  if (op.ValueSize >= 4) {
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
    return;
  }
  RegNo w = NewReg(4);
  as_.EmitRM(widen, w, m);
  as_.EmitR(mnPUSH, w);
  as_.Registers().FreeReg(w);
}

void CodeGenerator::PushWriteWidth(CodeNode *width, bool isFloat, bool isDecimals) {
  if (!width) {
    // The routines expect a parameter even where the source gives none: 0 as the width of an
    // ordinary item, 23 as the width of a real and 65535 as its decimals.
    as_.EmitI(mnPUSH, isFloat ? (isDecimals ? 65535 : 23) : 0, 4);
    return;
  }
  OperandRecord op;
  GenExpression(width, op);
  if (op.ValueKind != okImmediate && op.ValueKind != okRegister && !IsMemory(op)) Internal("StdProcStat error 2");
  PushWriteValue(mnMOVZX, op);
}

// A typed file's item: its address and size.
void CodeGenerator::FileItem(CodeNode *item, bool write) {
  // The item is the pair (type operand, variable).
  CodeNode *value = item->Code == tkConst ? item->Right : item;
  OperandRecord op;
  // The run-time routine moves the item straight between the file and memory, so an address is
  // required. It is pushed ahead of the size, above the file address left by GenWrite or GenRead.
  GenLValue1(value, op);
  PushAddress(op.Location);
  as_.EmitI(mnPUSH, op.ValueSize, 4);
  IoCall(write ? "SYSTEM.FILEWRITE" : "SYSTEM.FILEREAD");
}

// ---- READ and READLN --------------------------------------------------------------

void CodeGenerator::GenRead(CodeNode *node, bool line) {
  // The items in the chain are preceded by helper variables: a console read has a line buffer and
  // then an item string, a text file only the item string, a typed file neither. They are peeled
  // off in that order before the items are visited.
  CodeNode *args = node->Right;
  CodeNode *file = SplitFileArgument(args);
  bool typed = file && file->Left->Type && file->Left->Type->Kind == tyFile;
  // READLN alone is one call, and READ alone produces no code.
  if (!file && !args) {
    if (line) IoCall("SYSTEM.READLINE");
    return;
  }
  CodeNode *buffer = nullptr, *itemString = nullptr;
  if (file) {
    OperandRecord f;
    GenLValue1(file->Left, f);
    PushAddress(f.Location);
  } else if (args) {
    buffer = args->Left;
    args = args->Right;
    OperandRecord b;
    GenLValue1(buffer, b);
    MemOperand m = b.Location;
    m.Size = 1;
    // Zeroes the buffer's first byte once per statement, ahead of the items, so that they all draw
    // on the same buffer.
    as_.EmitMI(mnMOV, m, 0);
    FreeOperand(b);
  }
  if (!typed && args) {
    itemString = args->Left;
    args = args->Right;
  }
  for (CodeNode *item : InSourceOrder(args)) {
    if (typed) FileItem(item, false);
    else ReadItem(item, file != nullptr, buffer, itemString);
    as_.Registers().ReleaseAllRegs();
  }
  // The file address is still on the stack here. READLN hands it to TEXTREADLF, while READ removes
  // it with ADD. Without a file, a closing call is made only if no items were read.
  if (line && file) IoCall("SYSTEM.TEXTREADLF");
  else if (line && !file && InSourceOrder(args).empty()) IoCall("SYSTEM.READLINE");
  else if (file && !line) as_.EmitRI(mnADD, rESP, 4);
}

// Works in two stages: a run-time call puts the item's text into itemString, and that text is then
// copied or converted into the variable according to its type.
void CodeGenerator::ReadItem(CodeNode *item, bool fromFile, CodeNode *buffer, CodeNode *itemString) {
  CodeNode *value = item->Code == tkConst ? item->Right : item;
  const TypeRecord *t = item->Code == tkConst && item->Left && item->Left->Info.ident ? item->Left->Info.ident->Type
                                                                                      : value->Type;
  int k = t ? t->Kind : 0;
  // The class tells the run-time routine what to look for: 3 for a number, 2 for a single
  // character, 1 for a string.
  int32_t cls = IsIntegerKind(k) || IsRealKind(k) ? 3 : k == tyChar ? 2 : 1;
  bool text = k == tyShortString || k == tyCString || k == tyAnsiString;
  // Tested before the first push, so an item type without code is reported before anything is
  // emitted for it.
  if (!IsIntegerKind(k) && k != tyChar && !text && !IsRealKind(k))
    Internal("ReadItem error: no code for this item type");
  OperandRecord s;
  if (!fromFile) {
    GenLValue1(buffer, s);
    PushAddress(s.Location);
  }
  GenLValue1(itemString, s);
  PushAddress(s.Location);
  as_.EmitI(mnPUSH, cls, 4);
  // With a file its address already lies on the stack from GenRead, so only the item string, the
  // class and the 255 are added. The console form pushes the line buffer first instead.
  if (fromFile) {
    as_.EmitI(mnPUSH, 255, 4);
    IoCall("SYSTEM.TEXTREAD");
  } else {
    IoCall("SYSTEM.GETNEXTSTR");
  }
  // The call's result is in memory, so the operands are addressed anew from here on.
  as_.Registers().ReleaseAllRegs();
  OperandRecord target;
  if (text) {
    GenLValue1(value, target);
    GenLValue1(itemString, s);
    return Assign_Strings(target, s, false);
  }
  if (k == tyChar) {
    GenLValue1(itemString, s);
    MemOperand first = s.Location;
    first.Size = 1;
    // The character sits at offset 1, behind the length byte of the short string.
    first.Disp += 1;
    RegNo r = NewReg(1);
    as_.EmitRM(mnMOV, r, first);
    FreeOperand(s);
    GenLValue1(value, target);
    MemOperand m = target.Location;
    m.Size = 1;
    as_.EmitMR(mnMOV, m, r);
    return;
  }
  if (IsRealKind(k)) return ReadRealItem(value, itemString);
  GenLValue1(itemString, s);
  PushAddress(s.Location);
  IoCall("SYSTEM.CONVERTSTR2LONG");
  // The converted number comes back in EAX. Marking it used keeps GenLValue1 from taking EAX for
  // the target's address and losing the number.
  as_.Registers().MarkUsed(rEAX);
  GenLValue1(value, target);
  MemOperand m = target.Location;
  m.Size = target.ValueSize;
  // The part of EAX stored follows the variable's size: AL for one byte, AX for two.
  as_.EmitMR(mnMOV, m, m.Size == 1 ? rAL : m.Size == 2 ? rAX : rEAX);
}

// ---- NEW, DISPOSE, INC, DEC ----------------------------------------------------------

void CodeGenerator::GenNew(CodeNode *node) {
  CodeNode *arg = node->Right;
  CodeNode *p = arg && arg->Code == tkConst ? arg->Left : arg;
  OperandRecord op;
  GenLValue1(p, op);
  // The address of the pointer variable is pushed, not its value, because GETMEM has to store the
  // new block's address there. A pointer without a target type asks for size 0.
  PushAddress(op.Location);
  const TypeRecord *pt = p->Type;
  const TypeRecord *target = pt && pt->Target ? pt->Target->Type : nullptr;
  as_.EmitI(mnPUSH, target ? target->Size : 0, 4);
  as_.EmitCallLabel("SYSTEM.GETMEM");
}

void CodeGenerator::GenDispose(CodeNode *node) {
  CodeNode *arg = node->Right;
  DisposeBlock(arg && arg->Code == tkConst ? arg->Left : arg);
}

// The block p points to is finalised and freed (p keeps its value).
void CodeGenerator::DisposeBlock(CodeNode *p) {
  // The pointer and the size are pushed once and serve FREEMEM at the end. The finalising call in
  // between pushes only its type information, so it must leave the other two in place.
  if (!p) Internal("StdProcStat error 6");
  OperandRecord op;
  GenExpression(p, op);
  if (IsMemory(op)) {
    MemOperand m = op.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
  } else if (op.ValueKind == okRegister && op.ValueSize == 4) {
    as_.EmitR(mnPUSH, RegOf(op));
  } else {
    Internal("StdProcStat error 6");
  }
  FreeOperand(op);
  const TypeRecord *pt = p->Type;
  const TypeRecord *target = pt && pt->Target ? pt->Target->Type : nullptr;
  as_.EmitI(mnPUSH, target ? target->Size : 0, 4);
  // Only managed targets need finalising before their memory goes, and classes are kept out of it
  // even when managed.
  if (target && target->Managed && target->Kind != tyClass) {
    // For an ansi string or a variant the pointer type's own label is passed, moved on by one
    // byte; other managed targets pass the label of the target type unchanged.
    if (target->Kind == tyAnsiString || target->Kind == tyVariant) {
      RegNo r = NewReg(4);
      as_.EmitRNamedLabel(r, TypeInfoLabel(pt));
      as_.EmitR(mnINC, r);
      as_.EmitR(mnPUSH, r);
      as_.Registers().FreeReg(r);
    } else {
      as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(target));
    }
    as_.EmitCallLabelKeep("SYSTEM.!FREEPOINTERVARIANTANSI");
  }
  as_.EmitCallLabel("SYSTEM.FREEMEM");
}

// The arguments arrive last first, so the step stands ahead of the variable. A missing step is an
// internal error, which means INC(X) must get its step of 1 before it comes here.
void CodeGenerator::GenIncDec(CodeNode *node, bool inc) {
  CodeNode *args = node->Right;
  CodeNode *step = args ? args->Left : nullptr;
  CodeNode *var = args && args->Right ? args->Right->Left : nullptr;
  if (!var || !step) Internal("StdProcStat error 2");
  OperandRecord v, amount;
  GenLValue1(var, v);
  Held h;
  // The step may be an expression with code of its own, so the variable's address is held until it
  // is done.
  Hold(nullptr, v, h);
  GenExpression(step, amount);
  Restore(v, h, &amount);
  MemOperand m = v.Location;
  m.Size = v.ValueSize;
  MnemonicId op = inc ? mnADD : mnSUB;
  if (amount.ValueKind == okImmediate && amount.Location.Reg == 1) as_.EmitM(inc ? mnINC : mnDEC, m);
  else if (amount.ValueKind == okImmediate) as_.EmitMI(op, m, amount.Location.Reg);
  else if (amount.ValueKind == okRegister) as_.EmitMR(op, m, RegOf(amount));
  else if (IsMemory(amount)) {
    {
      // Memory cannot be added to memory, so the amount is loaded first, without touching the
      // registers that address the variable.
      Protect keep(as_.Registers(), v);
      LoadToRegister(amount);
    }
    as_.EmitMR(op, m, RegOf(amount));
  } else Internal("StdProcStat error 2");
  FreeOperand(amount);
  FreeOperand(v);
}

// ---- functions ------------------------------------------------------------------------

void CodeGenerator::GenUpcase(CodeNode *arg, OperandRecord &out) {
  GenExpression(arg, out);
  if (out.ValueKind == okImmediate) {
    // A constant is folded at compile time: 'b' is 98 and becomes 66, 'B'. Values outside 'a' to
    // 'z' only lose the bits above the low byte.
    int32_t c = out.Location.Reg & 0xFF;
    out.Location.Reg = c >= 'a' && c <= 'z' ? c - 32 : c;
    return;
  }
  if (out.ValueKind != okRegister) {
    FreeOperand(out);
    RegNo r = NewReg(1);
    MemOperand m = out.Location;
    m.Size = 1;
    as_.EmitRM(mnMOV, r, m);
    MakeRegister(out, r);
  } else {
    // The subtraction below changes the register, so a value shared with other readers must first
    // be moved to one owned here.
    LoadToOwnRegister(out);
  }
  RegNo r = RegOf(out);
  int32_t done = NewLabel();
  // Only 97 to 122, 'a' to 'z', reach the SUB. The jumps are unsigned, so a character code such as
  // 200 counts as above 122 and stays unchanged.
  as_.EmitRI(mnCMP, r, 97);
  as_.EmitJMP(mnJB, done);
  as_.EmitRI(mnCMP, r, 122);
  as_.EmitJMP(mnJA, done);
  as_.EmitRI(mnSUB, r, 32);
  as_.DefineLocalLabel(done);
}

// Each string kind keeps its length elsewhere: a short string in its first byte, an ansi string in
// front of its characters, and a zero-terminated one nowhere, so that one is counted by a run-time
// call.
void CodeGenerator::GenLength(CodeNode *arg, OperandRecord &out) {
  OperandRecord s;
  GenLValue1(arg, s);
  if (s.ValueKind == okShortStringMemory) {
    FreeOperand(s);
    RegNo r = NewReg(1);
    MemOperand m = s.Location;
    m.Size = 1;
    as_.EmitRM(mnMOV, r, m);
    return MakeRegister(out, r);
  }
  if (s.ValueKind == okAnsiStringMemory) {
    // A join or a function result is a temporary only Length reads: it
    // is released once its length is taken.
    bool temporary = arg->Code == tkStringAdd || arg->Code == tkTempStringAssign || arg->Code == tkFunction;
    // Pushed while the address registers are still valid. The address stays on the stack during
    // the length load as the parameter of the release call below.
    if (temporary) PushAddressKeep(s.Location);
    FreeOperand(s);
    RegNo r = NewReg(4);
    MemOperand m = s.Location;
    m.Size = 4;
    as_.EmitRM(mnMOV, r, m);
    int32_t done = NewLabel();
    as_.EmitRI(mnCMP, r, 0);
    // An empty ansi string is a nil pointer: r is then already 0, the right length, and reading at
    // r - 4 would fault. Otherwise the length is in the four bytes ahead of the characters.
    as_.EmitJMP(mnJE, done);
    as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, r, -4});
    as_.DefineLocalLabel(done);
    // Both branches meet before this call, so an empty temporary takes its address off the stack
    // as well. The length in r has to survive it.
    if (temporary) as_.EmitCallLabelKeep("SYSTEM.!FREEANSI");
    return MakeRegister(out, r);
  }
  if (s.ValueKind != okCStringMemory) Internal("StdFuncStat Error 2");
  RegisterFile &regs = as_.Registers();
  // EAX is saved only for another owner: the string's own address
  // registers are free once the address is pushed.
  FreeOperand(s);
  // A part in use is enough: an owner of AL or AH would lose its value just as an owner of EAX
  // would.
  bool saved = regs.IsUsed(rEAX) || regs.IsUsed(rAX) || regs.IsUsed(rAL) || regs.IsUsed(rAH);
  if (saved) as_.EmitR(mnPUSH, rEAX);
  PushAddressKeep(s.Location);
  // Called with the flushing form: the cache must not keep an old EAX.
  as_.EmitCallLabel("SYSTEM.!PCHARLENGTH");
  if (saved) {
    // EAX is still marked as used, so r is a different register. The length must move there before
    // POP brings the old EAX back.
    RegNo r = NewReg(4);
    as_.EmitRR(mnMOV, r, rEAX);
    as_.EmitR(mnPOP, rEAX);
    return MakeRegister(out, r);
  }
  regs.MarkUsed(rEAX);
  MakeRegister(out, rEAX);
}

void CodeGenerator::GenLoHi(CodeNode *arg, OperandRecord &out, bool hi) {
  GenExpression(arg, out);
  if (out.ValueKind == okImmediate) {
    uint32_t v = uint32_t(out.Location.Reg);
    // A four-byte constant is split at bit 16, others at bit 8: $12345678 gives HI $1234 and LO
    // $5678, while a two-byte $1234 gives $12 and $34.
    int half = arg->Type && arg->Type->Size == 4 ? 16 : 8;
    out.Location.Reg = int32_t(hi ? (v >> half) & ((1u << half) - 1) : v & ((1u << half) - 1));
    return;
  }
  if (out.ValueKind == okRegister) {
    RegNo r = RegOf(out);
    int size = RegSize(r);
    if (size == 1) Internal("StdFuncStat Error 3");
    // Only half of the register is kept as the result, so it must not belong to another reader of
    // the full value.
    LoadToOwnRegister(out);
    r = RegOf(out);
    if (!hi) return MakeRegister(out, ShrinkReg(r, size / 2));
    RegNo h = as_.HighReg(r);
    // HI of a word register: its low byte goes back (see ShrinkReg).
    if (size == 2 && h == r + 12 && !HeldElsewhere(r, nullptr)) as_.Registers().FreeReg(r + 8);
    return MakeRegister(out, h);
  }
  if (!IsMemory(out)) Internal("StdFuncStat Error 3");
  // The size is that of one half. The low half comes first in memory, so for a four-byte value LO
  // reads the word at offset 0 and HI the word at offset 2.
  int size = out.ValueSize == 4 ? 2 : 1;
  FreeOperand(out);
  MemOperand m = out.Location;
  m.Size = size;
  if (hi) m.Disp += size;
  RegNo r = NewReg(size);
  as_.EmitRM(mnMOV, r, m);
  MakeRegister(out, r);
}

void CodeGenerator::GenHigh(CodeNode *arg, OperandRecord &out) {
  // No load is emitted; the result is a memory operand four bytes past the argument's address,
  // where the upper bound must be stored.
  GenLValue1(arg, out);
  out.Location.Disp += 4;
  out.ValueKind = okMemory;
  out.ValueSize = 4;
  out.Location.Size = 4;
}

void CodeGenerator::GenAbs(CodeNode *arg, OperandRecord &out) {
  GenExpression(arg, out);
  if (out.ValueKind == okFpuTop) {
    as_.EmitCopro(mnFABS);
    return;
  }
  // Constants are not accepted, so ABS of a constant has to be folded before it gets here.
  if (out.ValueKind != okRegister && !IsMemory(out)) Internal("StdFuncStat Error 4");
  // NEG works in place, so the value needs a register of its own. The lowest 32-bit number,
  // -2147483648, has no positive counterpart and comes out of NEG unchanged.
  LoadToOwnRegister(out);
  int32_t done = NewLabel();
  as_.EmitRI(mnCMP, RegOf(out), 0);
  as_.EmitJMP(mnJGE, done);
  as_.EmitR(mnNEG, RegOf(out));
  as_.DefineLocalLabel(done);
}

// The answer is left in the flags and no byte is made. TEST with 1 keeps only the lowest bit: 7
// gives 1, so "not equal" is true and the number is odd. The flags must be used before another
// instruction changes them.
void CodeGenerator::GenOddEven(CodeNode *arg, OperandRecord &out, bool odd) {
  OperandRecord v;
  GenExpression(arg, v);
  if (v.ValueKind == okRegister) {
    as_.EmitRI(mnTEST, RegOf(v), 1);
  } else if (IsMemory(v)) {
    MemOperand m = v.Location;
    m.Size = v.ValueSize;
    as_.EmitMI(mnTEST, m, 1);
  } else {
    Internal("StdFuncStat Error 4");
  }
  FreeOperand(v);
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = odd ? tkNotEqual : tkEqual;
}

void CodeGenerator::GenAssigned(CodeNode *arg, OperandRecord &out) {
  OperandRecord v;
  GenExpression(arg, v);
  // Taken once the argument is evaluated but before it is pushed, so the parameter ends up on top
  // of whatever is saved.
  uint32_t mask = SaveLiveRegisters();
  if (v.ValueKind == okRegister) as_.EmitR(mnPUSH, FamilyOf(v.Location.Reg));
  else if (v.ValueKind == okImmediate) as_.EmitI(mnPUSH, v.Location.Reg, 4);
  else if (IsMemory(v)) {
    MemOperand m = v.Location;
    m.Size = 4;
    as_.EmitM(mnPUSH, m);
  } else Internal("Fatal ASSIGNED error");
  FreeOperand(v);
  // The flushing form: the cache must not keep an old EAX.
  as_.EmitCallLabel("SYSTEM.ASSIGNED");
  // The answer comes back in AL. The mask from before the call goes along, so the saved registers
  // can be brought back around that result.
  MakeRegister(out, rAL);
  SetCallResultRegs(mask, rAL, &out);
}

}  // namespace tv
