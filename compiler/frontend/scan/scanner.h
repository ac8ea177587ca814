// The token reader: turns the characters of SourceInput into tokens for the
// recursive-descent parsers.
//
// GetToken returns a TokenCode and leaves beside it the current symbol
// (the IdentRecord of the last identifier, literal or typed keyword), the
// current name (interned upper-case text of the last identifier or
// literal) and the last identifier as written.  Identifiers are handled by
// the lookup mode the parser sets; the symbol tables behind modes 0, 1 and
// 3 are reached through an IdentifierResolver.  Every literal is entered
// into one of three literal tables, one record per equal text.
//
// All token errors are fatal (1, 2, 7, 12, 18, 91, 93, 113) except error 8
// of ExpectToken, which is counted and leaves the current token in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "support/context.h"
#include "frontend/sema/ident_record.h"
#include "frontend/scan/source.h"
#include "frontend/scan/tokens.h"

namespace tv {

class Scanner;

enum class LookupMode : uint8_t {
  Declare = 0,          // every identifier is entered into the current scope
  Lookup = 1,           // must exist; marked referenced; else fatal 2
  NoLookup = 2,         // returned as code 42 with no symbol
  LookupOrForward = 3,  // not found: entered as a forward name (43)
};

// The predefined types literals get.
enum class LiteralType : uint8_t { Byte, Word, LongWord, Extended, Char };

// What the token reader needs from the symbol tables.  Without a resolver
// only NoLookup works and literals get no types.
class IdentifierResolver {
 public:
  virtual ~IdentifierResolver() = default;
  // Mode 0: declares the name in the current scope (kind 42, or the
  // forward entry it completes).
  virtual IdentRecord *Declare(InternedName name) = 0;
  // Mode 1: the visible declaration, or nullptr.
  virtual IdentRecord *Lookup(InternedName name) = 0;
  // Mode 3: the visible declaration, or a new entry of kind 43.
  virtual IdentRecord *LookupOrForward(InternedName name) = 0;
  // A unit identifier found in modes 1 and 3 is followed by its qualified
  // part; the resolver reads it through the scanner and returns the
  // identifier it names.
  virtual IdentRecord *QualifiedPart(Scanner &scanner, IdentRecord *unitIdent) { return unitIdent; }
  // The symbol of the typed keywords CSTRING, FILE, NIL and STRING.
  virtual IdentRecord *KeywordSymbol(int code) { return nullptr; }
  virtual TypeRecord *PredefinedType(LiteralType type) { return nullptr; }
  // The array-of-CHAR type of one string literal (`size` = length + 1).
  virtual TypeRecord *StringLiteralType(uint32_t size) { return nullptr; }
};

// The three literal tables of a file and their serial counter.
struct LiteralTables {
  ScopeTable *strings = nullptr;
  ScopeTable *integers = nullptr;
  ScopeTable *floats = nullptr;
  int32_t serial = 0;
};

class Scanner : public PositionSource {
 public:
  static constexpr size_t kIdentStored = 64;  // characters kept while reading
  static constexpr size_t kIdentKept = 63;    // characters a name is known by
  static constexpr size_t kLiteralMax = 255;

  Scanner(CompileContext &ctx, NameTable &names, IdentifierResolver *resolver = nullptr,
          DirectiveHooks *hooks = nullptr);
  ~Scanner() override;
  Scanner(const Scanner &) = delete;
  Scanner &operator=(const Scanner &) = delete;

  // Opens the file (see SourceInput::Open), creates the literal tables and
  // becomes the position source of the diagnostics.
  void Open(const std::string &path);
  void Close() { source_.Close(); }
  void CheckSourceEnd() { source_.CheckSourceEnd(); }

  int GetToken();
  // Reads the next token when the current one is `code`; otherwise a
  // counted error 8 "<text> expected" and the current token stays.
  void ExpectToken(int code);

  int Token() const { return token_; }
  IdentRecord *Symbol() const { return symbol_; }
  InternedName CurrentName() const { return name_; }
  std::string_view WrittenName() const { return std::string_view(written_, writtenLength_); }
  LookupMode Mode() const { return mode_; }
  void SetMode(LookupMode mode) { mode_ = mode; }
  // An undefined identifier of this name (a directive word that may follow
  // an expression, such as AT behind RAISE's object) comes back as a name
  // (42) instead of ending the compilation; nullptr for none.
  void SetSoftWord(InternedName name) { softWord_ = name; }

  SourceInput &Source() { return source_; }
  const LiteralTables &Literals() const { return literals_; }
  NameTable &Names() { return names_; }

  // PositionSource
  int ErrorLine() const override { return source_.ErrorLine(); }
  int ErrorColumn() const override { return source_.ErrorColumn(); }
  int CurrentLine() const override { return source_.CurrentLine(); }
  int CurrentColumn() const override { return source_.CurrentColumn(); }
  std::string MessageFileName(bool foundName) const override { return source_.MessageFileName(foundName); }
  std::string Excerpt() const override { return source_.Excerpt(); }

 private:
  int ReadWord();
  int ResolveIdentifier();
  int ReadNumber();
  int ReadHexNumber();
  int ReadString();
  int ReadSymbol();
  int EndOfText();
  void AppendLiteral(char *buffer, size_t &length, char c, const char *what);
  void CollectDigits(char *buffer, size_t &length);
  int EnterIntegerLiteral(std::string_view text, uint32_t value);
  int EnterRealLiteral(std::string_view text);
  IdentRecord *FindOrNewLiteral(ScopeTable *table, InternedName text, int32_t kind, bool &isNew);
  TypeRecord *TypeOf(LiteralType type) const;

  CompileContext &ctx_;
  NameTable &names_;
  IdentifierResolver *resolver_;
  SourceInput source_;
  LiteralTables literals_;
  std::unordered_map<InternedName, IdentRecord *> literalIndex_[3];  // strings, integers, floats

  int token_ = tkEndOfText;
  IdentRecord *symbol_ = nullptr;
  InternedName name_ = nullptr;
  char written_[kIdentStored];
  size_t writtenLength_ = 0;
  LookupMode mode_ = LookupMode::NoLookup;
  InternedName softWord_ = nullptr;
  bool endDelivered_ = false;
};

// The integer literal type of a 32-bit value: BYTE 0..255, WORD 256..65535,
// LONGWORD for all others (negative values included).
LiteralType IntegerLiteralType(int32_t value);

// Reads a whole file token by token without symbol lookup, checks its end
// and closes it; the line count is left in ctx.lastLine.
void ScanWholeFile(CompileContext &ctx, const std::string &path);

}  // namespace tv
