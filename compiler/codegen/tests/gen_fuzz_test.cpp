// Random integer expressions and statement sequences over variables of
// every integer size, compiled at -O0 and -O3 and run natively in a
// 32-bit helper; every result must equal the model's evaluation here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/tests/gen_harness.h"

#ifndef TV_GEN_RUN32
#define TV_GEN_RUN32 ""
#endif

namespace tv::test {
namespace {

// Builds random functions as pairs of source text and C++ closures, so one series of random
// choices yields both a program to compile and its expected results. Gen makes the expressions and
// statements, Compose wraps them in a function, Results compiles the functions and has RunNative
// call each one with the fixed inputs, and RunModel replays the closures on an Env. FuzzSeeds
// compares both sides by position, which relies on calls being ordered by function, then by input.
// After a mismatch, Shortest recompiles growing prefixes of the body for the report.
constexpr int kBig = 2048;  // elements of the local array: a frame above a page

// The model's copy of the function's parameters and locals. RunModel initialises it by position,
// so the order of the fields matters. No generated statement assigns a, b or c, and the narrow
// fields keep their declared width so that a store truncates and a read extends as in the compiled
// code.
struct Env {
  int32_t a, b, c, x, y, k;
  int8_t s;
  int16_t i16;
  uint8_t by;
  uint16_t wd;
  std::vector<int32_t> big;
  int32_t f[4] = {0, 3, 6, 9}, g[4] = {0, -1, -2, -3};  // the fields of rr[0..3]
};

using Eval = std::function<int32_t(const Env &)>;
using Exec = std::function<void(Env &)>;

// Text and closure must mean the same thing. Eval takes a const Env, so an expression has no side
// effects and the order in which operands are evaluated cannot change a result.
struct Expr {
  std::string text;
  Eval eval;
  bool constant = false;  // no variable: the front end folds it
};

struct Stmt {
  std::string text;
  Exec exec;
};

// Callers compute in 64 bits, where the sum or product of two 32-bit values fits, and cut the
// result here, because signed overflow is undefined in C++. For example, 2147483647 + 1 is
// 2147483648 in 64 bits and becomes -2147483648.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The model of the compiled language's LongInt operators (32-bit wrap,
// DIV and MOD truncating, SHR logical).
class Gen {
 public:
  // `extended`: operands also through a pointer to the array and fields
  // of an array of records (reads and writes; the pointer aliases `big`).
  explicit Gen(uint32_t seed, bool extended = false) : rng_(seed), extended_(extended) {}

  // A plain modulo on mt19937, whose sequence the standard fixes, gives the same programs with
  // every standard library; the std distributions do not promise that. Adding, removing or
  // reordering a Pick changes every later choice, and with it what the listed seeds test. n must
  // be positive.
  int Pick(int n) { return int(rng_() % uint32_t(n)); }

  // Calls inside expressions: G at module level (default convention),
  // N nested in the function (it reads the enclosing x through the static
  // link); live registers are saved around both.
  Expr Call(int depth) {
    // The closures repeat the bodies of G, written in Results, and of N, written in Compose, so
    // the two sides must change together. G(5, 2) is 5 - 2 * 3 = -1 in both.
    Expr p = Expression(depth - 1);
    Eval pf = p.eval;
    if (Pick(2)) {
      Expr q = Expression(depth - 1);
      Eval qf = q.eval;
      return {"G(" + p.text + ", " + q.text + ")", [pf, qf](const Env &v) {
                int32_t a = pf(v), b = qf(v);
                return Wrap(int64_t(a) - int64_t(Wrap(int64_t(b) * 3)));
              }};
    }
    return {"N(" + p.text + ")", [pf](const Env &v) { return Wrap(int64_t(pf(v)) + v.x); }};
  }

