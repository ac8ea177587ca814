/*
 * Parses an association table into ctx.res.assocTables: the id, BEGIN, then one item per statement
 * until END. Items are cut from currentLine, which keeps the script's case, and a bad field stops
 * the parse through Fail.
 */
#include "assoc.h"

#include "constants.h"
#include "names.h"
#include "scanner.h"

namespace tv::rc {

namespace {

constexpr NameRow kAssocFlagNames[] = {
    {"EAF_DEFAULTOWNER", 0x1, 0}, {"EAF_UNCHANGEABLE", 0x2, 0}, {"EAF_REUSEICON", 0x4, 0}};

std::string QuotedField(std::string &line) {
  std::string field = SplitItem(line, ',');
  if (field.empty()) Fail(Err::SyntaxError);
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') Fail(Err::QuoteExpected);
  return field;
}

uint32_t FlagsField(const CompileContext &ctx, std::string field) {
  // EvalExpr upper-cases and trims field in place; the name lookup gets the text as it was.
  std::string name = field;
  if (auto v = EvalExpr(ctx, field)) return uint32_t(*v);
  if (auto v = LookupName(kAssocFlagNames, name, Target::Os2)) return *v;
  Fail(Err::NumericFormat);
}

// item = '"' name '"' "," '"' extensions '"' "," flags "," icon-file
AssocItem ParseAssocItem(const CompileContext &ctx) {
  std::string line = ctx.scan.currentLine;
  AssocItem item;
  item.name = QuotedField(line);
  item.extensions = QuotedField(line);
  item.flags = FlagsField(ctx, SplitItem(line, ','));
  item.iconFile = SplitItem(line, ',');
  // A bare name is taken from the script's directory; one with a slash or backslash stays as
  // written, and an empty one stays empty.
  if (!item.iconFile.empty() && item.iconFile.find_first_of("\\/") == std::string::npos)
    item.iconFile = ctx.scan.includeDir + "/" + item.iconFile;
  return item;
}

}  // namespace

// ASSOCTABLE id BEGIN {item} END
void ParseAssocTable(CompileContext &ctx) {
  std::string rest = ctx.scan.rest;
  AssocTable &t = ctx.res.assocTables.emplace_back();
  t.id = uint16_t(EvalOrFail(ctx, SplitItem(rest, ' ')));
  ReadStatement(ctx);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
  // END may follow BEGIN directly, which leaves an empty table.
  for (ReadStatement(ctx); ctx.scan.token != kwEnd; ReadStatement(ctx))
    t.items.push_back(ParseAssocItem(ctx));
}

}  // namespace tv::rc
