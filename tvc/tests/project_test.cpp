/*
 * Checks the way from a project file to a usable record: defaults first, then the keys found in
 * the INI text, then the expansion of paths. Reading changes only what the text names, so a record
 * must be given its defaults beforehand, which the Defaults helper does. The path tests replace
 * the environment and working directory with fixed values, except for one test that looks at the
 * real process environment.
 */
#include "project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/hostpath.h"
#include "temp_dir.h"

namespace tvc {
namespace {

TProjectRec Defaults() {
  TProjectRec rec;
  SetProjectDefaults(rec);
  return rec;
}

// The record is taken by value, so a case can start from a prepared state without altering it for
// others.
TProjectRec Read(const std::string &text, TProjectRec rec = Defaults()) {
  ReadProjectIni(rec, IniText::Parse(text));
  return rec;
}

TEST(ProjectDefaults, KeyTableDefaults) {
  TProjectRec r = Defaults();
  EXPECT_EQ(r.ProjectType, 0);
  EXPECT_EQ(r.Platform, 0);
  EXPECT_EQ(r.Optimize, 3u);
  EXPECT_EQ(r.RuntimeCheck, 0u);
  // 0x7E sets bits 1 to 6, which are the warnings W2 to W7; W1 stays off.
  EXPECT_EQ(r.Warnings, 0x7Eu);
  EXPECT_EQ(r.MaxWarnings, 200);
  EXPECT_EQ(r.MaxErrors, 10);
  EXPECT_EQ(r.LinkerTarget, 0);
  EXPECT_EQ(r.CurrentLanguage, "Default");
  EXPECT_EQ(r.Heap, 8192u);
  EXPECT_EQ(r.Stack, 256u);
  EXPECT_TRUE(r.EvalHints);
  EXPECT_EQ(r.RTLExceptions, 0x3FFFFFFFu);
  EXPECT_EQ(r.UMCLExceptions, 0x3FFFFFu);
  EXPECT_EQ(r.Palette, 5u);
  EXPECT_EQ(r.QuickbarWidth, 240);
  EXPECT_EQ(r.MsgViewHeight, 100);
  EXPECT_FALSE(r.MsgViewVisible);
  EXPECT_TRUE(r.StatusbarVisible);
  EXPECT_EQ(r.DetailWindowWidth, 250);
  EXPECT_EQ(r.DumpNoteBookHeight, 130);
  EXPECT_EQ(r.RegisterNoteBookWidth, 150);
  EXPECT_EQ(r.FormListSize, 175);
  EXPECT_TRUE(r.Primary.empty());
  EXPECT_TRUE(r.CondDefine.empty());
}

TEST(ProjectDefaults, WindowLayout) {
  ScreenMeasures s;  // 1024 x 768
  TProjectRec r;
  SetProjectDefaults(r, s);
  // The main window's height comes from the measures themselves, so the expectations below follow
  // it instead of repeating a number.
  const int M = s.MainHeight();
  EXPECT_EQ(r.ScreenWidth, 1024);
  EXPECT_EQ(r.ScreenHeight, 768);
  struct {
    int index, left, bottom, width, height;
    bool visible;
  } want[] = {
      {0, 0, 768 - M, 1024, M, true},
      {1, 256, 768 - M - 384, 512, 384, true},
      {2, 0, 768 - M - 384, 256, 384, false},
      {3, (1024 - 230) / 2, (768 - 330) / 2, 230, 330, false},
      {5, (1024 - 600) / 2, (768 - 350) / 2, 600, 350, false},
      {8, 0, 0, 0, 0, false},
      {10, (1024 - 350) / 2, (768 - 250) / 2, 350, 250, false},
  };
  // Bottom is counted upward from the lower screen edge: window 0 has its bottom at 768 - M and
  // height M, so it touches the top. Window 1 ends right below it, since 768 - M - 384 plus its
  // height of 384 is 768 - M. Centred windows halve the remaining space, as in (1024 - 230) / 2 =
  // 397.
  for (auto &w : want) {
    const TProjectWindowRec &got = r.Windows[w.index];
    EXPECT_EQ(got.Left, w.left) << w.index;
    EXPECT_EQ(got.Bottom, w.bottom) << w.index;
    EXPECT_EQ(got.Width, w.width) << w.index;
    EXPECT_EQ(got.Height, w.height) << w.index;
    EXPECT_EQ(got.Visible, w.visible) << w.index;
  }
}

// A match needs a boundary on both sides. Letters, digits, the underscore and the high bytes
// tested here all join a word, while a comma, blank or bracket ends it. Case is ignored.
TEST(ContainsWord, WholeWordsOnlyFirstOccurrence) {
  struct {
    const char *text, *word;
    bool want;
  } cases[] = {
      {"NonVisual", "Visual", false},
      {"NonVisual", "NonVisual", true},
      {"visual", "VISUAL", true},
      {"W1,WAll", "W1", true},
      {"W1,WAll", "WALL", true},
      {"W12", "W1", false},
      {"VisualX, Visual", "Visual", false},  // the first occurrence decides
      {"Win32 OS/2", "OS/2", true},
      {"A_Range", "Range", false},
      {"\x81Range", "Range", false},  // a national letter joins the word
      {"Range\xE1", "Range", false},
      {"(Range)", "Range", true},
      {"", "Range", false},
  };
  for (auto &c : cases) EXPECT_EQ(ContainsWord(c.text, c.word), c.want) << c.text << " / " << c.word;
}

// A key with a single choice tries its known words in table order, so for "Win32 OS/2" the later
// entry Win32 wins whatever the order in the text. A list key clears its own bits and then sets
// one for each word found: W1,WAll gives 0x01 + 0x80 = 0x81.
TEST(ReadProject, KeyEdgeCases) {
  using Check = std::function<void(const TProjectRec &)>;
  // Starts with all checks on; from the default of 0, clearing the bits and keeping them would
  // look the same.
  TProjectRec allChecks = Defaults();
  allChecks.RuntimeCheck = 0xF;
  // Starts at 1 because a wrongly accepted Visual would set 0, which the default record already
  // holds.
  TProjectRec nonVisual = Defaults();
  nonVisual.ProjectType = 1;
  TProjectRec fullPalette = Defaults();
  fullPalette.Palette = 7;
  struct {
    const char *name;
    TProjectRec start;
    std::string text;
    Check check;
  } cases[] = {
      {"NonVisual is not Visual", Defaults(), "[General]\nProjectType=NonVisual\n",
       [](auto &r) { EXPECT_EQ(r.ProjectType, 1); }},
      {"last word in table order wins", Defaults(), "[Compiler Options]\nPlatform=Win32 OS/2\n",
       [](auto &r) { EXPECT_EQ(r.Platform, 1); }},
      {"unknown word keeps value", Defaults(), "[Compiler Options]\nPlatform=Linux\n",
       [](auto &r) { EXPECT_EQ(r.Platform, 0); }},
      {"empty list clears its bits", allChecks, "[Compiler Options]\nRuntimeCheck=\n",
       [](auto &r) { EXPECT_EQ(r.RuntimeCheck, 0u); }},
      {"missing list keeps its bits", allChecks, "[Compiler Options]\n",
       [](auto &r) { EXPECT_EQ(r.RuntimeCheck, 0xFu); }},
      {"list words", Defaults(), "[Compiler Options]\nRuntimeCheck=Overflow, Range\n",
       [](auto &r) { EXPECT_EQ(r.RuntimeCheck, kCheckOverflow | kCheckRange); }},
      {"OptimizePeephole gives 2", Defaults(), "[Compiler Options]\nOptimize=OptimizePeephole\n",
       [](auto &r) { EXPECT_EQ(r.Optimize, 2u); }},
      {"? keeps the value", Defaults(), "[Compiler Options]\nOptimize=?\n",
       [](auto &r) { EXPECT_EQ(r.Optimize, 3u); }},
      {"W1,WAll", Defaults(), "[Compiler Warnings]\nWarnings=W1,WAll\n",
       [](auto &r) { EXPECT_EQ(r.Warnings, 0x81u); }},
      {"first occurrence decides", nonVisual, "[General]\nProjectType=VisualX, Visual\n",
       [](auto &r) { EXPECT_EQ(r.ProjectType, 1); }},
      {"palette cleared first", fullPalette, "[MainForm]\nPalette=Quickbar\n",
       [](auto &r) { EXPECT_EQ(r.Palette, kPaletteQuickbar); }},
      {"names in other case; main windows stay visible", Defaults(),
       "[mainform]\nvisible=False\nleft=7\n[code editor]\nVISIBLE=false\n[cpu window]\nVisible=True\n",
       [](auto &r) {
         // Visible=False is ignored for the first two windows, although other keys of the same
         // section, such as Left, are taken.
         EXPECT_TRUE(r.Windows[0].Visible);
         EXPECT_EQ(r.Windows[0].Left, 7);
         EXPECT_TRUE(r.Windows[1].Visible);
         // Window 8 is hidden by default, so this shows that the key does work for other windows.
         EXPECT_TRUE(r.Windows[8].Visible);
       }},
      {"not a number keeps default", Defaults(), "[Memory Sizes]\nHeap=lots\nStack=1024\n",
       [](auto &r) {
         // Text that is no number leaves the default in place without stopping the keys after it.
         EXPECT_EQ(r.Heap, 8192u);
         EXPECT_EQ(r.Stack, 1024u);
       }},
      {"strings, limits, defines", Defaults(),
       "[General]\nProjectName=MyProj\n[Project Files]\nPrimary=src\\main.pas\nPrimary=other.pas\n"
       "[Compiler Options]\nCondDefine=DEBUG;TRACE\n[Compiler Warnings]\nMaxWarnings=5\nMaxErrors=-1\n"
       "[Linker Options]\nLinkerTarget=Window\nDataSegment=SingleShared\n"
       "[Debugger Options]\nDebugInfo=LineNumbers LocalSymbols\nEvalHints=False\n"
       "[Directories]\nOutDir=out\nLibDir=lib1;lib2\n",
       [](auto &r) {
         // The project name is converted to upper case; the primary path keeps its case and
         // backslash.
         EXPECT_EQ(r.ProjectName, "MYPROJ");
         // Of two Primary keys the first one counts.
         EXPECT_EQ(r.Primary, "src\\main.pas");
         EXPECT_EQ(r.CondDefine, "DEBUG;TRACE");
         EXPECT_EQ(r.MaxWarnings, 5);
         EXPECT_EQ(r.MaxErrors, -1);
         EXPECT_EQ(r.LinkerTarget, 2);
         EXPECT_EQ(r.DataSegment, 1);
         EXPECT_EQ(r.DebugInfo, kDebugLineNumbers | kDebugLocalSymbols);
         EXPECT_FALSE(r.EvalHints);
         EXPECT_EQ(r.OutDir, "out");
         EXPECT_EQ(r.LibDir, "lib1;lib2");
       }},
      {"no primary file", Defaults(), "[Project Files]\n", [](auto &r) { EXPECT_EQ(r.Primary, ""); }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.check(Read(c.text, c.start));
  }
}

TEST(ReadProject, MissingOrUnreadableFileFailsAndIsNotCreated) {
  testing::TempDir dir;
  TProjectRec rec = Defaults();
  std::string missing = dir.File("P.TVR");
  EXPECT_FALSE(ReadProjectFile(rec, missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A directory of that name exists but cannot be read as a file, so it has to fail like a missing
  // one.
  std::filesystem::create_directory(dir.File("D.TVR"));
  EXPECT_FALSE(ReadProjectFile(rec, dir.File("D.TVR")));
}

TEST(ReadProject, FoundInAnyCaseAndLeftUnchanged) {
  testing::TempDir dir;
  std::string text = "; comment\n[Project Files]\nPrimary=main.pas\n";
  // Stored in lower case and requested in upper case, as happens with names from a system that
  // ignores case.
  std::string path = dir.Write("p.tvr", text);
  TProjectRec rec = Defaults();
  ASSERT_TRUE(ReadProjectFile(rec, dir.File("P.TVR")));
  EXPECT_EQ(rec.Primary, "main.pas");
  std::string back;
  ASSERT_TRUE(tv::hostpath::ReadFile(path, back));
  EXPECT_EQ(back, text);
}

// The lookup holds its own copy of the map, so it stays valid after the argument is gone. An
// absent name gives nullopt, which differs from a variable set to an empty string.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const std::string &name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The text is scanned once from left to right, and scanning goes on behind an inserted value. In
// %P%\%HOME% the value 100% therefore cannot pair its percent sign with the one that opens %HOME%.
TEST(ExpandEnvVars, References) {
  EnvLookup env = FakeEnv({{"HOME", "C:\\U"}, {"P", "100%"}, {"Q", "%HOME%"}, {"E", ""}, {"A", "x"}});
  struct {
    const char *in, *out;
  } cases[] = {
      {"%HOME%\\SRC", "C:\\U\\SRC"},
      {"%NOPE%\\SRC", "%NOPE%\\SRC"},
      {"%%HOME%", "%%HOME%"},            // an empty name ends the expansion
      {"%P%\\%HOME%", "100%\\C:\\U"},     // a value's '%' is kept literally
      {"%Q%", "%HOME%"},                  // and never expanded again
      {"%E%x", "%E%x"},                   // an empty value counts as undefined
      {"%A%%A%", "xx"},
      {"50%", "50%"},
      {"", ""},
  };
  for (auto &c : cases) EXPECT_EQ(ExpandEnvVars(c.in, env), c.out) << c.in;
}

// A name is looked up in upper case first and then as written, so with both variables set the
// upper-case one wins.
TEST(ExpandEnvVars, ProcessEnvironmentTriesUpperCaseFirst) {
  setenv("TVC_TEST_VAR", "upper", 1);
  setenv("tvc_test_var", "lower", 1);
  setenv("Tvc_Mixed_Only", "mixed", 1);
  EnvLookup env = ProcessEnvironment();
  EXPECT_EQ(ExpandEnvVars("%tvc_test_var%", env), "upper");
  EXPECT_EQ(ExpandEnvVars("%Tvc_Mixed_Only%", env), "mixed");
  // The environment is shared by the whole process; later tests must not see these variables.
  unsetenv("TVC_TEST_VAR");
  unsetenv("tvc_test_var");
  unsetenv("Tvc_Mixed_Only");
}

// Drive letters are dropped, backslashes become slashes, and each part of a list separated by
// semicolons is resolved on its own. Going above the root stays at the root. Only whole . and ..
// components are special, so ..ABC is an ordinary name.
TEST(ExpandPath, AbsoluteForms) {
  const char *cwd = "/work/sub";
  struct {
    const char *in, *out;
  } cases[] = {
      {"..\\X", "/work/X"},
      {"..\\..\\..", "/"},
      {".\\A\\.\\B", "/work/sub/A/B"},
      {"\\TOOLS", "/TOOLS"},
      {"C:\\TOOLS", "/TOOLS"},
      {"A/B", "/work/sub/A/B"},
      {"A\\", "/work/sub/A/"},
      {"..ABC", "/work/sub/..ABC"},
      {".X", "/work/sub/.X"},
      {".", "/work/sub"},
      {"A;..\\B", "/work/sub/A;/work/B"},
      {"C:\\P;Q", "/P;/work/sub/Q"},
      {"..;B", "/work;/work/sub/B"},
  };
  for (auto &c : cases) EXPECT_EQ(ExpandPath(c.in, cwd), c.out) << c.in;
  // With the root as working directory the joining slash must not be doubled.
  EXPECT_EQ(ExpandPath("x", "/"), "/x");
}

// Variables have to be expanded first: %HOME%\SRC becomes C:\U\SRC, which is already absolute and
// gives /U/SRC. An undefined reference stays as text and counts as a relative name. An empty path
// means unset and must not turn into the working directory.
TEST(ExpandProjectPath, EmptyStaysEmptyOtherwiseExpandedThenAbsolute) {
  EnvLookup env = FakeEnv({{"HOME", "C:\\U"}});
  EXPECT_EQ(ExpandProjectPath("", env, "/w"), "");
  EXPECT_EQ(ExpandProjectPath("%HOME%\\SRC", env, "/w"), "/U/SRC");
  EXPECT_EQ(ExpandProjectPath("%NONE%\\SRC", env, "/w"), "/w/%NONE%/SRC");
}

}  // namespace
}  // namespace tvc
