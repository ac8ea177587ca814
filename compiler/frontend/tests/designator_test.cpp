// Designators: variables, selectors, instances, Self and properties.
#include "frontend/trees/tree_dump.h"
#include "stmt_harness.h"

using namespace stmttest;
using namespace tv;

namespace {

// Put in front of each body that Parse builds. TPoint and TChild are not declared here, so they
// must come from the session. TArr starts at 1 and TGrid's second index at 0, which the offset
// tests depend on.
constexpr const char *kDecls =
    "type TRec = record A, B: Integer; end; TArr = array[1..10] of Integer; TGrid = array[1..3, 0..4] of Byte;\n"
    "var i, j: Integer; w: Word; arr: TArr; g: TGrid; a: AnsiString; s: String; p: Pointer; rec: TRec;\n"
    "    pt: TPoint; ch: TChild; pr: ^TRec; b: Byte;\n";

// Result of one run. The nodes in list come from the session, so the session is kept beside them
// for as long as a test dumps them.
struct Tree {
  std::unique_ptr<Session> session;
  Outcome outcome;
  std::vector<CodeNode *> list;
};

// Builds a program from kDecls, the given routines and the body. The routines text goes between
// the variables and BEGIN, so further types and variables can be passed there as well.
Tree Parse(const std::string &body, const std::string &routines = "") {
  Tree t;
  t.session = std::make_unique<Session>();
  t.outcome = t.session->Run(std::string(kDecls) + routines + "begin " + body + " end.");
  // After a fatal error the list stays empty, which is why tests check outcome.fatal before they
  // look at nodes.
  if (t.outcome.fatal == 0) t.list = t.session->Statements();
  return t;
}

// The target and value of each assignment, dumped.
std::vector<std::string> Assignments(const Tree &t) {
  // Other statements are skipped, so the sizes checked by the tests count assignments alone.
  // Statements inside routine bodies are included, and they come before those of the main body.
  std::vector<std::string> out;
  for (CodeNode *n : t.list)
    if (n->Code == tkAssign || n->Code == tkBooleanAssign) out.push_back(Dump(n->Left) + " := " + Dump(n->Right));
  return out;
}

}  // namespace

// Integer takes 2 bytes here and the array starts at 1, so element 3 lies at offset (3 - 1) * 2 =
// 4, folded to a constant. For a variable index the product is formed first and the constant 1 * 2
// subtracted afterwards: i = 3 gives 6 - 2 = 4.
TEST(Designators, IndexOffsetsSubtractTheLowBound) {
  Tree t = Parse("arr[3] := 1; arr[i] := 2");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], "34(ARR,47(#4,INTEGER)) := #1");
  EXPECT_EQ(a[1], "34(ARR,47(64(84(80(I,-),#2),#2),INTEGER)) := #2");
}

TEST(Designators, CommaIndexesEqualBracketPairs) {
  Tree t = Parse("g[i, j] := 1; g[i][j] := 1");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 2u);
  // The two trees are compared with each other, not with a fixed text, so a change in how offsets
  // are built passes as long as both spellings change alike.
  EXPECT_EQ(a[0], a[1]);
}

// Node 183 must wrap the string variable when an element is written and be absent when one is
// read. The ShortString target s[1] has no such node either.
TEST(Designators, AnsiStringIndexCopiesBeforeAWrite) {
  Tree t = Parse("a[i] := 'x'; s[1] := a[j]");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 2u);
  // rfind with position 0 can match at the start alone, so this is a prefix test that leaves the
  // index part of the tree open.
  EXPECT_EQ(a[0].rfind("34(36(183(A,-),-),", 0), 0u) << a[0];
  EXPECT_NE(a[1].find("34(36(A,-),"), std::string::npos) << a[1];
  EXPECT_EQ(a[1].find("183"), std::string::npos) << a[1];
}

// In these dumps 32 selects a field and 36 follows a pointer, so pr^.A is a field of a
// dereferenced PR. The third assignment is counted, but its tree is not compared.
TEST(Designators, FieldsPointersAndUntypedPointers) {
  Tree t = Parse("rec.B := 1; pr^.A := 2; i := Integer(p^)");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], "32(REC,B) := #1");
  EXPECT_EQ(a[1], "32(36(PR,-),A) := #2");
}

// Var parameter x and const record r are references, so each use goes through 36, while v is used
// directly. Inside Q, names of the enclosing routine are wrapped in 135 first; x then still needs
// its 36. Q's assignment is listed before that of Proc.
TEST(Designators, ParametersAndOuterVariables) {
  Tree t = Parse("",
                 "procedure Proc(var x: Integer; const r: TRec; v: Integer);\n"
                 "var local: Integer;\n"
                 "  procedure Q; begin local := x end;\n"
                 "begin x := r.A + v end;\n");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], "135(LOCAL,-) := 36(135(X,-),-)");
  EXPECT_EQ(a[1], "36(X,-) := 82(63(80(32(36(R,-),A),-),80(V,-)),-)");
}

