// Instructions: the size prefix and the operand forms of each operand
// class, giving the item kinds 0 to 20, 30 and 31.
#include "asm/asm_parser.h"

#include "x86/encoder.h"
#include "x86/opcode_table.h"
#include "x86/registers.h"

namespace tv {

namespace {

const char *const kIllegalInstruction = "Illegal assembler instruction";

const AsmSizeWord *FindSizeWord(const AsmToken &t) { return t.kind == AsmTok::Name ? FindAsmSizeWord(t.text) : nullptr; }

bool IsStringInstruction(int32_t mn) {
  return mn == mnCMPS || mn == mnLODS || mn == mnMOVS || mn == mnSCAS || mn == mnSTOS;
}

// Instructions whose two registers may differ in size.
bool MixesSizes(int32_t mn) {
  switch (mn) {
    case mnMOVSX: case mnMOVZX: case mnRCL: case mnRCR: case mnROL: case mnROR:
    case mnSAL: case mnSAR: case mnSHL: case mnSHR: return true;
    default: return false;
  }
}

// The size a suffixed row fixes for operand `i` (x87 rows: see AsmFlagSize).
int RowSize(const AsmMnemonic &m, int i) {
  if (i == 0) return AsmFlagSize(m);
  return m.flags[i] & afSizeMask;
}

}  // namespace

// mnemonic [size "PTR"] operands
void AsmParser::Instruction(const AsmMnemonic &m, AsmPosition at, std::vector<AsmItem> &out) {
  RequireProc(at);
  AsmItem item = NewItem(m.id, at);
  if (m.cls == acNone || m.cls == acFpuNone) {
    NoOperand(m, item);
    out.push_back(std::move(item));
    return;
  }
  Next((m.flags[0] & afJump) ? NameChars::Label : NameChars::Operand);
  // Operands stand on the mnemonic's line: a mnemonic without them does
  // not take the next line's first word (RETN32 and IRET have none then).
  if (Tok().pos.line > at.line) {
    bool optional = m.cls == acOne && !(m.flags[0] & (afMemory | afRegister | afJump | afCall));
    if (!optional) errors_.Fail(kIllegalInstruction, at);
    item.kind = akNone;
    lex_.Unread();
    out.push_back(std::move(item));
    return;
  }
  int prefix = 0;
  const AsmMnemonic *row = SizePrefix(m, prefix);
  item.mn = row->id;
  switch (m.cls) {
    case acOne: OneOperand(*row, prefix, item); break;
    case acTwo: TwoOperands(*row, prefix, item); break;
    case acFpuOne: FpuOne(*row, prefix, item); break;
    default: FpuTwo(*row, prefix, item); break;
  }
  lex_.Unread();  // the token after the operands starts the next statement
  out.push_back(std::move(item));
}

// BYTE, WORD, DWORD, QWORD or TBYTE after the mnemonic selects the row
// with that suffix, which must take memory; "PTR" follows.
const AsmMnemonic *AsmParser::SizePrefix(const AsmMnemonic &m, int &size) {
  const AsmSizeWord *w = FindSizeWord(Tok());
  if (!w) return &m;
  const AsmMnemonic *row = FindAsmMnemonic(std::string(AsmMnemonicName(m)) + w->suffix);
  if (!row || !(row->flags[0] & afMemory)) Fail(kIllegalInstruction);
  Next();
  if (!Tok().IsName("PTR")) Fail(" PTR expected");
  Next();
  size = w->size;
  return row;
}

void AsmParser::NoOperand(const AsmMnemonic &m, AsmItem &item) {
  if (IsStringInstruction(m.id)) {
    item.kind = akString;
    item.size1 = uint8_t(AsmFlagSize(m));
  } else {
    item.kind = akNone;
  }
}

// One operand: an immediate (PUSH, RETN32), a label address (PUSH), a
// register or memory operand, a jump label or a call target.
void AsmParser::OneOperand(const AsmMnemonic &m, int prefix, AsmItem &item) {
  uint8_t f = m.flags[0];
  if (prefix && m.id == mnPUSH) f |= afImmediate;  // PUSH WORD/DWORD PTR constant sets the width
  if ((f & afImmediate) && PushForm(m, prefix, item)) return;
  RegNo reg;
  if ((f & afRegister) && IsRegister(reg)) {
    item.kind = akR;
    item.reg = reg;
    item.size1 = uint8_t(RegSize(reg));
    Next();
  } else if (f & afMemory) {
    bool bare;
    int size = prefix ? prefix : RowSize(m, 0);
    AsmPosition at = Tok().pos;
    item.mem = Memory(size, bare);
    if (size == 0) errors_.Fail("Operand size unknown", at);
    item.kind = akM;
    item.size1 = uint8_t(size);
    item.mem.Size = size;
  } else if (f & afJump) {
    JumpOperand(m, item);
  } else if (f & afCall) {
    bool bare;
    int size = 4;
    item.mem = Memory(size, bare);
    if (bare) {
      item.kind = akCallName;
      item.name = item.mem.Symbol;
    } else {
      item.kind = akM;
      item.mem.Size = 4;
      item.size1 = 4;
    }
  } else if (f & afImmediate) {
    item.kind = akNone;  // RETN32 (and IRET) without an operand
  } else {
    Fail(kIllegalInstruction);
  }
}

// PUSH constant | PUSH "*" label | PUSH "@" name | PUSH OFFSET(name) |
// RETN32 constant.  False when none of these stands here.
bool AsmParser::PushForm(const AsmMnemonic &m, int prefix, AsmItem &item) {
  bool push = m.id == mnPUSH;
  int32_t value;
  if ((push || m.id == mnRETN32) && TryConstant(value)) {
    item.kind = akI;
    item.value = value;
    item.size1 = uint8_t(prefix ? prefix : (AsmMnemonicName(m) == "PUSHL" ? 4 : 2));
    return true;
  }
  if (!push) return false;
  if (Tok().Is('*')) {
    item.kind = akPushLabel;
    item.label = labels_.Use(AsmLabelName(), host_);
  } else if (Tok().Is('@')) {
    item.kind = akPushName;
    item.name = LabelName();
  } else if (Tok().IsName("OFFSET")) {
    item.kind = akPushOffset;
    item.name = OffsetOperand();
  } else {
    return false;
  }
  return true;
}

// jump = label | "[" ... "]" (JMP only)
void AsmParser::JumpOperand(const AsmMnemonic &m, AsmItem &item) {
  RegNo reg;
  if (m.id == mnJMP && IsRegister(reg)) {
    if (RegSize(reg) != 4) Fail("Illegal register size");
    item.kind = akR;
    item.reg = reg;
    item.size1 = 4;
    Next();
    return;
  }
  if (m.id == mnJMP && Tok().Is('[')) {
    bool bare;
    int size = 4;
    item.mem = Memory(size, bare);
    item.kind = akM;
    item.mem.Size = 4;
    item.size1 = 4;
    return;
  }
  if (Tok().kind != AsmTok::Name) Fail(kIllegalInstruction);
  item.kind = akJump;
  item.label = labels_.Use(Tok().text, host_);
  Next();
}

// first "," second: register or memory first; then OFFSET(name), a
// register, a constant, "*" label, "@" name or memory.
void AsmParser::TwoOperands(const AsmMnemonic &m, int prefix, AsmItem &item) {
  operandAt_ = Tok().pos;
  RegNo reg;
  bool regFirst = (m.flags[0] & afRegister) && IsRegister(reg);
  if (regFirst) {
    item.reg = reg;
    item.size1 = uint8_t(RegSize(reg));
    Next();
  } else if (m.flags[0] & afMemory) {
    bool bare;
    int size = prefix ? prefix : RowSize(m, 0);
    item.mem = Memory(size, bare);
    item.size1 = uint8_t(size);
  } else {
    Fail(kIllegalInstruction);
  }
  if (!Tok().Is(',')) Fail(kIllegalInstruction);
  Next();
  SecondOperand(m, regFirst, item);
}

void AsmParser::SecondOperand(const AsmMnemonic &m, bool regFirst, AsmItem &item) {
  uint8_t f = m.flags[1];
  RegNo reg;
  int32_t value;
  if (Tok().IsName("OFFSET") && regFirst && ((f & afImmediate) || m.id == mnLEA)) {
    if (item.size1 != 4) Fail("Type conflict");
    item.kind = akROffset;
    if (m.id == mnLEA) item.mn = mnMOV;  // the address as an immediate: LEA has no such form
    item.name = OffsetOperand();
  } else if ((f & afRegister) && IsRegister(reg)) {
    SecondRegister(m, regFirst, reg, item);
    Next();
  } else if ((f & afImmediate) && TryConstant(value)) {
    item.kind = regFirst ? akRI : akMI;
    item.value = value;
    FinishSizes(true, regFirst, item);
  } else if (regFirst && Tok().Is('*') && (m.id == mnMOV || m.id == mnLEA)) {
    item.kind = akRLabel;
    item.label = labels_.Use(AsmLabelName(), host_);
  } else if (regFirst && Tok().Is('@')) {
    item.kind = m.id == mnMOV || m.id == mnLEA ? akMovRName : akRName;  // LEA: the address, as MOV loads it
    item.name = LabelName();
  } else if (regFirst && (f & afMemory)) {
    bool bare;
    int size = RowSize(m, 1);
    item.mem = Memory(size, bare);
    item.kind = akRM;
    item.size2 = uint8_t(size);
    FinishSizes(false, true, item);
  } else {
    Fail(kIllegalInstruction);
  }
}

void AsmParser::SecondRegister(const AsmMnemonic &m, bool regFirst, RegNo reg, AsmItem &item) {
  item.size2 = uint8_t(RegSize(reg));
  if (regFirst) {
    if (item.size1 != item.size2 && !MixesSizes(m.id)) Fail("Operand sizes does not match");
    item.kind = akRR;
    item.reg2 = reg;
  } else {
    // Shifts and rotates have no memory, register form (its encoding
    // would be the register-memory one).
    if (!FindOpcode(m.id, Form::MR)) Fail(kIllegalInstruction);
    item.kind = akMR;
    item.reg = reg;
  }
  FinishSizes(false, regFirst, item);
}

// Sizes fill each other in; a memory operand takes the size of its item
// (the register's for a register-memory form).
void AsmParser::FinishSizes(bool immediate, bool regFirst, AsmItem &item) {
  if (item.size1 == 0 && !immediate) item.size1 = item.size2;
  if (item.size2 == 0) item.size2 = item.size1;
  if (!regFirst) {
    if (item.size1 == 0) errors_.Fail("Operand size unknown", operandAt_);
    item.mem.Size = item.size1;
  } else if (item.kind == akRM) {
    item.mem.Size = item.size2;
  }
}

// ST | ST(i) | AX (FSTSW) | memory
void AsmParser::FpuOne(const AsmMnemonic &m, int prefix, AsmItem &item) {
  RegNo reg;
  if ((m.flags[0] & afRegister) && Tok().IsName("ST")) {
    item.kind = akCoproST;
    item.a = uint8_t(StackRegister());
  } else if (m.id == mnFSTSW && IsRegister(reg) && reg == rAX) {
    item.kind = akCoproST;
    item.reg = reg;
    Next();
  } else if (m.flags[0] & afMemory) {
    FpuMemory(m, prefix, item);
  } else {
    Fail(kIllegalInstruction);
  }
}

// ST(a) "," ST(b) | ST(i) | ST "," memory | memory
void AsmParser::FpuTwo(const AsmMnemonic &m, int prefix, AsmItem &item) {
  if (!Tok().IsName("ST")) {
    FpuMemory(m, prefix, item);
    return;
  }
  int a = StackRegister();
  item.kind = akCoproSTST;
  if (!Tok().Is(',')) {
    item.a = 0;
    item.b = uint8_t(a);
    return;
  }
  Next();
  if (Tok().IsName("ST")) {
    AsmPosition at = Tok().pos;
    item.a = uint8_t(a);
    item.b = uint8_t(StackRegister());
    if (item.a != 0 && item.b != 0) errors_.Fail("Wrong operand format", at);  // one of them is ST
    return;
  }
  if (a != 0) Fail("Wrong operand format");
  FpuMemory(m, prefix, item);
}

void AsmParser::FpuMemory(const AsmMnemonic &m, int prefix, AsmItem &item) {
  bool bare;
  int size = prefix ? prefix : AsmFlagSize(m);
  AsmPosition at = Tok().pos;
  item.mem = Memory(size, bare);
  // The size comes from the suffix, the prefix or the variable; the
  // instruction must have a form for it.
  if (!Encoder::HasFpuMemoryForm(m.id, size))
    errors_.Fail(size == 0 ? "Operand size unknown" : "Operand sizes does not match", at);
  item.kind = akCoproM;
  item.size1 = uint8_t(size);
  item.mem.Size = size;
}

}  // namespace tv
