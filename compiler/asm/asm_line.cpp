// Statements of an assembler block: labels, PROC and ENDP, and the
// dispatch to instructions and directives.
#include "asm/asm_parser.h"

namespace tv {

namespace {

const char *const kIllegalInstruction = "Illegal assembler instruction";
const char *const kOutsideProc = "Illegal or misplaced statement outside proc";

}  // namespace

// ---- labels -------------------------------------------------------------------------------

AsmLabels::Entry *AsmLabels::Find(std::string_view name) {
  // The pointer returned is good only until entries_ grows or is cleared, so callers finish with
  // it before they add an entry.
  for (Entry &e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const AsmLabels::Entry *AsmLabels::Find(std::string_view name) const {
  for (const Entry &e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

// A label may be used before it is defined. Use has then entered the name with `defined` false,
// and this call keeps that number, so both ends agree: if a reference to L got 5, "L:" gets 5 too.
// On a second definition `number` is left untouched.
bool AsmLabels::Define(std::string_view name, AsmParserHost &host, int32_t &number) {
  if (Entry *e = Find(name)) {
    if (e->defined) return false;
    e->defined = true;
    number = e->number;
    return true;
  }
  number = host.NewLabelNumber();
  entries_.push_back(Entry{std::string(name), number, true});
  return true;
}

// A new entry stays undefined until Define meets the name; FirstUndefined reports those still open
// when the PROC or block ends.
int32_t AsmLabels::Use(std::string_view name, AsmParserHost &host) {
  if (Entry *e = Find(name)) return e->number;
  int32_t number = host.NewLabelNumber();
  entries_.push_back(Entry{std::string(name), number, false});
  return number;
}

const AsmLabels::Entry *AsmLabels::FirstUndefined() const {
  for (const Entry &e : entries_)
    if (!e.defined) return &e;
  return nullptr;
}

// ---- statements ---------------------------------------------------------------------------

AsmItem AsmParser::NewItem(MnemonicId mn, AsmPosition at) const {
  AsmItem item;
  item.mn = mn;
  item.line = at.line;
  return item;
}

void AsmParser::RequireProc(AsmPosition at) const {
  // Statement mode starts with procOpen_ true, so the test passes there; in file mode it holds
  // only between PROC and ENDP.
  if (!procOpen_) errors_.Fail(kOutsideProc, at);
}

void AsmParser::CheckLabels(AsmPosition at) {
  if (const AsmLabels::Entry *e = labels_.FirstUndefined()) errors_.Fail("Undefined Label:" + e->name, at);
  // Forgetting the names lets the next PROC define the same ones again, with new numbers from the
  // host.
  labels_.Clear();
}

bool AsmParser::Line(std::vector<AsmItem> &out) {
  for (;;) {
    // Reading with "." allowed makes a PROC name such as U.NAME arrive as one token.
    Next(NameChars::Mnemonic);
    if (Tok().kind == AsmTok::End) {
      if (fileMode_ && procOpen_) Fail("ENDP expected");
      CheckLabels(Tok().pos);
      return false;
    }
    if (Statement(out)) return true;
  }
}

// One statement; false when it produced no item (";", PROC, ENDP).
bool AsmParser::Statement(std::vector<AsmItem> &out) {
  const AsmToken &t = Tok();
  if (t.Is(';')) return false;
  if (t.kind != AsmTok::Name) Fail(kIllegalInstruction);
  AsmPosition at = t.pos;
  size_t before = out.size();
  // Mnemonics come first, then directives, so a name found in either table cannot begin a label or
  // PROC statement.
  if (const AsmMnemonic *m = FindAsmMnemonic(t.text)) {
    Instruction(*m, at, out);
  } else if (AsmDirective d = FindAsmDirective(t.text)) {
    RequireProc(at);
    Directive(d, at, out);
  } else {
    // `t` refers to the lexer's current token, which NamedStatement overwrites with its first
    // Next(); the copy keeps the name and its position.
    AsmToken name = t;
    NamedStatement(name, out);
  }
  return out.size() > before;
}

// label ":" | name "PROC" "NEAR32" | name "ENDP"
void AsmParser::NamedStatement(const AsmToken &name, std::vector<AsmItem> &out) {
  Next();
  if (Tok().Is(':')) {
    RequireProc(name.pos);
    AsmItem item = NewItem(mnNichts, name.pos);
    item.kind = akLabel;
    if (!labels_.Define(name.text, host_, item.label))
      errors_.Fail("Duplicate label declaration", name.pos);
    out.push_back(std::move(item));
  } else if (Tok().IsName("PROC")) {
    Proc(name.text);
  } else if (Tok().IsName("ENDP")) {
    Endp(name.text);
  } else {
    errors_.Fail(kIllegalInstruction, name.pos);
  }
}

void AsmParser::Proc(const std::string &name) {
  if (!fileMode_ || procOpen_) Fail("Illegal or misplaces PROC statement");
  Next();
  if (!Tok().IsName("NEAR32")) Fail("NEAR32 expected");
  // A name without a unit is this module's, as the names of operands
  // that are found nowhere are.
  host_.BeginProc(name.find('.') == std::string::npos ? names_.OwnLabel(name) : name);
  procOpen_ = true;
  procName_ = name;
}

void AsmParser::Endp(const std::string &name) {
  // In statement mode procOpen_ is true from the start, so ENDP gets past this test and is refused
  // by one of the next two.
  if (!procOpen_) Fail(kOutsideProc);
  if (name != procName_) Fail("Illegal ENDP statement");
  if (!fileMode_) Fail("Illegal or misplaces ENDP statement");
  CheckLabels(Tok().pos);
  host_.EndProc();
  procOpen_ = false;
  procName_.clear();
}

}  // namespace tv
