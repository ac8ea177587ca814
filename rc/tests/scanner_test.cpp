// The line scanner, the item splitter, constants and expressions.
#include "constants.h"
#include "rc_fixture.h"
#include "scanner.h"

namespace tv::rc::test {
namespace {

// Feeds short scripts to ReadStatement straight from memory and checks the scan state left after
// each call. The text is placed in a script already marked open, so these tests need no file.
// Splitting, identifiers and numbers are checked by direct calls. Constants are tested by parsing
// a whole script from the scratch directory, then asking EvalExpr for values through the same
// context.
CompileContext WithScript(const std::string &text) {
  CompileContext ctx;
  ctx.scan.script.text = text;
  ctx.scan.script.open = true;
  return ctx;
}

TEST(Scanner, SplitsCommentsAndCase) {
  CompileContext ctx = WithScript("ICON 1 x.ico /* note */\n   \n /* c */\nMENUITEM \"~Open\", cm_open\n");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.word, "ICON");
  EXPECT_EQ(ctx.scan.token, kwIcon);
  EXPECT_EQ(ctx.scan.rest, "1 X.ICO");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.token, kwMenuItem);
  EXPECT_EQ(ctx.scan.rest, "\"~Open\", CM_OPEN");
  EXPECT_EQ(ctx.scan.lineCounter, 5);
  ReadStatement(ctx);
  // The end of the text also reports kwEnd; only the empty word tells it from a written END.
  EXPECT_EQ(ctx.scan.token, kwEnd);
  EXPECT_EQ(ctx.scan.word, "");
}

TEST(Scanner, CommentEndBeforeStartLosesOnlyTheComment) {
  CompileContext ctx = WithScript("*/ a /* b */\n");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.currentLine, "*/ A");
}

TEST(Scanner, NonKeywordLineIsUpperCasedWhole) {
  CompileContext ctx = WithScript("  1, \"Mixed\"\r\nfoo = 1\r");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.token, kwNone);
  EXPECT_EQ(ctx.scan.currentLine, "1, \"MIXED\"");
  // The rest of a non-keyword line keeps its case, although currentLine is upper-cased whole.
  EXPECT_EQ(ctx.scan.rest, "\"Mixed\"");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.word, "FOO");
  EXPECT_EQ(ctx.scan.lineCounter, 3);
}

TEST(Scanner, TabIndentedLineIsRead) {
  CompileContext ctx = WithScript("\t \tICON 1 a\n\t\nEND\n");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.token, kwIcon);
  EXPECT_EQ(ctx.scan.rest, "1 A");
  ReadStatement(ctx);
  EXPECT_EQ(ctx.scan.token, kwEnd);
  EXPECT_EQ(ctx.scan.lineCounter, 4);
}

TEST(Scanner, SplitItem) {
  struct Case {
    std::string text;
    char sep;
    std::string item, rest;
  } cases[] = {
      {"\"a,b\", 2", ',', "\"a,b\"", "2"},
      {"   x   ", ',', "x", ""},
      {"A | B|C", '|', "A", "B|C"},
      {"", ',', "", ""},
      {"1 file name", ' ', "1", "file name"},
  };
  for (Case c : cases) {
    // SplitItem cuts the item off its argument, so it works on a copy and c.text stays whole for
    // the failure message.
    std::string text = c.text;
    EXPECT_EQ(SplitItem(text, c.sep), c.item) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(Scanner, IsIdentifier) {
  EXPECT_TRUE(IsIdentifier("_A1"));
  EXPECT_FALSE(IsIdentifier("1A"));
  EXPECT_FALSE(IsIdentifier(""));
  EXPECT_FALSE(IsIdentifier("A-B"));
}

TEST(Scanner, ValInt) {
  EXPECT_EQ(ValInt(" 123 "), 123);
  EXPECT_EQ(ValInt("$ff"), 255);
  EXPECT_EQ(ValInt("-5"), -5);
  EXPECT_EQ(ValInt(""), 0);
  EXPECT_EQ(ValInt("-$10"), std::nullopt);
  EXPECT_EQ(ValInt("12x"), std::nullopt);
  EXPECT_EQ(ValInt("  "), std::nullopt);
  // 4294967297 is 2^32 + 1, so the value wraps at 32 bits to 1.
  EXPECT_EQ(ValInt("4294967297"), 1);
}

class Constants : public RcTest {};

TEST_F(Constants, ExpressionsAndBlocks) {
  CompileContext ctx;
  ASSERT_TRUE(ParseScriptText(dir_,
                              "CONST\n"
                              "A = 1 + CM_OK\nB = 10 - 3 - 2\nC = $10\nD = -5\nE = CM_USER + 1\nFOO\n"
                              "MY CONST = 4\n10 = 5\n"
                              "CONST\nF = A + B - C\nEND\n",
                              ctx)
                  .ok);
  // The name is taken by value because EvalExpr rewrites its argument, as the trimmed "CM_OK"
  // below shows.
  auto value = [&](std::string name) { return EvalExpr(ctx, name); };
  EXPECT_EQ(value("A"), 37);
  // Evaluated left to right: (10 - 3) - 2 is 5, where grouping from the right would give 9.
  EXPECT_EQ(value("B"), 5);
  EXPECT_EQ(value("C"), 16);
  EXPECT_EQ(value("D"), -5);
  EXPECT_EQ(value("E"), 0x4001);
  EXPECT_EQ(value("FOO"), 0);
  EXPECT_EQ(value("MYCONST"), 4);
  // A constant may be named by digits, and that name wins over the plain number 10.
  EXPECT_EQ(value("10"), 5);
  EXPECT_EQ(value("F"), 37 + 5 - 16);
  std::string text = "  cm_ok ;";
  EXPECT_EQ(EvalExpr(ctx, text), 36);
  EXPECT_EQ(text, "CM_OK");
  EXPECT_EQ(value("3+4+5"), 12);
  EXPECT_EQ(value("A-1"), std::nullopt);
}

TEST_F(Constants, BlockEndsAtKeywordWhichIsDispatched) {
  CompileContext ctx;
  ASSERT_TRUE(ParseScriptText(dir_, "CONST\nX = 2\nMENU X\nBEGIN\nEND\n", ctx).ok);
  ASSERT_EQ(ctx.res.menus.size(), 1u);
  // Id 2 shows both that MENU closed the block without an END and that X was already defined when
  // the menu line was parsed.
  EXPECT_EQ(ctx.res.menus[0].id, 2);
}

TEST_F(Constants, IncludeFileIsReadInPlace) {
  WriteText(Path("CONSTS.INC"), "CONST\nINNER = 7\n");
  CompileContext ctx;
  // The directive's name is upper-cased and gets .INC, and the block inside the file needs no END.
  ASSERT_TRUE(ParseScriptText(dir_, "{$I consts}", ctx).ok);
  std::string name = "INNER";
  EXPECT_EQ(EvalExpr(ctx, name), 7);
}

}  // namespace
}  // namespace tv::rc::test
