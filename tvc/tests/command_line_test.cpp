/*
 * Checks how PrepareInvocation turns command-line words into a usage request, a refusal or a
 * filled parameter block. The tests supply the environment, current directory and printer through
 * Host, so results do not depend on the machine's own settings. Plain source names use a made-up
 * directory, while project files are written to a temporary one because they have to be read from
 * disk.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "temp_dir.h"

namespace tvc {
namespace {

// Does nothing; the tests only compare its address with the Callback stored in the parameter
// block.
extern "C" void NoPrinter(const char *, const char *, int32_t, int32_t, int32_t) {}

// The lambda keeps its own copy of vars, because the returned context is used after this
// function's parameter is gone. A name that is not in the map gives nullopt, which is distinct
// from a variable set to an empty text.
HostContext Host(std::map<std::string, std::string> vars = {}, std::string cwd = "/work/sub") {
  EnvLookup env = [vars](const std::string &name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  return {env, cwd, NoPrinter};
}

TEST(CommandLine, NoArgumentsAsksForTheUsageBox) {
  EXPECT_EQ(PrepareInvocation({}, Host()).action, Invocation::Action::Usage);
}

// After the source, words fill OutDir, LibDir and IncSrcDir in that order, and words starting with
// a dash are joined as options. A dash inside a word, as in MY-DIR, does not make it an option. An
// empty word still uses up its place: with "" and "lib", OutDir stays empty and "lib" becomes
// LibDir.
TEST(CommandLine, ArgumentClassification) {
  struct {
    std::vector<std::string> args;
    const char *outDir, *libDir, *incSrcDir, *options;
  } cases[] = {
      {{"A.PAS", "C:\\OUT"}, "C:\\OUT", "", "", ""},
      {{"A.PAS", "OUT", "-B"}, "OUT", "", "", "-B"},
      {{"A.PAS", "MY-DIR"}, "MY-DIR", "", "", ""},
      {{"A.PAS", ".\\OUT", ".\\LIB"}, ".\\OUT", ".\\LIB", "", ""},
      {{"A.PAS", "C:\\O", "C:\\L", "C:\\I", "-D", "-L"}, "C:\\O", "C:\\L", "C:\\I", "-D-L"},
      {{"A.PAS", "-M", "-B"}, "", "", "", "-M-B"},
      {{"A.PAS", "out/", "-$R+", "-O0"}, "out/", "", "", "-$R+-O0"},
      {{"A.PAS", "o", "l", "-B"}, "o", "l", "", "-B"},
      {{"A.PAS", "", "lib"}, "", "lib", "", ""},
  };
  for (auto &c : cases) {
    Invocation inv = PrepareInvocation(c.args, Host());
    std::string label = c.args[1];
    ASSERT_EQ(inv.action, Invocation::Action::Compile) << label << ": " << inv.message;
    EXPECT_STREQ(inv.params.OutDir, c.outDir) << label;
    EXPECT_STREQ(inv.params.LibDir, c.libDir) << label;
    EXPECT_STREQ(inv.params.IncSrcDir, c.incSrcDir) << label;
    EXPECT_STREQ(inv.params.Options, c.options) << label;
    // Only the source is made absolute against the current directory; the directories above stay
    // exactly as typed.
    EXPECT_STREQ(inv.params.SourceFile, "/work/sub/A.PAS") << label;
    EXPECT_STREQ(inv.params.LibOutDir, "") << label;
    EXPECT_STREQ(inv.params.LibSrcDir, "") << label;
    EXPECT_STREQ(inv.params.Defines, "") << label;
    EXPECT_EQ(inv.params.Mode, TV_MODE_EXTENDED);
    EXPECT_EQ(inv.params.Callback, &NoPrinter);
    EXPECT_EQ(inv.params.MessageTable, nullptr);
    EXPECT_EQ(inv.params.MemFiles, nullptr);
  }
}

// The two length cases differ. 256 characters are one too many as typed, while the 254-character
// source name fits until "/work/sub/" is put in front, which makes it 264.
TEST(CommandLine, UnusableArgumentsAreRefused) {
  struct {
    std::vector<std::string> args;
    const char *mentions;
  } cases[] = {
      {{"A.PAS", "o", "l", "i", "extra"}, "extra"},      // a fifth word
      {{"A.PAS", "-B", "MY-DIR"}, "MY-DIR"},             // a word after the options
      {{"-B"}, "must come first"},
      {{""}, "must come first"},
      {{"A.PAS", std::string(256, 'd')}, "too long"},
      {{std::string(250, 'a') + ".pas"}, "too long"},   // made absolute it no longer fits
  };
  for (auto &c : cases) {
    Invocation inv = PrepareInvocation(c.args, Host());
    EXPECT_EQ(inv.action, Invocation::Action::Refuse) << c.mentions;
    EXPECT_NE(inv.message.find(c.mentions), std::string::npos) << inv.message;
  }
}

TEST(CommandLine, OptionTextIsCutAt255) {
  std::vector<std::string> args = {"A.PAS"};
  for (int i = 0; i < 30; ++i) args.push_back("-$W1+-$W2+");  // 300 characters
  Invocation inv = PrepareInvocation(args, Host());
  ASSERT_EQ(inv.action, Invocation::Action::Compile);
  // 255 characters are 25 whole arguments and the first five characters of the next, so the text
  // ends in "-$W1+". Too much option text is shortened, whereas a path that is too long is
  // refused.
  EXPECT_EQ(std::string(inv.params.Options).size(), 255u);
  EXPECT_EQ(std::string(inv.params.Options).substr(0, 20), "-$W1+-$W2+-$W1+-$W2+");
}

// The source has %SRC% replaced and its backslash turned into a slash; the directory keeps both as
// typed.
TEST(CommandLine, SourceIsExpandedDirectoriesAreNot) {
  Invocation inv = PrepareInvocation({"%SRC%\\prog", "%SRC%\\out"}, Host({{"SRC", "/home/u/src"}}));
  ASSERT_EQ(inv.action, Invocation::Action::Compile);
  EXPECT_STREQ(inv.params.SourceFile, "/home/u/src/prog");
  EXPECT_STREQ(inv.params.OutDir, "%SRC%\\out");
}

// The test looks at the last extension of the file name, in any case. P.TVRX counts as a project,
// but P.TVR.bak does not, nor does a bare TVR without a dot or a dot that belongs to a directory.
TEST(CommandLine, ProjectModeSelectedByExtension) {
  struct {
    const char *name;
    bool project;
  } cases[] = {
      {"P.TVR", true},  {"p.tvr", true},     {"P.TVRX", true}, {"dir/x.Tvr", true},
      {"P.PAS", false}, {"P.TVR.bak", false}, {"TVR", false},  {"d.tvr/P.PAS", false},
  };
  for (auto &c : cases) EXPECT_EQ(IsProjectFileName(c.name), c.project) << c.name;
}

// Gives each test its own directory, which is also the current directory passed to
// PrepareInvocation, so relative names resolve inside it.
class ProjectModeTest : public ::testing::Test {
 protected:
  Invocation Prepare(std::vector<std::string> args) { return PrepareInvocation(args, Host({}, dir.Path())); }
  testing::TempDir dir;
};

TEST_F(ProjectModeTest, ParameterBlockFromProjectFollowedByCommandLineOptions) {
  dir.Write("P.TVR",
            "[Project Files]\nPrimary=src\\main.pas\n"
            "[Directories]\nOutDir=out\\\nLibDir=lib;..\\shared\nLibSrcDir=libsrc\nIncSrcDir=inc\n"
            "[UFD]\nUFDName=forms\\main.ufd\n"
            "[Compiler Options]\nRuntimeCheck=InOut,Overflow,Stack,Range\nCondDefine=DEBUG TRACE\n"
            "[Memory Sizes]\nStack=1024\nHeap=65536\n");
  // The file was written as P.TVR, so this also checks that it is found in another case.
  Invocation inv = Prepare({"p.tvr", "-B"});
  ASSERT_EQ(inv.action, Invocation::Action::Compile) << inv.message;
  const std::string d = dir.Path();
  const std::string parent = std::filesystem::path(d).parent_path().string();
  EXPECT_EQ(std::string(inv.params.SourceFile), d + "/src/main.pas");
  EXPECT_EQ(std::string(inv.params.OutDir), d + "/out/");
  // Each part of the semicolon list is made absolute on its own, and "..\shared" resolves to the
  // parent directory.
  EXPECT_EQ(std::string(inv.params.LibDir), d + "/lib;" + parent + "/shared");
  EXPECT_EQ(std::string(inv.params.LibSrcDir), d + "/libsrc");
  EXPECT_EQ(std::string(inv.params.IncSrcDir), d + "/inc");
  // UFDDir receives only the directory part of UFDName.
  EXPECT_EQ(std::string(inv.params.UFDDir), d + "/forms");
  EXPECT_STREQ(inv.params.LibOutDir, "");
  // -M comes first, then the text built from the project, then the command line's -B. There is no
  // -I because InOut is set, and the limits and warnings add nothing as they match the compiler's
  // defaults.
  EXPECT_STREQ(inv.params.Options, "-M-OS2-O3-Q-S-R-T1-%S1024-%H65536-B");
  EXPECT_STREQ(inv.params.Defines, "$DEFINE DEBUG TRACE");
  EXPECT_EQ(inv.params.Mode, TV_MODE_EXTENDED);
  EXPECT_EQ(inv.params.Callback, &NoPrinter);
}

TEST_F(ProjectModeTest, DefaultProjectOptions) {
  dir.Write("P.TVR", "[Project Files]\nPrimary=main\n");
  Invocation inv = Prepare({"P.TVR"});
  ASSERT_EQ(inv.action, Invocation::Action::Compile) << inv.message;
  // With no RuntimeCheck key, I/O checking is off in the record, so -I appears.
  EXPECT_STREQ(inv.params.Options, "-M-OS2-O3-I-T1-%S256-%H8192");
  EXPECT_STREQ(inv.params.Defines, "");
  // An empty directory stays empty and does not become the current directory.
  EXPECT_STREQ(inv.params.OutDir, "");
  EXPECT_STREQ(inv.params.UFDDir, "");
}

TEST_F(ProjectModeTest, UnreadableProjectIsRefusedAndNotCreated) {
  Invocation inv = Prepare({"NONE.TVR", "-B"});
  EXPECT_EQ(inv.action, Invocation::Action::Refuse);
  EXPECT_EQ(inv.message, "Could not read project file: " + dir.File("NONE.TVR"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("NONE.TVR")));
}

// Three refusals in turn: no Primary key, a directory word after a project file, and a primary
// path that is too long.
TEST_F(ProjectModeTest, ProjectWithoutPrimaryOrWithStrayWordsIsRefused) {
  dir.Write("EMPTY.TVR", "[General]\nProjectName=x\n");
  Invocation inv = Prepare({"EMPTY.TVR"});
  EXPECT_EQ(inv.action, Invocation::Action::Refuse);
  EXPECT_NE(inv.message.find("no primary source file"), std::string::npos);
  dir.Write("P.TVR", "[Project Files]\nPrimary=main\n");
  inv = Prepare({"P.TVR", "MY-DIR"});
  EXPECT_EQ(inv.action, Invocation::Action::Refuse);
  EXPECT_NE(inv.message.find("MY-DIR"), std::string::npos);
  // Made absolute, a 240-character primary name no longer fits its slot.
  dir.Write("LONG.TVR", "[Project Files]\nPrimary=" + std::string(240, 'a') + "\n");
  // The name and a slash take 241 characters, so the case relies on the temporary directory's path
  // having at least 15.
  inv = Prepare({"LONG.TVR"});
  EXPECT_EQ(inv.action, Invocation::Action::Refuse);
  EXPECT_NE(inv.message.find("Primary file is too long"), std::string::npos) << inv.message;
}

}  // namespace
}  // namespace tvc
