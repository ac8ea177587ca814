// The token reader: identifiers, numbers, strings, symbols, lookup modes,
// literal tables and token errors.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scan_helpers.h"

namespace {

using namespace tv;
using scantest::ScanTest;

// Symbol tables stand-in: a flat map of names, sentinel type pointers.
struct FakeResolver : IdentifierResolver {
  // The arena is held by reference and owns the records made here, so it must outlive the
  // resolver, and resetting it leaves the pointers in the table dangling.
  explicit FakeResolver(Arena &heap) : heap(heap) {}
  // A second record under the same name replaces the first in the table; the old one stays in the
  // arena. Equal names are interned to one value, which is why they can serve as map keys.
  IdentRecord *Make(InternedName name, int kind) {
    auto *ident = heap.New<IdentRecord>();
    ident->Kind = kind;
    ident->Name = name;
    table[name] = ident;
    return ident;
  }
  IdentRecord *Declare(InternedName name) override {
    ++declared;
    return Make(name, tkName);
  }
  // Null means undeclared; in mode Lookup the scanner turns that into fatal error 2.
  IdentRecord *Lookup(InternedName name) override {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
  }
  IdentRecord *LookupOrForward(InternedName name) override {
    IdentRecord *found = Lookup(name);
    // The new record is entered at once, so a later lookup of the same name finds the forward
    // record.
    return found ? found : Make(name, tkNameForward);
  }
  // One record serves all keywords, so its Kind holds just until the next keyword is asked for and
  // must be checked before reading on.
  IdentRecord *KeywordSymbol(int code) override {
    keyword.Kind = code;
    return &keyword;
  }
  TypeRecord *PredefinedType(LiteralType type) override { return Tag(int(type)); }
  TypeRecord *StringLiteralType(uint32_t size) override {
    // The size is one more than the number of characters: 'ab' asks for 3. String types of all
    // sizes share the tag 100, so the sizes are told apart by this list alone.
    stringSizes.push_back(size);
    return Tag(100);
  }
  // The result is an address to compare with, not a real TypeRecord: it must never be
  // dereferenced, and n must stay below the 128 bytes of tags.
  static TypeRecord *Tag(int n) { return reinterpret_cast<TypeRecord *>(&tags[n]); }

