// Code trees: shared subexpressions under -O1/-O3, and the withdrawal of
// shared loads by every write that may change them; pools, case labels
// and temporaries.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "parse_helpers.h"

using namespace tv;
using parsetest::Parse;
using parsetest::Parsed;

namespace {

std::vector<CodeNode *> Statements(Parsed &p) {
  std::vector<CodeNode *> out;
  for (StatementBlock *b = p.codegen.head; b; b = b->Next)
    for (CodeNode *s = b->Chain; s; s = s->Next) out.push_back(s);
  return out;
}

// The value side of an assignment, below conversions.
CodeNode *ValueOf(CodeNode *assign) { return assign->Right; }

// The leaf or node a designator load became: the assignment's right side
// stripped of conversion nodes.
CodeNode *Stripped(CodeNode *n) {
  while (n && n->Code >= tkIntConvert2 && n->Code <= tkShrink1) n = n->Left;
  return n;
}

const char *const kVars =
    "program T;\n"
    "type PInt = ^Integer;\n"
    "var A, B, X, Y, I: Integer; J: Integer absolute I; P: PInt;\n";

}  // namespace

TEST(Sharing, EqualSubexpressionsShareUnderO3Only) {
  const char *body = "begin X := (A + B) * (A + B); end.\n";
  auto o3 = Parse(std::string(kVars) + body, "-O3");
  ASSERT_FALSE(o3->stopped) << o3->fatal.message;
  CodeNode *mul = Stripped(ValueOf(Statements(*o3).at(0)));
  ASSERT_EQ(mul->Code, tkIntTimes);
  EXPECT_EQ(mul->Left, mul->Right);
  EXPECT_EQ(mul->Left->Uses, 2);
  EXPECT_TRUE(mul->Left->Shared);

  auto o0 = Parse(std::string(kVars) + body, "-O0");
  ASSERT_FALSE(o0->stopped) << o0->fatal.message;
  CodeNode *mul0 = Stripped(ValueOf(Statements(*o0).at(0)));
  EXPECT_NE(mul0->Left, mul0->Right);
  EXPECT_EQ(mul0->Left->Uses, 1);
}

TEST(Sharing, AssignmentWithdrawsTheLoadOfItsVariable) {
  auto p = Parse(std::string(kVars) + "begin X := A; Y := A; A := 1; Y := A; end.\n", "-O3");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  auto s = Statements(*p);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(Stripped(ValueOf(s[0])), Stripped(ValueOf(s[1])));  // shared before the store
  EXPECT_NE(Stripped(ValueOf(s[1])), Stripped(ValueOf(s[3])));  // a new load after it
}

// Each write that may change a load must withdraw it: the load after the
// write is a node of its own, never the earlier one.
TEST(Sharing, AliasingWritesWithdrawSharedLoads) {
  struct {
    const char *body;
    const char *what;
  } cases[] = {
      {"begin X := P^; P^ := 5; Y := P^; end.", "store through a pointer"},
      {"begin X := P^; A := 5; Y := P^; end.", "store to a variable a pointer may reach"},
      {"begin X := J; I := 5; Y := J; end.", "store to the target of an ABSOLUTE variable"},
      {"begin X := I; J := 5; Y := I; end.", "store through an ABSOLUTE variable"},
  };
  for (auto &c : cases) {
    auto p = Parse(std::string(kVars) + c.body + "\n", "-O3");
    ASSERT_FALSE(p->stopped) << c.what << ": " << p->fatal.message;
    auto s = Statements(*p);
    ASSERT_EQ(s.size(), 3u) << c.what;
    EXPECT_NE(Stripped(ValueOf(s[0])), Stripped(ValueOf(s[2]))) << c.what;
  }
}

TEST(Sharing, VarParameterStoreWithdrawsEveryLoad) {
  auto p = Parse(std::string(kVars) +
                     "procedure Q(var V: Integer);\n"
                     "begin X := A; V := 1; Y := A; end;\n"
                     "begin end.\n",
                 "-O3");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  auto s = Statements(*p);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NE(Stripped(ValueOf(s[0])), Stripped(ValueOf(s[2])));
}

