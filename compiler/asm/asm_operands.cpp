// Operands: registers, constants, stack registers, memory operands with
// base, index, scale and displacement, and Pascal names with their unit
// qualifiers and field paths.
#include "asm/asm_parser.h"

#include "x86/registers.h"

namespace tv {

namespace {

const char *const kIllegalInstruction = "Illegal assembler instruction";
const char *const kTypeConflict = "Type conflict";

int SizeWordOf(const AsmToken &t) {
  const AsmSizeWord *w = t.kind == AsmTok::Name ? FindAsmSizeWord(t.text) : nullptr;
  return w ? w->size : 0;
}

bool IsClassTypeIdent(const IdentRecord *id) {
  return id && id->Kind == tkTypDesc && id->Type && (id->Type->Kind == tyClass || id->Type->Kind == tyObject);
}

// Up to four characters as one little-endian value: 'AB' = $4241.
int32_t CharsValue(std::string_view s) {
  uint32_t v = 0;
  for (size_t i = s.size(); i-- > 0;) v = (v << 8) | uint8_t(s[i]);
  return int32_t(v);
}

}  // namespace

// ---- tokens -------------------------------------------------------------------------------

void AsmParser::Expect(char sym, std::string_view detail) {
  if (!Tok().Is(sym)) Fail(detail);
  Next();
}

void AsmParser::ExpectClose() {
  if (!Tok().Is(')')) errors_.Raise(kErrSyntax, " ) expected", Tok().pos);
  Next();
}

bool AsmParser::IsRegister(RegNo &reg) const {
  if (Tok().kind != AsmTok::Name) return false;
  reg = RegNo(AsmRegister(Tok().text));
  return reg != rNone;
}

// constant = number | ["+" | "-"] number | string of 1..4 | constant name
bool AsmParser::TryConstant(int32_t &value) {
  const AsmToken &t = Tok();
  if (t.kind == AsmTok::Number) {
    value = int32_t(t.value);
  } else if (t.kind == AsmTok::String) {
    if (t.text.size() > 4) Fail("Unexpected character constant");
    value = CharsValue(t.text);
  } else if (t.Is('+') || t.Is('-')) {
    bool minus = t.Is('-');
    Next();
    if (Tok().kind != AsmTok::Number) Fail("Number expected");
    value = minus ? int32_t(0u - Tok().value) : int32_t(Tok().value);
  } else if (t.kind == AsmTok::Name) {
    IdentRecord *id = names_.Lookup(t.text);
    if (!id || id->Kind != tkConstant) return false;
    if (id->Type && IsRealKind(id->Type->Kind)) Fail("Constant expected");  // no real immediates
    InternedName text = ConstText(id);
    if (text && NameLength(text) > 4) Fail("Unexpected character constant");
    value = text ? CharsValue(NameText(text)) : int32_t(id->Value);
  } else {
    return false;
  }
  Next();
  return true;
}

int32_t AsmParser::Constant() {
  int32_t v;
  if (!TryConstant(v)) Fail("Constant expected");
  return v;
}

// stack-register = "ST" ["(" number ")"]
int AsmParser::StackRegister() {
  Next();
  if (!Tok().Is('(')) return 0;
  Next();
  if (Tok().kind != AsmTok::Number) Fail("Constant expected");
  int i = int(Tok().value > 255 ? 255 : Tok().value);
  Next();
  ExpectClose();
  return i;
}

// ---- names --------------------------------------------------------------------------------

// name-path = name ["." name] {"." field}: a unit or class qualifier, then
// the fields of a record, object or class variable.
AsmName AsmParser::NamePath() {
  AsmPosition at = Tok().pos;
  std::string text = Tok().text;
  Next();
  return NamePathAfter(text, at);
}

// The rest of a name path whose first name, `text` at `at`, was read.
AsmName AsmParser::NamePathAfter(const std::string &text, AsmPosition at) {
  IdentRecord *id = names_.Lookup(text);
  AsmName n;
  if (Tok().Is('.') && names_.IsUnitName(text, id)) {
    n = QualifiedName(id && id->Kind == tkUnitId ? id : nullptr, text);
  } else if (Tok().Is('.') && IsClassTypeIdent(id)) {
    Next();
    if (Tok().kind != AsmTok::Name || !names_.MethodLabel(id, Tok().text, n.label)) Fail("Illegal qualifier");
    Next();
    return n;
  } else {
    n = names_.Resolve(id, text);
  }
  // A variable of an enclosing routine lives in another frame than the
  // one EBP addresses here.
  if (n.kind == AsmName::Frame && !names_.FrameOwnerOk(n.ident))
    errors_.Fail("Variable of an enclosing routine:" + AsmNames::Spelled(n.ident), at);
  Fields(n);
  return n;
}

AsmName AsmParser::QualifiedName(IdentRecord *unit, const std::string &unitName) {
  Next();
  if (Tok().kind != AsmTok::Name) Fail("Illegal qualifier");
  std::string name = Tok().text;
  Next();
  IdentRecord *member = unit ? names_.UnitMember(unit, name) : names_.Lookup(name);
  if (member && (unit || member->UnitNo == 0)) return names_.Resolve(member, name);
  AsmName n;
  n.label = unitName + "." + name;
  return n;
}

void AsmParser::Fields(AsmName &n) {
  while (Tok().Is('.') && (n.kind == AsmName::Frame || n.kind == AsmName::Data)) {
    Next();
    if (Tok().kind != AsmTok::Name) Fail("Illegal qualifier");
    switch (names_.AddField(n, Tok().text)) {
      case AsmNames::FieldResult::NotARecord: Fail("Record or Object type identifier expected");
      case AsmNames::FieldResult::NoSuchField: Fail("Illegal qualifier");
      case AsmNames::FieldResult::Ok: break;
    }
    Next();
  }
}

// "@" name-path: the label of a routine, method or module variable.
std::string AsmParser::LabelName() {
  Next();
  if (Tok().kind != AsmTok::Name) Fail(kIllegalInstruction);
  AsmPosition at = Tok().pos;
  return LabelOf(NamePath(), at);
}

// A code or data label without offset.
std::string AsmParser::LabelOf(const AsmName &n, AsmPosition at) const {
  if ((n.kind != AsmName::Label && n.kind != AsmName::Data) || n.disp != 0) errors_.Fail(kTypeConflict, at);
  return n.label;
}

// "OFFSET" "(" name-path ")": the data label of a variable.
std::string AsmParser::OffsetOperand() {
  Next();
  Expect('(', kIllegalInstruction);
  if (Tok().kind != AsmTok::Name) Fail(kIllegalInstruction);
  AsmPosition at = Tok().pos;
  AsmName n = NamePath();
  bool data = n.kind == AsmName::Data || (n.kind == AsmName::Label && !n.ident);
  if (!data || n.disp != 0) errors_.Fail(kTypeConflict, at);
  ExpectClose();
  return n.label;
}

// "*" label: a label of this block.
std::string AsmParser::AsmLabelName() {
  Next(NameChars::Label);
  if (Tok().kind != AsmTok::Name) Fail(kIllegalInstruction);
  std::string name = Tok().text;
  Next();
  return name;
}

const char *AsmParser::SymbolText(const std::string &label) { return names_.Text(label); }

// ---- memory operands ----------------------------------------------------------------------

MemOperand AsmParser::Memory(int &size, bool &bareLabel) {
  MemState s;
  bareLabel = false;
  if (int w = SizeWordOf(Tok())) {
    Next();
    if (!Tok().IsName("PTR")) Fail(" PTR expected");
    Next();
    size = w;
  }
  bool bracketed = false;
  RegNo reg;
  AsmPosition at = Tok().pos;
  if (Tok().Is('[')) {
    Bracketed(s, size);
    bracketed = true;
  } else if (IsRegister(reg)) {
    Fail(kIllegalInstruction);  // a register where only memory may stand
  } else if (Tok().kind == AsmTok::Name) {
    AsmName::Kind kind = AddName(s, size, Tok().pos);
    bareLabel = kind == AsmName::Label && !Tok().Is('+') && !Tok().Is('-') && !Tok().Is('[');
    int32_t v;
    if ((Tok().Is('+') || Tok().Is('-')) && TryConstant(v)) s.mem.Disp += v;
    else if (Tok().Is('[')) Bracketed(s, size), bracketed = true;
  } else {
    Fail(kIllegalInstruction);
  }
  if (bracketed) bareLabel = false;
  // An address needs a register or a data label: the encoder has no form
  // for a bare number.
  if (s.mem.Reg == rNone && !s.mem.Symbol) errors_.Fail("Wrong operand format", at);
  FinishMemory(s);
  return s.mem;
}

// "[" element {("+" (register ["*" factor] | constant)) | ("-" constant)} "]"
void AsmParser::Bracketed(MemState &s, int &size) {
  Next();
  RegNo reg;
  if (IsRegister(reg)) ScaledRegister(s, reg);
  else if (Tok().kind == AsmTok::Name) AddName(s, size, Tok().pos);
  else Fail("Constant or register expected");
  for (;;) {
    int32_t v;
    if (Tok().Is('+')) {
      Next();
      if (IsRegister(reg)) ScaledRegister(s, reg);
      else if (TryConstant(v)) s.mem.Disp += v;
      else Fail("Constant or register expected");
    } else if (Tok().Is('-')) {
      Next();
      if (!TryConstant(v)) Fail("Constant or register expected");
      s.mem.Disp -= v;
    } else if (Tok().Is(']')) {
      Next();
      return;
    } else {
      Fail(" ] expected");
    }
  }
}

// register ["*" factor], the current token being the register.
void AsmParser::ScaledRegister(MemState &s, RegNo reg) {
  AsmPosition at = Tok().pos;
  Next();
  int factor = 0;
  if (Tok().Is('*')) {
    Next();
    uint32_t f = Tok().kind == AsmTok::Number ? Tok().value : 0;
    if (f != 1 && f != 2 && f != 4 && f != 8) Fail("Wrong multiplier value");
    factor = int(f);
    Next();
  }
  AddRegister(s, reg, factor, at);
}

// Address registers are 32-bit: a 16- or 8-bit one would be encoded as
// the 32-bit register of the same code.  A second register is the base
// (scale 1) unless it is the scaled one; a third, or a second scale, has
// no encoding.
void AsmParser::AddRegister(MemState &s, RegNo reg, int factor, AsmPosition at) {
  if (!IsReg32(reg)) errors_.Fail("Illegal register size", at);
  if (factor && reg == rESP) errors_.Fail("Wrong operand format", at);  // ESP is never an index
  MemOperand &m = s.mem;
  if (++s.registers > 2 || (factor && s.scaled)) errors_.Fail("Wrong operand format", at);
  if (s.registers == 1) {
    m.Reg = reg;
    if (factor) m.Scale = uint8_t(factor), s.scaled = true;
  } else if (factor) {
    m.BaseReg = m.Reg;
    m.Reg = reg;
    m.Scale = uint8_t(factor);
    s.scaled = true;
  } else {
    m.BaseReg = reg;
    if (!s.scaled) m.Scale = 1;
  }
}

AsmName::Kind AsmParser::AddName(MemState &s, int &size, AsmPosition at) {
  AsmName n = NamePath();
  MemOperand &m = s.mem;
  if (n.kind == AsmName::Frame) AddRegister(s, rEBP, 0, at);
  if (n.kind == AsmName::Data || n.kind == AsmName::Label) {
    if (m.Symbol) errors_.Fail("Wrong operand format", at);
    m.Symbol = SymbolText(n.label);
  }
  m.Disp += n.kind == AsmName::Constant ? n.value : n.disp;
  if (size == 0 && (n.kind == AsmName::Frame || n.kind == AsmName::Data)) size = n.size;
  return n.kind;
}

// ESP cannot be an index: an unscaled pair puts it in the base field.
void AsmParser::FinishMemory(MemState &s) {
  MemOperand &m = s.mem;
  if (m.Reg != rESP || m.Scale == 0 || s.scaled) return;
  m.Reg = m.BaseReg;
  m.BaseReg = rESP;
}

}  // namespace tv