  Arena &heap;
  std::map<InternedName, IdentRecord *> table;
  IdentRecord keyword{};
  int declared = 0;
  std::vector<uint32_t> stringSizes;
  static inline char tags[128];
};

class TokenReaderTest : public ScanTest {
 protected:
  // The context belongs to the base class, so its heap exists before this member is built from it.
  FakeResolver resolver{ctx.compilerHeap};
  // Reads one token of `text` and expects `code`.
  IdentRecord *One(const std::string &text, int code) {
    // Each call opens a new scanner, so nothing read for an earlier text carries over. A wrong
    // token code is reported without leaving the function, and the symbol returned may then be
    // null.
    Open(text, &resolver);
    EXPECT_EQ(scanner->GetToken(), code) << text;
    return scanner->Symbol();
  }
};

TEST_F(TokenReaderTest, SymbolsAndAlternativeSpellings) {
  Open("( (. . .. .) : := < <= <> << > >= >> ! # & ) * + , - / ; = @ [ ] ^ |");
  // The codes stand in the order of the text. "(." and ".)" give 34 and 35, the same as "[" and
  // "]", so the parser need not know the two spellings apart.
  std::vector<int> expected = {37, 34, 32, 33, 35, 40, 31, 53, 55, 58, 75, 54, 56, 76, 16, 161,
                               66, 38, 72, 63, 39, 64, 77, 41, 57, 123, 34, 35, 36, 65};
  EXPECT_EQ(Tokens(), expected);
}

// A period or an E belongs to a number only if what follows allows it. In "1..5" the two periods
// form the range symbol and 1 stays an integer, while "7." is a real. "1E" without digits falls
// apart into the number 1 and the name E, just as "12abc" gives a number and a name.
TEST_F(TokenReaderTest, NumbersAndRanges) {
  struct Case {
    const char *text;
    std::vector<int> codes;
  } cases[] = {
      {"1..5", {52, 33, 52}},  {"1.5E-3", {125}}, {"1E", {52, 42}},  {"7.", {125}},
      {"2e5", {125}},          {"3E+2", {125}},   {"4.25", {125}},   {"a[1].b", {42, 34, 52, 35, 32, 42}},
      {"$FF..$1f", {52, 33, 52}}, {"12abc", {52, 42}},
  };
  for (const Case &c : cases) {
    Open(c.text, &resolver);
    EXPECT_EQ(Tokens(), c.codes) << c.text;
  }
}

// A literal gets the smallest of the three types that holds it: 255 is a Byte, 256 a Word, 65536 a
// LongWord. Hexadecimal text keeps its low 32 bits, so $123456789 becomes $23456789, whereas a
// decimal above 4294967295 is an error.
TEST_F(TokenReaderTest, IntegerValuesAndTypes) {
  struct Case {
    const char *text;
    uint32_t value;
    LiteralType type;
  } cases[] = {
      {"0", 0, LiteralType::Byte},          {"255", 255, LiteralType::Byte},
      {"256", 256, LiteralType::Word},      {"65535", 65535, LiteralType::Word},
      {"65536", 65536, LiteralType::LongWord}, {"2147483648", 0x80000000u, LiteralType::LongWord},
      {"4294967295", 0xFFFFFFFFu, LiteralType::LongWord}, {"$FF", 255, LiteralType::Byte},
      {"$ff", 255, LiteralType::Byte},      {"$100", 256, LiteralType::Word},
      {"$123456789", 0x23456789u, LiteralType::LongWord}, {"007", 7, LiteralType::Byte},
  };
  for (const Case &c : cases) {
    IdentRecord *ident = One(c.text, tkNumber);
    ASSERT_NE(ident, nullptr) << c.text;
    EXPECT_EQ(ident->Kind, tkNumber);
    EXPECT_EQ(ident->Value, c.value) << c.text;
    EXPECT_EQ(ident->Type, FakeResolver::Tag(int(c.type))) << c.text;
    EXPECT_EQ(ident->Level, 2);
  }
}

TEST_F(TokenReaderTest, RealsAreTenByteExtended) {
  struct Case {
    const char *text;
    long double value;
  } cases[] = {{"1.5E-3", 1.5e-3L}, {"7.", 7.0L}, {"0.1", 0.1L}, {"2e5", 2e5L}, {"1.0E4932", 1.0E4932L}};
  for (const Case &c : cases) {
    IdentRecord *ident = One(c.text, tkFloatNumber);
    unsigned char want[16] = {}, got[16] = {};
    // Just 10 bytes are compared, because the rest of a long double is padding with no fixed
    // content.
    std::memcpy(want, &c.value, 10);
    // The record has no field for ten bytes, so the value is spread out: bytes 0 to 3 in Value, 4
    // to 7 in Value2, and the last two in the low half of Locals.word, lower byte first.
    std::memcpy(got, &ident->Value, 4);
    std::memcpy(got + 4, &ident->Value2, 4);
    got[8] = uint8_t(ident->Locals.word);
    got[9] = uint8_t(ident->Locals.word >> 8);
    EXPECT_EQ(std::memcmp(want, got, 10), 0) << c.text;
    EXPECT_EQ(ident->Type, FakeResolver::Tag(int(LiteralType::Extended)));
  }
  // The scanner still stands on the last row of the table, whose name is its text unchanged. "7."
  // below gets a zero added, so its name is "7.0".
  EXPECT_EQ(NameText(scanner->CurrentName()), "1.0E4932");
  One("7.", tkFloatNumber);
  EXPECT_EQ(NameText(scanner->CurrentName()), "7.0");
}

// 4294967297 would be 1 if the sum wrapped at 32 bits, so overflow has to be noticed while the
// digits are added up. "1E+" is an error although "1E" is not: after a sign the exponent must have
// digits. 1E5000 lies beyond the extended range, and the very long row of digits gives 93, the
// number that an over-long string gives too.
TEST_F(TokenReaderTest, NumberErrors) {
  struct Case {
    const char *text;
    int error;
  } cases[] = {
      {"$1G", 12},         {"$", 12},   {"$z", 12},        {"4294967296", 1},
      {"4294967297", 1},   {"10000000000", 1},             {"99999999999999999999", 1},
      {"1E+", 1},          {"1e-x", 1}, {"1E5000", 93},
      {"x := 1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", 93},
  };
  for (const Case &c : cases) EXPECT_EQ(FatalOf(c.text, &resolver).number, c.error) << c.text;
}

TEST_F(TokenReaderTest, StringsKeepEveryByte) {
  // Two quotes stand for one: 'it''s' holds the four characters it's.
  IdentRecord *quote = One("'it''s'", tkStringText);
  EXPECT_EQ(NameText(quote->Name), "it's");
  // Four characters and one more byte. The doubled quote counts once.
  EXPECT_EQ(resolver.stringSizes.back(), 5u);

  // A string of one character is a Char constant with its code as Value, not a string text.
  IdentRecord *a = One("'A'", tkConstant);
  EXPECT_EQ(a->Value, 65u);
  EXPECT_EQ(a->Type, FakeResolver::Tag(int(LiteralType::Char)));

  IdentRecord *empty = One("''", tkStringText);
  EXPECT_EQ(NameLength(empty->Name), 0u);
  EXPECT_EQ(resolver.stringSizes.back(), 1u);

  // #0 and #255 inside literals stay distinct, with the length explicit.
  static const char kBytes[] = "'a\0b' 'a\xFF" "b' '\0' '\xFF' 'a\tb'";
  // The length is passed explicitly, since a plain char pointer would end at the first #0. The
  // subtraction drops the terminating zero of the C++ literal.
  Open(std::string(kBytes, sizeof kBytes - 1), &resolver);
  std::vector<std::string> texts;
  std::vector<IdentRecord *> records;
  for (int t = scanner->GetToken(); t != tkEndOfText; t = scanner->GetToken()) {
    texts.emplace_back(NameText(scanner->CurrentName()));
    records.push_back(scanner->Symbol());
  }
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], std::string("a\0b", 3));
  // The C++ literal is split in two because b is a hexadecimal digit and would otherwise be read
  // as part of \xFF.
  EXPECT_EQ(texts[1], "a\xFF" "b");
  EXPECT_NE(records[0], records[1]);
  EXPECT_EQ(records[2]->Kind, tkConstant);
  // Even a lone #0 is a constant of one character, not an empty string.
  EXPECT_EQ(records[2]->Value, 0u);
  EXPECT_EQ(records[3]->Value, 255u);
  EXPECT_EQ(texts[4], "a\tb");
}

