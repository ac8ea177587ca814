/*
 * Turns the source characters into token codes, one for each call of GetToken, which skips blanks
 * and picks a reader by the class of the next character. The readers leave the details of the
 * token in symbol_ and name_. Words that are not keywords are interned and, unless lookup is off,
 * resolved to an identifier record whose kind becomes the token code. Literals get one shared
 * record for each distinct text. Open has to come before the first token, because it creates the
 * literal tables and opens the source.
 */
#include "frontend/scan/scanner.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace tv {

namespace {

// Character classes: 0 letters and '_', 1 digits, 2 characters that may
// start a two-character symbol, 3 one-character symbols, 4 the quote,
// 5 everything else.
enum CharClass : uint8_t { kLetter, kDigit, kPairStart, kSingle, kQuote, kOther };

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (auto &c : classes) c = kOther;
  // In ASCII a small letter lies 32 above its capital, so one pass classes both.
  for (int c = 'A'; c <= 'Z'; ++c) classes[size_t(c)] = classes[size_t(c + 32)] = kLetter;
  classes['_'] = kLetter;
  for (int c = '0'; c <= '9'; ++c) classes[size_t(c)] = kDigit;
  for (unsigned char c : {'(', '.', ':', '<', '>'}) classes[c] = kPairStart;
  for (unsigned char c : {'!', '#', '$', '&', ')', '*', '+', ',', '-', '/', ';', '=', '@', '[', ']', '^', '|'})
    classes[c] = kSingle;
  classes['\''] = kQuote;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

// Only a to z change; bytes from 128 up map to themselves.
constexpr std::array<char, 256> MakeUpper() {
  std::array<char, 256> upper{};
  for (int c = 0; c < 256; ++c) upper[size_t(c)] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper;
}
constexpr std::array<char, 256> kUpper = MakeUpper();

// Codes of the one-character symbols of class 3 ('$' starts a number).
constexpr std::array<int16_t, 128> MakeSingleCodes() {
  // The -1 marks characters without a code of their own. '$' keeps it, since ReadSymbol handles
  // that character before it consults the table.
  std::array<int16_t, 128> codes{};
  for (auto &c : codes) c = -1;
  codes['!'] = tkNot;       codes['#'] = tkPreChar;  codes['&'] = tkAnd;
  codes[')'] = tkRParen;    codes['*'] = tkTimes;    codes['+'] = tkPlus;
  codes[','] = tkComma;     codes['-'] = tkMinus;    codes['/'] = tkSlash;
  codes[';'] = tkSemicolon; codes['='] = tkEqual;    codes['@'] = tkAddrOp;
  codes['['] = tkLBracket;  codes[']'] = tkRBracket; codes['^'] = tkCaret;
  codes['|'] = tkOr;
  return codes;
}
constexpr std::array<int16_t, 128> kSingleCodes = MakeSingleCodes();

// Depends on kLetter and kDigit being the two lowest classes; a class placed before or between
// them would let other characters into identifiers.
bool IsIdentChar(unsigned char c) { return kClasses[c] <= kDigit; }
bool IsDigit(unsigned char c) { return kClasses[c] == kDigit; }

// Created once and kept for the whole run. With it strtold_l expects '.' as the decimal point
// whatever locale the process has set.
locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

static_assert(LDBL_MANT_DIG == 64, "reals need the 80-bit extended format of long double");

}  // namespace

// Examples: 200 is Byte, 300 is Word and 70000 is LongWord. Values from 2147483648 up arrive here
// as negative numbers and fall through to LongWord.
LiteralType IntegerLiteralType(int32_t value) {
  if (value >= 0 && value <= 255) return LiteralType::Byte;
  if (value >= 256 && value <= 65535) return LiteralType::Word;
  return LiteralType::LongWord;
}

Scanner::Scanner(CompileContext &ctx, NameTable &names, IdentifierResolver *resolver, DirectiveHooks *hooks)
    : ctx_(ctx), names_(names), resolver_(resolver), source_(ctx, names, hooks) {}