  Expr Leaf() {
    if (extended_ && Pick(4) == 0) return ExtendedLeaf();
    // 0 to 8 name variables; 9 and 10 both reach the default, so two draws in eleven give a
    // constant. The unsigned variables are cast through LongWord first, which zero-extends them
    // before they are taken as LongInt.
    switch (Pick(11)) {
      case 0: return {"a", [](const Env &e) { return e.a; }};
      case 1: return {"b", [](const Env &e) { return e.b; }};
      case 2: return {"c", [](const Env &e) { return e.c; }};
      case 3: return {"x", [](const Env &e) { return e.x; }};
      case 4: return {"y", [](const Env &e) { return e.y; }};
      case 5: return {"LongInt(s)", [](const Env &e) { return int32_t(e.s); }};
      case 6: return {"LongInt(i16)", [](const Env &e) { return int32_t(e.i16); }};
      case 7: return {"LongInt(LongWord(by))", [](const Env &e) { return int32_t(e.by); }};
      case 8: return {"LongInt(LongWord(wd))", [](const Env &e) { return int32_t(e.wd); }};
      default: {
        static const int32_t kConsts[] = {0, 1, 2, 3, 7, 10, 100, 255, 256, 65535, 65536, 1000000, 2147483647, -1, -2, -128, -32768, -2147483647};
        int32_t v = kConsts[Pick(int(sizeof kConsts / sizeof kConsts[0]))];
        // A negative constant is put in parentheses so that it can follow an operator, as in "x -
        // (-1)".
        std::string t = v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
        return {t, [v](const Env &) { return v; }, true};
      }
    }
  }

  Expr ExtendedLeaf() {
    // The leaves of this index may be extended again. Nesting has no fixed limit, but it dies out
    // because one leaf in four takes this path.
    Expr i = Expression(1);
    Eval f = i.eval;
    switch (Pick(3)) {
      // The mask keeps the index within the array for negative values too: -1 and 2047 is 2047.
      // The pointer read uses v.big itself, which is how the model gets the aliasing.
      case 0: return {"pb^[(" + i.text + ") and 2047]", [f](const Env &v) { return v.big[size_t(f(v) & 2047)]; }};
      case 1: return {"rr[(" + i.text + ") and 3].f", [f](const Env &v) { return v.f[f(v) & 3]; }};
      default: return {"rr[(" + i.text + ") and 3].g", [f](const Env &v) { return v.g[f(v) & 3]; }};
    }
  }

  // A divisor is 1 to 1000 as a literal, or 1 to 16 as an expression: -1 gives 15 + 1 = 16, and 32
  // gives 0 + 1 = 1. It is never zero or negative, so neither a division by zero nor -2147483648
  // div -1 can occur; both trap on x86 and are undefined in the model.
  Expr Divisor(int depth) {
    if (Pick(2)) {
      int32_t d = 1 + Pick(1000);
      return {std::to_string(d), [d](const Env &) { return d; }};
    }
    Expr e = Expression(depth - 1);
    if (e.constant) e = VariableLeaf();
    Eval f = e.eval;
    return {"((" + e.text + ") and 15) + 1", [f](const Env &v) { return (f(v) & 15) + 1; }};
  }

  // A variable leaf, for operators whose operands would all be constant:
  // constant folding is the front end's, not what this test looks at.
  Expr VariableLeaf() {
    Expr e = Leaf();
    while (e.constant) e = Leaf();
    return e;
  }