// The limit counts the characters between the quotes: 255 pass and 256 give error 93.
TEST_F(TokenReaderTest, StringLengthLimit) {
  std::string ok = "'" + std::string(255, 'x') + "'";
  IdentRecord *ident = One(ok, tkStringText);
  EXPECT_EQ(NameLength(ident->Name), 255u);
  tv::FatalErrorException fatal = FatalOf("'" + std::string(256, 'x') + "'");
  EXPECT_EQ(fatal.number, 93);
  EXPECT_NE(fatal.message.find("Constant out of range"), std::string::npos);
}

// CR LF, LF alone, CR alone and the end of the text all count as the end of the line.
TEST_F(TokenReaderTest, StringMustEndOnItsLine) {
  for (const char *text : {"'abc\r\n'", "'abc\n'", "'abc\r'", "'abc"})
    EXPECT_EQ(FatalOf(text).number, 91) << text;
}

// Parsing code may compare literal records by pointer, because a repeated literal returns the
// record of its first use. This holds for numbers, reals, strings and single characters alike.
TEST_F(TokenReaderTest, EqualLiteralsShareOneRecord) {
  Open("'ab' 12 'ab' 12 1.5 1.5 'x' 'x' 13", &resolver);
  std::vector<IdentRecord *> r;
  for (int t = scanner->GetToken(); t != tkEndOfText; t = scanner->GetToken()) r.push_back(scanner->Symbol());
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(r[0], r[2]);
  EXPECT_EQ(r[1], r[3]);
  EXPECT_EQ(r[4], r[5]);
  EXPECT_EQ(r[6], r[7]);
  EXPECT_NE(r[1], r[8]);
  // Serials run over all three tables: 'ab' 1, 12 2, 1.5 3, 'x' 4, 13 5.
  EXPECT_EQ(r[0]->Serial, 1);
  EXPECT_EQ(r[8]->Serial, 5);
  // The string type was asked for once: the second 'ab' reuses the record, and 'x' has the
  // predefined Char type.
  EXPECT_EQ(resolver.stringSizes.size(), 1u);
}