// Open registered this object as the position source, so the pointer has to be withdrawn before
// the object goes away.
Scanner::~Scanner() { ctx_.diag.SetPositionSource(nullptr); }

void Scanner::Open(const std::string &path) {
  Arena &heap = ctx_.compilerHeap;
  literals_.strings = heap.New<ScopeTable>();
  literals_.integers = heap.New<ScopeTable>();
  literals_.floats = heap.New<ScopeTable>();
  literals_.serial = 0;
  // The indexes point to records of the previous tables. If they were kept, a repeated text would
  // yield an old record that was never entered in the new tables.
  for (auto &index : literalIndex_) index.clear();
  token_ = tkEndOfText;
  symbol_ = nullptr;
  name_ = nullptr;
  writtenLength_ = 0;
  endDelivered_ = false;
  ctx_.diag.SetPositionSource(this);
  source_.Open(path);
}

int Scanner::GetToken() {
  // Polled once for each token, so a break takes effect even in a long file. The flag guards no
  // other data, hence the relaxed load.
  if (g_breakFlag.load(std::memory_order_relaxed)) PollBreak(ctx_.diag);
  source_.SkipBlanks();
  if (source_.AtEnd()) return token_ = EndOfText();
  switch (kClasses[source_.Ch()]) {
    case kLetter: return token_ = ReadWord();
    case kDigit: return token_ = ReadNumber();
    case kPairStart:
    case kSingle: return token_ = ReadSymbol();
    case kQuote: return token_ = ReadString();
    default: ctx_.diag.FatalError(kErrUnexpectedChar);
  }
}

void Scanner::ExpectToken(int code) {
  // On a mismatch nothing is read here, so the unexpected token stays current.
  if (token_ == code) GetToken();
  else ctx_.diag.CompileError(kErrExpected, TokenText(code));
}

int Scanner::EndOfText() {
  // The end is delivered once as a token; asking for another token after it is fatal, so a parsing
  // loop that overlooks the end cannot run forever.
  if (endDelivered_) ctx_.diag.FatalError(kErrUnexpectedEnd);
  endDelivered_ = true;
  symbol_ = nullptr;
  return tkEndOfText;
}

// ---- identifiers and keywords -------------------------------------------

int Scanner::ReadWord() {
  char upper[kIdentStored];
  size_t length = 0;
  do {
    unsigned char c = source_.Ch();
    if (length < kIdentStored) {
      written_[length] = static_cast<char>(c);
      upper[length] = kUpper[c];
    }
    ++length;  // characters beyond the buffer are read and dropped
    source_.Advance();
  } while (IsIdentChar(source_.Ch()));

  // Keywords are recognised before anything is interned, so they leave name_ as it was. Apart from
  // the four below, they leave symbol_ unchanged too.
  int keyword = KeywordCode(upper, length);
  if (keyword >= 0) {
    if (keyword == tkCString || keyword == tkFile || keyword == tkNil || keyword == tkString)
      symbol_ = resolver_ ? resolver_->KeywordSymbol(keyword) : nullptr;
    return keyword;
  }
  // Only the first kIdentKept characters count: names that differ only beyond them intern to the
  // same address, as do names that differ only in case.
  size_t kept = length < kIdentKept ? length : kIdentKept;
  writtenLength_ = kept;
  name_ = names_.Intern(std::string_view(upper, kept));
  return ResolveIdentifier();
}

