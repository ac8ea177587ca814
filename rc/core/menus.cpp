#include "menus.h"

#include "support/bytes.h"
#include "constants.h"
#include "output.h"
#include "names.h"
#include "scanner.h"

namespace tv::rc {

namespace {

constexpr uint16_t kMisText = 0x1, kMisSeparatorOs2 = 0x4, kMisSubmenu = 0x10;
constexpr uint16_t kWinPopup = 0x10, kWinEnd = 0x80, kWinSeparator = 0x800;
constexpr size_t kMaxItems = 255;
// The parsers and writers recurse per level; the bound keeps a hostile
// script from exhausting the stack of the calling thread.
constexpr int kMaxDepth = 255;

// Every backslash followed by `letter` becomes a TAB.
std::string TabEscapes(const std::string &s, char letter) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == letter) {
      out += '\t';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A menu text longer than the 40 characters an item holds is refused.
std::string ItemText(const CompileContext &ctx, std::string text) {
  if (text.size() > kMaxMenuText) Fail(Err::MenuTextTooLong);
  if (ctx.Win95())
    for (char &c : text)
      if (c == '~') c = '&';
  return text;
}

uint16_t NameField(const CompileContext &ctx, std::span<const NameRow> table, Err err,
                   std::string &rest) {
  uint32_t v = 0;
  OrNameList(table, SplitItem(rest, ','), ctx.target, err, v);
  return uint16_t(v);
}

// item = '"' text '"' "," id ["," styles ["," attributes]]
void ParseItemFields(CompileContext &ctx, MenuNode &parent, bool submenu) {
  std::string rest = ctx.scan.rest;
  std::string text = SplitItem(rest, ',');
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') Fail(Err::SyntaxError);
  text = text.substr(1, text.size() - 2);
  if (!submenu) {
    text = TabEscapes(TabEscapes(text, 't'), 'T');
  }
  MenuNode &item = parent.items.emplace_back();
  item.text = ItemText(ctx, text);
  item.id = uint16_t(EvalOrFail(ctx, SplitItem(rest, ',')));
  item.isSubmenu = submenu;
  item.style = submenu ? kMisSubmenu : 0;
  if (!rest.empty()) item.style |= NameField(ctx, MenuStyleNames(), Err::MenuStyle, rest);
  else if (!ctx.Win95()) item.style |= kMisText;
  if (!rest.empty()) item.attr |= NameField(ctx, MenuAttrNames(), Err::MenuAttr, rest);
  if (!rest.empty()) Fail(Err::SyntaxError);
}

void AddSeparator(const CompileContext &ctx, MenuNode &parent) {
  MenuNode &item = parent.items.emplace_back();
  item.style = uint16_t(*LookupName(MenuStyleNames(), "MIS_SEPARATOR", ctx.target));
}

// block = BEGIN {MENUITEM line | SUBMENU line block} END
void ParseMenuItems(CompileContext &ctx, MenuNode &parent, int depth) {
  if (depth > kMaxDepth) Fail(Err::MenuNesting);
  ReadStatement(ctx);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
  for (ReadStatement(ctx); ctx.scan.token != kwEnd; ReadStatement(ctx)) {
    if (parent.items.size() == kMaxItems) Fail(Err::TooManyMenuItems);
    if (ctx.scan.token == kwMenuItem && ctx.scan.rest == "SEPARATOR") {
      AddSeparator(ctx, parent);
    } else if (ctx.scan.token == kwMenuItem) {
      ParseItemFields(ctx, parent, false);
    } else if (ctx.scan.token == kwSubmenu) {
      ParseItemFields(ctx, parent, true);
      ParseMenuItems(ctx, parent.items.back(), depth + 1);
    } else {
      Fail(Err::UnknownCommand, ctx.scan.word);
    }
  }
  ctx.scan.token = kwBegin;
}

// ---- sizes ----

uint32_t Os2RecordSize(const MenuNode &item, bool nested) {
  if (nested && !item.items.empty()) return 7 + uint32_t(item.text.size());
  return (item.style & kMisSeparatorOs2) ? 6 : 7 + uint32_t(item.text.size());
}

uint32_t Os2NestedSize(MenuNode &item) {
  if (item.items.empty()) return item.isSubmenu ? (item.size = 10) : 0;
  uint32_t size = 10;
  for (MenuNode &sub : item.items) size += Os2RecordSize(sub, true) + Os2NestedSize(sub);
  return item.size = size;
}

uint32_t Win95ItemSize(MenuNode &item) {
  uint32_t text = 2 * uint32_t(item.text.size());
  if (item.items.empty()) return text + 6;
  uint32_t size = text + 4;
  for (MenuNode &sub : item.items) size += Win95ItemSize(sub);
  return item.size = size;
}

void ComputeMenuSize(const CompileContext &ctx, MenuNode &root) {
  uint32_t size = ctx.Win95() ? 4 : 12;
  for (MenuNode &item : root.items)
    size += ctx.Win95() ? Win95ItemSize(item) : Os2RecordSize(item, false) + Os2NestedSize(item);
  root.size = size;
}

// ---- OS/2 template ----

void Os2Header(ByteWriter &w, uint32_t size, size_t count) {
  w.U32(size);
  w.U16(kCodePage);
  w.U16(4);
  w.U16(uint16_t(count));
}

void Os2Record(ByteWriter &w, const MenuNode &item, uint16_t style) {
  if (style & kMisSeparatorOs2) {
    w.U16(4);
    w.U16(0);
    w.U16(0xFFFF);
    return;
  }
  w.U16(style);
  w.U16(item.attr);
  w.U16(item.id);
  w.ZText(item.text);
}

void Os2Nested(ByteWriter &w, const MenuNode &item) {
  if (!item.items.empty()) {
    Os2Header(w, item.size, item.items.size());
    for (const MenuNode &sub : item.items) {
      // An item with sub-items is always a full record below the top.
      uint16_t style = sub.items.empty() ? sub.style : uint16_t(sub.style & ~kMisSeparatorOs2);
      Os2Record(w, sub, style);
      Os2Nested(w, sub);
    }
  } else if (item.isSubmenu) {
    Os2Header(w, 10, 0);
  }
}

std::vector<uint8_t> Os2Template(const MenuNode &root) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  Os2Header(w, root.size, root.items.size());
  for (const MenuNode &item : root.items) {
    Os2Record(w, item, item.style);
    Os2Nested(w, item);
  }
  w.U16(0);
  return out;
}

// ---- Win32 template ----

// A pop-up without sub-items cannot end a level of its own; it is written
// as a plain item with its id.  A separator is an item with id 0 and an
// empty text: the separator bit has no place in these flags, and loaders
// that meet it lose the states of the menu's other items.
void Win95Items(ByteWriter &w, const std::vector<MenuNode> &items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuNode &item = items[i];
    uint16_t flags = uint16_t((item.style | item.attr) & ~kWinSeparator);
    if (i + 1 == items.size()) flags |= kWinEnd;
    if (!item.items.empty()) {
      w.U16(flags | kWinPopup);
      WideText(w, item.text);
      Win95Items(w, item.items);
    } else {
      w.U16(flags & ~kWinPopup);
      w.U16(item.id);
      WideText(w, item.text);
    }
  }
}

std::vector<uint8_t> Win95Template(const MenuNode &root) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(0);
  Win95Items(w, root.items);
  return out;
}

}  // namespace

// MENU id block
void ParseMenu(CompileContext &ctx) {
  uint16_t id = uint16_t(EvalOrFail(ctx, ctx.scan.rest));
  ctx.scan.rest.clear();
  MenuNode &root = ctx.res.menus.emplace_back();
  root.id = id;
  root.style = kMisSubmenu | kMisText;
  ParseMenuItems(ctx, root, 0);
  ComputeMenuSize(ctx, root);
}

std::vector<ResourceBlob> MenuTemplates(const CompileContext &ctx) {
  std::vector<ResourceBlob> out;
  for (const MenuNode &m : ctx.res.menus)
    out.push_back({ctx.Win95() ? uint16_t(rtMenu) : uint16_t(ostMenu), m.id,
                   ctx.Win95() ? Win95Template(m) : Os2Template(m)});
  return out;
}

}  // namespace tv::rc
