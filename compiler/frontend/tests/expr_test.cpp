// Operand typing of the expression parser: node codes, result types,
// widening and Currency scaling, read from the parse trees.
#include <gtest/gtest.h>

#include "module_helpers.h"
#include "parse_helpers.h"

using namespace tv;
using parsetest::Parse;

namespace {

const char *const kProgram =
    "program T;\n"
    "type PInt = ^Integer; TSet = set of Byte;\n"
    "var B1, B2: Byte; S1, S2: ShortInt; I1, I2: Integer; L: LongInt; W: Word;\n"
    "    C: Char; Str: ShortString; AStr: AnsiString; Cur, Cur2: Currency; R: Real;\n"
    "    P: PInt; Bo1, Bo2: Boolean; St: TSet; CS: set of Char;\n"
    "begin\n";

// Parses one expression in the body's context and returns its tree.
struct ExprProbe {
  std::unique_ptr<parsetest::Parsed> p;
  ParseNode *node = nullptr;
};

ExprProbe ParseExpr(const std::string &expr, const std::string &options = "") {
  ExprProbe probe;
  probe.p = Parse(std::string(kProgram) + "end.\n", options);
  EXPECT_FALSE(probe.p->stopped) << probe.p->fatal.message;
  // A second file on the same tables: the expression alone.
  auto &fe = *probe.p->fe;
  static std::string text;
  text = expr + " ;";
  static MemFileRecord mem{};
  std::snprintf(mem.Name, sizeof mem.Name, "EXPR.PAS");
  mem.Data = text.data();
  mem.Size = static_cast<uint32_t>(text.size());
  probe.p->ctx.memFiles = &mem;
  fe.scanner.Open("EXPR.PAS");
  fe.scanner.SetMode(LookupMode::Lookup);
  fe.scanner.GetToken();
  probe.node = fe.expr.ParseExpression();
  return probe;
}

int FatalOf(const std::string &expr) {
  try {
    ParseExpr(expr);
  } catch (const FatalErrorException &e) {
    return e.number;
  }
  return 0;
}

struct Case {
  const char *expr;
  int32_t code;   // node code of the result
  int32_t kind;   // TypeKind of its type
};

const Case kCases[] = {
    {"B1 * B2", tkUnsignedTimes, tyLongWord},   // computed in 4 bytes
    {"S1 * S2", tkIntTimes, tyLongInt},
    {"B1 and B2", tkAnd, tyByte},               // AND keeps the size
    {"B1 xor B2", tkXor, tyLongWord},
    {"B1 shl 1", tkShl, tyLongWord},
    {"S1 + S2", tkPlus, tyInteger},             // the additive rule widens
    {"B1 + B2", tkPlus, tyWord},
    {"W + L", tkPlus, tyLongInt},
    {"I1 div I2", tkIntDivide, tyLongInt},
    {"W mod B1", tkUnsignedModulo, tyLongWord},
    {"I1 / I2", tkSlash, tyExtended},
    {"R * 2", tkFloatTimes, tyExtended},
    {"Cur * 2", tkFloatTimes, tyExtended},
    {"Cur * Cur2", tkFloatTimes, tyCurrency},
    {"Cur + Cur2", tkFloatAdd, tyCurrency},
    {"Bo1 and Bo2", tkAndBoolean, tyBoolean},
    {"Bo1 or Bo2", tkOrBoolean, tyBoolean},
    {"Bo1 xor Bo2", tkXorBoolean, tyBoolean},
    {"not Bo1", tkNotBoolean, tyBoolean},
    {"not B1", tkNot, tyByte},
    {"-I1", tkNegate, tyInteger},
    {"-R", tkFloatNegate, tyReal},
    {"'abc' + C", tkStringAdd, tyShortString},
    {"Str + AStr", tkStringAdd, tyAnsiString},
    {"Str = 'x'", tkStringCompare, tyBoolean},
    {"B1 < W", tkLessUnsigned, tyBoolean},
    {"I1 < W", tkLess, tyBoolean},
    {"C > 'a'", tkGreaterUnsigned, tyBoolean},
    {"R >= 1", tkFloatGreaterEqual, tyBoolean},
    {"P + 4", tkPlus, tyPointer},
    {"B1 in [1, 2, B2]", tkIn, tyBoolean},
    {"St + [1]", tkSetAdd, tySet},
    {"St = [1]", tkSetCompare, tyBoolean},
    {"St - St", tkSetMinus, tySet},
};

}  // namespace

TEST(Expressions, OperandTypingTable) {
  for (const Case &c : kCases) {
    ExprProbe probe = ParseExpr(c.expr);
    ASSERT_NE(probe.node, nullptr) << c.expr;
    EXPECT_EQ(probe.node->Code, c.code) << c.expr;
    ASSERT_NE(probe.node->Type, nullptr) << c.expr;
    EXPECT_EQ(probe.node->Type->Kind, c.kind) << c.expr;
  }
}

