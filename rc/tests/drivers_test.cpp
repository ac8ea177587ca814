// The console program and the library entry, run as a user and a host
// would run them.
#include <dlfcn.h>

#include <thread>

#include "rc_fixture.h"
#include "tvrcdll.h"

namespace tv::rc::test {
namespace {

// The cd makes relative arguments resolve in dir. Input comes from /dev/null so that a prompt for
// a key cannot block the test, and stderr is merged into the compared output. The arguments are
// left unquoted so that the shell splits them.
ProgramRun RunProgram(const std::string &dir, const std::string &args) {
  return RunCommand("cd '" + dir + "' && " TVRC20_PATH " " + args + " </dev/null 2>&1");
}

using Program = RcTest;

// The parameter is test while the file on disk is TEST.RC. The script is still found, and both the
// messages and the output file keep the spelling that was typed.
TEST_F(Program, SuccessLinesAndOutputBesideScript) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  ProgramRun r = RunProgram(dir_, "test");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "Compiling " + dir_ + "/test.RC\nSuccessfull...\nGenerating " + dir_ +
                          "/test.KRF\nRessource file created !\nCompleted...\n");
  EXPECT_TRUE(std::filesystem::exists(Path("test.KRF")));
}

TEST_F(Program, OutputDirectoryAndOptions) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  std::filesystem::create_directory(Path("out"));
  EXPECT_EQ(RunProgram(dir_, "TEST.RC out/").exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("out/TEST.KRF")));
  // The target decides the extension: KRW for Win95, KRF for OS/2.
  EXPECT_EQ(RunProgram(dir_, "TEST -w95").exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("TEST.KRW")));
  // A second parameter with a "-" is an option, not a directory.
  EXPECT_EQ(RunProgram(dir_, "TEST my-out").exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(Path("my-out")));
  // Without an output directory the script's own name is searched too.
  WriteText(Path("APP-W95.RC"), "MENU 1\nBEGIN\nEND\n");
  EXPECT_EQ(RunProgram(dir_, "app-w95").exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("app-w95.KRW")));
}

TEST_F(Program, ErrorLineExitCodeAndNoFile) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  // This first run has to succeed so that a TEST.KRF exists; otherwise the last check could not
  // show that the failed run removes it.
  ASSERT_EQ(RunProgram(dir_, "TEST").exitCode, 0);
  WriteText(Path("TEST.RC"), "CONST\nFOO = 1\nFOO = 2\n");
  ProgramRun r = RunProgram(dir_, "TEST");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Compiling " + dir_ + "/TEST.RC\nError in:3 :Duplicate constant:FOO\n");
  EXPECT_FALSE(std::filesystem::exists(Path("TEST.KRF")));
}

// Calling the program without parameters is not an error: it prints the usage text and exits with
// 0.
TEST_F(Program, UsageWithoutParameters) {
  ProgramRun r = RunProgram(dir_, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "Ulmor-Resource Compiler Version 2.0 for OS/2\n" + std::string(44, '-') +
                          "\n\nUsage: TVRC [Sourcefile[.RC]]\n\nPress any key...\n");
}

// ---- the library ----

struct Message {
  std::string text, file;
  int32_t kind, line, column;
};
// The callback is a plain function without a user pointer, so what it records and what it needs
// must be globals. SetUp empties this list for each Library test.
std::vector<Message> g_messages;
using InvokeRes = void (*)(const InvokeParamRecord *, int32_t *);
InvokeRes g_invoke = nullptr;
// When set, Collect makes one call with this record from inside the running compile and stores the
// outcome in g_nestedResult.
const InvokeParamRecord *g_nested = nullptr;
int32_t g_nestedResult = -1;

void Collect(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  g_messages.push_back({text, file, kind, line, column});
  // A call from inside the callback of a running call is refused.
  if (g_nested && std::string(text).rfind("Compiling: ", 0) == 0) {
    const InvokeParamRecord *p = g_nested;
    // Cleared before the call, because the nested call reports through Collect as well and must
    // not start another one.
    g_nested = nullptr;
    g_invoke(p, &g_nestedResult);
  }
}

