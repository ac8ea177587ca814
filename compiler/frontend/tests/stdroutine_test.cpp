// Standard routines: folding of constant calls and the trees of the others.
#include <cmath>

#include "stmt_harness.h"

using namespace stmttest;
using namespace tv;

namespace {

// These declarations precede the statement of almost every test, and the tables lean on their
// exact shapes: `s10` gives High(s10) = 10, and `arr` with ten two-byte Integers gives SizeOf(arr)
// = 20. The trailing blank lets "begin" follow directly.
constexpr const char *kDecls =
    "var i: Integer; l: LongInt; w: Word; b: Byte; r: Real; e: Extended; s: String; s10: String[10]; "
    "c: Char; bo: Boolean; cs: CString; a: AnsiString; arr: array[1..10] of Integer; ";

// The value tree of the last assignment of `statements`.
// The session stays alive with the trees it made.
struct Folded {
  // Held by pointer, so returning a Folded moves the pointer alone and the nodes that `value`
  // refers to stay where they are.
  std::unique_ptr<Session> session;
  Outcome outcome;
  // Stays null after a fatal error, or when the list holds neither of the two assignment codes
  // that Fold looks for.
  CodeNode *value = nullptr;
};

// Compiles one assignment as a whole program, so Fold("l", "Round(2.5)") runs "begin l :=
// Round(2.5) end." after the declarations. The target matters as much as the expression, because
// the assignment converts the value to the target's type before the tree is read.
Folded Fold(const std::string &target, const std::string &expression) {
  Folded f;
  f.session = std::make_unique<Session>();
  f.outcome = f.session->Run(std::string(kDecls) + "begin " + target + " := " + expression + " end.");
  if (f.outcome.fatal == 0)
    for (CodeNode *n : f.session->Statements())
      if (n->Code == tkAssign || n->Code == tkBooleanAssign) f.value = n->Right;
  return f;
}

}  // namespace

// The table fixes the rounding rules: Round takes halves away from zero (2.5 gives 3, -2.5 gives
// -3), and Trunc cuts toward zero. Lo and Hi split a value that fits in a word into bytes and a
// larger one into words, so Hi($1234) is $12 but Hi($12345678) is $1234. Hi(b) folds to 0 although
// `b` is a variable.
TEST(StdRoutineFolding, IntegerResults) {
  struct Case {
    const char *expression;
    int32_t value;
  } cases[] = {
      {"Round(2.5)", 3},        {"Round(-2.5)", -3},      {"Round(2.4)", 2},       {"Round(2.6)", 3},
      {"Round(-2.6)", -3},      {"Round(7)", 7},          {"Trunc(-2.7)", -2},     {"Trunc(3.99)", 3},
      {"High(s10)", 10},        {"High(s)", 255},         {"Low(s10)", 0},         {"High(arr)", 10},
      {"Low(arr)", 1},          {"High(Byte)", 255},      {"Low(LongInt)", INT32_MIN},
      {"Lo($1234)", 0x34},      {"Hi($1234)", 0x12},      {"Hi($12345678)", 0x1234}, {"Lo($12345678)", 0x5678},
      {"Hi(b)", 0},             {"Abs(-3)", 3},           {"Succ(255)", 256},      {"Pred(10)", 9},
      {"Length('abc')", 3},     {"Length('x')", 1},       {"SizeOf(String)", 256}, {"SizeOf(arr)", 20},
      {"Ord('A')", 65},         {"Ord(True)", 1},
  };
  for (const Case &c : cases) {
    Folded f = Fold("l", c.expression);
    // An ASSERT leaves the whole test, so the first case that fails to compile also ends the cases
    // after it. It has to come before any use of `f.value`, which is null then.
    ASSERT_EQ(f.outcome.fatal, 0) << c.expression << f.outcome.Describe();
    ASSERT_NE(f.value, nullptr) << c.expression;
    // The assignment converts the constant to the target's size in place.
    EXPECT_EQ(f.value->Code, tkConstant) << c.expression;
    EXPECT_EQ(f.value->Info.value, c.value) << c.expression;
  }
}

