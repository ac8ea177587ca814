/*
 * Pins down how compiler messages become output, from one formatted line up to a whole run.
 * PrintAll feeds message lists through a MessagePrinter into a memory stream, so the exact bytes
 * can be compared. The same session is replayed in terminal mode, where progress lines are
 * overwritten in place, and in file mode, where they are held back.
 */
#include "message_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tvc {
namespace {

// The kind picks the layout: 1 gives file and line, 3 to 5 add a severity and position, while 2
// and the odd values 0 and 9 yield the bare text. Directories are stripped for both kinds of
// slash.
TEST(MessageLine, EachKind) {
  struct {
    const char *text, *file;
    int kind, line, column;
    const char *want;
  } cases[] = {
      {"", "C:\\SRC\\MAIN.PAS", 1, 1024, 1, "MAIN.PAS (1024)"},
      {"", "/home/me/src/Main.pas", 1, 7, 1, "Main.pas (7)"},
      {"Compiling: X", "", 2, 0, 0, "Compiling: X"},
      {"", "", 2, 0, 0, ""},
      {"Unknown identifier", "C:\\SRC\\A.PAS", 4, 12, 5, "Error at [12,5] in A.PAS  \"Unknown identifier\""},
      {"W", "/a/B.PAS", 3, 1, 2, "Warning at [1,2] in B.PAS  \"W\""},
      {"F", "/a/B.PAS", 5, 3, 8, "Fatal Error at [3,8] in B.PAS  \"F\""},
      {"odd", "/a/B.PAS", 9, 3, 8, "odd"},
      {"neg", "", 0, 0, 0, "neg"},
  };
  for (auto &c : cases) EXPECT_EQ(FormatMessageLine(c.text, c.file, c.kind, c.line, c.column), c.want) << c.want;
  // A long line is cut to 255 characters.
  EXPECT_EQ(FormatMessageLine(std::string(300, 'x'), "", 2, 0, 0).size(), 255u);
}

// Runs the printer over a sequence of messages and returns what it wrote.
struct Msg {
  const char *text, *file;
  int kind, line;
};
std::string PrintAll(bool terminal, const std::vector<Msg> &messages) {
  char *buf = nullptr;
  size_t size = 0;
  std::FILE *out = open_memstream(&buf, &size);
  {
    MessagePrinter printer(out, terminal);
    for (const Msg &m : messages) printer.Print(m.text, m.file, m.kind, m.line, 1);
    printer.Finish();
  }
  // open_memstream sets buf and size only on a flush or close, so the stream must be closed before
  // they are read. The buffer then belongs to the caller, hence the free.
  std::fclose(out);
  std::string text(buf, size);
  std::free(buf);
  return text;
}

const std::vector<Msg> kSession = {
    {"Ulmor compiler version 2.0", "", 2, 0},
    {"Compiling: /s/A.PAS", "", 2, 1},
    {"", "/s/A.PAS", 1, 1},
    {"", "/s/A.PAS", 1, 1024},
    {"", "/s/A.PAS", 1, 2048},
    {"", "/s/A.PAS", 1, 2100},
    {"0 Warnings   0 Errors", "", 2, 0},
};

TEST(MessagePrinter, TerminalOverwritesProgressLines) {
  // Cursor up and carriage return go back over the previous line; erasing to the end of the line
  // removes what a longer old text would leave behind.
  std::string up = "\x1b[A\r", clear = "\x1b[K";
  EXPECT_EQ(PrintAll(true, kSession),
            "Ulmor compiler version 2.0\n"
            "Compiling: /s/A.PAS\n"
            "A.PAS (1)\n" +
                up + "A.PAS (1024)" + clear + "\n" + up + "A.PAS (2048)" + clear + "\n" + up + "A.PAS (2100)" +
                clear + "\n" + up + "0 Warnings   0 Errors" + clear + "\n");
}

TEST(MessagePrinter, TerminalFirstMessageAndLineAfterErrorStartFresh) {
  std::string up = "\x1b[A\r", clear = "\x1b[K";
  // The error may replace the progress line above it but must itself stay readable, so the text
  // after it gets a plain new line.
  EXPECT_EQ(PrintAll(true, {{"", "/s/A.PAS", 1, 1}, {"E", "/s/A.PAS", 4, 3}, {"next", "", 2, 0}}),
            "A.PAS (1)\n" + up + "Error at [3,1] in A.PAS  \"E\"" + clear + "\nnext\n");
}

TEST(MessagePrinter, FileOrPipeShowsOnlyLastProgressBeforeInformation) {
  EXPECT_EQ(PrintAll(false, kSession),
            "Ulmor compiler version 2.0\n"
            "Compiling: /s/A.PAS\n"
            "A.PAS (2100)\n"
            "0 Warnings   0 Errors\n");
}

TEST(MessagePrinter, FileOrPipeErrorReplacesHeldProgress) {
  // A.PAS (1) and B.PAS (1) are dropped because an error or warning with its own position follows
  // each of them.
  EXPECT_EQ(PrintAll(false, {{"", "/s/A.PAS", 1, 1},
                        {"Unexpected character", "/s/A.PAS", 5, 3},
                        {"  x := ?;", "", 2, 3},
                        {"", "/s/B.PAS", 1, 1},
                        {"W", "/s/B.PAS", 3, 2},
                        {"", "/s/B.PAS", 1, 9}}),
            "Fatal Error at [3,1] in A.PAS  \"Unexpected character\"\n"
            "  x := ?;\n"
            "Warning at [2,1] in B.PAS  \"W\"\n"
            "B.PAS (9)\n");  // held to the end of the run
}

// The number of characters of a UTF-8 line.
size_t CodePoints(const std::string &s) {
  // Continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of ═ count once.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TEST(UsageBox, FramedLines) {
  std::vector<std::string> lines = UsageBoxLines();
  ASSERT_EQ(lines.size(), 21u);
  for (const std::string &l : lines) EXPECT_EQ(CodePoints(l), 75u) << l;
  std::string bar;
  for (int i = 0; i < 73; ++i) bar += "═";
  EXPECT_EQ(lines[0], "╔" + bar + "╗");
  EXPECT_EQ(lines[20], "╚" + bar + "╝");
  // resize pads by bytes, so the text must be ASCII; 73 plus the two borders makes 75 columns.
  auto inner = [](std::string t) {
    t.resize(73, ' ');
    return "║" + t + "║";
  };
  EXPECT_EQ(lines[1], inner(" Torva-Pascal Version 2.0 for OS/2"));
  EXPECT_EQ(lines[2], inner(""));
  EXPECT_EQ(lines[3], inner(" Syntax: TVC20 Source[.PAS] [OutDir[ LibDir[ IncSrcDir]]] [Options]"));
  EXPECT_EQ(lines[4], inner("     or: TVC20 PrjFile.TVR [Options]"));
  EXPECT_EQ(lines[11], inner("   -O0 Disable optimizations           -O1 Optimize subexpressions only"));
  EXPECT_EQ(lines[16], inner(" Compiler switches: -$<letter><state> (Defaults are shown below)"));
  EXPECT_EQ(lines[19], inner("    R- Range  checking      A+ Double word alignment"));
}

}  // namespace
}  // namespace tvc