// Loads the library afresh for each test and calls it through the exported entry alone, as a host
// would.
class Library : public RcTest {
 protected:
  void SetUp() override {
    RcTest::SetUp();
    handle_ = dlopen(TVRCDLL_PATH, RTLD_NOW | RTLD_LOCAL);
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // handle_ for null.
    ASSERT_NE(handle_, nullptr) << dlerror();
    g_invoke = reinterpret_cast<InvokeRes>(dlsym(handle_, "INVOKERES"));
    ASSERT_NE(g_invoke, nullptr);
    g_messages.clear();
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
    RcTest::TearDown();
  }
  // Value initialisation zeroes the record, so fields that are not set here stay empty. snprintf
  // cuts long text to the field and still terminates it. OutDir gets a trailing slash, since the
  // library is given a directory in that form.
  InvokeParamRecord Params(const std::string &script, const std::string &options = "") {
    InvokeParamRecord p{};
    std::snprintf(p.SourceFile, sizeof p.SourceFile, "%s", script.c_str());
    std::snprintf(p.OutDir, sizeof p.OutDir, "%s/", dir_.c_str());
    std::snprintf(p.Options, sizeof p.Options, "%s", options.c_str());
    p.Callback = Collect;
    return p;
  }
  void *handle_ = nullptr;
};

TEST_F(Library, EmptyOutputDirectoryIsTheScriptsOwn) {
  WriteText(Path("EMPTY.RC"), "MENU 1\nBEGIN\nEND\n");
  InvokeParamRecord p = Params(Path("EMPTY"));
  // With no directory given, the output must land beside the script. The last check rules out an
  // empty directory being joined to the name as the file system root.
  p.OutDir[0] = 0;
  int32_t result = -1;
  g_invoke(&p, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("EMPTY.KRF")));
  EXPECT_FALSE(std::filesystem::exists("/EMPTY.KRF"));
}

TEST_F(Library, MessagesInOrderAndResult) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  // The option is recognised although a letter follows it: -w95x still yields a KRW file.
  InvokeParamRecord p = Params(Path("TEST"), "-b -w95x");
  int32_t result = -1;
  g_invoke(&p, &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[0].text, "Ulmor Resource Compiler Version 2.0");
  EXPECT_EQ(g_messages[1].text, "Compiling: " + Path("TEST.RC"));
  EXPECT_EQ(g_messages[1].file, Path("TEST.RC"));
  EXPECT_EQ(g_messages[1].kind, 2);
  EXPECT_EQ(g_messages[2].text, "Generating: " + Path("TEST.KRW"));
  EXPECT_EQ(g_messages[2].column, 4);  // the line counter: 3 lines read
  EXPECT_TRUE(std::filesystem::exists(Path("TEST.KRW")));
  // The next call in the same process picks its own target.
  g_messages.clear();
  // A fresh record without options must compile for OS/2 again, which shows that the target of the
  // previous call does not linger in the loaded library.
  p = Params(Path("TEST"));
  g_invoke(&p, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_messages[0].file, Path("TEST.RC"));
  EXPECT_TRUE(std::filesystem::exists(Path("TEST.KRF")));
}

TEST_F(Library, ErrorThroughTheCallback) {
  WriteText(Path("TEST.RC"), "\nBEGIN\n");
  InvokeParamRecord p = Params(Path("TEST.RC"));
  int32_t result = -1;
  g_invoke(&p, &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[2].text, "Command BEGIN not found");
  EXPECT_EQ(g_messages[2].kind, 5);
  EXPECT_EQ(g_messages[2].line, 2);
  EXPECT_EQ(g_messages[2].column, 1);
  // A record without a callback is allowed; the error is then visible only in the result.
  p.Callback = nullptr;
  g_invoke(&p, &result);
  EXPECT_EQ(result, 1);
}

