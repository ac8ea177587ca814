/*
 * Keeps a compilation's named numbers and works out the expressions that use them. AddConstant
 * stores names in upper case and EvalExpr upper-cases its text before the lookup, so names match
 * in any case. CONST values go through ConstValue, which also subtracts; EvalExpr and EvalOrFail
 * split at plus signs only. A constant must be defined before the line that uses it.
 */
#include "constants.h"

#include "scanner.h"

namespace tv::rc {

namespace {

struct Predefined {
  const char *name;
  int32_t value;
};
constexpr Predefined kCommandConstants[] = {
    {"CM_FIRST", 0x3000},     {"CM_TILE", 0},          {"CM_CASCADE", 1},
    {"CM_CLOSE", 2},          {"CM_CLOSEALL", 3},      {"CM_NEXT", 4},
    {"CM_OPEN", 5},           {"CM_SAVEAS", 6},        {"CM_NEW", 7},
    {"CM_SAVE", 8},           {"CM_SAVEALL", 9},       {"CM_ABOUT", 10},
    {"CM_QUIT", 11},          {"CM_FILE", 12},         {"CM_EDIT", 13},
    {"CM_SEARCH", 14},        {"CM_WINDOW", 15},       {"CM_HELP", 16},
    {"CM_DEBUG", 17},         {"CM_OPTIONS", 18},      {"CM_LIST", 19},
    {"CM_HELPONHELP", 20},    {"CM_EXTENDEDHELP", 21}, {"CM_KEYSHELP", 22},
    {"CM_HELPINDEX", 23},     {"CM_HELPCONTENTS", 24}, {"CM_FIND", 25},
    {"CM_REPLACE", 26},       {"CM_GOTO", 27},         {"CM_SEARCHAGAIN", 28},
    {"CM_CUT", 29},           {"CM_COPY", 30},         {"CM_PASTE", 31},
    {"CM_UNDO", 32},          {"CM_REDO", 33},         {"CM_CONTEXTHELP", 34},
    {"CM_PREVIOUS", 35},      {"CM_OK", 36},           {"CM_CANCEL", 37},
    {"CM_USER", 0x4000}};
static_assert(std::size(kCommandConstants) == 40);

// Names are unique (AddConstant refuses a second definition), so the
// index finds what a walk from the first constant would find.
const Constant *Find(const CompileContext &ctx, const std::string &name) {
  // The index is keyed by upper-case names. The pointer goes into ctx.constants and may dangle
  // once AddConstant grows the vector.
  auto at = ctx.constantIndex.find(name);
  return at == ctx.constantIndex.end() ? nullptr : &ctx.constants[at->second];
}

std::string TrimEnd(std::string s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.pop_back();
  return s;
}

// term = number | EvalExpr-text; an empty term counts 0.
int32_t ConstTerm(const CompileContext &ctx, std::string term) {
  if (auto v = ValInt(term)) return *v;
  if (auto v = EvalExpr(ctx, term)) return *v;
  Fail(Err::NumericFormat);
}

// value = term {("+" | "-") term}, "+" looked for before "-".
int32_t ConstValue(const CompileContext &ctx, std::string text) {
  uint32_t result = 0;
  bool minus = false;
  // Each turn takes one term and remembers the sign in front of the next: 10+5-3 runs as 0 + 10,
  // then + 5, then - 3, giving 12.
  for (bool more = true; more;) {
    size_t at = text.find('+');
    bool nextMinus = false;
    if (at == std::string::npos) {
      at = text.find('-');
      nextMinus = true;
    }
    std::string term = text.substr(0, at);
    more = at != std::string::npos;
    text = more ? text.substr(at + 1) : std::string();
    uint32_t v = uint32_t(ConstTerm(ctx, term));
    result = minus ? result - v : result + v;
    minus = nextMinus;
  }
  return int32_t(result);
}

}  // namespace

// Call once per context: a second run would fail on CM_FIRST as a duplicate.
void DefinePredefinedConstants(CompileContext &ctx) {
  for (const Predefined &p : kCommandConstants) AddConstant(ctx, p.name, p.value);
}

void AddConstant(CompileContext &ctx, const std::string &name, int32_t value) {
  std::string upper = UpperAscii(name);
  if (Find(ctx, upper)) Fail(Err::DuplicateConstant, upper);
  // The index entry takes the size before push_back, which is the position the new constant gets.
  ctx.constantIndex.emplace(upper, ctx.constants.size());
  ctx.constants.push_back({upper, value});
}

std::optional<int32_t> EvalExpr(const CompileContext &ctx, std::string &text) {
  text = UpperAscii(text);
  size_t start = text.find_first_not_of(' ');
  text.erase(0, start == std::string::npos ? text.size() : start);
  text = TrimEnd(text, " ;");
  size_t plus = text.find('+');
  // Splits at the first plus and leaves the others to the recursion on the right: CM_FIRST+CM_OPEN
  // gives 0x3000 + 5 = 0x3005. If a side has no value, the whole text is still tried below as one
  // name or number.
  if (plus != std::string::npos) {
    std::string left = TrimEnd(TrimBlanks(text.substr(0, plus)), " ;");
    std::string right = TrimBlanks(text.substr(plus + 1));
    auto l = EvalExpr(ctx, left);
    auto r = l ? EvalExpr(ctx, right) : std::nullopt;
    if (l && r) return int32_t(uint32_t(*l) + uint32_t(*r));
  }
  if (const Constant *c = Find(ctx, text)) return c->value;
  return ValInt(text);
}

int32_t EvalOrFail(const CompileContext &ctx, std::string text) {
  if (auto v = EvalExpr(ctx, text)) return *v;
  Fail(Err::NumericFormat);
}

void ParseConstBlock(CompileContext &ctx) {
  for (;;) {
    ReadStatement(ctx);
    // The keyword statement that ends the block is already read; the caller must handle it without
    // reading again.
    if (ctx.scan.token != kwNone) return;
    std::string text = ctx.scan.word + TrimBlanks(ctx.scan.rest);
    std::string name = SplitItem(text, '=');
    // The value is worked out before the name is added, so it can use constants of earlier lines
    // but not itself.
    int32_t value = ConstValue(ctx, text);
    if (Contains(name, " ")) Fail(Err::IllegalConstant, name);
    AddConstant(ctx, name, value);
    ctx.scan.rest.clear();
  }
}

}  // namespace tv::rc
