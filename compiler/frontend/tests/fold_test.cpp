// Constant folding, read back through the symbol table: a table of CONST
// declarations with the value and type each must fold to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parse_helpers.h"

using namespace tv;
using parsetest::ParseDecls;

namespace {

// One constant expression with the value and type it must fold to.
struct IntCase {
  const char *expr;
  // Wide enough to write a row either as a negative number or as an unsigned pattern. $FFFFFFFF -
  // 1 is 0xFFFFFFFE, listed as -2; whether it counts as signed is told by kind.
  int64_t value;  // compared as the 32-bit pattern
  int32_t kind;   // TypeKind of the constant
};

// DIV cuts toward zero, so -5 div 2 is -2, and MOD takes the sign of the dividend: -2147483648 is
// 228 * -9418787 with -212 left over. A shift count of 33 acts as 1, which makes 1 shl 33 equal 2.
// The control characters flip bit 6: 'M' is 77 and gives 13, '?' is 63 and gives 127.
const IntCase kIntegers[] = {
    {"7 div 2", 3, tyLongWord},
    {"-7 div 2", -3, tyLongInt},
    {"-7 mod 2", -1, tyLongInt},
    {"$FFFFFFFF div 2", 0x7FFFFFFF, tyLongWord},  // unsigned operands fold unsigned
    {"$FFFFFFFF mod 10", 5, tyLongWord},
    {"5 - 10", -5, tyLongInt},                    // an unsigned difference below zero is signed
    {"(5 - 10) div 2", -2, tyLongInt},
    {"(5 - 10) < 0", 1, tyBoolean},
    {"$FFFFFFFF - 1", -2, tyLongWord},            // stays unsigned: no borrow
    {"-8 shr 1", 0x7FFFFFFC, tyLongInt},          // SHR is logical, as generated code
    {"1 shl 33", 2, tyLongWord},
    {"$F0 and $3C", 0x30, tyByte},
    {"$F0 xor $3C", 0xCC, tyLongWord},
    {"$F0 or $0F", 0xFF, tyByte},
    {"2 * 3 + 4", 10, tyLongWord},
    {"-2 * 3", -6, tyLongInt},
    {"2 * -3", -6, tyLongInt},
    {"$7FFFFFFF + 1", INT32_MIN, tyLongWord},     // wraps silently
    {"-5", -5, tyShortInt},
    {"-(-5)", 5, tyByte},
    {"-200", -200, tyInteger},                    // a ShortInt cannot hold -200
    {"not 0", -1, tyLongInt},                      // the complement is typed by its value
    {"(not 0) div 2", 0, tyLongInt},
    {"(not 2147483647) mod 228", -212, tyLongInt},  // as generated code computes it
    {"(not 2147483647) div 228", -9418787, tyLongInt},
    {"not $FFFFFFFF", 0, tyByte},
    {"not $FFFF0000", 65535, tyWord},
    {"(3 - 300) mod 7", -3, tyLongInt},
    {"ord('A')", 65, tyLongInt},
    {"SizeOf(Extended)", 10, tyLongInt},
    {"Low(LongInt)", INT32_MIN, tyLongInt},
    {"High(Word)", 65535, tyWord},
    {"(1 + 2) * (3 + 4)", 21, tyLongWord},
    {"$FFFFFFFF > 0", 1, tyBoolean},              // unsigned comparison
    {"-1 < 0", 1, tyBoolean},
    {"1 < 1.5", 1, tyBoolean},
    {"1.0 = 1.0", 1, tyBoolean},
    {"'abc' < 'abd'", 1, tyBoolean},
    {"'ab' < 'abc'", 1, tyBoolean},
    {"#255 > #0", 1, tyBoolean},
    {"[1, 2] = [2, 1]", 1, tyBoolean},
    {"not True", 0, tyBoolean},
    {"True and False", 0, tyBoolean},
    {"True or False", 1, tyBoolean},
    {"True xor True", 0, tyBoolean},
    {"'A'", 65, tyChar},
    {"#65", 65, tyChar},
    {"^M", 13, tyChar},
    {"^?", 127, tyChar},
};

struct TextCase {
  const char *expr;
  // A std::string because texts may contain zero bytes; rows with such a byte give the length
  // explicitly, or the C string would end there.
  std::string bytes;
};

// The literal with \xFF is split in two because B is a hex digit and would otherwise be read as
// part of the escape.
const TextCase kTexts[] = {
    {"'AB' + 'C'", "ABC"},
    {"'A' + #0", std::string("A\0", 2)},                // #0 is kept
    {"'A'#0'B'", std::string("A\0B", 3)},                // not turned into #255
    {"'A'#255'B'", "A\xFF" "B"},                         // distinct from #0
    {"#0'x'", std::string("\0x", 2)},
    {"#65#66", "AB"},
    {"#65'10'", "A10"},                                 // a string after a '#' piece
    {"'a'#66'cd'", "aBcd"},
    {"'it''s'", "it's"},
    {"''", ""},
    {"'x'^M^J", "x\r\n"},
};

}  // namespace