TEST_F(Library, SecondCallWhileOneRunsIsRefused) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  InvokeParamRecord outer = Params(Path("TEST.RC"));
  // OTHER.RC is not created here, and the refusal is expected to name the script that is already
  // running, not this one.
  InvokeParamRecord inner = Params(Path("OTHER.RC"));
  // Collect fires the nested call on the "Compiling: " message, when the outer call is certainly
  // under way. Both records live on this stack frame until the outer call returns.
  g_nested = &inner;
  int32_t result = -1;
  g_invoke(&outer, &result);
  // The refusal must not disturb the outer call, which still ends with 0.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_nestedResult, 1);
  bool refused = false;
  for (const Message &m : g_messages)
    if (m.text == "Resource compiler already active") {
      refused = true;
      EXPECT_EQ(m.file, Path("TEST.RC"));
      EXPECT_EQ(m.kind, 5);
      EXPECT_EQ(m.column, 1);
    }
  EXPECT_TRUE(refused);
}

// Lists the symbols the library defines for others and keeps the third column, the name. A helper
// that becomes visible by accident adds a line and fails the comparison.
TEST(LibraryExports, OnlyTheEntry) {
  if (!HaveTool("nm")) GTEST_SKIP() << "nm is not installed";
  ProgramRun r = RunCommand("nm -D --defined-only " TVRCDLL_PATH " | awk '{print $3}'");
  EXPECT_EQ(r.output, "INVOKERES\n");
}

// Collect appends to a global vector without a lock, so calls made from several threads use this
// callback instead.
void Quiet(const char *, const char *, int32_t, int32_t, int32_t) {}

// Four threads make five calls each on the same script. A call may either run and give 0 or be
// refused with 1, and only the last result of each thread is kept. The 2000 constants lengthen a
// compile, which makes overlap more likely.
TEST_F(Library, ConcurrentCallsNeverRunTogether) {
  std::string script;
  for (int i = 0; i < 2000; ++i) script += "CONST\nC" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  WriteText(Path("BIG.RC"), script);
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread writes only its own element, so no lock is
  // needed.
  std::vector<int32_t> results(4, -1);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      InvokeParamRecord p = Params(Path("BIG.RC"));
      p.Callback = Quiet;
      for (int i = 0; i < 5; ++i) g_invoke(&p, &results[t]);
    });
  for (std::thread &t : threads) t.join();
  for (int32_t r : results) EXPECT_TRUE(r == 0 || r == 1);
  // After all threads have joined, one more call must succeed; a busy mark left behind by an
  // earlier call would make it fail.
  InvokeParamRecord p = Params(Path("BIG.RC"));
  p.Callback = Quiet;
  int32_t last = -1;
  g_invoke(&p, &last);
  EXPECT_EQ(last, 0);
}

}  // namespace
}  // namespace tv::rc::test

namespace tv::rc::test {
namespace {

using Krw2Res = RcTest;

TEST_F(Krw2Res, RefusesTruncatedFiles) {
  std::vector<uint8_t> file = Bytes("MENU 1\nBEGIN\nMENUITEM \"a\", 1\nEND\nSTRINGTABLE 1\nBEGIN\n1, \"x\"\nEND\n",
                                    Target::Win95);
  std::string convert = std::string(KRW2RES_PATH) + " " + Path("CUT.KRW") + " " + Path("cut.res") + " 2>&1";
  // Tries every fifth length from 0, the empty file, up to less than the full size. Each cut must
  // end in exit code 1.
  for (size_t n = 0; n < file.size(); n += 5) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the converter opens the file.
    std::ofstream(Path("CUT.KRW"), std::ios::binary).write(reinterpret_cast<const char *>(file.data()), long(n));
    ProgramRun r = RunCommand(convert);
    EXPECT_EQ(r.exitCode, 1) << n << ": " << r.output;
  }
  // The uncut file must convert, or the refusals above could have a cause other than the cut.
  std::ofstream(Path("CUT.KRW"), std::ios::binary).write(reinterpret_cast<const char *>(file.data()), long(file.size()));
  EXPECT_EQ(RunCommand(convert).exitCode, 0);
}

}  // namespace
}  // namespace tv::rc::test