namespace {

// A call node of a standard procedure with one argument, built as the
// call parser builds it (argument list: last argument first).
ParseNode *StdCall(Parsed &p, const char *name, ParseNode *argument) {
  TreeBuilder &t = p.fe->trees;
  ParseNode *args = t.NewParseNodeCount(tkVar, argument, nullptr);
  ParseNode *call = t.NewParseNodeCount(tkStdProc, nullptr, args);
  call->Ident = p.Find(name);
  return call;
}

ParseNode *Deref(Parsed &p, IdentRecord *pointer) {
  ParseNode *n = p.fe->trees.NewParseNodeCount(tkCaret, p.fe->trees.NewVarNode(pointer), nullptr);
  n->Type = p.fe->std.integer;
  return n;
}

}  // namespace

TEST(Sharing, IncThroughPointerAndCallsWithdrawLoads) {
  auto p = Parse(std::string(kVars) + "begin end.\n", "-O3");
  ASSERT_FALSE(p->stopped);
  TreeBuilder &t = p->fe->trees;
  IdentRecord *ptr = p->Find("P");
  CodeNode *before = t.BuildCodeTree(Deref(*p, ptr));
  EXPECT_EQ(t.BuildCodeTree(Deref(*p, ptr)), before);  // shared
  t.BuildCodeTree(StdCall(*p, "INC", Deref(*p, ptr)));
  EXPECT_NE(t.BuildCodeTree(Deref(*p, ptr)), before);  // Inc(P^) withdrew it

  CodeNode *a1 = t.BuildCodeTree(t.NewVarNode(p->Find("A")));
  t.BuildCodeTree(StdCall(*p, "STR", t.NewVarNode(p->Find("X"))));  // writes its argument
  EXPECT_NE(t.BuildCodeTree(t.NewVarNode(p->Find("A"))), a1);

  CodeNode *a2 = t.BuildCodeTree(t.NewVarNode(p->Find("A")));
  IdentRecord *fn = p->fe->symbols.NewIdent(tkFunctionId, p->fe->symbols.Intern("F"), p->fe->std.integer);
  ParseNode *call = t.NewParseNodeCount(tkFunctionId, nullptr, nullptr);
  call->Ident = fn;
  call->Type = fn->Type;
  CodeNode *c1 = t.BuildCodeTree(call);
  EXPECT_NE(t.BuildCodeTree(t.NewVarNode(p->Find("A"))), a2);  // a call may write anything
  ParseNode *call2 = t.NewParseNodeCount(tkFunctionId, nullptr, nullptr);
  call2->Ident = fn;
  EXPECT_NE(t.BuildCodeTree(call2), c1);  // two calls are two evaluations

  CodeNode *len = t.BuildCodeTree(t.NewVarNode(p->Find("A")));
  ParseNode *pure = t.NewParseNodeCount(tkStdFunc, nullptr, nullptr);
  pure->Ident = p->Find("ABS");
  t.BuildCodeTree(pure);
  EXPECT_EQ(t.BuildCodeTree(t.NewVarNode(p->Find("A"))), len);  // standard functions leave memory alone
}

TEST(Sharing, IncOfAConstantIsAnInternalError) {
  auto p = Parse(std::string(kVars) + "begin end.\n", "-O3");
  try {
    p->fe->trees.BuildCodeTree(StdCall(*p, "INC", p->fe->trees.NewConstNode(1)));
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 256);
    EXPECT_NE(e.message.find("Inc/Dec expects variable"), std::string::npos);
  }
}

TEST(Trees, CaseLabelsSortAndRefuseOverlaps) {
  auto p = Parse(std::string(kVars) + "begin end.\n");
  TreeBuilder &t = p->fe->trees;
  CaseList signedList{}, unsignedList{};
  for (int32_t v : {0, -1, 5}) t.AddCaseLabel(signedList, v, 1, tyLongInt);
  for (int32_t v : {0, 255, 5}) t.AddCaseLabel(unsignedList, v, 1, tyByte);
  EXPECT_EQ(signedList.First->Value, -1);
  EXPECT_EQ(unsignedList.First->Next->Next->Value, 255);
  t.AddCaseLabel(unsignedList, -1, 1, tyLongWord);  // unsigned: after 255
  EXPECT_EQ(unsignedList.First->Next->Next->Next->Value, -1);
  try {
    t.AddCaseLabel(signedList, 5, 2, tyLongInt);
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 24);
    EXPECT_NE(e.message.find("Overlapping case selector(s)"), std::string::npos);
  }
}