int Scanner::ResolveIdentifier() {
  // Has to precede the resolver test, because a scanner without a resolver works in this mode
  // alone.
  if (mode_ == LookupMode::NoLookup) {
    symbol_ = nullptr;
    return tkName;
  }
  if (!resolver_) ctx_.diag.FatalError(kErrInternal256, "Identifier lookup without symbol tables");
  IdentRecord *found = nullptr;
  switch (mode_) {
    case LookupMode::Declare: found = resolver_->Declare(name_); break;
    case LookupMode::Lookup: found = resolver_->Lookup(name_); break;
    default: found = resolver_->LookupOrForward(name_); break;
  }
  // Done before a unit name is replaced by its qualified part, so that the mark lands on the
  // unit's own record. Declaring a name does not count as a reference.
  if (found && mode_ == LookupMode::Lookup) found->Flags |= kIdentReferenced;
  if (found && found->Kind == tkUnitId && mode_ != LookupMode::Declare)
    found = resolver_->QualifiedPart(*this, found);
  // The soft word passes as a plain name only when the lookup found nothing; a declared identifier
  // of the same name wins.
  if (!found && name_ == softWord_) {
    symbol_ = nullptr;
    return tkName;
  }
  if (!found) ctx_.diag.FatalError(kErrUndefined, WrittenName());
  symbol_ = found;
  return found->Kind;
}

// ---- literals -------------------------------------------------------------

// An existing record of the same text in `table`, or a new one with level 2
// and the next literal serial number.
IdentRecord *Scanner::FindOrNewLiteral(ScopeTable *table, InternedName text, int32_t kind, bool &isNew) {
  isNew = false;
  // The tables' own 256 buckets would make chains of thousands of
  // literals in a large file; the index finds a text at once.
  auto &index = literalIndex_[table == literals_.strings ? 0 : table == literals_.integers ? 1 : 2];
  // One search both finds and reserves the entry; the null placeholder is filled just below. The
  // text is the key, so $FF and 255 get separate records although their values agree.
  auto [slot, inserted] = index.try_emplace(text, nullptr);
  if (!inserted) return slot->second;
  auto *ident = ctx_.compilerHeap.New<IdentRecord>();
  slot->second = ident;
  ident->Kind = kind;
  ident->Name = text;
  ident->Level = 2;
  ident->Serial = ++literals_.serial;
  ident->SavedKind = kNoSavedKind;
  table->Enter(ident);
  isNew = true;
  return ident;
}

TypeRecord *Scanner::TypeOf(LiteralType type) const {
  return resolver_ ? resolver_->PredefinedType(type) : nullptr;
}

void Scanner::AppendLiteral(char *buffer, size_t &length, char c, const char *what) {
  // Tested before the write, so exactly kLiteralMax characters fit and the next one is fatal.
  if (length == kLiteralMax) ctx_.diag.FatalError(kErrConstantRange, what);
  buffer[length++] = c;
}

void Scanner::CollectDigits(char *buffer, size_t &length) {
  while (IsDigit(source_.Ch())) {
    AppendLiteral(buffer, length, static_cast<char>(source_.Ch()), "number longer than 255 characters");
    source_.Advance();
  }
}

// number = digits ["." digits | "."] [("E"|"e") ["+"|"-"] digits]
// "1..5" leaves the range for the next token; "7." is the real 7.0.
int Scanner::ReadNumber() {
  char text[kLiteralMax];
  size_t length = 0;
  bool real = false;
  CollectDigits(text, length);
  if (source_.Ch() == '.' && source_.Next() != '.') {
    real = true;
    // Looked up before the point is consumed, while Next still means the character after it.
    // Without a fraction a '0' is added, so "7." and "7.0" share one record.
    bool fraction = IsDigit(source_.Next());
    AppendLiteral(text, length, '.', "number longer than 255 characters");
    source_.Advance();
    if (fraction) CollectDigits(text, length);
    else AppendLiteral(text, length, '0', "number longer than 255 characters");
  }
  unsigned char e = source_.Ch(), after = source_.Next();
  // The character after the E decides: "10ELSE" gives the integer 10 and leaves the word for the
  // next token. "5E+" is taken as a real, and EnterRealLiteral then rejects it because the
  // conversion stops after the 5.
  if ((e == 'E' || e == 'e') && (IsDigit(after) || after == '+' || after == '-')) {
    real = true;
    AppendLiteral(text, length, 'E', "number longer than 255 characters");
    source_.Advance();
    if (source_.Ch() == '+' || source_.Ch() == '-') {
      AppendLiteral(text, length, static_cast<char>(source_.Ch()), "number longer than 255 characters");
      source_.Advance();
    }
    CollectDigits(text, length);
  }
  std::string_view view(text, length);
  if (real) return EnterRealLiteral(view);
  // A 32-bit value (above 2147483647 it reads as negative, hence LONGWORD).
  // A text beyond 32 bits does not convert: it would wrap to a wrong value.
  uint64_t value = 0;
  // The test after each digit keeps value within 32 bits, so the next multiplication cannot
  // overflow 64 bits. 4294967295 is accepted, 4294967296 is not.
  for (char c : view) {
    value = value * 10 + uint64_t(c - '0');
    if (value > UINT32_MAX) ctx_.diag.FatalError(kErrIllegalNumber, view);
  }
  return EnterIntegerLiteral(view, static_cast<uint32_t>(value));
}

