// String assignment call sites: the source and the destination are
// pushed and one run-time routine, chosen by the two string forms, copies
// (joins, comparisons and temporaries are in gen_shortstrings.cpp).
#include <string>

#include "codegen/gen/gen.h"

namespace tv {

namespace {

bool IsStringMemory(int32_t k) { return k >= okShortStringMemory && k <= okAnsiStringMemory; }

// 0 ShortString or constant, 1 CString, 2 AnsiString.
int SourceForm(int32_t kind) { return kind == okCStringMemory ? 1 : kind == okAnsiStringMemory ? 2 : 0; }

const char *const kRoutines[4][3] = {
    {"SYSTEM.!STRCOPY", "SYSTEM.!ASSIGNPCHAR2STR", "SYSTEM.!ASSIGNANSI2STR"},
    {"SYSTEM.!ASSIGNSTR2PCHAR", "SYSTEM.!PCHARCOPY", "SYSTEM.!ASSIGNANSI2PCHAR"},
    {"SYSTEM.!NEWANSISTR", "SYSTEM.!CSTRING2ANSI", "SYSTEM.!ANSICOPY"},
    {"SYSTEM.!NEWANSISTR0", "SYSTEM.!CSTRING2ANSI0", "SYSTEM.!ANSICREATE0"},
};

}  // namespace

bool CodeGenerator::IsEmptyString(const OperandRecord &op) {
  return op.ValueKind == okStringConst && op.Location.Symbol && NameLength(op.Location.Symbol) == 0;
}

// A Char value as a one-character ShortString in a new stack slot; the
// register returned holds the slot's address.
RegNo CodeGenerator::BuildCharSlot(OperandRecord &source) {
  RegisterFile &regs = as_.Registers();
  RegNo c = rNone;
  if (source.ValueKind == okRegister) {
    // A Char compared with an AnsiString arrives widened to the string's
    // four bytes; its low byte is the character.
    if (RegSize(source.Location.Reg) == 4) source.Location.Reg = ShrinkReg(source.Location.Reg, 1);
    if (RegSize(source.Location.Reg) != 1) Internal("Assign_Strings Error 3");
    c = RegOf(source);
  } else if (source.ValueKind != okImmediate) {
    MemOperand m = source.Location;
    m.Size = 1;
    FreeOperand(source);
    c = NewReg(1);
    as_.EmitRM(mnMOV, c, m);
  }
  as_.EmitRI(mnSUB, rESP, 4);
  RegNo a = NewReg(4);
  as_.EmitRR(mnMOV, a, rESP);
  as_.EmitMI(mnMOV, MemOperand{nullptr, 1, a, 0}, 1);
  if (c == rNone) as_.EmitMI(mnMOV, MemOperand{nullptr, 1, a, 1}, source.Location.Reg & 0xFF);
  else as_.EmitMR(mnMOV, MemOperand{nullptr, 1, a, 1}, c);
  if (c != rNone) regs.FreeReg(c);
  return a;
}

// As BuildCharSlot, with the slot's address pushed.
void CodeGenerator::PushCharString(OperandRecord &source) {
  RegNo a = BuildCharSlot(source);
  as_.EmitR(mnPUSH, a);
  as_.Registers().FreeReg(a);
}

void CodeGenerator::Assign_Strings(OperandRecord &dest, OperandRecord &source, bool initialising) {
  if (!IsStringMemory(dest.ValueKind)) Internal("Assign_Strings Error 2");
  MemOperand d = dest.Location;
  if (IsEmptyString(source)) {
    if (dest.ValueKind != okAnsiStringMemory) {
      d.Size = 1;
      as_.EmitMI(mnMOV, d, 0);
    } else if (initialising) {
      d.Size = 4;
      as_.EmitMI(mnMOV, d, 0);
    } else {
      // The variable lets go of its reference as an owner: a temporary
      // mark on its block belongs to a temporary elsewhere (another
      // thread's, say), which !FREEANSI would take for its own.
      PushAddress(d);
      as_.EmitCallLabelKeep("SYSTEM.!ANSIRELEASE");
    }
    return FreeOperand(dest);
  }
  Held h;
  Hold(nullptr, dest, h);
  bool onStack = false;
  int form = 0;
  if (source.ValueKind == okStringConst) {
    as_.EmitILabelOffset(mnPUSH, source.Location.Reg);
  } else if (IsStringMemory(source.ValueKind)) {
    form = SourceForm(source.ValueKind);
    PushAddress(source.Location);
  } else if (source.ValueKind == okRegister || source.ValueKind == okImmediate || source.ValueKind == okMemory) {
    PushCharString(source);
    onStack = true;
  } else {
    Internal("Assign_Strings Error 1");
  }
  Restore(dest, h);
  PushAddress(dest.Location);
  int row = dest.ValueKind == okShortStringMemory ? 0 : dest.ValueKind == okCStringMemory ? 1 : initialising ? 3 : 2;
  if (row <= 1) as_.EmitI(mnPUSH, dest.ValueSize > 0 ? dest.ValueSize - 1 : 255, 4);
  as_.EmitCallLabelKeep(kRoutines[row][form]);
  if (onStack) as_.EmitRI(mnADD, rESP, 4);
}

}  // namespace tv