// A class variable is a reference, so its fields are reached through 36(PT,-), and a bare FX in a
// method goes through SELF in the same way. Property RO reads the field directly, whereas Y calls
// GETX.
TEST(Designators, MembersInMethodsAndClassInstances) {
  Tree t = Parse("i := pt.RO; pt.FX := 2; i := pt.Y",
                 "procedure TPoint.Move(dx: Integer); begin FX := dx end;\n");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], "32(36(SELF,-),FX) := DX");
  EXPECT_EQ(a[1], "I := 32(36(PT,-),FX)");
  EXPECT_EQ(a[2], "32(36(PT,-),FX) := #2");
  // The read method gets Self as its only argument.
  EXPECT_EQ(a[3], "I := 99(GETX,91(PT,-))");
}

// The left operand carries the variable with its declared class, the right one just the target
// class. The result counts as TChild, so it can be assigned to ch without a further cast.
TEST(Designators, AsGivesTheTargetClass) {
  Tree t = Parse("ch := pt as TChild");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0], "CH := 171(3(PT,TPOINT),3(TCHILD,-))");
}

// INC needs a variable. A cast of w, or w in parentheses, still is one, and so is a cast around a
// parenthesised cast; a cast written directly around another, a constant and a method are refused
// with 79. A fatal value of 0 means accepted.
TEST(Designators, VariableReferenceForms) {
  struct Case {
    const char *statement;
    int fatal;
  } cases[] = {
      {"inc(Integer(w))", 0}, {"inc((w))", 0}, {"inc((Integer(w)))", 0}, {"inc(Word((Integer(w))))", 0},
      {"inc(Word(Integer(w)))", 79}, {"inc(1)", 79}, {"inc(pt.Move)", 79},
  };
  for (const Case &c : cases) {
    Tree t = Parse(c.statement);
    EXPECT_EQ(t.outcome.fatal, c.fatal) << c.statement << t.outcome.Describe();
  }
}

// Error 25 covers a member that does not exist as well as a selector that does not suit the type,
// such as i.A or i[1]. Dereferencing a non-pointer has its own number, 15, and so has writing a
// property that can just be read, 86.
TEST(Designators, SelectorErrors) {
  struct Case {
    const char *statement;
    int fatal;
  } cases[] = {
      {"i := i^", 15}, {"i := i.A", 25}, {"i := rec.C", 25}, {"i := i[1]", 25}, {"i := pt.Nothing", 25},
      {"ch := rec as TChild", 19}, {"pt.RO := 1", 86},
  };
  for (const Case &c : cases) {
    Tree t = Parse(c.statement);
    EXPECT_EQ(t.outcome.fatal, c.fatal) << c.statement << t.outcome.Describe();
  }
}

// Addr of a field takes the address of the whole selection, so 123 encloses the 32 node. The
// assignment to @p is checked by its acceptance and by the count.
TEST(Designators, AddressOperatorAndAddr) {
  Tree t = Parse("p := Addr(i); p := Addr(rec.B); @p := nil");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], "P := 123(I,-)");
  EXPECT_EQ(a[1], "P := 123(32(REC,B),-)");
}

// Being assigned to applies to the array, not to the variables in its index. If it reached the
// index, the const parameter c would be refused in the first program, and k would count as set and
// lose its warning in the second.
TEST(Designators, TargetFlagCoversTheDesignatorOnly) {
  Tree t = Parse("", "procedure Proc(const c: Integer); var a: array[1..3] of Integer; begin a[c] := c end;\n");
  EXPECT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  Tree w;
  // Built by hand because Parse takes no options. It also leaves kDecls out, so the one warning
  // expected comes from this short program.
  w.session = std::make_unique<Session>("-$W1+");
  w.outcome = w.session->Run(
      "procedure Proc; var a: array[1..3] of Integer; k: Integer; begin a[k] := 1 end; begin end.");
  ASSERT_EQ(w.outcome.fatal, 0) << w.outcome.Describe();
  EXPECT_EQ(w.outcome.warnings, 1) << w.outcome.Describe();  // k is read, never set
}

TEST(Designators, IndexedAndIndexSpecifierProperties) {
  Tree t = Parse("pt.Items[b] := 5; i := pt.Items[2]; pt.Tagged := 1; i := pt.Tagged");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> out;
  // Whole statements are dumped here, since a property write becomes a call and Assignments would
  // leave it out.
  for (CodeNode *n : t.list) out.push_back(Dump(n));
  ASSERT_EQ(out.size(), 4u);
  // Setter chains hold the last argument first: Self, then the value,
  // then the index converted to its size.
  EXPECT_EQ(out[0], "98(SETITEM,91(PT,92(#5,92(79(B,-),-))))");
  // The getter chain has the same order without a value: Self first, then the index 2.
  EXPECT_EQ(out[1], "31(I,99(GETITEM,91(PT,92(#2,-))))");
  // The INDEX value is the first argument, at the end of the chain.
  EXPECT_EQ(out[2], "98(SETITEM,91(PT,92(#1,91(#5,-))))");
  // Without a value in the chain, the INDEX constant 5 follows Self directly.
  EXPECT_EQ(out[3], "31(I,99(GETITEM,91(PT,91(#5,-))))");
}