TEST_F(TokenReaderTest, LongIdentifierIsKnownByItsFirst63Characters) {
  std::string first = std::string(63, 'a') + "BCDEFGH";  // 70 characters
  // Same letters as the first word up to 63, apart from their case, and different after that, so
  // both must give the same interned name.
  std::string second = std::string(63, 'A') + "xyz";
  Open(first + " " + second + " z", &resolver);
  EXPECT_EQ(scanner->GetToken(), tkName);
  InternedName one = scanner->CurrentName();
  EXPECT_EQ(NameLength(one), 63u);
  // The written form is cut at 63 characters too.
  EXPECT_EQ(scanner->WrittenName(), std::string(63, 'a'));
  EXPECT_EQ(scanner->GetToken(), tkName);
  EXPECT_EQ(scanner->CurrentName(), one);
  EXPECT_EQ(scanner->GetToken(), tkName);  // the whole first word was read
  EXPECT_EQ(NameText(scanner->CurrentName()), "Z");
}

TEST_F(TokenReaderTest, IdentifiersAreInternedUpperCase) {
  Open("Foo fOO foo_1 _x", &resolver);
  scanner->GetToken();
  InternedName foo = scanner->CurrentName();
  EXPECT_EQ(scanner->WrittenName(), "Foo");
  scanner->GetToken();
  EXPECT_EQ(scanner->CurrentName(), foo);
  EXPECT_EQ(scanner->WrittenName(), "fOO");
  EXPECT_EQ(scanner->GetToken(), tkName);
  EXPECT_EQ(NameText(scanner->CurrentName()), "FOO_1");
  EXPECT_EQ(scanner->GetToken(), tkName);
  EXPECT_EQ(NameText(scanner->CurrentName()), "_X");
  // In the mode a scanner starts with, names are interned but not looked up, so there is no symbol
  // even though a resolver is present.
  EXPECT_EQ(scanner->Symbol(), nullptr);
}

// The mode applies to the name that is read next, so it is set before each GetToken.
TEST_F(TokenReaderTest, LookupModes) {
  Open("Alpha Alpha Beta Gamma", &resolver);
  scanner->SetMode(LookupMode::Declare);
  EXPECT_EQ(scanner->GetToken(), tkName);
  IdentRecord *alpha = scanner->Symbol();
  EXPECT_EQ(resolver.declared, 1);
  scanner->SetMode(LookupMode::Lookup);
  // The token code of a found name is the Kind of its record, so changing the Kind here makes the
  // next Alpha come back as tkVariable.
  alpha->Kind = tkVariable;
  EXPECT_EQ(scanner->GetToken(), tkVariable);
  EXPECT_EQ(scanner->Symbol(), alpha);
  EXPECT_TRUE(alpha->Flags & kIdentReferenced);
  scanner->SetMode(LookupMode::LookupOrForward);
  EXPECT_EQ(scanner->GetToken(), tkNameForward);
  scanner->SetMode(LookupMode::Lookup);
  try {
    scanner->GetToken();
    FAIL() << "Gamma is not declared";
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, 2);
    // The message shows the name as written, not its upper-case form.
    EXPECT_EQ(fatal.message, "Undefined identifier (Gamma)");
  }
}

