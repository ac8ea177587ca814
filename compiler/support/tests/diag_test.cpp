/*
 * Checks how Diagnostics words its messages, counts them against the limits and delivers them to a
 * callback or the console. The fixture connects a Diagnostics object to Collect, which appends to
 * g_messages, and to a FakePosition with fixed answers, so texts and positions can be compared
 * exactly. Tests that need host texts or console output call Configure again. Fatal errors arrive
 * as FatalErrorException and reach the output once the test passes them to ReportFatal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/diag.h"

namespace tv {
namespace {

struct Message {
  std::string text, file;
  int kind, line, column;
};
// Global because Collect is a plain function with no context argument; it outlives a single test,
// so SetUp has to clear it.
std::vector<Message> g_messages;
void Collect(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  g_messages.push_back({text, file, kind, line, column});
}

struct FakePosition : PositionSource {
  int ErrorLine() const override { return 3; }
  // Differs from CurrentColumn so that an expected 7 proves the error column was used; the two
  // lines are equal and cannot be told apart.
  int ErrorColumn() const override { return 7; }
  int CurrentLine() const override { return 3; }
  int CurrentColumn() const override { return 9; }
  // The two names show which form was asked for: callback messages are expected with Found.pas,
  // console messages with A.PAS.
  std::string MessageFileName(bool found) const override { return found ? "/src/Found.pas" : "/src/A.PAS"; }
  std::string Excerpt() const override { return excerpt; }
  std::string excerpt = "  x := y +;";
};

// A host table with records for errors 8 (id 377), 19 (id 388) and 256
// (id 625), ended by a record above every id sought.
std::vector<uint8_t> HostTable() {
  std::vector<uint8_t> t;
  // A record is the id with its low byte first, a length byte and the text. The id is the error
  // number plus 369, so error 8 is stored as 377, bytes 0x79 0x01.
  auto add = [&](unsigned id, std::string text) {
    t.push_back(uint8_t(id));
    t.push_back(uint8_t(id >> 8));
    t.push_back(uint8_t(text.size()));
    t.insert(t.end(), text.begin(), text.end());
  };
  add(377, "erwartet");
  add(388, "Typkonflikt");
  add(625, "Interner Fehler");
  // Its id lies above 669, the id of error 300, which is the highest number looked up here.
  add(700, "");
  return t;
}

class DiagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    // The empty table selects the built-in English texts.
    diag.Configure(Collect, TV_MODE_EXTENDED, {});
    diag.SetPositionSource(&pos);
  }
  Diagnostics diag;
  FakePosition pos;
};

TEST_F(DiagTest, BuiltinTexts) {
  // The context stands before "expected" for error 8 and in brackets for error 2; an empty one
  // adds nothing. Error 300 shows the fallback, which carries the number.
  struct {
    int number;
    const char *context;
    const char *expect;
  } cases[] = {
      {8, "THEN", "THEN expected"},
      {19, "", "Type conflict"},
      {2, "FOO", "Undefined identifier (FOO)"},
      {34, "", "Internal error 34"},
      {37, "", "Circular unit refernce"},
      {256, "Fatal Heap error", "Internal error 256 (Fatal Heap error)"},
      {113, "", "User break"},
      {300, "", "Internal error 300"},
  };
  for (auto &c : cases) EXPECT_EQ(diag.FormatErrorText(c.number, c.context), c.expect) << c.number;
}

TEST_F(DiagTest, HostTableTexts) {
  std::vector<uint8_t> table = HostTable();
  diag.Configure(Collect, 0, MessageTable(table.data(), table.size()));
  EXPECT_EQ(diag.FormatErrorText(8, "THEN"), "THEN erwartet");
  EXPECT_EQ(diag.FormatErrorText(19, "X"), "Typkonflikt (X)");
  EXPECT_EQ(diag.FormatErrorText(256, ""), "Interner Fehler :256");
  // Error 20 needs id 389, which falls between 388 and 625. A host table without the id gives this
  // fixed text, with a trailing blank and no number.
  EXPECT_EQ(diag.FormatErrorText(20, ""), "Internal Error ");
  // Without a size the scan stops at the record above the id sought.
  diag.Configure(Collect, 0, MessageTable(table.data(), 0));
  EXPECT_EQ(diag.FormatErrorText(19, ""), "Typkonflikt");
  EXPECT_EQ(diag.FormatErrorText(300, ""), "Internal Error ");
}

TEST_F(DiagTest, HostTableScanIsBounded) {
  // Ids that do not ascend end the table: nothing past them is read.
  std::vector<uint8_t> table = {0x72, 0x01, 1, 'a', 0x72, 0x01, 1, 'b'};  // id 370 twice
  diag.Configure(Collect, 0, MessageTable(table.data(), table.size()));
  // Error 2 needs id 371, so the scan passes the first 370 and stops at the second.
  EXPECT_EQ(diag.FormatErrorText(2, ""), "Internal Error ");
  // A record whose text runs past the known size is not read.
  std::vector<uint8_t> cut = {0x73, 0x01, 200, 'x'};
  diag.Configure(Collect, 0, MessageTable(cut.data(), cut.size()));
  EXPECT_EQ(diag.FormatErrorText(2, ""), "Internal Error ");
}

TEST_F(DiagTest, CountedErrorsReachTheLimit) {
  // The first argument limits warnings, the second errors, so the third CompileError below must
  // throw.
  diag.SetLimits(200, 3);
  diag.CompileError(19);
  diag.CompileError(19);
  try {
    diag.CompileError(19);
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 101);
    EXPECT_EQ(e.message, "Too many error or warning messages");
  }
  ASSERT_EQ(g_messages.size(), 3u);  // the third error is reported before the fatal one
  EXPECT_EQ(g_messages[0].kind, TV_MSG_ERROR);
  EXPECT_EQ(g_messages[0].file, "/src/Found.pas");
  EXPECT_EQ(g_messages[0].line, 3);
  EXPECT_EQ(g_messages[0].column, 7);
}

TEST_F(DiagTest, ErrorLimitOneMakesFirstErrorFatal) {
  diag.SetLimits(200, 1);
  try {
    diag.CompileError(19, "X");
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 19);
    EXPECT_EQ(e.message, "Type conflict (X)");
  }
  // With a limit of one the error itself becomes the fatal one, keeping number 19 instead of 101.
  // Throwing does not report it; that is left to ReportFatal.
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(DiagTest, WarningsAndHints) {
  diag.Warning("Possible use of variable before definition", "I");
  diag.Warning("Virtual method redefined");
  diag.SetWarningsEnabled(false);
  diag.Warning("suppressed");
  ASSERT_EQ(g_messages.size(), 2u);
  EXPECT_EQ(g_messages[0].text, "Possible use of variable before definition (I)");
  EXPECT_EQ(g_messages[1].text, "Virtual method redefined");
  EXPECT_EQ(g_messages[1].kind, TV_MSG_WARNING);
  // The suppressed warning is neither delivered nor counted.
  EXPECT_EQ(diag.Warnings(), 2);
}

TEST_F(DiagTest, WarningLimitEndsInFatal101) {
  diag.SetLimits(2, 10);
  diag.Warning("Virtual method redefined");
  diag.SetWarningsEnabled(false);
  // If this call counted, it would be the second of two and throw here, outside the try block.
  diag.Warning("suppressed warnings are not counted");
  diag.SetWarningsEnabled(true);
  try {
    diag.Warning("Inherited variable redefined", "X");
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 101);
    EXPECT_EQ(e.message, "Too many error or warning messages");  // no context suffix
  }
  ASSERT_EQ(g_messages.size(), 2u);  // the warning that reaches the limit is reported first
  EXPECT_EQ(g_messages[1].text, "Inherited variable redefined (X)");
  EXPECT_EQ(diag.Warnings(), 2);
}

TEST_F(DiagTest, HostTextsOnTheConsoleCarryThePrefix) {
  std::vector<uint8_t> table = HostTable();
  // With no callback the formatted text itself carries file, line, column and "Error:", unlike the
  // same table used with Collect.
  diag.Configure(nullptr, 0, MessageTable(table.data(), table.size()));
  EXPECT_EQ(diag.FormatErrorText(19, "X"), "/src/A.PAS(3,7) Error:Typkonflikt (X)");
  EXPECT_EQ(diag.FormatErrorText(8, "THEN"), "/src/A.PAS(3,7) Error:THEN erwartet");
  EXPECT_EQ(diag.FormatErrorText(256, "Fatal Heap error"), "/src/A.PAS(3,7) Error:Interner Fehler :256 (Fatal Heap error)");
  EXPECT_EQ(diag.FormatErrorText(20, ""), "/src/A.PAS(3,7) Error:Internal Error ");
}

TEST_F(DiagTest, FatalReportWithExcerptInMode201) {
  try {
    diag.FatalError(24);
  } catch (const FatalErrorException &e) {
    diag.ReportFatal(e);
  }
  // ReportFatal sends the error, the source excerpt and a caret line as separate messages. This
  // also fails if FatalError did not throw, and it guards the indexing below.
  ASSERT_EQ(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[0].kind, TV_MSG_FATAL);
  EXPECT_EQ(g_messages[0].text, "Syntax error");
  EXPECT_EQ(g_messages[1].text, "  x := y +;");
  EXPECT_EQ(g_messages[1].kind, TV_MSG_INFO);
  // Six blanks put the caret in column 7, the value of ErrorColumn.
  EXPECT_EQ(g_messages[2].text, "      ^");
}

TEST_F(DiagTest, ConsoleFormsCarryFileAndPosition) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *mem = open_memstream(&buf, &len);
  diag.SetConsole(mem);
  diag.Configure(nullptr, 0, {});
  diag.CompileError(2, "FOO");
  diag.Warning("W", "");
  try {
    diag.FatalError(24);
  } catch (const FatalErrorException &e) {
    diag.ReportFatal(e);
  }
  // open_memstream sets buf and len reliably only after a flush or close, so the stream is closed
  // before they are read; the buffer is then the caller's to free.
  fclose(mem);
  std::string out(buf, len);
  free(buf);
  EXPECT_NE(out.find("\n/src/A.PAS(3,7) Error:Undefined identifier (FOO)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n/src/A.PAS(3,7) Warning:W\n"), std::string::npos) << out;
  // On the console the excerpt and caret follow the error line even in mode 0.
  EXPECT_NE(out.find("\n/src/A.PAS(3,7) Error:Syntax error\n  x := y +;\n      ^\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace tv