// All rows go into one CONST section as C0, C1 and so on, so a single fatal error keeps the whole
// table from being checked.
TEST(Folding, IntegerAndBooleanConstants) {
  std::string decls = "const\n";
  for (size_t i = 0; i < std::size(kIntegers); ++i)
    decls += "  C" + std::to_string(i) + " = " + kIntegers[i].expr + ";\n";
  auto p = ParseDecls(decls);
  ASSERT_FALSE(p->stopped) << p->fatal.message << " line " << p->fatal.line;
  for (size_t i = 0; i < std::size(kIntegers); ++i) {
    IdentRecord *c = p->Find(("C" + std::to_string(i)).c_str());
    ASSERT_NE(c, nullptr) << kIntegers[i].expr;
    EXPECT_EQ(c->Kind, tkConstant) << kIntegers[i].expr;
    // Both sides are cut to 32 bits, so 0xFFFFFFFE and -2 compare equal.
    EXPECT_EQ(static_cast<int32_t>(c->Value), static_cast<int32_t>(kIntegers[i].value)) << kIntegers[i].expr;
    ASSERT_NE(c->Type, nullptr);
    EXPECT_EQ(c->Type->Kind, kIntegers[i].kind) << kIntegers[i].expr;
  }
}

TEST(Folding, TextsKeepEveryByte) {
  std::string decls = "const\n";
  for (size_t i = 0; i < std::size(kTexts); ++i)
    decls += "  S" + std::to_string(i) + " = " + kTexts[i].expr + ";\n";
  auto p = ParseDecls(decls);
  ASSERT_FALSE(p->stopped) << p->fatal.message << " line " << p->fatal.line;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    IdentRecord *c = p->Find(("S" + std::to_string(i)).c_str());
    ASSERT_NE(c, nullptr);
    // Holds for the empty literal as well: it has a text of length 0, not a null pointer.
    ASSERT_NE(ConstText(c), nullptr) << kTexts[i].expr;
    // Compares by length and content, so bytes after a #0 count too.
    EXPECT_EQ(std::string(NameText(ConstText(c))), kTexts[i].bytes) << kTexts[i].expr;
  }
}

// The results are Extended even where both operands are integers, as in 3 / 2. Values are compared
// within a small tolerance, since 1.5E-3 has no exact binary form.
TEST(Folding, RealConstants) {
  auto p = ParseDecls("const A = 3 / 2; B = 7.0 / 2; C = 1.5E-3 * 2; D = -2.5; E = 1 + 0.5; F = 10 - 2.5;");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  struct {
    const char *name;
    long double value;
  } cases[] = {{"A", 1.5L}, {"B", 3.5L}, {"C", 3e-3L}, {"D", -2.5L}, {"E", 1.5L}, {"F", 7.5L}};
  for (auto &c : cases) {
    IdentRecord *id = p->Find(c.name);
    EXPECT_EQ(id->Type->Kind, tyExtended) << c.name;
    EXPECT_NEAR(static_cast<double>(ConstFloat(id)), static_cast<double>(c.value), 1e-12) << c.name;
  }
}

// Elements are stored in ascending order, so [5, 1, 3] reads back as 1, 3, 5 and the lists can be
// compared directly.
TEST(Folding, SetConstants) {
  auto p = ParseDecls("const A = [1, 3] + [2]; B = [1..5] - [2, 4]; C = [1, 2, 3] * [2, 3, 9]; D = [5, 1, 3]; E = [];");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  struct {
    const char *name;
    std::vector<int32_t> values;
  } cases[] = {{"A", {1, 2, 3}}, {"B", {1, 3, 5}}, {"C", {2, 3}}, {"D", {1, 3, 5}}, {"E", {}}};
  for (auto &c : cases) {
    IdentRecord *id = p->Find(c.name);
    ASSERT_EQ(id->Kind, tkSetConstant) << c.name;
    const SetValue *v = ConstSet(id);
    // Copies the first Count elements; for the empty set E this gives an empty vector.
    std::vector<int32_t> got(v->Elements, v->Elements + v->Count);
    EXPECT_EQ(got, c.values) << c.name;
  }
  // With 5 as its largest element, the set type takes 4 bytes.
  EXPECT_EQ(p->Find("D")->Type->Size, 4);
}

// Folding errors: number and position of the fatal error.
TEST(Folding, Errors) {
  // Zero divisors give 108 for DIV, MOD and both kinds of '/'. Error 103 covers elements outside 0
  // to 255 as well as a range whose bounds are reversed.
  struct {
    const char *decl;
    int number;
  } cases[] = {
      {"const A = 7 div 0;", 108},       {"const A = 7 mod 0;", 108},   {"const A = 7 / 0;", 108},
      {"const A = 7.0 / 0.0;", 108},     {"const A = [1, 256];", 103},  {"const A = [-1];", 103},
      {"const A = [3..2];", 103},        {"const A = [0..300];", 103},  {"const A = #256;", 19},
      {"const A = 'a' + 1;", 19},        {"const A = ^AB;", 24},        {"const A = [True];", 58},
      {"const A = [1,];", 24},           {"const A = 1 < 'a';", 19},
  };
  for (auto &c : cases) {
    auto p = ParseDecls(c.decl);
    ASSERT_TRUE(p->stopped) << c.decl;
    EXPECT_EQ(p->fatal.number, c.number) << c.decl << ": " << p->fatal.message;
    // Each declaration is a single line and follows the one line that ParseDecls puts in front.
    EXPECT_EQ(p->fatal.line, 2) << c.decl;
  }
}

// Joins two literals of 200 characters. The sum of 400 must end in error 93 and not be cut short
// silently.
TEST(Folding, TooLongTextIsRefused) {
  std::string piece = "'" + std::string(200, 'x') + "'";
  auto p = ParseDecls("const A = " + piece + " + " + piece + ";");
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 93);
}
