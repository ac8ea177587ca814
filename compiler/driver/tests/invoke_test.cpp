// A test host: calls InvokeTVC with a callback and checks what arrives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "system_unit.h"
#include "tvdll20.h"

namespace {

// Plays the host of the compiler library: each test writes Pascal sources into its own temporary
// directory, has Run pass them to InvokeTVC, then checks the messages and the result record.
// Collect is a plain function without a context argument, so what it receives goes into globals
// that SetUp resets. Neither Run nor Find clears them, so a test that compiles twice must empty
// g_messages between the runs to keep the first run's messages out of its checks. The fixture's
// directory and memFiles fields are set before Run to vary a call.
struct Message {
  std::string text, file;
  int kind, line, column;
};
std::vector<Message> g_messages;
// Atomic because the break test polls it from a second thread while the compile raises it.
// g_messages has no such protection and is read only after InvokeTVC has returned.
std::atomic<int> g_progressCount{0};
void Collect(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  // Text and file name are copied into strings, so a message does not depend on the caller's
  // buffers after the callback returns.
  g_messages.push_back({text, file, kind, line, column});
  if (kind == TV_MSG_PROGRESS) ++g_progressCount;
}

class InvokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests apart when several run at the same time.
    dir = std::filesystem::temp_directory_path() /
          ("tvinvoke-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The SYSTEM unit is compiled through the same callback, so its messages and progress reports
    // must be dropped afterwards; otherwise g_messages[0] would belong to that build and not to
    // the test's own call.
    ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Collect));
    g_messages.clear();
    g_progressCount = 0;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    TvFreeNames(result.Names);
  }
  std::string Write(const std::string &name, const std::string &text) {
    std::string path = (dir / name).string();
    // Binary mode keeps \n and \r\n exactly as given, which the line counting tests rely on. The
    // unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
    // before a compile opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Fills a zeroed record from the arguments and the fixture's fields. snprintf cuts a string that
  // is too long for its field and still terminates it. The outcome replaces the previous content
  // of result.
  void Run(const std::string &source, const char *options = "", uint32_t mode = TV_MODE_EXTENDED) {
    InvokeParamRecord p{};
    snprintf(p.SourceFile, sizeof p.SourceFile, "%s", source.c_str());
    snprintf(p.Options, sizeof p.Options, "%s", options);
    snprintf(p.IncSrcDir, sizeof p.IncSrcDir, "%s", incDir.c_str());
    snprintf(p.LibDir, sizeof p.LibDir, "%s", libDir.empty() ? (dir / "rtl").c_str() : libDir.c_str());
    snprintf(p.OutDir, sizeof p.OutDir, "%s", outDir.c_str());
    p.Mode = mode;
    p.Callback = Collect;
    p.MemFiles = memFiles;
    InvokeTVC(&p, &result);
  }
  // Returns the first message of that kind, or null. The pointer goes into g_messages and is
  // invalid once the vector is cleared or grows.
  const Message *Find(int kind) {
    for (auto &m : g_messages)
      if (m.kind == kind) return &m;
    return nullptr;
  }
  std::filesystem::path dir;
  std::string incDir;
  std::string libDir;  // empty: the SYSTEM unit built for the test
  std::string outDir;  // empty: the source's directory
  // Only the pointer is handed on, so the record and its data must live until Run returns.
  MemFileRecord *memFiles = nullptr;
  InvokeResultRecord result{};
};

TEST_F(InvokeTest, BannerAnnouncementAndSummary) {
  std::string path = Write("prog.pas", "program p;\nbegin\nend.\n");
  Run(path);
  // Has to be an ASSERT: the indexed checks below would read past the end of a shorter list.
  ASSERT_GE(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[0].text, "Ulmor compiler version 2.0");
  EXPECT_EQ(g_messages[0].kind, TV_MSG_INFO);
  EXPECT_EQ(g_messages[0].file, "");
  // The source is written as prog.pas but announced as PROG.PAS: the file name is put in upper
  // case while the directory keeps its spelling. The EXE name below follows the same rule.
  EXPECT_EQ(g_messages[1].text, "Compiling: " + (dir / "PROG.PAS").string());
  bool summary = false;
  for (auto &m : g_messages) summary |= m.text == "0 Warnings   0 Errors";
  EXPECT_TRUE(summary);
  // The program is linked with unit System and written.
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "PROG.EXE"));
}