TEST(Trees, PoolsShareEqualConstantsAndKeepZeroBytes) {
  auto p = Parse(std::string(kVars) + "begin end.\n");
  TreeBuilder &t = p->fe->trees;
  NameTable &names = p->fe->names;
  uint32_t a = t.StringConstLabel(names.Intern(std::string("A\0B", 3)));
  uint32_t b = t.StringConstLabel(names.Intern(std::string("A\xFF" "B", 3)));
  EXPECT_NE(a, b);
  EXPECT_EQ(t.StringConstLabel(names.Intern(std::string("A\0B", 3))), a);
  EXPECT_EQ(t.FloatConstLabel(1.5L), t.FloatConstLabel(1.5L));
  uint8_t block[32] = {1, 2, 3};
  EXPECT_EQ(t.ConstBlockLabel(block, 32), t.ConstBlockLabel(block, 32));
  EXPECT_EQ(NameLength(t.Trees().Strings->Text), 3u);
}

TEST(Trees, TemporariesAreReusedAndTheTableIsBounded) {
  auto p = Parse(std::string(kVars) + "begin end.\n");
  TreeBuilder &t = p->fe->trees;
  IdentRecord *s1 = t.AllocTemp(10, p->fe->std.string);
  EXPECT_EQ(s1->Locals.word, 256u);  // strings take at least 256 bytes
  t.SetTempCursor(0);
  IdentRecord *i1 = t.AllocTemp(4, p->fe->std.longInt);
  EXPECT_EQ(i1->Value, s1->Value);  // the same slot, as a copy with the new type
  EXPECT_EQ(i1->Type, p->fe->std.longInt);
  t.SetTempCursor(0);
  try {
    for (int i = 0; i < 200; ++i) t.AllocTemp(4, p->fe->std.longInt);
    FAIL() << "no limit";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 255);
    EXPECT_NE(e.message.find("Too many temporaries"), std::string::npos);
  }
}

// A parse node used in two statements (a WITH instance, for one) is
// converted anew after a store, so that its old load is not reused.
TEST(Sharing, ParseNodeReusedAcrossAStoreIsConvertedAgain) {
  auto p = Parse(std::string(kVars) + "begin end.\n", "-O3");
  ASSERT_FALSE(p->stopped);
  TreeBuilder &t = p->fe->trees;
  ParseNode *instance = Deref(*p, p->Find("P"));
  CodeNode *first = t.BuildCodeTree(instance);
  EXPECT_EQ(t.BuildCodeTree(instance), first);
  ParseNode *store = t.NewParseNodeCount(tkAssign, t.NewVarNode(p->Find("P")), t.NewConstNode(0));
  t.BuildCodeTree(store);
  EXPECT_NE(t.BuildCodeTree(instance), first);
}

namespace {

// Runs the statement list the way generated code uses shared nodes: the
// value of a node marked shared is computed at its first use and taken
// again at later uses.  Without sharing every use computes anew, so equal
// results at -O0 and -O3 show that no shared value was reused after a
// store changed it.
class TreeRunner {
 public:
  explicit TreeRunner(bool reuse) : reuse_(reuse) {}

  void Run(StatementBlock *list) {
    for (StatementBlock *b = list; b; b = b->Next)
      for (CodeNode *s = b->Chain; s; s = s->Next) Store(s->Left, Eval(s->Right));
  }
  int32_t Value(IdentRecord *v) { return memory_[Root(v)]; }

 private:
  static IdentRecord *Root(IdentRecord *v) {
    while (IsAbsoluteVar(v) && v->ResultVar) v = v->ResultVar;
    return v;
  }
  void Store(CodeNode *target, int32_t value) { memory_[Root(target->Info.ident)] = value; }
  int32_t Eval(CodeNode *n) {
    if (reuse_ && n->Shared) {
      auto it = cache_.find(n);
      if (it != cache_.end()) return it->second;
    }
    int32_t v = Compute(n);
    if (reuse_ && n->Shared) cache_[n] = v;
    return v;
  }
  int32_t Compute(CodeNode *n) {
    switch (n->Code) {
      case tkConstant: return n->Info.value;
      case tkVariable: return memory_[Root(n->Info.ident)];
      case tkPlus: return Eval(n->Left) + Eval(n->Right);
      case tkMinus: return Eval(n->Left) - Eval(n->Right);
      case tkIntTimes: case tkUnsignedTimes: return Eval(n->Left) * Eval(n->Right);
      case tkNegate: return -Eval(n->Left);
      default:
        if (n->Code >= tkIntConvert2 && n->Code <= tkShrink1) return Eval(n->Left);
        ADD_FAILURE() << "node " << n->Code;
        return 0;
    }
  }
  bool reuse_;
  std::map<IdentRecord *, int32_t> memory_;
  std::map<CodeNode *, int32_t> cache_;
};

}  // namespace

