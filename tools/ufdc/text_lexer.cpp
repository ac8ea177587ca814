/*
 * Cuts a text into tokens, one for each call of Next, which skips blanks and picks the scanner by
 * the first character. All scanners look ahead with Peek, which gives -1 at the end of the text,
 * and move on with Advance, which keeps the line and column in step with the offset. Faults throw
 * TextError through Fail. The braceComments_ flag decides whether a brace opens a comment or
 * binary data.
 */
#include "text_lexer.h"

#include <cctype>

namespace ufdc {

std::string Upper(std::string s) {
  // The cast matters because toupper is undefined for a negative char, which bytes above 127 can
  // be.
  for (char &c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

bool SameText(const std::string &a, const std::string &b) { return a.size() == b.size() && Upper(a) == Upper(b); }

bool Token::IsWord(const char *word) const { return kind == Tok::kIdent && SameText(text, word); }

Lexer::Lexer(std::string file, std::string text, bool braceComments)
    : file_(std::move(file)), text_(std::move(text)), braceComments_(braceComments) {}

void Lexer::Advance() {
  // Looks at the character being left, so it must run before at_ moves. A tab counts as one
  // column.
  if (Peek() == '\n') {
    ++pos_.line;
    pos_.column = 1;
  } else {
    ++pos_.column;
  }
  ++at_;
}

void Lexer::SkipBlanks() {
  for (;;) {
    int c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      Advance();
    } else if (braceComments_ && c == '{') {
      Pos start = pos_;
      while (Peek() != '}') {
        if (Peek() < 0) Fail(start, "comment without its closing brace");
        Advance();
      }
      Advance();
    } else if (braceComments_ && c == '(' && Peek(1) == '*') {
      Pos start = pos_;
      // Steps over both opening characters first; otherwise the star in (*) would also count as
      // the start of the closing mark.
      Advance(), Advance();
      while (!(Peek() == '*' && Peek(1) == ')')) {
        if (Peek() < 0) Fail(start, "comment without its closing *)");
        Advance();
      }
      Advance(), Advance();
    } else if (braceComments_ && c == '/' && Peek(1) == '/') {
      while (Peek() >= 0 && Peek() != '\n') Advance();
    } else {
      return;
    }
  }
}

Token Lexer::Next() {
  SkipBlanks();
  Token t;
  t.pos = pos_;
  int c = Peek();
  // The default kind is kEnd, and nothing moves, so further calls return the end again at the same
  // place.
  if (c < 0) return t;
  if (std::isalpha(c) || c == '_') {
    t.kind = Tok::kIdent;
    while (std::isalnum(Peek()) || Peek() == '_') t.text += char(Peek()), Advance();
    return t;
  }
  if (std::isdigit(c) || c == '$') return Number();
  if (c == '\'' || c == '#') return String();
  if (c == '{' && !braceComments_) return Binary();
  t.kind = Tok::kSymbol;
  // Must come before the single character case, or a subrange would give two separate dots.
  if (c == '.' && Peek(1) == '.') {
    t.text = "..";
    Advance(), Advance();
    return t;
  }
  if (std::string("=:;,.()[]<>+-*").find(char(c)) == std::string::npos)
    Fail(pos_, std::string("unexpected character '") + char(c) + "'");
  t.text = char(c);
  Advance();
  return t;
}

// integer = digits | "$" hexdigits;  real = digits "." digits [exponent] | digits exponent
Token Lexer::Number() {
  Token t;
  t.pos = pos_;
  t.kind = Tok::kInteger;
  auto addDigit = [&](unsigned base, unsigned d) {
    // Tests before multiplying, so the sum cannot wrap. At 1844674407370955161 a next decimal
    // digit 5 still fits and gives the largest 64-bit value, while a 6 fails.
    if (t.integer > (UINT64_MAX - d) / base) Fail(t.pos, "number too large");
    t.integer = t.integer * base + d;
  };
  if (Peek() == '$') {
    Advance();
    if (!std::isxdigit(Peek())) Fail(pos_, "hexadecimal digit expected");
    while (std::isxdigit(Peek())) {
      int c = Peek();
      addDigit(16, std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
      Advance();
    }
    if (std::isalnum(Peek()) || Peek() == '_') Fail(pos_, "hexadecimal digit expected");
    return t;
  }
  std::string spelling;
  while (std::isdigit(Peek())) spelling += char(Peek()), addDigit(10, Peek() - '0'), Advance();
  bool real = false;
  // A point counts only with a digit after it, so 0..9 reads as 0, then "..", then 9.
  if (Peek() == '.' && std::isdigit(Peek(1))) {
    real = true;
    spelling += '.', Advance();
    while (std::isdigit(Peek())) spelling += char(Peek()), Advance();
  }
  if (Peek() == 'e' || Peek() == 'E') {
    int sign = Peek(1) == '+' || Peek(1) == '-';
    // The offset skips an optional sign: in 1E+5 the digit is looked for two places ahead. Without
    // a digit the letter stays unread and is refused below.
    if (std::isdigit(Peek(1 + sign))) {
      real = true;
      spelling += 'E', Advance();
      if (sign) spelling += char(Peek()), Advance();
      while (std::isdigit(Peek())) spelling += char(Peek()), Advance();
    }
  }
  if (std::isalpha(Peek()) || Peek() == '_') Fail(pos_, "digit expected");
  if (real) t.kind = Tok::kReal, t.text = spelling;
  return t;
}

// string = { quoted | "#" code }
Token Lexer::String() {
  Token t;
  t.pos = pos_;
  t.kind = Tok::kString;
  while (Peek() == '\'' || Peek() == '#') Peek() == '\'' ? StringPiece(t.text) : CharCode(t.text);
  return t;
}

void Lexer::StringPiece(std::string &out) {
  Pos start = pos_;
  Advance();
  for (;;) {
    int c = Peek();
    // A string may not run over a line end, and the fault points at its opening quote.
    if (c < 0 || c == '\n' || c == '\r') Fail(start, "string without its closing quote");
    Advance();
    if (c == '\'') {
      // A second quote right after the first stands for one quote in the value, so 'it''s' gives
      // it's.
      if (Peek() != '\'') return;
      Advance();
    }
    out += char(c);
  }
}

void Lexer::CharCode(std::string &out) {
  Pos start = pos_;
  Advance();
  // Number also reads the hexadecimal form, so #$41 and #65 both give the letter A. A real such as
  // #1.5 is refused by its kind.
  Token n = Number();
  if (n.kind != Tok::kInteger || n.integer > 255) Fail(start, "character code from 0 to 255 expected");
  out += char(n.integer);
}

// binary = "{" { hexdigit hexdigit | blank } "}"
Token Lexer::Binary() {
  Token t;
  t.pos = pos_;
  t.kind = Tok::kBinary;
  Advance();
  // Holds the first digit of a byte until its partner comes, with -1 for none waiting. Blanks do
  // not clear it, so {0 1} gives the single byte 1, and {012} fails at the 2.
  int high = -1;
  Pos highPos;
  for (;;) {
    int c = Peek();
    if (c < 0) Fail(t.pos, "binary data without its closing brace");
    if (c == '}') break;
    if (std::isxdigit(c)) {
      int v = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
      if (high < 0) high = v, highPos = pos_;
      else t.bytes.push_back(uint8_t(high << 4 | v)), high = -1;
    } else if (!std::isspace(c)) {
      Fail(pos_, std::string("hexadecimal digit expected in binary data, not '") + char(c) + "'");
    }
    Advance();
  }
  if (high >= 0) Fail(highPos, "binary data ends in half a byte");
  Advance();
  return t;
}

}  // namespace ufdc