  Expr Expression(int depth) {
    // Depth limits the operators on a path: every level passes on depth - 1, and zero forces a
    // leaf. The draw of one in four ends some branches early, which varies the shapes.
    if (depth <= 0 || Pick(4) == 0) return Leaf();
    if (Pick(12) == 0) return Call(depth);
    if (Pick(12) == 0) {
      Expr i = Expression(depth - 1);
      Eval f = i.eval;
      return {"big[(" + i.text + ") and 2047]", [f](const Env &v) { return v.big[size_t(f(v) & 2047)]; }};
    }
    // 0 to 6 are the plain two-operand operators, 7 is div, 8 mod, 9 shl, 10 shr, 11 negation and
    // 12 not.
    int op = Pick(13);
    if (op == 11) {
      Expr e = Expression(depth - 1);
      if (e.constant) e = VariableLeaf();
      Eval f = e.eval;
      // Negating in 64 bits keeps -2147483648 defined: it becomes 2147483648, which wraps back to
      // -2147483648.
      return {"(-(" + e.text + "))", [f](const Env &v) { return Wrap(-int64_t(f(v))); }};
    }
    if (op == 12) {
      Expr e = Expression(depth - 1);
      if (e.constant) e = VariableLeaf();
      Eval f = e.eval;
      return {"(not (" + e.text + "))", [f](const Env &v) { return ~f(v); }};
    }
    Expr l = Expression(depth - 1);
    // The right operand of these four can be a literal, so a constant on the left could make the
    // whole expression constant.
    if (l.constant && (op == 9 || op == 10 || op == 7 || op == 8)) l = VariableLeaf();
    Eval lf = l.eval;
    if (op == 9 || op == 10) {
      // Counts stay within 0 to 31, since a shift of a 32-bit value by 32 or more is undefined in
      // C++.
      int n = Pick(32);
      bool left = op == 9;
      return {"(" + l.text + (left ? " shl " : " shr ") + std::to_string(n) + ")", [lf, n, left](const Env &v) {
                // Shifting the unsigned value fills with zeros from the left: -1 shr 28 is 15,
                // where an arithmetic shift would give -1.
                uint32_t u = uint32_t(lf(v));
                return int32_t(left ? u << n : u >> n);
              }};
    }
    if (op == 7 || op == 8) {
      Expr d = Divisor(depth);
      Eval df = d.eval;
      bool div = op == 7;
      // LongInt(...): the front end may type an operand like (2 AND c) as
      // unsigned; the model's operators are LongInt's.
      return {"(LongInt(" + l.text + ")" + (div ? " div " : " mod ") + "(" + d.text + "))", [lf, df, div](const Env &v) {
                int32_t a = lf(v), b = df(v);
                return div ? a / b : a % b;
              }};
    }
    Expr r = Expression(depth - 1);
    if (l.constant && r.constant) r = VariableLeaf();
    Eval rf = r.eval;
    static const char *kOps[] = {" + ", " - ", " * ", " and ", " or ", " xor ", " + ", " - "};
    std::string text = "(" + l.text + kOps[op] + r.text + ")";
    // Only 0 to 6 arrive here. 6 wraps to case 0 and kOps[6] is again " + ", so text and closure
    // agree; a change to the table has to keep this match.
    switch (op % 6) {
      case 0: return {text, [lf, rf](const Env &v) { return Wrap(int64_t(lf(v)) + rf(v)); }};
      case 1: return {text, [lf, rf](const Env &v) { return Wrap(int64_t(lf(v)) - rf(v)); }};
      case 2: return {text, [lf, rf](const Env &v) { return Wrap(int64_t(lf(v)) * rf(v)); }};
      case 3: return {text, [lf, rf](const Env &v) { return lf(v) & rf(v); }};
      case 4: return {text, [lf, rf](const Env &v) { return lf(v) | rf(v); }};
      default: return {text, [lf, rf](const Env &v) { return lf(v) ^ rf(v); }};
    }
  }

  // A condition: a comparison, or AND, OR and NOT of conditions.
  std::pair<std::string, std::function<bool(const Env &)>> Condition(int depth) {
    // 1 is and, 2 is or, 3 is not; 0 and 4 both give a comparison, as does depth 0, which ends the
    // recursion.
    int k = depth > 0 ? Pick(5) : 0;
    if (k == 3) {
      auto [t, f] = Condition(depth - 1);
      return {"(not " + t + ")", [f](const Env &v) { return !f(v); }};
    }
    if (k == 1 || k == 2) {
      auto [lt, lf] = Condition(depth - 1);
      auto [rt, rf] = Condition(depth - 1);
      bool isAnd = k == 1;
      // The short circuit of && and || cannot be noticed, because conditions have no side effects.
      // The compiled code may evaluate both sides or stop early.
      return {"(" + lt + (isAnd ? " and " : " or ") + rt + ")",
              [lf, rf, isAnd](const Env &v) { return isAnd ? (lf(v) && rf(v)) : (lf(v) || rf(v)); }};
    }
    Expr l = Expression(2), r = Expression(2);
    Eval lf = l.eval, rf = r.eval;
    static const char *kRel[] = {" < ", " > ", " <= ", " >= ", " = ", " <> "};
    int rel = Pick(6);
    // Both sides are cast to LongInt to force a signed comparison, as in the closure. Compared as
    // unsigned, -1 < 1 would be false.
    return {"(LongInt(" + l.text + ")" + kRel[rel] + "LongInt(" + r.text + "))", [lf, rf, rel](const Env &v) {
              int32_t a = lf(v), b = rf(v);
              switch (rel) {
                case 0: return a < b;
                case 1: return a > b;
                case 2: return a <= b;
                case 3: return a >= b;
                case 4: return a == b;
                default: return a != b;
              }
            }};
  }

