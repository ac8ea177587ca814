// The virtual screen of KVTIO32 (standard output is not a terminal under test).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "services_test.h"
#include "vio/console.h"

namespace {

using namespace os2;

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(isatty(1)) << "run the tests with standard output redirected";
    setenv("OS2RUN_SCREEN", "80x25", 1);
    kvt::ResetForTests();
  }
  void TearDown() override {
    unsetenv("OS2RUN_SCREEN");
    kvt::ResetForTests();
  }
  static void Out(const std::string &s) { kvt::NoteOutput(s.data(), s.size()); }
  static std::string Row(int row, int col = 0, int n = 8) {
    char cells[512];
    uint16_t cb = static_cast<uint16_t>(2 * n);
    EXPECT_EQ(KvtReadCellStr(cells, &cb, row, col, 0), NO_ERROR);
    std::string text;
    for (int i = 0; i < cb / 2; ++i) text += cells[2 * i];
    return text;
  }
};

TEST_F(Screen, ModeRecordDescribesTheScreen) {
  unsigned char mode[34] = {};
  mode[0] = 34;
  ASSERT_EQ(KvtGetMode(mode, 0), NO_ERROR);
  uint16_t cols, rows;
  memcpy(&cols, mode + 4, 2);
  memcpy(&rows, mode + 6, 2);
  EXPECT_EQ(cols, 80);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(mode[2] & 4, 0);  // colour burst on
  EXPECT_NE(mode[3], 0);      // colours
  setenv("OS2RUN_SCREEN", "80x50", 1);
  kvt::ResetForTests();
  ASSERT_EQ(KvtGetMode(mode, 0), NO_ERROR);
  memcpy(&rows, mode + 6, 2);
  EXPECT_EQ(rows, 50);
  EXPECT_EQ(KvtGetMode(mode, 1), 436u);  // handle must be 0
  EXPECT_EQ(KvtGetMode(BadPointer(), 0), ERROR_INVALID_ADDRESS);
}

TEST_F(Screen, CursorFollowsOutputAndWraps) {
  EXPECT_EQ(KvtWhereX(), 1u);
  EXPECT_EQ(KvtWhereY(), 1u);
  Out("ab\r\ncd");
  EXPECT_EQ(KvtWhereX(), 3u);
  EXPECT_EQ(KvtWhereY(), 2u);
  EXPECT_EQ(Row(0, 0, 2), "ab");
  EXPECT_EQ(Row(1, 0, 2), "cd");
  ASSERT_EQ(KvtSetCurPos(3, 78, 0), NO_ERROR);
  Out("xyz");  // the third character goes to the next line
  EXPECT_EQ(KvtWhereY(), 5u);
  EXPECT_EQ(KvtWhereX(), 2u);
  EXPECT_EQ(Row(3, 78, 2), "xy");
  EXPECT_EQ(Row(4, 0, 1), "z");
  EXPECT_EQ(KvtSetCurPos(25, 0, 0), 358u);
  EXPECT_EQ(KvtSetCurPos(0, 80, 0), 359u);
  uint16_t r, c;
  ASSERT_EQ(KvtGetCurPos(&r, &c, 0), NO_ERROR);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(c, 1);
}

TEST_F(Screen, LineEndOnTheBottomRowScrolls) {
  ASSERT_EQ(KvtSetCurPos(24, 0, 0), NO_ERROR);
  Out("ab\r\ncd");
  EXPECT_EQ(KvtWhereY(), 25u);  // still the bottom row: the screen scrolled
  EXPECT_EQ(Row(23, 0, 2), "ab");
  EXPECT_EQ(Row(24, 0, 2), "cd");
}