TEST(Sharing, ProgramsComputeTheSameAtO0AndO3) {
  const char *bodies[] = {
      "begin I := 3; A := 4; X := I + A; I := 10; Y := I + A; B := X * Y; end.",
      "begin I := 2; X := J * J + J; J := X; Y := I * I + J; A := X + Y; end.",
      "begin A := 1; B := 2; A := A + B; B := A + B; A := A + B; X := (A + B) * (A + B); end.",
      "begin I := 7; X := -J + I; I := X - J; Y := (I + J) * (I - J); end.",
  };
  for (const char *body : bodies) {
    int32_t results[2][5];
    for (int o3 = 0; o3 < 2; ++o3) {
      auto p = Parse(std::string(kVars) + body + "\n", o3 ? "-O3" : "-O0");
      ASSERT_FALSE(p->stopped) << body << ": " << p->fatal.message;
      TreeRunner runner(o3 == 1);
      runner.Run(p->codegen.head);
      const char *names[] = {"A", "B", "X", "Y", "I"};
      for (int i = 0; i < 5; ++i) results[o3][i] = runner.Value(p->Find(names[i]));
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(results[0][i], results[1][i]) << body << " variable " << i;
  }
}

// Long statement groups: the equal-node search goes through an index
// once the sharing chains grow; it must find what the short chains find,
// and never a node a store has withdrawn.
TEST(Sharing, LongGroupsShareAsShortOnes) {
  std::string expr = "(A + B)";
  for (int i = 1; i <= 200; ++i) expr += " + (A + " + std::to_string(i) + ")";
  auto p = Parse(std::string(kVars) + "begin X := " + expr + " + (A + B); A := 1; Y := (A + B) + (A + 7); end.\n", "-O3");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  auto s = Statements(*p);
  ASSERT_EQ(s.size(), 3u);
  CodeNode *top = Stripped(ValueOf(s[0]));
  CodeNode *first = top;
  while (first->Left && first->Left->Code == tkPlus && first->Left->Left && first->Left->Left->Code == tkPlus)
    first = first->Left;
  ASSERT_EQ(top->Right, first->Left);  // the last (A + B) is the first one
  EXPECT_EQ(top->Right->Uses, 2);
  // After A := 1 the loads of A are new nodes.
  CodeNode *after = Stripped(ValueOf(s[2]));
  EXPECT_NE(after->Left, top->Right);
}

TEST(Sharing, LongRandomGroupsComputeTheSameAtO0AndO3) {
  const char *names[] = {"A", "B", "X", "Y", "I", "J"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 20; ++round) {
    std::string body = "begin A := 1; B := 2; X := 3; Y := 4; I := 5;\n";
    for (int st = 0; st < 150; ++st) {
      auto term = [&] {
        std::string a = names[next(6)], b = names[next(6)];
        switch (next(4)) {
          case 0: return a;
          case 1: return std::to_string(next(9));
          case 2: return "(" + a + " + " + b + ")";
          default: return "(" + a + " * " + b + ")";
        }
      };
      body += std::string("  ") + names[next(6)] + " := " + term() + (next(2) ? " + " : " - ") + term() + " + " + term() +
              ";\n";
    }
    body += "end.\n";
    int32_t results[2][6];
    for (int o3 = 0; o3 < 2; ++o3) {
      auto p = Parse(std::string(kVars) + body, o3 ? "-O3" : "-O0");
      ASSERT_FALSE(p->stopped) << p->fatal.message;
      TreeRunner runner(o3 == 1);
      runner.Run(p->fe->trees.StatementList());
      for (int i = 0; i < 6; ++i) results[o3][i] = runner.Value(p->Find(names[i]));
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(results[0][i], results[1][i]) << body << " variable " << names[i];
  }
}