// SELF belongs to the enclosing method, so it is fetched through 135 before 36 follows it to the
// instance. The call of Inner is no assignment, which leaves one entry.
TEST(Designators, MembersFromARoutineNestedInAMethod) {
  Tree t = Parse("", "procedure TPoint.Move(dx: Integer);\n  procedure Inner; begin FX := 1 end;\nbegin Inner end;\n");
  ASSERT_EQ(t.outcome.fatal, 0) << t.outcome.Describe();
  std::vector<std::string> a = Assignments(t);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0], "32(36(135(SELF,-),-),FX) := #1");
}

// A cast of an expression to a pointer type, followed by selectors,
// designates memory wherever a variable may stand.
constexpr const char *kPointerCasts = "type PLongWord = ^LongWord; PRec = ^TRec;\nvar lw: LongWord;\n";

TEST(Designators, PointerCastsOfExpressionsAreVariables) {
  // An empty tree text means that the statement just has to be accepted. In the other rows the
  // dump shows the cast as 160 with 36 around it; a cast constant needs no cast node, so $1000
  // appears as #4096.
  struct Case {
    const char *statement;
    const char *tree;
  } cases[] = {
      {"PLongWord(lw + 4)^ := 0", "31(36(160(63(LW,#4),-),-),#0)"},
      {"FillChar(Pointer(lw + 4)^, 4, 0)", "46(FILLCHAR,92(#0,91(#4,28(36(160(63(LW,#4),-),-),-))))"},
      {"FillChar(PLongWord(@lw)^, 4, 0)", "46(FILLCHAR,92(#0,91(#4,28(36(160(123(LW,-),-),-),-))))"},
      {"PRec(lw + 8)^.B := 1", "31(32(36(160(63(LW,#8),-),-),B),#1)"},
      {"PLongWord(LongWord(p) + 4)^ := 3", "31(36(160(63(160(P,-),#4),-),-),#3)"},
      {"PLongWord($1000)^ := 4", "31(36(#4096,-),#4)"},
      {"PLongWord(Pointer(lw))^ := 5", "31(36(160(160(LW,-),-),-),#5)"},
      {"p := @PLongWord(lw + 4)^", "31(P,123(36(160(63(LW,#4),-),-),-))"},
      {"inc(PLongWord(lw - 4)^)", ""},
      {"with PRec(lw + 8)^ do A := 6", ""},
      {"inc(PLongWord(pt.Y + 4)^)", ""},  // a property read begins the expression
      {"PLongWord(pt.Y + 4)^ := 7", "31(36(160(63(80(99(GETX,91(PT,-)),-),#4),-),-),#7)"},
      // A plain variable inside the cast stays a variable cast.
      {"PRec(p)^.A := 2", "31(32(36(160(P,PREC),-),A),#2)"},
  };
  for (const Case &c : cases) {
    // The pointer types and lw are passed as the routines text, which places them after kDecls and
    // before BEGIN.
    Tree t = Parse(c.statement, kPointerCasts);
    ASSERT_EQ(t.outcome.fatal, 0) << c.statement << " " << t.outcome.Describe();
    if (!*c.tree) continue;
    ASSERT_EQ(t.list.size(), 1u) << c.statement;
    EXPECT_EQ(Dump(t.list[0]), c.tree) << c.statement;
  }
  Tree t = Parse("PLongWord(lw + 4)^ := 0", kPointerCasts);
  ASSERT_EQ(t.list.size(), 1u);
  // The same tree in its indented form, two blanks for each level, with node names in place of the
  // code numbers.
  EXPECT_EQ(DumpTree(t.list[0]), ":=\n  ^\n    Type cast\n      +\n        Variable LW\n        Constant 4\n  Constant 0\n");
}

// A cast of a sum has no memory of its own, so it fails with 79 unless a pointer cast is followed
// by '^'. TRec(lw).A is accepted because lw is a variable, while TRec(lw + 4).A is not. With '^'
// on a non-pointer, the dereference error 15 comes instead.
TEST(Designators, CastsOfExpressionsThatDesignateNothing) {
  struct Case {
    const char *statement;
    int fatal;
  } cases[] = {
      {"LongWord(lw + 4)^ := 0", 15},           // not a pointer type
      {"FillChar(LongWord(lw + 4)^, 4, 0)", 15},
      {"PLongWord(lw + 4) := nil", 79},         // a value, no selector
      {"FillChar(PLongWord(lw + 4), 4, 0)", 79},
      {"inc(PLongWord(lw + 4))", 79},
      {"TRec(lw).A := 0", 0},                   // a variable cast, as before
      {"TRec(lw + 4).A := 0", 79},
      {"p := @LongWord(lw + 4)", 79},
      {"with TRec(lw + 4) do A := 0", 79},
      {"PRec(lw + 8).A := 1", 25},              // '.' does not dereference a pointer
  };
  for (const Case &c : cases) {
    Tree t = Parse(c.statement, kPointerCasts);
    EXPECT_EQ(t.outcome.fatal, c.fatal) << c.statement << " " << t.outcome.Describe();
  }
}
