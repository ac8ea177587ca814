// Runs the tvc20 program itself, with its output going to files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/hostpath.h"
#include "temp_dir.h"

namespace tvc {
namespace {

struct RunResult {
  // Stays -1 when the program did not exit normally, for example after a signal.
  int exitCode = -1;
  std::string out, err;
};

// The shell allows no escape inside single quotes, so each quote closes the string, adds an
// escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Quote(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Tvc20Run : public ::testing::Test {
 protected:
  // The unit SYSTEM, found in the source's directory.
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(TV_RTL_DIR) / "System.TVU", dir.File("System.TVU"));
  }
  // Runs the program through the shell inside the scratch directory, so relative arguments refer
  // to files written by the test. Both streams go to files there, which means the program sees no
  // terminal, and input is empty so it can never wait for a key.
  RunResult Run(const std::vector<std::string> &args) {
    std::string cmd = "cd " + Quote(dir.Path()) + " && " + Quote(TVC20_PATH);
    for (const std::string &a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(dir.File("stdout.txt")) + " 2>" + Quote(dir.File("stderr.txt")) + " </dev/null";
    RunResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    tv::hostpath::ReadFile(dir.File("stdout.txt"), r.out);
    tv::hostpath::ReadFile(dir.File("stderr.txt"), r.err);
    return r;
  }
  static bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
  testing::TempDir dir;
};

TEST_F(Tvc20Run, NoArgumentsPrintsTheUsageBox) {
  RunResult r = Run({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("╔", 0), 0u);
  EXPECT_TRUE(Has(r.out, "║     or: TVC20 PrjFile.TVR [Options]"));
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 21);
}

TEST_F(Tvc20Run, MissingSourceSaysSoAndFails) {
  RunResult r = Run({"missing.pas"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_TRUE(Has(r.out, "MISSING.PAS")) << r.out;
  EXPECT_TRUE(Has(r.out, "not found")) << r.out;
}

TEST_F(Tvc20Run, SourceErrorIsPrintedWithItsPosition) {
  // A counted error: the statement on line 4 lacks its ';'.
  dir.Write("bad.pas", "program bad;\nvar x: integer;\nbegin\n  x := 1\n  x := 2;\nend.\n");
  RunResult r = Run({"bad.pas"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_TRUE(Has(r.out, "\nError at [5,4] in BAD.PAS  \"; expected\"")) << r.out;
  EXPECT_FALSE(Has(r.out, "SUCCESS !")) << r.out;
}

TEST_F(Tvc20Run, ProgressIsNotRepeatedInAFile) {
  std::string text = "program big;\n";
  // Enough lines to pass 1024 and 2048, the counts at which a terminal session shows progress.
  for (int i = 0; i < 2500; ++i) text += "{ line }\n";
  text += "begin\nend.\n";
  dir.Write("big.pas", text);
  std::filesystem::create_directory(dir.File("out"));
  RunResult r = Run({"big.pas", "out/"});
  EXPECT_FALSE(Has(r.out, "(1024)")) << r.out;
  EXPECT_FALSE(Has(r.out, "(2048)")) << r.out;
  EXPECT_FALSE(Has(r.out, "\x1b[")) << r.out;
  // One progress line, the file's last, right before its summary.
  size_t progress = r.out.find("BIG.PAS (");
  // Must be fatal, as the searches and offsets below start from this position.
  ASSERT_NE(progress, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("BIG.PAS (", progress + 1), std::string::npos) << r.out;
  size_t lineEnd = r.out.find('\n', progress);
  // 22 is the length of the expected text: the line break and 21 characters.
  EXPECT_EQ(r.out.compare(lineEnd, 22, "\n0 Warnings   0 Errors"), 0) << r.out;
  // "BIG.PAS (" has 9 characters, so the number starts there and stoi stops at the bracket. The
  // source has 1 + 2500 + 2 = 2503 lines.
  EXPECT_GE(std::stoi(r.out.substr(progress + 9)), 2503) << r.out;
  // The exit code tells exactly whether the compilation succeeded.
  EXPECT_EQ(r.exitCode == 0, Has(r.out, "SUCCESS !")) << r.out;
}

// Exit code 2 means that no compilation was started, unlike 1 for one that failed; the reason goes
// to the error stream and normal output stays empty.
TEST_F(Tvc20Run, UnusableArgumentsExitWithTwo) {
  RunResult r = Run({"a.pas", "-B", "MY-DIR"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "MY-DIR")) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(Tvc20Run, UnreadableProjectExitsWithTwoAndIsNotCreated) {
  RunResult r = Run({"P.TVR", "-B"});
  EXPECT_EQ(r.exitCode, 2);
  // The argument was relative, but the message names the full path.
  EXPECT_EQ(r.err, "Could not read project file: " + dir.File("P.TVR") + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("P.TVR")));
}

TEST_F(Tvc20Run, ProjectCompilesItsPrimaryFile) {
  std::filesystem::create_directories(dir.File("src"));
  dir.Write("src/main.pas", "program main;\nbegin\nend.\n");
  std::string project = "[Project Files]\nPrimary=src\\main.pas\n[Directories]\nOutDir=out\n";
  dir.Write("P.TVR", project);
  RunResult r = Run({"P.TVR", "-B"});
  // The path is absolute and uses slashes; only the file name is put in upper case, the directory
  // src keeps its own.
  EXPECT_TRUE(Has(r.out, "Compiling: " + dir.File("src/MAIN.PAS"))) << r.out;
  EXPECT_EQ(r.exitCode == 0, Has(r.out, "SUCCESS !")) << r.out;
  EXPECT_NE(r.exitCode, 2);
  std::string back;
  ASSERT_TRUE(tv::hostpath::ReadFile(dir.File("P.TVR"), back));
  EXPECT_EQ(back, project);  // read, never rewritten
}

}  // namespace
}  // namespace tvc