TEST_F(InvokeTest, MissingSourceIsFatal77) {
  Run((dir / "missing.pas").string());
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  // rfind with start 0 can match only at the beginning, so this tests a prefix and leaves the rest
  // of the message open.
  EXPECT_EQ(fatal->text.rfind("Source file not found", 0), 0u) << fatal->text;
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Count, 0);
  EXPECT_EQ(result.Names, nullptr);
}

// A missing output directory ends the call before anything is compiled,
// for a program and for a unit alike.
TEST_F(InvokeTest, MissingOutputDirectoryFailsFirst) {
  outDir = (dir / "gone").string();
  for (const char *text : {"program p;\nbegin\nend.\n", "unit u;\ninterface\nimplementation\nend.\n"}) {
    g_messages.clear();
    Run(Write("first.pas", text));
    const Message *fatal = Find(TV_MSG_FATAL);
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->text, "File write error (" + outDir + ")");
    EXPECT_EQ(result.Status, 1);
    // The closing summary has the form "0 Warnings   0 Errors", so a message containing "Errors"
    // would show that the call got as far as compiling.
    EXPECT_FALSE(std::any_of(g_messages.begin(), g_messages.end(),
                             [](const Message &m) { return m.text.find("Errors") != std::string::npos; }));
  }
}

TEST_F(InvokeTest, ProgressEvery1024Lines) {
  std::string text = "program p;\n";
  for (int i = 2; i <= 2047; ++i) text += "{ line }\n";
  text += "begin end.\n";  // line 2048
  Run(Write("big.pas", text));
  std::vector<int> lines;
  for (auto &m : g_messages)
    if (m.kind == TV_MSG_PROGRESS) lines.push_back(m.line);
  // The loop's report at the start, 1024, 2048, then the final count.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), 1024), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), 2048), lines.end());
  for (auto &m : g_messages)
    if (m.kind == TV_MSG_PROGRESS) EXPECT_EQ(m.text, "");
}

TEST_F(InvokeTest, LexicalErrorPositionAndExcerpt) {
  // LF-only lines; the '?' stands at line 4, column 8.
  Run(Write("lex.pas", "program p;\nvar x: integer;\nbegin\n  x := ?;\nend.\n"));
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->text.rfind("Unexpected character", 0), 0u) << fatal->text;
  EXPECT_EQ(fatal->line, 4);
  EXPECT_EQ(fatal->file, (dir / "LEX.PAS").string());  // named as searched for
  // Mode 201: the excerpt and the caret line follow as information.
  size_t i = size_t(fatal - g_messages.data());
  // Find returned an element's address, so i is its index; i + 3 messages are needed for the two
  // lines after it to exist.
  ASSERT_GE(g_messages.size(), i + 3);
  EXPECT_EQ(g_messages[i + 1].text, "  x := ?;");
  // The caret is checked against the reported column, not a fixed number: a column of 9 asks for
  // eight spaces and then the caret.
  EXPECT_EQ(g_messages[i + 2].text, std::string(size_t(fatal->column - 1), ' ') + "^");
}

TEST_F(InvokeTest, CrLfAndLfCountLinesAlike) {
  Run(Write("crlf.pas", "program p;\r\nvar x: integer;\r\nbegin\r\n  x := ?;\r\nend.\r\n"));
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  int crlfLine = fatal->line, crlfColumn = fatal->column;
  g_messages.clear();
  Run(Write("lf.pas", "program p;\nvar x: integer;\nbegin\n  x := ?;\nend.\n"));
  fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->line, crlfLine);
  EXPECT_EQ(fatal->column, crlfColumn);
}

