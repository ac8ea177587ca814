// A project's settings reach the compiler: the parameter block built from
// a project file is read back by the compiler library's option parser.
#include <gtest/gtest.h>

#include "command_line.h"
#include "driver/options.h"
#include "support/settings.h"
#include "temp_dir.h"

namespace tvc {
namespace {

class ProjectSettings : public ::testing::Test {
 protected:
  // Writes the project text after a fixed primary file, prepares an invocation as the command line
  // would, and parses the resulting options and defines back into settings. Extra arguments follow
  // the project name. The primary file need not exist, since nothing is compiled here.
  tv::Settings Compile(const std::string &projectText, std::vector<std::string> extra = {}) {
    dir.Write("P.TVR", "[Project Files]\nPrimary=main.pas\n" + projectText);
    std::vector<std::string> args = {"P.TVR"};
    args.insert(args.end(), extra.begin(), extra.end());
    Invocation inv = PrepareInvocation(args, {ProcessEnvironment(), dir.Path(), nullptr});
    // Not fatal, so the parsing below still runs; the message tells why preparation failed.
    EXPECT_EQ(inv.action, Invocation::Action::Compile) << inv.message;
    return tv::ParseOptions(inv.params.Options, inv.params.Defines);
  }
  testing::TempDir dir;
};

TEST_F(ProjectSettings, DefaultProject) {
  tv::Settings s = Compile("");
  EXPECT_TRUE(s.make);
  EXPECT_FALSE(s.build);
  EXPECT_FALSE(s.IoChecks());  // a project without the InOut check turns it off
  EXPECT_FALSE(s.OverflowChecks());
  EXPECT_FALSE(s.RangeChecks());
  EXPECT_EQ(s.switches['S'], 0);
  EXPECT_EQ(s.target, tv::Target::OS2);
  EXPECT_EQ(s.appType, 1);
  EXPECT_EQ(s.warningLimit, 200);
  EXPECT_EQ(s.errorLimit, 10);
  EXPECT_EQ(s.defines, "");
}

TEST_F(ProjectSettings, ChecksDefinesLimitsAndSizesTakeEffect) {
  // The sizes are compared with a default project at the end, which avoids tying the test to the
  // parser's units.
  tv::Settings base = Compile("");
  tv::Settings s = Compile(
      "[Compiler Options]\nRuntimeCheck=InOut Overflow Stack Range\nCondDefine=Debug;Trace\n"
      "Platform=Win32\nSyntax=CompleteBoolEval\n"
      "[Compiler Warnings]\nWarnings=W1,W2,W4,W5,W6,W7\nMaxWarnings=5\nMaxErrors=3\n"
      "[Linker Options]\nLinkerTarget=Window\n[Debugger Options]\nDebugInfo=LineNumbers\n"
      "[Memory Sizes]\nStack=1024\nHeap=65536\n",
      {"-B"});
  // The build flag is requested by the extra -B argument, not by a key in the project text.
  EXPECT_TRUE(s.build);
  EXPECT_TRUE(s.IoChecks());
  EXPECT_TRUE(s.OverflowChecks());
  EXPECT_TRUE(s.RangeChecks());
  EXPECT_EQ(s.switches['S'], 1);
  EXPECT_TRUE(s.CompleteBoolEval());
  EXPECT_EQ(s.target, tv::Target::Win32);
  EXPECT_EQ(s.appType, 2);
  EXPECT_TRUE(s.DebugInfo());
  EXPECT_TRUE(s.Warn(1));
  // W3 is the one default warning left out of the list, so it must arrive switched off, while W1,
  // off by default, arrives switched on.
  EXPECT_FALSE(s.Warn(3));
  EXPECT_TRUE(s.Warn(2));
  EXPECT_EQ(s.warningLimit, 5);
  EXPECT_EQ(s.errorLimit, 3);
  // The names were written as Debug;Trace and arrive in upper case.
  EXPECT_EQ(s.defines, "DEBUG;TRACE");
  EXPECT_GT(s.stackSize, base.stackSize);
  EXPECT_GT(s.heapSize, base.heapSize);
}

}  // namespace
}  // namespace tvc