// A unit identifier hands the qualified part to the resolver, which reads
// ". name" through the scanner.
struct UnitResolver : FakeResolver {
  using FakeResolver::FakeResolver;
  IdentRecord *QualifiedPart(Scanner &scanner, IdentRecord *unitIdent) override {
    // The period and the name are read without lookup, because the member has to be sought in the
    // unit and not among the visible names. The caller's mode is then put back for the tokens that
    // follow.
    LookupMode mode = scanner.Mode();
    scanner.SetMode(LookupMode::NoLookup);
    EXPECT_EQ(scanner.GetToken(), tkPeriod);
    EXPECT_EQ(scanner.GetToken(), tkName);
    scanner.SetMode(mode);
    qualified = scanner.CurrentName();
    return member;
  }
  IdentRecord *member = nullptr;
  InternedName qualified = nullptr;
};

TEST_F(TokenReaderTest, UnitIdentifierIsFollowedByItsQualifiedPart) {
  UnitResolver units(ctx.compilerHeap);
  Open("System.Halt System", &units);
  // Interned through the same table the scanner uses, so the key equals the name it will look up.
  // Both records must exist before the first token is read.
  units.Make(names.Intern("SYSTEM"), tkUnitId);
  units.member = units.Make(names.Intern("HALT"), tkStdProc);
  scanner->SetMode(LookupMode::Lookup);
  // The whole of "System.Halt" comes back as one token, with the kind and the symbol of the
  // member.
  EXPECT_EQ(scanner->GetToken(), tkStdProc);
  EXPECT_EQ(scanner->Symbol(), units.member);
  EXPECT_EQ(NameText(units.qualified), "HALT");
  scanner->SetMode(LookupMode::Declare);  // declaring reads no qualified part
  units.qualified = nullptr;
  EXPECT_EQ(scanner->GetToken(), tkName);
  EXPECT_EQ(units.qualified, nullptr);
}

TEST_F(TokenReaderTest, TypedKeywordsCarryTheirSymbol) {
  // These keywords can stand for a type or a value in a source, so the scanner asks the resolver
  // for a record to go with them.
  for (int code : {tkString, tkCString, tkFile, tkNil}) {
    Open(TokenText(code), &resolver);
    EXPECT_EQ(scanner->GetToken(), code);
    ASSERT_NE(scanner->Symbol(), nullptr);
    EXPECT_EQ(scanner->Symbol()->Kind, code);
  }
  Open("x begin", &resolver);
  scanner->GetToken();
  EXPECT_EQ(scanner->GetToken(), tkBegin);
}

// The end is returned as a token once; a loop that reads past it gets a fatal error instead of
// running on for ever.
TEST_F(TokenReaderTest, EndOfTextOnceThenFatal18) {
  Open("x", &resolver);
  EXPECT_EQ(scanner->GetToken(), tkName);
  EXPECT_EQ(scanner->GetToken(), tkEndOfText);
  EXPECT_EQ(scanner->Symbol(), nullptr);
  try {
    scanner->GetToken();
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, 18);
    EXPECT_EQ(fatal.message, "Unexpected End of source");
  }
}

TEST_F(TokenReaderTest, UnexpectedCharactersWithTheirPosition) {
  struct Case {
    const char *text;
    int line, column;
  } cases[] = {
      {"?", 1, 1}, {"a }", 1, 3}, {"x :=\n  \"s\"", 2, 3}, {"\xE4", 1, 1}, {"a\r\n\r\nb %", 3, 3},
      {"a\\b", 1, 2}, {"~", 1, 1}, {"`", 1, 1},
  };
  for (const Case &c : cases) {
    tv::FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, 7) << c.text;
    EXPECT_EQ(fatal.line, c.line) << c.text;
    EXPECT_EQ(fatal.column, c.column) << c.text;
  }
}