// Scrolls of the whole screen turn the ring of rows: after many line ends
// (the ring round several times) rows still read in screen order, a read
// and a write of cells run across the ring's seam, and a scroll of part of
// the screen moves the right cells.
TEST_F(Screen, ManyLineEndsKeepTheRowsInOrder) {
  ASSERT_EQ(KvtSetCurPos(24, 0, 0), NO_ERROR);
  for (int i = 0; i < 1000; ++i) Out("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(Row(0, 0, 8), "line 976");
  EXPECT_EQ(Row(23, 0, 8), "line 999");
  EXPECT_EQ(Row(24, 0, 8), "        ");
  uint16_t cb = 2 * 90;
  char cells[180];
  ASSERT_EQ(KvtReadCellStr(cells, &cb, 5, 75, 0), NO_ERROR);
  EXPECT_EQ(std::string(1, cells[2 * 5]) + cells[2 * 6] + cells[2 * 7], "lin");  // row 6 from column 0
  const uint8_t cell[2] = {'#', 0x07};
  ASSERT_EQ(KvtWrtNCell(cell, 10, 9, 75, 0), NO_ERROR);
  EXPECT_EQ(Row(9, 75, 5), "#####");
  EXPECT_EQ(Row(10, 0, 6), "#####9");  // "line 986" under five cells
  const uint8_t fill[2] = {'.', 0x07};
  ASSERT_EQ(KvtScrollUp(2, 5, 4, 7, 1, fill, 0), NO_ERROR);  // the numbers of rows 2 to 4
  EXPECT_EQ(Row(2, 0, 8), "line 979");
  EXPECT_EQ(Row(3, 0, 8), "line 980");
  EXPECT_EQ(Row(4, 0, 8), "line ...");
  EXPECT_EQ(Row(5, 0, 8), "line 981");
}

// A long piece of output that scrolls most of itself off the screen
// leaves the same cells (characters and attributes) and cursor as the same
// bytes written one at a time: lines ended by CR LF or LF alone, lines
// longer than a row, tabs and backspaces, a screen of several attributes
// with the cursor in its middle.
TEST_F(Screen, LongOutputLeavesTheScreenOfItsBytes) {
  struct Case {
    const char *name;
    std::string line;
    int lines;
  };
  const Case cases[] = {
      {"short lines", "line \r\n", 200},
      {"a row and a half", std::string(120, 'w') + "\r\n", 60},
      {"LF alone and CR LF", "ab\ncd\r\n", 90},
      {"tabs and backspaces", "a\tb\bc\r\n", 80},
      {"just enough line ends", "q\r\n", 50},
      {"too few line ends", "q\r\n", 40},
  };
  auto screen = [] {
    std::string all;
    for (int row = 0; row < 25; ++row) {
      char cells[160];
      uint16_t cb = sizeof cells;
      EXPECT_EQ(KvtReadCellStr(cells, &cb, row, 0, 0), NO_ERROR);
      all.append(cells, cb);
    }
    return all + "@" + std::to_string(KvtWhereX()) + "," + std::to_string(KvtWhereY());
  };
  auto prepare = [] {
    kvt::ResetForTests();
    const uint8_t fill[2] = {'.', 0x1F};
    EXPECT_EQ(KvtScrollUp(20, 0, 24, 79, 5, fill, 0), NO_ERROR);  // the bottom rows in another colour
    EXPECT_EQ(KvtSetCurPos(10, 30, 0), NO_ERROR);
  };
  for (const Case &c : cases) {
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += std::to_string(i) + c.line;
    text += "tail";
    prepare();
    for (char ch : text) Out(std::string(1, ch));
    const std::string byBytes = screen();
    prepare();
    Out(text);
    EXPECT_EQ(screen(), byBytes) << c.name;
  }
}

TEST_F(Screen, ScrollUpMovesAndFillsCells) {
  Out("r0\r\nr1\r\nr2");
  const uint8_t fill[2] = {'.', 0x1F};
  ASSERT_EQ(KvtScrollUp(0, 0, 24, 79, 1, fill, 0), NO_ERROR);
  EXPECT_EQ(Row(0, 0, 2), "r1");
  EXPECT_EQ(Row(1, 0, 2), "r2");
  EXPECT_EQ(Row(24, 0, 2), "..");
  char cell[2];
  uint16_t cb = 2;
  ASSERT_EQ(KvtReadCellStr(cell, &cb, 24, 0, 0), NO_ERROR);
  EXPECT_EQ(cell[1], 0x1F);
  ASSERT_EQ(KvtScrollUp(0, 0, 0xFFFF, 0xFFFF, 0xFFFF, fill, 0), NO_ERROR);  // clear all
  EXPECT_EQ(Row(0, 0, 2), "..");
  EXPECT_EQ(KvtScrollUp(0, 0, 24, 79, 1, Bad<uint8_t>(), 0), ERROR_INVALID_ADDRESS);
  uint16_t big = 400;
  char cells[400];
  ASSERT_EQ(KvtReadCellStr(cells, &big, 24, 0, 0), NO_ERROR);
  EXPECT_EQ(big, 160);  // up to the end of the screen
}

TEST_F(Screen, CellStringsAndNCells) {
  const uint8_t cell[2] = {'#', 0x07};
  ASSERT_EQ(KvtWrtNCell(cell, 3, 2, 5, 0), NO_ERROR);
  EXPECT_EQ(Row(2, 4, 5), " ### ");
  EXPECT_EQ(KvtReadCellStr(Bad<char>(), Bad<uint16_t>(), 0, 0, 0), ERROR_INVALID_ADDRESS);
}

}  // namespace