TEST_F(InvokeTest, IncludesNestTenDeepIsFatal) {
  for (int i = 1; i <= 10; ++i) {
    // Each file includes the next and INC10 holds just a line end, so all ten are open at once
    // when the last is reached. The test after this one stops at nine, the deepest nesting
    // allowed.
    std::string body = i < 10 ? "{$I INC" + std::to_string(i + 1) + ".INC}\n" : "\n";
    Write("INC" + std::to_string(i) + ".INC", body);
  }
  Run(Write("deep.pas", "program p;\n{$I INC1.INC}\nbegin end.\n"));
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->text, "Internal error 256 (Too many nested includes)");
}

TEST_F(InvokeTest, NineNestedIncludesAreFine) {
  for (int i = 1; i <= 9; ++i) {
    std::string body = i < 9 ? "{$I INC" + std::to_string(i + 1) + ".INC}\n" : "\n";
    Write("INC" + std::to_string(i) + ".INC", body);
  }
  Run(Write("nine.pas", "program p;\n{$I INC1.INC}\nbegin end.\n"));
  // Shows that the compile reported something, so the loop below does not pass merely because the
  // list is empty.
  EXPECT_NE(Find(TV_MSG_INFO), nullptr);
  for (auto &m : g_messages)
    if (m.kind == TV_MSG_FATAL) EXPECT_EQ(m.text.find("nested"), std::string::npos) << m.text;
}

TEST_F(InvokeTest, UnterminatedConditional) {
  // The symbol is undefined, so the $ELSE part is the one compiled. It holds a complete program,
  // yet the conditional still open at the end of the file is fatal.
  Run(Write("cond.pas", "program p;\n{$IFDEF NOTDEFINED}\nbegin end.\n{$ELSE}\nbegin end.\n"));
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->text, "Illegal compiler directive (Missing $ENDIF)");
}

TEST_F(InvokeTest, MemFileIsSearchedBeforeTheDisk) {
  static const char text[] = "program p;\nbegin\n  ?\nend.\n";  // '?' on line 3
  MemFileRecord mem{};
  snprintf(mem.Name, sizeof mem.Name, "EDIT.PAS");
  mem.Data = text;
  // Leaves out the terminating zero, which is not part of the source.
  mem.Size = sizeof text - 1;
  memFiles = &mem;
  // No edit.pas is written to the directory, so the text can come only from the record. It is
  // found although Run passes a full lower-case path, and the message names the file as the record
  // does.
  Run((dir / "edit.pas").string());
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->file, "EDIT.PAS");
  EXPECT_EQ(fatal->line, 3);
}

TEST_F(InvokeTest, BreakCompilerFromAnotherThread) {
  // Long enough that the break comes while the body is being parsed.
  std::string text = "program p;\nvar x: integer;\nbegin\n";
  for (int i = 0; i < 400000; ++i) text += "  x := x + 1;\n";
  text += "end.\n";
  std::string path = Write("long.pas", text);
  std::atomic<bool> done{false};
  // Waits for the second progress report so that the break reaches a running compile. The done
  // flag ends the wait if the compile finishes earlier; without it join would hang.
  std::thread breaker([&done] {
    while (g_progressCount.load() < 2 && !done.load()) std::this_thread::yield();
    BreakCompiler();
  });
  Run(path);
  done = true;
  breaker.join();
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->text, "User break");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Count, 0);
}

TEST_F(InvokeTest, WithoutCallbackFatalErrorPrintsAndReturns) {
  // Run always sets Callback, so this test fills its own record and leaves the callback null.
  InvokeParamRecord p{};
  snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (dir / "none.pas").c_str());
  InvokeTVC(&p, &result);  // the process must survive
  EXPECT_EQ(result.Status, 1);
}