TEST(Expressions, CompleteBooleanEvaluationKeepsTheBitwiseCodes) {
  ExprProbe a = ParseExpr("Bo1 and Bo2", "-C"), o = ParseExpr("Bo1 or Bo2", "-C");
  EXPECT_EQ(a.node->Code, tkAnd);
  EXPECT_EQ(o.node->Code, tkOr);
}

TEST(Expressions, WideningAndScaling) {
  ExprProbe q1 = ParseExpr("B1 + B2");
  ParseNode *n = q1.node;
  EXPECT_EQ(n->Left->Code, tkUnsignedConvert2);
  EXPECT_EQ(n->Right->Code, tkUnsignedConvert2);
  ExprProbe q2 = ParseExpr("W + L");
  n = q2.node;
  EXPECT_EQ(n->Left->Code, tkUnsignedConvert4);
  // A Currency operand facing another type is first brought to its
  // unscaled value.
  ExprProbe q3 = ParseExpr("Cur * 2");
  n = q3.node;
  ASSERT_EQ(n->Left->Code, tkFloatTimes);
  EXPECT_EQ(n->Left->Right->Code, tkFloatNumber);
  EXPECT_NEAR(static_cast<double>(n->Left->Right->Real), 0.0001, 1e-12);
  // Currency * Currency is corrected by a final multiplication by 0.0001.
  ExprProbe q4 = ParseExpr("Cur * Cur2");
  n = q4.node;
  EXPECT_NEAR(static_cast<double>(n->Right->Real), 0.0001, 1e-12);
  ExprProbe q5 = ParseExpr("Cur / Cur2");
  n = q5.node;
  EXPECT_NEAR(static_cast<double>(n->Right->Real), 10000.0, 1e-9);
}

TEST(Expressions, RangeChecksWrapNarrowResults) {
  ExprProbe q6 = ParseExpr("B1 + B2", "-$R+");
  ParseNode *n = q6.node;
  ASSERT_EQ(n->Code, tkRangeCheck);
  EXPECT_EQ(n->Right->Ident->Type->Kind, tyByte);
}

TEST(Expressions, OneRelationOnly) {
  ExprProbe probe = ParseExpr("B1 = B2 = Bo1");
  EXPECT_EQ(probe.node->Code, tkEqual);
  EXPECT_EQ(probe.p->fe->scanner.Token(), tkEqual);  // left to the caller
}

TEST(Expressions, Precedence) {
  // XOR belongs to the multiplying level: (A xor B) and C.
  ExprProbe q7 = ParseExpr("B1 xor B2 and B1");
  ParseNode *n = q7.node;
  EXPECT_EQ(n->Code, tkAnd);
  // -a * b is (-a) * b.
  ExprProbe q8 = ParseExpr("-I1 * I2");
  n = q8.node;
  EXPECT_EQ(n->Code, tkIntTimes);
}

TEST(Expressions, TypeConflicts) {
  struct {
    const char *expr;
    int number;
  } cases[] = {{"4 + P", 19},      {"P - P", 19},        {"Bo1 < Bo2", 19},  {"Bo1 + Bo2", 19},
               {"Str - Str", 19},  {"R div 2", 19},      {"St * 1", 19},     {"R in [1]", 19},
               {"B1 # B2", 24},    {"St = [300]", 103},  {"Str * 2", 19},
               {"St + CS", 19},    {"CS - St", 19},      {"[1] + ['a']", 19}};
  for (auto &c : cases) EXPECT_EQ(FatalOf(c.expr), c.number) << c.expr;
}

TEST(Expressions, DeepNestingIsAnOrderlyError) {
  std::string deep(5000, '(');
  deep += "1" + std::string(5000, ')');
  EXPECT_EQ(FatalOf(deep), 24);
}

// IS needs related classes: the left class an ancestor or descendant of
// the named one (directly, through an alias or through a class reference).
TEST(Expressions, IsTestsRelatedClassesOnly) {
  struct {
    const char *test;
    int number;  // 0: accepted
  } cases[] = {{"A is TB", 0},  {"B is TA", 0},  {"A is TA", 0}, {"A is TAlias", 0},
               {"R is TB", 0},  {"A is TC", 19}, {"B is TC", 19}, {"R is TC", 19}};
  for (auto &c : cases) {
    std::string impl = std::string("procedure Probe;\nvar A: TA; B: TB; R: TARef; F: Boolean;\nbegin\n  F := ") + c.test +
                       ";\nend;\n";
    auto p = modtest::Parse(
        modtest::SystemUnit("  TA = class end;\n  TB = class(TA) end;\n  TC = class end;\n  TAlias = TA;\n"
                            "  TARef = class of TA;\n",
                            impl),
        "SYSTEM.PAS", "", true);
    EXPECT_EQ(p->stopped ? p->fatal.number : 0, c.number) << c.test << ": " << modtest::Describe(*p);
  }
}
