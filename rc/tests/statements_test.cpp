// What the statement parsers make of dialogs, menus, string tables, images,
// accelerator, help and association tables.
#include "dialogs.h"
#include "menus.h"
#include "names.h"
#include "rc_fixture.h"

namespace tv::rc::test {
namespace {

// Parses small scripts and compares the nodes left in ctx.res with values worked out by hand.
// Where layout matters, the same context goes on to DialogTemplates or MenuTemplates, and the
// bytes built must have the length the parser had already computed. The accelerator, help and
// association tests compile through Bytes instead and look at the written file. Several scripts
// are run for both targets, since styles, text and sizes differ between them.
class Statements : public RcTest {
 protected:
  // A failed parse is only an EXPECT, because ASSERT cannot be used in a function that returns a
  // value. The test then goes on with whatever was parsed, and its at(0) throws if the node is
  // missing.
  CompileContext Parse(const std::string &script, Target t = Target::Os2) {
    CompileContext ctx;
    CompileOutcome out = ParseScriptText(dir_, script, ctx, t);
    EXPECT_TRUE(out.ok) << out.message << " on line " << out.line;
    return ctx;
  }
};

// Wraps control lines in a template with one dialog of id 200. Each line passed in must end with a
// newline. The height of 80 enters the expected Y values for Win95.
std::string Dialog(const std::string &controls) {
  return "DLGTEMPLATE 100\nBEGIN\nDIALOG \"Abcd\", 200, 0, 0, 100, 80\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nBEGIN\n" +
         controls + "END\nEND\n";
}

TEST_F(Statements, DialogControls) {
  CompileContext ctx = Parse(Dialog("LTEXT 300, 1, 0, 0, 1, 1\nSTYLE NO_STYLE\n"
                                    "SLIDER \"s\", 2, 0, 0, 1, 1\nSTYLE NO_STYLE\n"
                                    "CONTROL \"c\", 3, 0, 0, 1, 1\nTYPE WC_BUTTON|wc_static\nSTYLE WS_VISIBLE, WS_GROUP\n"
                                    "FLAGS NO_FLAGS\nCTLDATA 1, , 2\n"));
  const DialogNode &d = ctx.res.dialogs.at(0);
  EXPECT_EQ(d.id, 200);
  ASSERT_EQ(d.controls.size(), 3u);
  // An unquoted number is stored as four little-endian bytes: 300 is 0x012C, hence 2C 01 00 00.
  // The explicit length keeps the zero bytes in the string.
  EXPECT_EQ(d.controls[0].text, std::string("\x2C\x01\0\0", 4));
  EXPECT_EQ(d.controls[1].classId, 0x26);
  EXPECT_EQ(d.controls[2].classId, 7);
  // Only WS_VISIBLE arrives: names are joined by a bar, and what follows the comma is not added.
  EXPECT_EQ(d.controls[2].flags, 0x80000000u);
  // The list ends at the first empty entry, so the 2 behind it is dropped.
  EXPECT_EQ(d.controls[2].ctlData, (std::vector<uint16_t>{1}));
}

TEST_F(Statements, Win95DialogStylesSizesAndTopDownY) {
  CompileContext ctx = Parse(Dialog("PUSHBUTTON \"\", 1, 5, 10, 20, 15\nSTYLE WS_TABSTOP\nFLAGS WS_GROUP\n"
                                    "ICON \"#5\", 2, 0, 0, 1, 1\nSTYLE NO_STYLE\n"
                                    "CONTROL \"ab\", 3, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE WS_VISIBLE\nFLAGS NO_FLAGS\n"),
                             Target::Win95);
  const DialogNode &d = ctx.res.dialogs.at(0);
  // STYLE and FLAGS are or-ed together and the child bit 0x40000000 is added. The plain CONTROL
  // below does not get that bit.
  EXPECT_EQ(d.controls[0].flags, 0x40000000u | 0x10000u | 0x20000u);
  EXPECT_EQ(d.controls[2].flags, 0x10000000u);
  // Each part is rounded up to four bytes. The button has 18 fixed bytes, 4 for the class, 2 for
  // the empty title and 2 for the creation data count: 26, so 28. The title "ab" needs 6 instead
  // of 2, giving 30 and so 32.
  EXPECT_EQ(d.size, 64u + 28u + 28u + 32u);
  std::vector<uint8_t> t = DialogTemplates(ctx).at(0).data;
  ASSERT_EQ(t.size(), d.size);
  // x 5, y = 80 - 10 - 15, cx 20, cy 15, id 1, class atom, empty title
  EXPECT_EQ(Slice(t, 64 + 8, 20), Hex("05 00 37 00 14 00 0F 00 01 00 FF FF 80 00 00 00 00 00 00 00"));
  // The icon item starts at 64 + 28 = 92, and 18 fixed bytes precede its class. The title "#5"
  // becomes FF FF and the number 5 instead of text.
  EXPECT_EQ(Slice(t, 92 + 18, 8), Hex("FF FF 82 00 FF FF 05 00"));
}

TEST_F(Statements, NameListsFollowTheTarget) {
  uint32_t os2 = 0, win = 0;
  OrNameList(StyleNames(), "ws_visible|WS_TABSTOP", Target::Os2, Err::DialogStyle, os2);
  OrNameList(StyleNames(), "ws_visible|WS_TABSTOP", Target::Win95, Err::DialogStyle, win);
  EXPECT_EQ(os2, 0x80020000u);
  EXPECT_EQ(win, 0x10010000u);
  EXPECT_EQ(LookupName(StyleNames(), "VS_TEXT", Target::Os2), 4u);
  EXPECT_EQ(LookupName(StyleNames(), "SS_BITMAP", Target::Win95), 0xEu);
  EXPECT_EQ(LookupName(StyleNames(), "FCF_TASKLIST", Target::Win95), 0u);
}

// The doubled backslash puts a backslash and a t into the script, so turning them into a tab is
// left to the menu parser. The submenu holds an empty submenu and ends with a separator, the cases
// where the two targets differ most.
const char kMenu[] =
    "MENU 1\nBEGIN\n"
    "  MENUITEM \"a\\tb\", 1\n"
    "  MENUITEM \"~Brk\", 2, MIS_BREAK, MIA_HILITED\n"
    "  SUBMENU \"s\\tub\", 3\n"
    "  BEGIN\n"
    "    SUBMENU \"empty\", 4\n"
    "    BEGIN\n"
    "    END\n"
    "    MENUITEM SEPARATOR\n"
    "  END\n"
    "END\n";

TEST_F(Statements, MenuItemsOs2) {
  CompileContext ctx = Parse(kMenu);
  const MenuNode &m = ctx.res.menus.at(0);
  EXPECT_EQ(m.items[0].text, "a\tb");
  // An item without a style gets the text style 1, while the next one, with MIS_BREAK given, has
  // 0x400 alone.
  EXPECT_EQ(m.items[0].style, 1);
  EXPECT_EQ(m.items[1].style, 0x400);
  EXPECT_EQ(m.items[1].attr, 0x8000);
  // Unlike item text, submenu text keeps the backslash and t as two characters.
  EXPECT_EQ(m.items[2].text, "s\\tub");
  EXPECT_EQ(m.items[2].style, 0x11);
  // nested: header 10 + "empty" record 12 + empty template 10 + separator 6
  EXPECT_EQ(m.items[2].size, 38u);
  // A record is 6 bytes plus the text and its zero: "a", tab, "b" takes 6 + 4 = 10. The 12 in
  // front is the 10-byte header plus the two zero bytes that close the whole template.
  EXPECT_EQ(m.size, 12u + 10u + 11u + 12u + 38u);
  std::vector<uint8_t> t = MenuTemplates(ctx).at(0).data;
  ASSERT_EQ(t.size(), m.size);
  EXPECT_EQ(Slice(t, t.size() - 18, 18), Hex("0A 00 00 00 52 03 04 00 00 00 04 00 00 00 FF FF 00 00"));
}

TEST_F(Statements, MenuItemsWin95) {
  CompileContext ctx = Parse(kMenu, Target::Win95);
  const MenuNode &m = ctx.res.menus.at(0);
  EXPECT_EQ(m.items[0].style, 0);
  EXPECT_EQ(m.items[1].text, "&Brk");
  EXPECT_EQ(m.items[1].style | m.items[1].attr, 0x40);  // highlighting does not end the level
  std::vector<uint8_t> t = MenuTemplates(ctx).at(0).data;
  ASSERT_EQ(t.size(), m.size);
  // the pop-up is last at the top: 0x90; its empty pop-up is a plain item;
  // the separator (id 0, no text) ends the level: 0x80
  EXPECT_EQ(Slice(t, 4 + 12 + 14, 2), Hex("90 00"));
  EXPECT_EQ(Slice(t, t.size() - 6, 6), Hex("80 00 00 00 00 00"));
  // The empty pop-up lies behind the 4-byte header, two items of 12 and 14 bytes and the outer
  // pop-up of 14, which has no id. It is written as flags 0 and id 4.
  EXPECT_EQ(Slice(t, 4 + 14 + 14 + 12, 4), Hex("00 00 04 00"));
}

TEST_F(Statements, StringBundlesSortAndMerge) {
  CompileContext ctx = Parse(
      "STRINGTABLE 1\nBEGIN\n40, \"forty\"\n5, \"five\"\n15, \"\"\nEND\n"
      "STRINGTABLE 2\nBEGIN\n15, \"fifteen\"\n16, \"sixteen\"\nEND\n");
  std::vector<uint16_t> ids;
  for (const auto &[id, b] : ctx.res.bundles) ids.push_back(id);
  // A string goes to bundle id / 16 + 1, slot id % 16, whatever the table's own number: 40 lands
  // in bundle 3, 15 in slot 15 of bundle 1, and 16 in slot 0 of bundle 2.
  EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(ctx.res.bundles[1].strings[15], "fifteen");
  EXPECT_EQ(ctx.res.bundles[2].strings[0], "sixteen");
}

TEST_F(Statements, ImagesNumberedAndNamed) {
  WriteText(Path("A.ICO"), "icon");
  std::string bmp(1077, 'b');
  // The first 14 bytes stand for the bitmap file header. They are marked differently from the rest
  // so that the Win95 checks below can see them gone: 1077 - 14 = 1063, starting with 'b'.
  for (size_t i = 0; i < 14; ++i) bmp[i] = 'h';
  WriteText(Path("B.BMP"), bmp);
  CompileContext ctx = Parse(
      "CONST\nK = 4\nEND\nICON 9 a.ico\nPOINTER 3 a.ico\nICON 9 A.ICO\nICON K a.ico\nICON Named a.ico\n"
      "BITMAP 1 b.bmp\nBITMAP Pic b.bmp\n");
  std::vector<uint16_t> ids;
  for (const ImageNode &n : ctx.res.icons) ids.push_back(n.id);
  // Icons and pointers share one list sorted by id, and both entries with id 9 are kept. K
  // resolves to the constant 4, while the undefined word Named becomes a name.
  EXPECT_EQ(ids, (std::vector<uint16_t>{3, 4, 9, 9}));
  EXPECT_EQ(ctx.res.namedIcons.at(0).name, "NAMED");
  EXPECT_EQ(ctx.res.namedBitmaps.at(0).data.size(), 1077u);
  // A minimal icon file: a 6-byte header, one 16-byte entry pointing to offset 0x16 = 22, and a
  // single image byte, 23 in all.
  WriteText(Path("W.ICO"), std::string("\0\0\1\0\1\0\1\1\0\0\1\0\1\0\1\0\0\0\x16\0\0\0z", 23));
  ctx = Parse("BITMAP 1 b.bmp\nBITMAP Pic b.bmp\nICON Named w.ico\n", Target::Win95);
  EXPECT_EQ(ctx.res.bitmaps.at(0).size, 1063u);
  EXPECT_EQ(ctx.res.namedBitmaps.at(0).data.size(), 1063u);
  EXPECT_EQ(ctx.res.namedBitmaps.at(0).data[0], 'b');
  EXPECT_EQ(ctx.res.namedIcons.at(0).data.size(), 23u);
}

TEST_F(Statements, AcceleratorAndHelpTables) {
  const auto &b = Bytes(
      "ACCELTABLE 7\nBEGIN\n\"a\", 101, CHAR|control\nVK_F1, 102, VIRTUALKEY\nEND\n"
      "HELPTABLE 8\nBEGIN\nHELPITEM 1, 2, 3\nHELPITEM 4, 5, 6\nEND\n"
      "HELPSUBTABLE 9\nBEGIN\nHELPSUBITEM 1, 2\nHELPSUBITEM 3, 4\nHELPSUBITEM 5, 6, 7\nEND\n");
  // Three entries of 14 bytes: type, id, size, a word of 3, and the offset of the data. Offsets
  // add up the sizes before them: 0, then 16, then 16 + 18 = 34 = 0x22.
  EXPECT_EQ(Slice(b, kDirAt, 42), Hex("08 00 07 00 10 00 00 00 03 00 00 00 00 00"
                                      "12 00 08 00 12 00 00 00 03 00 10 00 00 00"
                                      "13 00 09 00 10 00 00 00 03 00 22 00 00 00"));
  EXPECT_EQ(Slice(b, kDirAt + 42, 16), Hex("02 00 52 03 11 00 61 00 65 00 02 00 20 00 66 00"));
  // The first word is the number of values per row, here 2, so the 7 in the third row is left out.
  // A zero word ends the table.
  EXPECT_EQ(Slice(b, kDirAt + 42 + 16 + 18, 16), Hex("02 00 01 00 02 00 03 00 04 00 05 00 06 00 00 00"));
}

TEST_F(Statements, AssocTablesLeaveTheFileUnchanged) {
  // This must be a copy: Bytes returns a reference to bytes_, which the next compile overwrites.
  std::vector<uint8_t> without = Bytes("MENU 1\nBEGIN\nEND\n");
  CompileContext ctx;
  std::string with = "ASSOCTABLE 3\nBEGIN\n\"Text\", \"*.txt\", EAF_REUSEICON, t.ico\n\"B\", \"*.b\", 6,\nEND\n"
                     "MENU 1\nBEGIN\nEND\nASSOCTABLE 4\nBEGIN\nEND\n";
  EXPECT_EQ(Bytes(with), without);
  ASSERT_TRUE(ParseScriptText(dir_, with, ctx).ok);
  const AssocTable &t = ctx.res.assocTables.at(0);
  ASSERT_EQ(t.items.size(), 2u);
  // The name is stored upper-cased with its quotes still on.
  EXPECT_EQ(t.items[0].name, "\"TEXT\"");
  EXPECT_EQ(t.items[0].flags, 4u);
  EXPECT_EQ(t.items[0].iconFile, dir_ + "/T.ICO");
  EXPECT_EQ(t.items[1].flags, 6u);
  EXPECT_TRUE(ctx.res.assocTables.at(1).items.empty());
}

}  // namespace
}  // namespace tv::rc::test