// Boolean and character results are ordinals in the same constant node as integers: True is 1, and
// 'Q' is compared by its character code. UpCase('1') covers a character that has no upper case.
TEST(StdRoutineFolding, BooleanAndCharResults) {
  struct Case {
    const char *target, *expression;
    int32_t value;
  } cases[] = {
      {"bo", "Odd(3)", 1}, {"bo", "Odd(2)", 0}, {"bo", "Even(2)", 1}, {"bo", "Assigned(nil)", 0},
      {"c", "UpCase('q')", 'Q'}, {"c", "UpCase('1')", '1'}, {"c", "Chr(66)", 'B'},
  };
  for (const Case &c : cases) {
    Folded f = Fold(c.target, c.expression);
    ASSERT_EQ(f.outcome.fatal, 0) << c.expression << f.outcome.Describe();
    ASSERT_NE(f.value, nullptr);
    EXPECT_EQ(f.value->Code, tkConstant) << c.expression;
    EXPECT_EQ(f.value->Info.value, c.value) << c.expression;
  }
}

// ArcCot must give angles between 0 and pi: ArcCot(-1) is 3*pi/4, where an arctangent of 1/x would
// give -pi/4, and ArcCot(0) must not divide by zero. Int(1.0E10) is past the 32-bit range, so Int
// has to stay a real computation.
TEST(StdRoutineFolding, RealResults) {
  const long double pi = 3.14159265358979323846L;
  struct Case {
    const char *expression;
    long double value;
  } cases[] = {
      {"ArcCot(1)", pi / 4}, {"ArcCot(0)", pi / 2}, {"ArcCot(-1)", 3 * pi / 4}, {"Sqr(3)", 9},
      {"Sqrt(16)", 4},       {"Frac(2.75)", 0.75},  {"Int(-2.75)", -2},         {"Int(1.0E10)", 1.0E10},
      {"Cot(1)", std::cos(1.0) / std::sin(1.0)},    {"Lg(1000)", 3},          {"Abs(-1.5)", 1.5},
  };
  for (const Case &c : cases) {
    Folded f = Fold("e", c.expression);
    ASSERT_EQ(f.outcome.fatal, 0) << c.expression << f.outcome.Describe();
    ASSERT_NE(f.value, nullptr);
    // Has to stop the test on a mismatch, since the next line follows `Info.real`, which is
    // meaningful for a real constant and not for an integer one.
    ASSERT_EQ(f.value->Code, tkFloatNumber) << c.expression;
    // The tolerance is absolute. Near 1.0E10 neighbouring doubles lie about 2E-6 apart, so that
    // case in effect demands an exact result.
    EXPECT_NEAR(static_cast<double>(*f.value->Info.real), static_cast<double>(c.value), 1e-12) << c.expression;
  }
}

TEST(StdRoutineFolding, ConcatJoinsLiteralsAndChecksTheLength) {
  Folded f = Fold("s", "Concat('ab', 'c', #0)");
  ASSERT_EQ(f.outcome.fatal, 0) << f.outcome.Describe();
  ASSERT_EQ(f.value->Code, tkStringText);
  // The length 4 is given because a std::string built from the bare literal would end at the zero
  // character and lose the #0 that Concat must keep.
  EXPECT_EQ(NameText(f.value->Info.text), std::string("abc\0", 4));
  // With a single argument no call is left: the tree is the variable itself. One variable among
  // several arguments is enough to keep the run-time call, even with a literal beside it.
  Folded s = Fold("s", "Concat(s)");
  EXPECT_EQ(s.value->Code, tkStringVariable);
  Folded mixed = Fold("s", "Concat(s, 'x', c)");
  EXPECT_EQ(mixed.value->Code, tkStdFunc);
  // Two literals of 200 characters make 400, more than the 255 a String can hold, so folding must
  // end in a fatal error and not cut the text.
  std::string big(200, 'a');
  Folded tooLong = Fold("s", "Concat('" + big + "', '" + big + "')");
  EXPECT_EQ(tooLong.outcome.fatal, 93);
}

