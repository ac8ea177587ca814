// The token reader's assembler mode over the text of one ASM block: names
// come upper-cased and continue over letters, digits, "!" and "_" (and
// "@" and "." where the caller asks for a mnemonic or label name);
// numbers are decimal or "$" hexadecimal; strings are quoted with "'";
// comments and line ends are skipped.  Every token knows its source line
// and column, so that errors point into the block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asm/asm_error.h"

namespace tv {

enum class AsmTok : uint8_t {
  End,     // end of the block text
  Name,    // text: upper case
  Number,  // value
  String,  // text: the characters
  Symbol,  // sym: one of [ ] ( ) , : ; + - * @ . ?
};

struct AsmToken {
  AsmTok kind = AsmTok::End;
  char sym = 0;
  uint32_t value = 0;
  std::string text;
  AsmPosition pos;

  bool Is(char c) const { return kind == AsmTok::Symbol && sym == c; }
  bool IsName(std::string_view n) const { return kind == AsmTok::Name && text == n; }
};

// What a name may contain besides letters, digits, "!" and "_".
enum class NameChars : uint8_t {
  Operand,   // plain names
  Label,     // also "@", and a name may begin with it
  Mnemonic,  // also "@" and "."
};

class AsmLexer {
 public:
  // `text` runs from just after ASM (or ASSEMBLER) to just before END;
  // its first character stands at `start`.
  AsmLexer(std::string_view text, AsmPosition start, const AsmErrors &errors)
      : text_(text), line_(start.line), column_(start.column), errors_(errors) {}

  // Reads the next token into Current().  A token given back with Unread
  // is returned again first.
  const AsmToken &Next(NameChars chars = NameChars::Operand);
  const AsmToken &Current() const { return tok_; }
  void Unread() { unread_ = true; }

 private:
  char Peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  void Advance();
  void SkipBlanksAndComments();
  void ReadName(NameChars chars);
  void ReadNumber();
  void ReadHexNumber();
  void ReadString();
  void ReadSymbol();

  std::string_view text_;
  size_t at_ = 0;
  int line_;
  int column_;
  const AsmErrors &errors_;
  AsmToken tok_;
  bool unread_ = false;
  size_t mark_ = 0;  // where the current token began
};

}  // namespace tv
