/*
 * Turns STRINGTABLE statements into the two forms a resource file stores. ParseStringTable tests
 * the word after the keyword, then feeds the entries between BEGIN and END to one of two adders.
 * Entries of numbered tables go to shared bundles in ctx.res, while an identifier opens a table of
 * its own that is kept sorted by id. Once parsing has filled ctx.res, the remaining functions
 * compute sizes and write bytes, so each size rule has to stay in step with the writer of the same
 * data.
 */
#include "stringtables.h"

#include "support/bytes.h"
#include "constants.h"
#include "output.h"
#include "scanner.h"

namespace tv::rc {

namespace {

// Longer names are cut to this many characters, not refused.
constexpr size_t kMaxTableName = 64;

// entry = id "," '"' text '"'; the first blank of the line is not restored.
struct Entry {
  int32_t id;
  std::string text;
};
// The scanner has already split the statement at its first blank, so word and rest are joined
// again before the id is taken off. For 1, "a" the id is 1 and the text is a.
Entry ParseEntry(const CompileContext &ctx) {
  std::string line = ctx.scan.word + ctx.scan.rest;
  int32_t id = EvalOrFail(ctx, SplitItem(line, ','));
  // The length test comes first because a lone quote would otherwise count as both the opening and
  // the closing one.
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') Fail(Err::SyntaxError);
  return {id, line.substr(1, line.size() - 2)};
}

// Ids outside 0..65535 are refused, so no string lands under another id.
void AddStringEntry(CompileContext &ctx, const Entry &e) {
  if (e.id < 0 || e.id > 0xFFFF) Fail(Err::StringIdRange);
  // Bundles are numbered from 1: id 17 goes to bundle 2, slot 1, and id 65535 to bundle 4096, slot
  // 15.
  uint16_t bundleId = uint16_t(e.id / 16 + 1);
  // Indexing creates the bundle on first use. All numbered tables share these bundles, so an id
  // repeated in a later table meets the text of the earlier one.
  std::string &slot = ctx.res.bundles[bundleId].strings[e.id % 16];
  if (!slot.empty()) Fail(Err::DuplicateString);
  slot = e.text;
}

// Keeps entries in ascending id order by inserting each one before the first larger id.
void AddNamedEntry(NamedStringTable &t, const Entry &e) {
  if (e.id < 0 || e.id > 0xFFFF) Fail(Err::StringIdRange);
  uint16_t id = uint16_t(e.id);
  // The first entry has to set both bounds, or their starting values would take part in the min
  // and max below.
  if (t.entries.empty()) t.lowId = t.highId = id;
  t.lowId = std::min(t.lowId, id);
  t.highId = std::max(t.highId, id);
  auto at = t.entries.begin();
  while (at != t.entries.end() && at->first <= id) {
    if (at->first == id) Fail(Err::DuplicateString);
    ++at;
  }
  t.entries.insert(at, {id, e.text});
  // The size is tested after every insertion, so the error falls on the line of the entry that
  // passes 65535 bytes.
  if (t.DataSize() > 0xFFFF) Fail(Err::NamedDataTooLarge, t.name);
}

// Reads BEGIN, then hands each parsed entry to add until END. Every ReadStatement replaces
// ctx.scan, so callers must take what they need from the STRINGTABLE line beforehand.
template <typename Add>
void ParseEntries(CompileContext &ctx, Add add) {
  ReadStatement(ctx);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
  for (ReadStatement(ctx); ctx.scan.token != kwEnd; ReadStatement(ctx)) add(ParseEntry(ctx));
}

// A number or constant expression other than 0 makes a numbered table,
// an identifier a named one.
bool IsNumberedTable(const CompileContext &ctx, std::string word) {
  if (word.empty()) Fail(Err::StringTableId);
  auto v = ValInt(word);
  // A plain number is tried before a constant expression. A word such as 1X is neither, and fails
  // the identifier test as well.
  if (!v) v = EvalExpr(ctx, word);
  if (v && *v == 0) Fail(Err::StringTableId);
  if (v) return true;
  if (!IsIdentifier(word)) Fail(Err::StringTableId);
  return false;
}

}  // namespace

// Per entry, two bytes of id, one length byte and the text. The four bytes of low and high id
// written ahead of the entries are not counted.
uint32_t NamedStringTable::DataSize() const {
  uint32_t size = 0;
  for (const auto &e : entries) size += 3 + uint32_t(e.second.size());
  return size;
}

// STRINGTABLE (number | constant-expression | name) BEGIN {entry} END
void ParseStringTable(CompileContext &ctx) {
  std::string rest = ctx.scan.rest;
  std::string word = SplitItem(rest, ' ');
  // The number itself is only tested, not stored: the entry ids alone decide the bundle.
  if (IsNumberedTable(ctx, word)) {
    ParseEntries(ctx, [&](const Entry &e) { AddStringEntry(ctx, e); });
    return;
  }
  // The reference is used for the whole entry loop, so nothing called from there may add another
  // named table.
  NamedStringTable &t = ctx.res.namedStrings.emplace_back();
  t.name = word.substr(0, kMaxTableName);
  ParseEntries(ctx, [&](const Entry &e) { AddNamedEntry(t, e); });
}

// Unused slots take room too. With Abcde as the only text, OS/2 needs 2 + 16 * 2 + 5 = 39 bytes
// and Win95 needs 16 * 2 + 10 = 42.
uint32_t StringBundleSize(const StringBundle &b, Target t) {
  uint32_t size = t == Target::Win95 ? 0 : 2;
  for (const std::string &s : b.strings)
    size += t == Target::Win95 ? 2 + 2 * uint32_t(s.size()) : uint32_t(s.size()) + 2;
  return size;
}

std::vector<ResourceBlob> StringBundles(const CompileContext &ctx) {
  std::vector<ResourceBlob> out;
  for (const auto &[bundleId, b] : ctx.res.bundles) {
    ResourceBlob &blob = out.emplace_back();
    blob.type = ctx.Win95() ? uint16_t(rtString) : uint16_t(ostString);
    blob.id = bundleId;
    // The writer fills blob.data in place. The blob reference is good only for this pass, since
    // the next emplace_back may move the vector's elements.
    ByteWriter w(blob.data);
    if (!ctx.Win95()) w.U16(kCodePage);
    for (const std::string &s : b.strings) {
      if (ctx.Win95()) {
        w.U16(uint16_t(s.size()));
        WideChars(w, s);
      } else {
        // The OS/2 length byte counts the closing zero, so an empty slot is written as 01 00 and
        // Abcde starts with 06.
        w.U8(uint8_t(s.size() + 1));
        w.ZText(s);
      }
    }
  }
  return out;
}

// Relies on AddNamedEntry having sorted the entries and set both bounds; nothing is ordered or
// checked here.
std::vector<uint8_t> NamedStringTableData(const NamedStringTable &t) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(t.lowId);
  w.U16(t.highId);
  for (const auto &[id, text] : t.entries) {
    w.U16(id);
    w.PText(text);
  }
  return out;
}

}  // namespace tv::rc