  Stmt Assignment() {
    Expr e = Expression(3);
    Eval f = e.eval;
    switch (Pick(7)) {
      case 0: return {"x := " + e.text + ";", [f](Env &v) { v.x = f(v); }};
      case 1: return {"y := " + e.text + ";", [f](Env &v) { v.y = f(v); }};
      // The cast models the truncating store: 200 assigned to s reads back as -56, and -1 assigned
      // to by in the case below reads back as 255.
      case 2: return {"s := " + e.text + ";", [f](Env &v) { v.s = int8_t(f(v)); }};
      case 3: return {"i16 := " + e.text + ";", [f](Env &v) { v.i16 = int16_t(f(v)); }};
      case 4: return {"by := " + e.text + ";", [f](Env &v) { v.by = uint8_t(f(v)); }};
      case 5: return {"wd := " + e.text + ";", [f](Env &v) { v.wd = uint16_t(f(v)); }};
      default:
        if (extended_ && Pick(2)) {
          Expr i = Expression(2);
          Eval g = i.eval;
          int which = Pick(3);
          static const char *kTargets[] = {"pb^[(", "rr[(", "rr[("};
          static const char *kEnds[] = {") and 2047] := ", ") and 3].f := ", ") and 3].g := "};
          return {kTargets[which] + i.text + kEnds[which] + e.text + ";", [f, g, which](Env &v) {
                    // Value and index are both taken before the store, since either may read the
                    // element that is about to be overwritten.
                    int32_t value = f(v);
                    int32_t at = g(v);
                    if (which == 0) v.big[size_t(at & 2047)] = value;
                    else if (which == 1) v.f[at & 3] = value;
                    else v.g[at & 3] = value;
                  }};
        }
        if (Pick(2)) {
          Expr i = Expression(2);
          Eval g = i.eval;
          return {"big[(" + i.text + ") and 2047] := " + e.text + ";", [f, g](Env &v) {
                    int32_t value = f(v);
                    v.big[size_t(g(v) & 2047)] = value;
                  }};
        }
        return {"x := x + " + e.text + ";", [f](Env &v) { v.x = Wrap(int64_t(v.x) + f(v)); }};
    }
  }

  Stmt Statement() {
    switch (Pick(6)) {
      case 0: {
        auto [ct, cf] = Condition(2);
        Stmt t = Assignment(), e = Assignment();
        Exec te = t.exec, ee = e.exec;
        auto c = cf;
        // The last character of the first assignment is its semicolon, which Pascal does not allow
        // before the else of an if. Each text made by Assignment must therefore end in exactly
        // one.
        return {"if " + ct + " then " + t.text.substr(0, t.text.size() - 1) + " else " + e.text,
                [c, te, ee](Env &v) { c(v) ? te(v) : ee(v); }};
      }
      case 1: {
        // n is 0 to 4, so loops that never run their body are covered as well.
        int n = Pick(5);
        bool up = Pick(2) == 0;
        Stmt body = Assignment();
        Exec be = body.exec;
        std::string head = up ? "for k := 1 to " + std::to_string(n) : "for k := " + std::to_string(n) + " downto 1";
        return {head + " do " + body.text, [n, up, be](Env &v) {
                  // k is part of the function's result, so its value after the loop counts. With n
                  // = 3 it ends at 4 going up and at 0 going down; with n = 0 it keeps the start
                  // value, 1 or 0. Loop bodies neither read nor assign k.
                  if (n < 1) {
                    v.k = up ? 1 : n;
                    return;
                  }
                  if (up) {
                    for (v.k = 1; v.k <= n; ++v.k) be(v);
                  } else {
                    for (v.k = n; v.k >= 1; --v.k) be(v);
                  }
                }};
      }
      case 2: {
        Expr sel = Expression(2);
        Eval sf = sel.eval;
        Stmt s0 = Assignment(), s1 = Assignment(), s2 = Assignment(), s3 = Assignment();
        Exec e0 = s0.exec, e1 = s1.exec, e2 = s2.exec, e3 = s3.exec;
        // The mask brings the selector into 0 to 7, and 6 and 7 fall to the else branch; -3 and 7
        // is 5, which takes the third arm. The semicolon before else is legal here, unlike in an
        // if.
        std::string text = "case (" + sel.text + ") and 7 of 0: " + s0.text + " 1, 2: " + s1.text + " 3..5: " + s2.text +
                           " else " + s3.text + " end;";
        return {text, [sf, e0, e1, e2, e3](Env &v) {
                  int32_t k = sf(v) & 7;
                  if (k == 0) e0(v);
                  else if (k <= 2) e1(v);
                  else if (k <= 5) e2(v);
                  else e3(v);
                }};
      }
      default: return Assignment();
    }
  }