// The result type can depend on the argument: Length is a Byte for a String but a LongInt for an
// AnsiString, and Abs keeps Integer for `i` but widens `r` to Extended.
TEST(StdRoutineFolding, RunTimeCallsKeepTheirTypes) {
  struct Case {
    const char *target, *expression;
    int32_t code;
    int kind;
  } cases[] = {
      {"l", "Round(r)", tkStdFunc, tyLongInt}, {"e", "Sin(i)", tkStdFunc, tyExtended},
      {"b", "Length(s)", tkStdFunc, tyByte},   {"l", "Length(a)", tkStdFunc, tyLongInt},
      {"w", "Lo(l)", tkStdFunc, tyWord},       {"bo", "Odd(i)", tkStdFunc, tyBoolean},
      {"i", "Abs(i)", tkStdFunc, tyInteger},   {"e", "Abs(r)", tkStdFunc, tyExtended},
  };
  for (const Case &c : cases) {
    Folded f = Fold(c.target, c.expression);
    ASSERT_EQ(f.outcome.fatal, 0) << c.expression << f.outcome.Describe();
    ASSERT_NE(f.value, nullptr);
    CodeNode *v = f.value;
    while (v->Code != c.code && v->Left) v = v->Left;  // size conversions of the assignment
    EXPECT_EQ(v->Code, c.code) << c.expression;
    ASSERT_NE(v->Type, nullptr) << c.expression;
    EXPECT_EQ(v->Type->Kind, c.kind) << c.expression;
  }
}

// Each statement gets a session of its own, because a fatal error ends the parse and would hide
// the cases after it. Round(1.0E20) is a range case, not a type case: the value does not fit the
// LongInt that Round returns.
TEST(StdRoutineErrors, ArgumentsOfWrongTypes) {
  struct Case {
    const char *statement;
    int error;
  } cases[] = {
      {"e := Lb(8)", 19},         {"l := Round(1.0E20)", 93}, {"i := Length(i)", 19},
      {"bo := Assigned(i)", 19},  {"c := Succ(True)", 19},    {"writeln(r:8:2:1)", 8},
      {"writeln(i:8:2)", 19},     {"str(s, s)", 19},          {"inc(r)", 19},
      {"i := High(1)", 79},   {"include(i, 1)", 19},      {"i := SizeOf(1)", 79},
  };
  for (const Case &c : cases) {
    Session s;
    Outcome o = s.Run(std::string(kDecls) + "begin " + c.statement + " end.");
    // `o.errors` is a count and not a message number, so any counted error is reported as 8, even
    // if a fatal error follows it.
    int got = o.errors ? 8 : o.fatal;  // a counted error 8 comes first
    EXPECT_EQ(got, c.error) << c.statement << o.Describe();
  }
}

TEST(StdRoutineTrees, WriteItemsAreChainedLastFirst) {
  Session s;
  Outcome o = s.Run(std::string(kDecls) + "begin writeln(i, r:8:2, s) end.");
  ASSERT_EQ(o.fatal, 0) << o.Describe();
  std::vector<CodeNode *> list = s.Statements();
  ASSERT_EQ(list.size(), 1u);
  CodeNode *items = list[0]->Right;
  ASSERT_EQ(items->Code, tkVar);
  // Head: s; then r with its width and decimals; then i.
  CodeNode *second = items->Right;
  ASSERT_NE(second, nullptr);
  // The format hangs on the right of the item's value: one tkConst node with the width on its left
  // and the decimals on its right, here 8 and 2.
  CodeNode *width = second->Left->Right;
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->Code, tkConst);
  EXPECT_EQ(width->Left->Info.value, 8);
  EXPECT_EQ(width->Right->Info.value, 2);
  ASSERT_NE(second->Right, nullptr);
  // The third item ends the chain, which shows that the three arguments made three items and no
  // more.
  EXPECT_EQ(second->Right->Right, nullptr);
}

TEST(StdRoutineTrees, IncludeOnAPropertyWritesTheSetBack) {
  Session s;
  // The three calls differ in where the set is stored: `st` is a plain variable, S is written
  // straight to the field FS, and SM is written by the method SETS. That is why the second and
  // third end in different codes, 166 and 98.
  Outcome o = s.Run("var pt: TPoint; st: set of 0..31; begin include(st, 1); include(pt.S, 3); exclude(pt.SM, 4) end.");
  ASSERT_EQ(o.fatal, 0) << o.Describe();
  std::string codes;
  for (CodeNode *n : s.Statements()) codes += std::to_string(n->Code) + " ";
  // In place for a variable; through a temporary and a write for properties.
  EXPECT_EQ(codes, "49 49 166 49 98 ");
  // Entries 1 and 3 are the nodes with code 49 that work on the temporary; entries 2 and 4 are the
  // writes that follow them.
  std::vector<CodeNode *> list = s.Statements();
  EXPECT_EQ(list[1]->Right->Code, tkSetInclude);
  EXPECT_EQ(list[1]->Right->Left->Code, tkSetTemporary);
  EXPECT_EQ(list[3]->Right->Code, tkSetExclude);
}

