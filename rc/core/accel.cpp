/*
 * Parses the accelerator, help and help subtable statements into the lists in ctx.res, and later
 * turns those lists into resource bytes. Each parse function refuses the Win95 target first,
 * appends its table, then reads the id, BEGIN and one item per statement until END. The writers
 * only walk what parsing collected, so they run after it and give one blob per table, in the order
 * of parsing.
 */
#include "accel.h"

#include "support/bytes.h"
#include "constants.h"
#include "names.h"
#include "scanner.h"

namespace tv::rc {

namespace {

// Published accelerator flags and virtual keys; neither has a Win32 twin.
constexpr NameRow kAccelOptionNames[] = {
    {"CHAR", 0x1, 0},     {"VIRTUALKEY", 0x2, 0}, {"SCANCODE", 0x4, 0},
    {"SHIFT", 0x8, 0},    {"CONTROL", 0x10, 0},   {"ALT", 0x20, 0},
    {"LONEKEY", 0x40, 0}, {"SYSCOMMAND", 0x100, 0}, {"HELP", 0x200, 0}};

// The position gives the key number, counting from 1: VK_BUTTON1 is 1 and VK_F1, the 32nd name, is
// 32. Inserting or moving a name renumbers those behind it.
constexpr std::string_view kVirtualKeys[] = {
    "VK_BUTTON1", "VK_BUTTON2", "VK_BUTTON3", "VK_BREAK",    "VK_BACKSPACE", "VK_TAB",
    "VK_BACKTAB", "VK_NEWLINE", "VK_SHIFT",   "VK_CTRL",     "VK_ALT",       "VK_ALTGRAF",
    "VK_PAUSE",   "VK_CAPSLOCK", "VK_ESC",    "VK_SPACE",    "VK_PAGEUP",    "VK_PAGEDOWN",
    "VK_END",     "VK_HOME",    "VK_LEFT",    "VK_UP",       "VK_RIGHT",     "VK_DOWN",
    "VK_PRINTSCRN", "VK_INSERT", "VK_DELETE", "VK_SCRLLOCK", "VK_NUMLOCK",   "VK_ENTER",
    "VK_SYSRQ",   "VK_F1",      "VK_F2",      "VK_F3",       "VK_F4",        "VK_F5",
    "VK_F6",      "VK_F7",      "VK_F8",      "VK_F9",       "VK_F10",       "VK_F11",
    "VK_F12",     "VK_F13",     "VK_F14",     "VK_F15",      "VK_F16",       "VK_F17",
    "VK_F18",     "VK_F19",     "VK_F20",     "VK_F21",      "VK_F22",       "VK_F23",
    "VK_F24",     "VK_ENDDRAG", "VK_CLEAR",   "VK_EREOF",    "VK_PA1"};
static_assert(std::size(kVirtualKeys) == 59);

void ExpectBegin(CompileContext &ctx) {
  ReadStatement(ctx);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
}

// key = '"' char '"' | number | virtual-key-name; at most 255.
uint16_t AccelKey(const std::string &field) {
  // The character must stand alone between two quotes, so the field is three long; "A" gives 65.
  // The unsigned char cast keeps a byte above 127 from being sign-extended past 255.
  if (!field.empty() && field[0] == '"') {
    if (field.size() != 3 || field[2] != '"') Fail(Err::CharExpected);
    return static_cast<unsigned char>(field[1]);
  }
  // A number wins over a key name; names are compared exactly, so the field must already be upper
  // case.
  std::optional<int32_t> key = ValInt(field);
  for (size_t i = 0; !key && i < std::size(kVirtualKeys); ++i)
    if (kVirtualKeys[i] == field) key = int32_t(i + 1);
  if (!key) Fail(Err::IllegalConstant, field);
  if (*key < 0 || *key > 255) Fail(Err::RangeCheck);
  return uint16_t(*key);
}

// options = name {"|" name}, mandatory, not cut at a comma.
uint16_t AccelOptions(const std::string &text) {
  uint32_t v = 0;
  // VIRTUALKEY|SHIFT gives 0x2 | 0x8 = 0xA. The target is fixed because the rows carry OS/2 values
  // only.
  OrNameList(kAccelOptionNames, text, Target::Os2, Err::AccelFlag, v);
  return uint16_t(v);
}

// entry = key "," command "," options
AccelEntry ParseAccelEntry(const CompileContext &ctx) {
  // The scanner has split off the first word, which holds the key, so the line is joined again
  // before it is cut.
  std::string line = ctx.scan.word + ctx.scan.rest;
  AccelEntry e;
  // SplitItem takes each field off the front of line, so these three steps must stay in this
  // order.
  e.key = AccelKey(SplitItem(line, ','));
  e.cmd = uint16_t(EvalOrFail(ctx, SplitItem(line, ',')));
  e.options = AccelOptions(line);
  return e;
}

uint16_t TableId(CompileContext &ctx) {
  uint16_t id = uint16_t(EvalOrFail(ctx, ctx.scan.rest));
  // EvalOrFail worked on a copy, so rest has to be emptied by hand.
  ctx.scan.rest.clear();
  return id;
}

// table = id BEGIN item {item} END; item = keyword v1 "," v2 ["," v3]
void ParseHelp(CompileContext &ctx, std::vector<HelpTable> &list, int itemKeyword, Err itemErr, int fields) {
  HelpTable &t = list.emplace_back();
  t.id = TableId(ctx);
  ExpectBegin(ctx);
  ReadStatement(ctx);
  // The body runs before END is tested, so a table without items fails with itemErr.
  do {
    if (ctx.scan.token != itemKeyword) Fail(itemErr);
    std::string rest = ctx.scan.rest;
    // Zero-filled, so a subtable item, with two fields, keeps 0 as its third value.
    std::array<uint16_t, 3> item{};
    for (int i = 0; i < fields; ++i) item[i] = uint16_t(EvalOrFail(ctx, SplitItem(rest, ',')));
    t.items.push_back(item);
    ReadStatement(ctx);
  } while (ctx.scan.token != kwEnd);
}

void RefuseForWin95(const CompileContext &ctx) {
  if (ctx.Win95()) Fail(Err::NotForWin95Table);
}

}  // namespace

// ACCELTABLE id BEGIN entry {entry} END
void ParseAccelTable(CompileContext &ctx) {
  RefuseForWin95(ctx);
  AccelTable &t = ctx.res.accelTables.emplace_back();
  t.id = TableId(ctx);
  ExpectBegin(ctx);
  ReadStatement(ctx);
  do {
    t.entries.push_back(ParseAccelEntry(ctx));
    ReadStatement(ctx);
  } while (ctx.scan.token != kwEnd);
}

void ParseHelpTable(CompileContext &ctx) {
  RefuseForWin95(ctx);
  ParseHelp(ctx, ctx.res.helpTables, kwHelpItem, Err::HelpItemExpected, 3);
}

void ParseHelpSubTable(CompileContext &ctx) {
  RefuseForWin95(ctx);
  ParseHelp(ctx, ctx.res.helpSubTables, kwHelpSubItem, Err::HelpSubItemExpected, 2);
}

std::vector<ResourceBlob> AccelTables(const CompileContext &ctx) {
  std::vector<ResourceBlob> out;
  for (const AccelTable &t : ctx.res.accelTables) {
    ResourceBlob &b = out.emplace_back(ResourceBlob{ostAccel, t.id, {}});
    // The writer fills b.data in place: 4 header bytes and 6 per entry, so two entries give 16
    // bytes, in step with AccelTable::Size.
    ByteWriter w(b.data);
    w.U16(uint16_t(t.entries.size()));
    w.U16(kCodePage);
    for (const AccelEntry &e : t.entries) {
      w.U16(e.options);
      w.U16(e.key);
      w.U16(e.cmd);
    }
  }
  return out;
}

// One blob per table of `list`, its items written by `items`.
template <typename WriteItems>
std::vector<ResourceBlob> HelpBlobs(const std::vector<HelpTable> &list, uint16_t type, WriteItems items) {
  std::vector<ResourceBlob> out;
  for (const HelpTable &t : list) {
    ResourceBlob &b = out.emplace_back(ResourceBlob{type, t.id, {}});
    ByteWriter w(b.data);
    items(w, t);
    // The closing zero word ends both kinds: one help table item gives 8 + 2 = 10 bytes, one
    // subtable item 2 + 4 + 2 = 8.
    w.U16(0);
  }
  return out;
}

// per item: window, subtable, 0xFFFF, extended panel; closing 0
std::vector<ResourceBlob> HelpTables(const CompileContext &ctx) {
  return HelpBlobs(ctx.res.helpTables, ostHelpTable, [](ByteWriter &w, const HelpTable &t) {
    for (const auto &item : t.items)
      for (uint16_t v : {item[0], item[1], uint16_t(0xFFFF), item[2]}) w.U16(v);
  });
}

// words per item (2); per item: child window, panel; closing 0
std::vector<ResourceBlob> HelpSubTables(const CompileContext &ctx) {
  return HelpBlobs(ctx.res.helpSubTables, ostHelpSubTable, [](ByteWriter &w, const HelpTable &t) {
    w.U16(2);
    for (const auto &item : t.items) {
      w.U16(item[0]);
      w.U16(item[1]);
    }
  });
}

}  // namespace tv::rc