 private:
  std::mt19937 rng_;
  bool extended_;
};

// The statements are kept next to the text because RunModel executes them and Shortest builds new
// functions from their prefixes.
struct Function {
  std::string text;
  std::vector<Stmt> body;
  bool extended = false;  // declares pb and rr
};

// RunModel's return expression must combine the same variables. A wrong final value in one scalar
// changes the result; array elements and record fields count only when a later statement reads
// them.
const char *kResult = "x xor y xor k xor LongInt(s) xor LongInt(i16) xor LongInt(LongWord(by)) xor LongInt(LongWord(wd))";

int32_t RunModel(const Function &f, int32_t a, int32_t b, int32_t c) {
  // k starts at 2048, not 0, because the compiled function has by then run its loop from 0 to 2047
  // over big, which leaves k one past the end. The fields f and g take their defaults, which match
  // the loop over rr.
  Env v{a, b, c, 0, 0, kBig, 0, 0, 0, 0, std::vector<int32_t>(kBig)};
  for (int i = 0; i < kBig; ++i) v.big[size_t(i)] = i;
  for (const Stmt &s : f.body) s.exec(v);
  return v.x ^ v.y ^ v.k ^ int32_t(v.s) ^ int32_t(v.i16) ^ int32_t(v.by) ^ int32_t(v.wd);
}

// Writes the text anew from f.body, so a copy can be renumbered. Every local is set before the
// body runs, so the result depends on the three parameters alone. The loop over big comes after
// the one over rr, which leaves k at the same value in both variants.
void Compose(Function &f, int n) {
  std::string body;
  for (const Stmt &s : f.body) body += "  " + s.text + "\n";
  std::string name = "F" + std::to_string(n);
  std::string types = f.extended ? "type TBig = array[0..2047] of LongInt; TPair = record f, g: LongInt; end;\n" : "";
  std::string vars = f.extended ? "var pb: ^TBig; rr: array[0..3] of TPair;\n" : "";
  std::string init = f.extended ? "  pb := @big;\n  for k := 0 to 3 do begin rr[k].f := k * 3; rr[k].g := -k; end;\n" : "";
  f.text = "function " + name + "(a, b, c: LongInt): LongInt; cdecl;\n" + types +
           "var x, y, k: LongInt; s: ShortInt; i16: SmallInt; by: Byte; wd: Word; big: array[0..2047] of LongInt;\n" +
           vars + "  function N(p: LongInt): LongInt;\n  begin\n    N := p + x;\n  end;\n" +
           "begin\n  x := 0; y := 0; k := 0; s := 0; i16 := 0; by := 0; wd := 0;\n" + init +
           "  for k := 0 to 2047 do big[k] := k;\n" + body +
           "  " + name + " := " + kResult + ";\nend;\n";
}

Function MakeFunction(Gen &g, int n, bool extended = false) {
  Function f;
  f.extended = extended;
  // A body has 3 to 8 statements.
  int count = 3 + g.Pick(6);
  for (int i = 0; i < count; ++i) f.body.push_back(g.Statement());
  Compose(f, n);
  return f;
}

// The outputs of gen_run32 for the calls, one line per call.
std::vector<std::string> RunNative(const GenRun &r, const std::string &calls) {
  // mkstemp replaces the X characters in place, so the name has to be a writable array.
  char image[] = "/tmp/tv_gen_fuzz_XXXXXX";
  int fd = mkstemp(image);
  if (fd < 0) return {};
  ssize_t written = write(fd, r.code.data(), r.code.size());
  close(fd);
  char input[] = "/tmp/tv_gen_fuzz_in_XXXXXX";
  int in = mkstemp(input);
  if (in < 0 || written < 0) return {};
  ssize_t w2 = write(in, calls.data(), calls.size());
  close(in);
  (void)w2;
  std::string cmd = std::string(TV_GEN_RUN32) + " " + image + " < " + input;
  // A failure to create or write a file returns no lines, and a run that stops early returns fewer
  // than one per call. Callers detect both by comparing the size with the number of calls.
  std::vector<std::string> out;
  if (std::FILE *p = popen(cmd.c_str(), "r")) {
    char line[64];
    while (std::fgets(line, sizeof line, p)) out.push_back(std::string(line, std::strcspn(line, "\n")));
    pclose(p);
  }
  unlink(image);
  unlink(input);
  return out;
}

const int32_t kInputs[8][3] = {{0, 0, 0},      {1, 2, 3},         {-1, -2, -3},   {2147483647, 1, -2147483647},
                              {12345, -678, 9}, {-2147483647, 7, 65535}, {255, 256, -129}, {100000, -100000, 33}};

// The results of the compiled functions for every input, in order.
std::vector<std::string> Results(const std::vector<Function> &functions, const char *level, std::string &fatal);

// The shortest statement prefix of a failing function that still fails,
// for the report.
std::string Shortest(const Function &f, const char *level) {
  // Prefixes are tried from one statement upwards, and the first that fails to compile, stops
  // early or gives a wrong value is returned with the reason. If none fails on its own, for
  // instance because the fault needs the neighbouring functions, the full text is returned.
  for (size_t k = 1; k <= f.body.size(); ++k) {
    Function p;
    // Compose declares pb and rr only for extended functions, so the flag has to be copied before
    // the call.
    p.extended = f.extended;
    p.body.assign(f.body.begin(), f.body.begin() + long(k));
    Compose(p, 1);
    std::string fatal;
    std::vector<std::string> got = Results({p}, level, fatal);
    if (!fatal.empty()) return p.text + "(" + fatal + ")";
    if (got.size() < sizeof kInputs / sizeof kInputs[0]) return p.text + "(the code did not run to the end)";
    for (size_t i = 0; i < got.size(); ++i) {
      std::string want = std::to_string(RunModel(p, kInputs[i][0], kInputs[i][1], kInputs[i][2]));
      if (got[i] != want)
        return p.text + "(inputs " + std::to_string(kInputs[i][0]) + "," + std::to_string(kInputs[i][1]) + "," +
               std::to_string(kInputs[i][2]) + ": got " + got[i] + ", the model " + want + ")";
    }
  }
  return f.text;
}

std::vector<std::string> Results(const std::vector<Function> &functions, const char *level, std::string &fatal) {
  // G precedes the generated functions because they call it, and Pascal wants a declaration before
  // its use.
  std::string program = "program Fuzz;\nfunction G(p, q: LongInt): LongInt;\nbegin\n  G := p - q * 3;\nend;\n";
  for (const Function &f : functions) program += f.text;
  program += "begin\nend.\n";
  auto run = Generate("FUZZ.PAS", program, level);
  fatal = run->fatal;
  if (!fatal.empty()) return {};
  // A fault in the listing is reported like a compile error, and the code is then not run.
  std::vector<std::string> faults = CheckListing(*run);
  if (!faults.empty()) {
    fatal = "listing: " + faults[0];
    return {};
  }
  std::string calls;
  for (size_t i = 0; i < functions.size(); ++i) {
    // Labels are found by position, so functions[i] must have been composed with the number i + 1.
    // A function tested alone therefore has to be F1.
    const LabelRecord *l = run->emitter->Symbols().FindLabel("FUZZ.F" + std::to_string(i + 1));
    if (!l) {
      fatal = "no label F" + std::to_string(i + 1);
      return {};
    }
    for (const auto &in : kInputs)
      calls += std::to_string(l->Offset) + " " + std::to_string(in[0]) + " " + std::to_string(in[1]) + " " +
               std::to_string(in[2]) + "\n";
  }
  return RunNative(*run, calls);
}

// TV_FUZZ_SEEDS=n runs the seeds 1..n instead (a longer search), from
// TV_FUZZ_FIRST on when that is set.
void FuzzSeeds(std::vector<uint32_t> seeds, bool extended) {
  if (const char *n = std::getenv("TV_FUZZ_SEEDS")) {
    seeds.clear();
    const char *first = std::getenv("TV_FUZZ_FIRST");
    // TV_FUZZ_SEEDS is the last seed, not a count: with TV_FUZZ_FIRST=101 and TV_FUZZ_SEEDS=200
    // the seeds 101 to 200 run. TV_FUZZ_FIRST has no effect by itself.
    for (uint32_t i = first ? uint32_t(std::atoi(first)) : 1u; i <= uint32_t(std::atoi(n)); ++i) seeds.push_back(i);
  }
  for (uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    // One generator makes all twelve functions, so a function depends on the draws made for those
    // before it and cannot be recreated from the seed alone.
    Gen g(seed, extended);
    std::vector<Function> functions;
    std::string program;
    for (int i = 1; i <= 12; ++i) {
      functions.push_back(MakeFunction(g, i, extended));
      program += functions.back().text;
    }
    for (const char *level : {"-O0", "-O3"}) {
      SCOPED_TRACE(level);
      std::string fatal;
      std::vector<std::string> got = Results(functions, level, fatal);
      if (!fatal.empty()) {
        // A fatal error does not say which function caused it, so each is compiled alone,
        // renumbered as F1. If all of them pass alone, the FAIL below prints the whole program.
        for (const Function &f : functions) {
          std::string one;
          Function alone = f;
          Compose(alone, 1);
          Results({alone}, level, one);
          ASSERT_EQ(one, "") << "shortest failing form:\n" << Shortest(alone, level);
        }
        FAIL() << fatal << "\n" << program;
      }
      size_t perFunction = sizeof kInputs / sizeof kInputs[0];
      // Missing lines point at the function that stopped: with 19 results and 8 inputs, 19 / 8 = 2
      // is the third function. The min keeps the index valid if there are more lines than
      // expected.
      ASSERT_EQ(got.size(), functions.size() * perFunction)
          << "the generated code did not run to the end; shortest failing form:\n"
          << Shortest(functions[std::min(got.size() / perFunction, functions.size() - 1)], level);
      for (size_t i = 0; i < got.size(); ++i) {
        // Results lists all inputs of the first function, then those of the next: result 19
        // belongs to functions[2] and kInputs[3].
        const Function &f = functions[i / perFunction];
        const int32_t *in = kInputs[i % perFunction];
        ASSERT_EQ(got[i], std::to_string(RunModel(f, in[0], in[1], in[2])))
            << "input " << in[0] << "," << in[1] << "," << in[2] << "; shortest failing form:\n" << Shortest(f, level);
      }
    }
  }
}

TEST(GenFuzz, IntegerCodeAgreesWithTheModelAtO0AndO3) {
  FuzzSeeds({11u, 22u, 33u, 44u, 55u, 66u, 77u, 88u, 99u, 111u, 122u, 205u, 229u, 282u, 1049u, 1559u}, false);
}

// The same with operands read and written through a pointer to the array
// (an address in a base and an index register, aliasing the array) and
// through fields of an array of records.
TEST(GenFuzz, PointerAndRecordOperandsAgreeWithTheModel) { FuzzSeeds({7u, 17u, 24u, 27u, 37u, 47u, 57u, 77u, 104u}, true); }

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A developer's aid: TV_FUZZ_FILE=<program> compiles the program (with
// TV_FUZZ_LEVEL, -O3 by default) and runs its CDECL function F1 on the
// fuzz inputs, printing the results.
TEST(GenFuzz, RunsAGivenProgram) {
  const char *path = std::getenv("TV_FUZZ_FILE");
  if (!path) GTEST_SKIP() << "TV_FUZZ_FILE not set";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const char *level = std::getenv("TV_FUZZ_LEVEL") ? std::getenv("TV_FUZZ_LEVEL") : "-O3";
  // The file is compiled under the same name as the generated programs, and the label below is
  // looked up as FUZZ.F1, so a program pasted from a failure report fits. There are no closures
  // for a given text, so the results are printed and not compared.
  auto run = Generate("FUZZ.PAS", text.str(), level);
  ASSERT_EQ(run->fatal, "");
  const LabelRecord *l = run->emitter->Symbols().FindLabel("FUZZ.F1");
  ASSERT_NE(l, nullptr);
  std::string calls;
  for (const auto &i : kInputs)
    calls += std::to_string(l->Offset) + " " + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " +
             std::to_string(i[2]) + "\n";
  for (const std::string &r : RunNative(*run, calls)) std::printf("%s\n", r.c_str());
}

}  // namespace
}  // namespace tv::test