// The first call matches and moves on from IF to x. The second does not match: it counts an error,
// leaves x as the current token, and the parse can go on from there.
TEST_F(TokenReaderTest, ExpectTokenCountsError8AndKeepsTheToken) {
  Open("if x then", &resolver);
  EXPECT_EQ(scanner->GetToken(), tkIf);
  scanner->ExpectToken(tkIf);
  EXPECT_EQ(scanner->Token(), tkName);
  scanner->ExpectToken(tkThen);
  EXPECT_EQ(scanner->Token(), tkName);
  ASSERT_EQ(scantest::Messages().size(), 1u);
  EXPECT_EQ(scantest::Messages()[0].kind, TV_MSG_ERROR);
  EXPECT_EQ(scantest::Messages()[0].text, "THEN expected");
  EXPECT_EQ(ctx.diag.Errors(), 1);
}

TEST_F(TokenReaderTest, BreakFlagStopsBeforeTheNextToken) {
  Open("a b c", &resolver);
  EXPECT_EQ(scanner->GetToken(), tkName);
  // The flag is looked at when a token is asked for, so the token already read stays valid.
  g_breakFlag.store(1);
  try {
    scanner->GetToken();
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, 113);
    EXPECT_EQ(fatal.message, "User break");
  }
  // The flag is global and would stop the next scanner as well. SetUp clears it too, which covers
  // the case that FAIL leaves the test before this line.
  g_breakFlag.store(0);
}

// A scanner without a resolver can intern names but not look them up; asking for it gives internal
// error 256 rather than a null access.
TEST_F(TokenReaderTest, LookupWithoutSymbolTablesIsAnInternalError) {
  Open("x");
  scanner->SetMode(LookupMode::Lookup);
  try {
    scanner->GetToken();
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, 256);
  }
}

}  // namespace

namespace {

// Texts stitched from fragments that stress directives, comments, strings
// and numbers: each ends at the end of the text or in one of the scanner's
// numbered fatal errors, never in a crash or a hang.
TEST_F(ScanTest, StitchedTextsEndCleanlyOrInANumberedError) {
  // The zero byte is built with a count, because the literal "\0" would convert to an empty
  // string.
  const std::string pieces[] = {"{$", "}", "{", "(*", "*)", "/*", "*/", "//", "'", "''", "\r", "\n",
                                "\r\n", " ", "IFDEF", "ELSE", "ENDIF", "IFOPT", "R+", "I ", "defs.inc",
                                "level1.inc", "M ", "$", "1", ".", "..", "E", "e+", "#0", "a", "_",
                                std::string(1, '\0'), "\xff", ",", "DEFINE ", "X", "HINTS", " OFF",
                                "W1", "WA", "USE32", "O2", "?", "IFNOPT", "UNDEF ", "-", "+"};
  const std::set<int> allowed = {1, 5, 7, 12, 18, 77, 91, 93, 97, 256};
  // A fixed seed gives the same texts in every run, so a failing round can be repeated.
  uint32_t seed = 12345;
  // The unsigned product wraps at 32 bits by definition. Bits 16 to 30 are returned, a number from
  // 0 to 32767, as the low bits of such a generator repeat too soon.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // n is drawn once per text and lies between 0 and 29, so empty texts occur as well.
    for (uint32_t i = 0, n = next() % 30; i < n; ++i) text += pieces[next() % std::size(pieces)];
    // The heap and the name table are reset together, since the table is built on that heap and
    // would keep pointers into memory that is used again.
    ctx.compilerHeap.Reset();
    names.ResetNames();
    // Directives in the previous text may have changed the file settings.
    ctx.fileSettings = ctx.settings;
    FatalErrorException fatal = FatalOf(text);
    if (fatal.number != 0) {
      EXPECT_TRUE(allowed.count(fatal.number)) << fatal.number << " for " << text;
    }
    // The scanner is assigned before it opens the text, so it can be asked here even after a fatal
    // error.
    EXPECT_LE(scanner->Source().IncludeDepth(), SourceInput::kMaxIncludeDepth);
  }
}

}  // namespace