// "$" hexdigits, taken modulo 2 to the 32nd.
int Scanner::ReadHexNumber() {
  char text[kLiteralMax];
  size_t length = 0;
  // The '$' stays in the text. Without it, $10 would find the record of decimal 10 and take its
  // value instead of 16.
  AppendLiteral(text, length, '$', "");
  source_.Advance();
  uint32_t value = 0;
  while (std::isxdigit(source_.Ch())) {
    char c = kUpper[source_.Ch()];
    AppendLiteral(text, length, c, "number longer than 255 characters");
    // $1F gives 1 * 16 + 15 = 31. Beyond eight digits the high ones drop out: $123456789 leaves
    // $23456789.
    value = value * 16 + uint32_t(c <= '9' ? c - '0' : c - 'A' + 10);
    source_.Advance();
  }
  // A letter beyond F right after the digits, or no digit at all.
  if (length == 1 || (kClasses[source_.Ch()] == kLetter && source_.Ch() != '_'))
    ctx_.diag.FatalError(kErrNumberExpected);
  return EnterIntegerLiteral(std::string_view(text, length), value);
}

int Scanner::EnterIntegerLiteral(std::string_view text, uint32_t value) {
  name_ = names_.Intern(text);
  bool isNew;
  IdentRecord *ident = FindOrNewLiteral(literals_.integers, name_, tkNumber, isNew);
  if (isNew) {
    ident->Value = value;
    ident->Type = TypeOf(IntegerLiteralType(static_cast<int32_t>(value)));
  }
  symbol_ = ident;
  return tkNumber;
}

// The text converted to the 80-bit extended format; the ten bytes go to
// Value, Value2 and the low half of Locals.word.
int Scanner::EnterRealLiteral(std::string_view text) {
  char terminated[kLiteralMax + 1];
  std::memcpy(terminated, text.data(), text.size());
  terminated[text.size()] = 0;
  char *end = nullptr;
  // strtold_l sets errno only on failure, so an older value would look like a range error.
  errno = 0;
  long double value = strtold_l(terminated, &end, CLocale());
  if (end != terminated + text.size()) ctx_.diag.FatalError(kErrIllegalNumber, text);
  // Underflow can report ERANGE too but is let through: 1E-5000 becomes zero, while 1E5000 is
  // fatal.
  if (errno == ERANGE && (value > LDBL_MAX || value < -LDBL_MAX))
    ctx_.diag.FatalError(kErrConstantRange, text);
  name_ = names_.Intern(text);
  bool isNew;
  IdentRecord *ident = FindOrNewLiteral(literals_.floats, name_, tkFloatNumber, isNew);
  if (isNew) {
    unsigned char bytes[16] = {};
    // Only ten bytes of a long double carry the value; the rest is padding. For 1.0, Value is 0,
    // Value2 is $80000000 and the last word is $3FFF.
    std::memcpy(bytes, &value, 10);
    std::memcpy(&ident->Value, bytes, 4);
    std::memcpy(&ident->Value2, bytes + 4, 4);
    uint32_t last = uint32_t(bytes[8]) | uint32_t(bytes[9]) << 8;
    ident->Locals.word = last;
    ident->Type = TypeOf(LiteralType::Extended);
  }
  symbol_ = ident;
  return tkFloatNumber;
}