TEST_F(InvokeTest, MainPathGetsDirectoryAndExtension) {
  std::string cwd = std::filesystem::current_path().string();
  // The current directory belongs to the whole process. It is put back before the ASSERT, which
  // would leave the function on failure and pass the changed directory on to later tests.
  std::filesystem::current_path(dir);
  Write("REL.PAS", "program p; begin end.\n");
  Run("rel");
  std::filesystem::current_path(cwd);
  ASSERT_GE(g_messages.size(), 2u);
  EXPECT_EQ(g_messages[1].text, "Compiling: " + (dir / "REL.PAS").string());
}

// With the current directory gone a relative main path is refused; it
// must not be taken as a path under the root.
TEST_F(InvokeTest, RelativeMainPathNeedsAReadableCurrentDirectory) {
  std::string cwd = std::filesystem::current_path().string();
  std::filesystem::path gone = dir / "gone";
  std::filesystem::create_directories(gone);
  std::filesystem::current_path(gone);
  // POSIX lets a process remove its own current directory; after that its path can no longer be
  // determined. The old path was therefore saved beforehand.
  std::filesystem::remove(gone);
  Run("rel.pas");
  std::filesystem::current_path(cwd);
  const Message *fatal = Find(TV_MSG_FATAL);
  ASSERT_NE(fatal, nullptr);
  EXPECT_EQ(fatal->text, "Could not open file (current directory not readable: rel.pas)");
  EXPECT_EQ(result.Status, 1);
  for (auto &m : g_messages) EXPECT_EQ(m.text.find("Compiling: "), std::string::npos) << m.text;
}

// Without unit SYSTEM the compilation stops at the heading with the
// unit's name (for Win32, the unit file it looked for); nothing after it
// is parsed.
TEST_F(InvokeTest, MissingSystemUnitIsReportedAtOnce) {
  std::string path = Write("prog.pas", "program p;\ntype TA = class end;\nbegin\nend.\n");
  // The directory must exist and be named: with libDir empty, Run would fall back to the unit
  // built in SetUp.
  std::filesystem::create_directories(dir / "none");
  libDir = (dir / "none").string();
  for (const char *options : {"", "-W32"}) {
    g_messages.clear();
    Run(path, options);
    const Message *fatal = Find(TV_MSG_FATAL);
    ASSERT_NE(fatal, nullptr) << options;
    // *options is the first character: zero for "", which expects the bare name, and '-' for
    // "-W32", which expects the file name.
    EXPECT_EQ(fatal->text, *options ? "Unit not found (SYSTEM.TVW)" : "Unit not found (SYSTEM)");
    EXPECT_EQ(fatal->line, 1);
    EXPECT_EQ(result.Status, 1);
  }
}

// Classes descend from SYSTEM's TObject whatever TObject names in the
// program: a record of that name, or a class of that name.
TEST_F(InvokeTest, ClassRootIsTheTObjectOfSystem) {
  // The record has just the field X, so Create and Free can reach TA only from SYSTEM's class. In
  // the second program the local TObject is an empty class, and TB gets both through it.
  std::string path = Write("prog.pas",
                           "program p;\ntype TObject = record X: LongInt; end;\n  TA = class procedure M; end;\n"
                           "procedure TA.M; begin inherited Free; Free end;\nvar o: TObject; a: TA;\n"
                           "begin o.X := 1; a := TA.Create; a.Free end.\n");
  Run(path);
  // The streamed text is evaluated only when the check fails, and then Find is not null.
  EXPECT_EQ(Find(TV_MSG_FATAL), nullptr) << Find(TV_MSG_FATAL)->text;
  EXPECT_EQ(Find(TV_MSG_ERROR), nullptr) << Find(TV_MSG_ERROR)->text;
  std::string second = Write("second.pas", "program p;\ntype TObject = class end;\n  TB = class(TObject) end;\n"
                                           "var b: TB;\nbegin b := TB.Create; b.Free end.\n");
  g_messages.clear();
  Run(second);
  EXPECT_EQ(Find(TV_MSG_FATAL), nullptr) << Find(TV_MSG_FATAL)->text;
  EXPECT_EQ(Find(TV_MSG_ERROR), nullptr) << Find(TV_MSG_ERROR)->text;
}

}  // namespace