TEST(StdRoutineTrees, NewAndDisposeWithConstructorsOfObjectTypes) {
  Session s;
  Outcome o = s.Run(
      "procedure Keep(p: PObj); begin end; var p: PObj; "
      "begin new(p, Init(1)); dispose(p, Done); p := new(PObj, Init(2)); Keep(new(PObj, Init(3))) end.");
  ASSERT_EQ(o.fatal, 0) << o.Describe();
  std::vector<std::string> list;
  for (CodeNode *n : s.Statements()) list.push_back(Dump(n));
  // Four statements for NEW, two for DISPOSE, then five for each function form: allocation,
  // constructor, check, label and the statement using the pointer. A change in any expansion
  // shifts the indexes below.
  ASSERT_EQ(list.size(), 16u);
  // NEW(p, Init): the allocation, the constructor on p^, then the check
  // that frees the block and clears p when the constructor failed (a
  // FAIL node with the pointer and its type), jumping past to a label.
  EXPECT_EQ(list[0], "49(NEW,3(P,POBJ))");
  EXPECT_EQ(list[1], "100(INIT,28(112(36(P,-),TOBJ),92(#1,-)))");
  EXPECT_EQ(list[2], "172(P,POBJ)");
  EXPECT_EQ(list[3], "14");
  // DISPOSE(p, Done): the destructor on its instance, then the release.
  EXPECT_EQ(list[4], "113(3(36(P,-),TOBJ),101(DONE,28(36(P,-),-)))");
  EXPECT_EQ(list[5], "49(DISPOSE,3(P,POBJ))");
  // The function form allocates a temporary (no name), constructs and
  // checks it and yields it, as a value and as an argument.
  EXPECT_EQ(list[6], "49(NEW,3(,POBJ))");
  EXPECT_EQ(list[7], "100(INIT,28(112(36(,-),TOBJ),92(#2,-)))");
  EXPECT_EQ(list[8], "172(,POBJ)");
  // Entry 9 is the label after the check and is not compared; entries 12 and 14 are likewise
  // covered by the size test alone.
  EXPECT_EQ(list[10], "31(P,)");
  EXPECT_EQ(list[11], "49(NEW,3(,POBJ))");
  EXPECT_EQ(list[13], "172(,POBJ)");
  EXPECT_EQ(list[15], "46(KEEP,91(,-))");
}

// A WRITELN of 100,000 items: every item reaches the tree, and the
// conversion takes no stack per item.
TEST(StdRoutineTrees, VeryLongWriteListsKeepEveryItem) {
  std::string args = "l";
  // The list starts with `l` and the loop adds 99,999 more items. Each adds a different number, so
  // no two expressions are alike.
  for (int k = 1; k < 100000; ++k) args += ", l + " + std::to_string(k);
  for (const char *options : {"-O0", "-O3"}) {
    Session s(options);
    Outcome o = s.Run(std::string(kDecls) + "begin writeln(" + args + ") end.");
    ASSERT_EQ(o.fatal, 0) << o.Describe();
    std::vector<CodeNode *> list = s.Statements();
    ASSERT_EQ(list.size(), 1u);
    int count = 0;
    // Walked with a loop because Dump would recurse once per item down this chain.
    for (CodeNode *items = list[0]->Right; items; items = items->Right, ++count) ASSERT_EQ(items->Code, tkVar);
    EXPECT_EQ(count, 100000) << options;
  }
}

// Each constant lands in its own digits of the result: C is 5 + 1 = 6, so SizeOf(x) * 100 is 600;
// D is 1 and adds 10; E is 3 * 2 = 6. The sum is 616. C also serves as an array bound, so it must
// be known while the declarations are parsed.
TEST(StdRoutineFolding, LengthOfLiteralsInConstantDeclarations) {
  Session session;
  Outcome outcome = session.Run(
      "const C = Length('hello') + 1; D = Length('q'); T = 'abc'; E = Length(T) * 2; "
      "var l: LongInt; x: array[1..C] of Byte; begin l := SizeOf(x) * 100 + D * 10 + E end.");
  ASSERT_EQ(outcome.fatal, 0) << outcome.Describe();
  CodeNode *value = nullptr;
  for (CodeNode *n : session.Statements())
    if (n->Code == tkAssign) value = n->Right;
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Code, tkConstant);
  EXPECT_EQ(value->Info.value, 616);
}
