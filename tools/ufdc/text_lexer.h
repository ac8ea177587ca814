// Tokens of the two texts the form compiler reads: the form text and the
// class descriptions.  Both know identifiers, integers (decimal or $hex),
// reals, strings ('it''s'#13#10'x' is one string) and punctuation; braces
// hold binary data in form text and comments in class descriptions, which
// also have (* *) and // comments.  Lines end at LF (a CR before it is
// blank); columns count bytes from 1.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ufdc {

struct Pos {
  int line = 1, column = 1;
};

// A fault of an input text, at its place.
struct TextError : std::runtime_error {
  TextError(const std::string &file, Pos pos, const std::string &message)
      : std::runtime_error(file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + message),
        file(file), pos(pos) {}
  std::string file;
  Pos pos;
};

enum class Tok { kEnd, kIdent, kInteger, kReal, kString, kBinary, kSymbol };

struct Token {
  Tok kind = Tok::kEnd;
  Pos pos;
  std::string text;            // identifier, string value, symbol ("=", "..", ...), real spelling
  uint64_t integer = 0;        // kInteger: the magnitude
  std::vector<uint8_t> bytes;  // kBinary
  bool Is(const char *symbol) const { return kind == Tok::kSymbol && text == symbol; }
  // An identifier, compared without letter case.
  bool IsWord(const char *word) const;
};

class Lexer {
 public:
  Lexer(std::string file, std::string text, bool braceComments);
  Token Next();
  const std::string &File() const { return file_; }
  [[noreturn]] void Fail(Pos pos, const std::string &message) const { throw TextError(file_, pos, message); }

 private:
  int Peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? uint8_t(text_[at_ + ahead]) : -1; }
  void Advance();
  void SkipBlanks();
  Token Number();
  Token String();
  Token Binary();
  void StringPiece(std::string &out);
  void CharCode(std::string &out);

  std::string file_, text_;
  bool braceComments_;
  size_t at_ = 0;
  Pos pos_;
};

std::string Upper(std::string s);
bool SameText(const std::string &a, const std::string &b);

}  // namespace ufdc