// string = "'" {character | "''"} "'" on one line.  Every byte value is
// kept (control characters, #0 and #255 alike); the text is interned with
// its length.
int Scanner::ReadString() {
  char text[kLiteralMax];
  size_t length = 0;
  source_.Advance();
  for (;;) {
    unsigned char c = source_.Ch();
    if (source_.AtEnd() || c == '\n') ctx_.diag.FatalError(kErrStringExceedsLine);
    if (c == '\'') {
      // A doubled quote skips its first half and stores the second, so 'it''s' yields four
      // characters and '''' a single quote.
      if (source_.Next() != '\'') break;
      source_.Advance();
    }
    AppendLiteral(text, length, static_cast<char>(c), "string longer than 255 characters");
    source_.Advance();
  }
  source_.Advance();  // the closing quote
  name_ = names_.Intern(std::string_view(text, length));
  // A single character is a char constant with its byte as value. Other lengths are string texts,
  // the empty string included, and their type is asked for with one more than the length: 4 for
  // 'abc', 1 for ''.
  int kind = length == 1 ? tkConstant : tkStringText;
  bool isNew;
  IdentRecord *ident = FindOrNewLiteral(literals_.strings, name_, kind, isNew);
  if (isNew) {
    if (length == 1) {
      ident->Value = static_cast<unsigned char>(text[0]);
      ident->Type = TypeOf(LiteralType::Char);
    } else {
      ident->Type = resolver_ ? resolver_->StringLiteralType(uint32_t(length) + 1) : nullptr;
    }
  }
  symbol_ = ident;
  return ident->Kind;
}

// ---- symbols ----------------------------------------------------------------

int Scanner::ReadSymbol() {
  unsigned char c = source_.Ch();
  // One character of lookahead suffices, since no symbol here is longer than two. "(." and ".)"
  // are second spellings of the brackets and return the same codes.
  unsigned char n = source_.Next();
  auto pair = [this](int code) {
    source_.Advance();
    source_.Advance();
    return code;
  };
  auto single = [this](int code) {
    source_.Advance();
    return code;
  };
  switch (c) {
    case '(': return n == '.' ? pair(tkLBracket) : single(tkLParen);
    case '.':
      if (n == '.') return pair(tkRange);
      return n == ')' ? pair(tkRBracket) : single(tkPeriod);
    case ':': return n == '=' ? pair(tkAssign) : single(tkColon);
    case '<':
      if (n == '=') return pair(tkLessEqual);
      if (n == '>') return pair(tkNotEqual);
      return n == '<' ? pair(tkShl) : single(tkLess);
    case '>':
      if (n == '=') return pair(tkGreaterEqual);
      return n == '>' ? pair(tkShr) : single(tkGreater);
    case '$': return ReadHexNumber();
    default: break;
  }
  // The table covers only codes below 128, so the test keeps the index in range.
  int code = c < 128 ? kSingleCodes[c] : -1;
  if (code < 0) ctx_.diag.FatalError(kErrUnexpectedChar, std::string(1, char(c)));
  return single(code);
}

// ---- the whole-file reader --------------------------------------------------

void ScanWholeFile(CompileContext &ctx, const std::string &path) {
  NameTable names(ctx.compilerHeap);
  Scanner scanner(ctx, names);
  // This scanner has no resolver, so with any other mode the first identifier would end in the
  // internal error of ResolveIdentifier.
  scanner.SetMode(LookupMode::NoLookup);
  scanner.Open(path);
  // The tokens are dropped; the loop runs for the scanner's own error checks and to reach the last
  // line.
  while (scanner.GetToken() != tkEndOfText) {
  }
  scanner.CheckSourceEnd();
  ctx.lastLine = scanner.CurrentLine();
  scanner.Close();
}

}  // namespace tv
