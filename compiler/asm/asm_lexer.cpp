/*
 * Splits the text of an ASM block into tokens, one for each call of Next, which skips blanks and
 * comments, notes where the token starts and picks a reader by its first character. The readers
 * fill the shared tok_, so the returned reference shows new contents after the following call. The
 * caller passes a NameChars mode because @ and . belong to names in some places and are symbols in
 * others. A pushed-back token is therefore read again from its text, not replayed.
 */
#include "asm/asm_lexer.h"

namespace tv {

namespace {

constexpr size_t kNameMax = 63;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool StartsName(char c, NameChars chars) { return IsLetter(c) || c == '!' || (c == '@' && chars != NameChars::Operand); }

bool ContinuesName(char c, NameChars chars) {
  if (IsLetter(c) || IsDigit(c) || c == '!') return true;
  if (c == '@') return chars != NameChars::Operand;
  return c == '.' && chars == NameChars::Mnemonic;
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  c = Upper(c);
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

// Each character counts as one column, tabs included; moving at_ in any other way would put error
// positions out of step.
void AsmLexer::Advance() {
  if (Peek() == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
  ++at_;
}

// Blanks, line ends and the comment forms of the source: { }, (* *), //.
void AsmLexer::SkipBlanksAndComments() {
  for (;;) {
    char c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      Advance();
    } else if (c == '{') {
      while (at_ < text_.size() && Peek() != '}') Advance();
      // An unclosed comment runs to the end of the text and gives an End token, not an error.
      // Comments do not nest: the first closing mark ends them.
      if (at_ < text_.size()) Advance();
    } else if (c == '(' && Peek(1) == '*') {
      // Both opening characters are passed first, so the star in (*) cannot also serve as the
      // closing one.
      Advance();
      Advance();
      while (at_ < text_.size() && !(Peek() == '*' && Peek(1) == ')')) Advance();
      if (at_ < text_.size()) Advance(), Advance();
    } else if (c == '/' && Peek(1) == '/') {
      while (at_ < text_.size() && Peek() != '\n') Advance();
    } else {
      return;
    }
  }
}

const AsmToken &AsmLexer::Next(NameChars chars) {
  // Goes back to the start of the last token, position included, so that it can be read under a
  // different mode: @ is a symbol for Operand but starts a name for Label.
  if (unread_) {
    unread_ = false;
    at_ = mark_;
    line_ = tok_.pos.line;
    column_ = tok_.pos.column;
  }
  SkipBlanksAndComments();
  mark_ = at_;
  tok_.pos = AsmPosition{line_, column_};
  tok_.text.clear();
  tok_.value = 0;
  tok_.sym = 0;
  char c = Peek();
  if (at_ >= text_.size()) tok_.kind = AsmTok::End;
  else if (StartsName(c, chars)) ReadName(chars);
  else if (IsDigit(c)) ReadNumber();
  else if (c == '$') ReadHexNumber();
  else if (c == '\'') ReadString();
  else ReadSymbol();
  return tok_;
}

// name = (letter | "!" | "@") {letter | digit | "!" | "_" | "@" | "."}: the
// last two only where `chars` allows; characters beyond 63 are dropped.
void AsmLexer::ReadName(NameChars chars) {
  tok_.kind = AsmTok::Name;
  while (at_ < text_.size() && ContinuesName(Peek(), chars)) {
    // Characters beyond the limit are still consumed, or the tail would become a token of its own.
    // Upper case lets keywords such as PTR match however they are written.
    if (tok_.text.size() < kNameMax) tok_.text += Upper(Peek());
    Advance();
  }
}

// number = digit {digit}: a 32-bit value.
void AsmLexer::ReadNumber() {
  tok_.kind = AsmTok::Number;
  uint64_t v = 0;
  while (IsDigit(Peek())) {
    v = v * 10 + uint64_t(Peek() - '0');
    // Testing after every digit keeps v far below the 64-bit limit however long the number is;
    // 4294967295 passes and 4294967296 fails.
    if (v > 0xFFFFFFFFull) errors_.Raise(kErrIllegalNumber, {}, tok_.pos);
    Advance();
  }
  if (IsLetter(Peek())) errors_.Raise(kErrIllegalNumber, {}, tok_.pos);
  tok_.value = uint32_t(v);
}

// hex = "$" hexdigit {hexdigit}: the value modulo 2^32.
void AsmLexer::ReadHexNumber() {
  tok_.kind = AsmTok::Number;
  Advance();
  uint32_t v = 0;
  int digits = 0;
  // High digits fall out of the 32-bit value: $123456789 gives $23456789.
  for (int d; (d = HexDigit(Peek())) >= 0; ++digits) {
    v = v * 16 + uint32_t(d);
    Advance();
  }
  if (digits == 0 || IsLetter(Peek())) errors_.Raise(kErrNumberExpected, {}, tok_.pos);
  tok_.value = v;
}

// string = "'" {char | "''"} "'" on one line.
void AsmLexer::ReadString() {
  tok_.kind = AsmTok::String;
  Advance();
  for (;;) {
    char c = Peek();
    if (at_ >= text_.size() || c == '\n' || c == '\r') errors_.Raise(kErrStringExceedsLine, {}, tok_.pos);
    Advance();
    if (c == '\'') {
      // A doubled quote stands for one: 'A''B' gives A'B, and '' alone gives an empty text.
      if (Peek() != '\'') return;
      Advance();
    }
    tok_.text += c;
  }
}

void AsmLexer::ReadSymbol() {
  char c = Peek();
  static constexpr std::string_view kSymbols = "[](),:;+-*@.?";
  if (kSymbols.find(c) == std::string_view::npos) errors_.Raise(kErrUnexpectedChar, std::string(1, c), tok_.pos);
  tok_.kind = AsmTok::Symbol;
  tok_.sym = c;
  Advance();
}

}  // namespace tv
