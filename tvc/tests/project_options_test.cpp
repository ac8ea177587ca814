/*
 * Checks how a project record is turned into the option and define strings for the compiler. Each
 * case starts from the defaults, changes a few fields and compares the whole string, so the order
 * of the options is fixed as well as their presence. Values at their default mostly leave no
 * trace, apart from the sizes, platform, optimization and target.
 */
#include "project_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace tvc {
namespace {

// Warning bit n stands for W(n+1), and only differences from the default 0x7E are written. 0x7B
// has bit 0 set and bit 2 clear, which gives $W1+ and $W3-. Bit 7 (all) and bit 8 (none) override
// the single bits, and all beats none: 0x181 gives just $WA+.
TEST(ProjectOptions, OptionTextEdgeCases) {
  using Change = std::function<void(TProjectRec &)>;
  // Note the opposite sense of the checks: -I appears while the I/O bit is clear, but -Q, -S and
  // -R appear when their bits are set.
  const std::string base = "-OS2-O3-I-T1-%S256-%H8192";
  struct {
    const char *name;
    Change change;
    std::string want;
  } cases[] = {
      {"defaults", [](auto &) {}, "-OS2-O3-I-T1-%S256-%H8192"},
      {"default warnings emit nothing", [](auto &r) { r.Warnings = 0x7E; }, base},
      {"no warnings at all", [](auto &r) { r.Warnings = 0; },
       "-OS2-O3-I-$W2--$W3--$W4--$W5--$W6--$W7--T1-%S256-%H8192"},
      {"all wins over none and singles", [](auto &r) { r.Warnings = 0x181; }, "-OS2-O3-I-$WA+-T1-%S256-%H8192"},
      {"none", [](auto &r) { r.Warnings = 0x17E; }, "-OS2-O3-I-$WA--T1-%S256-%H8192"},
      {"W1 on, W3 off", [](auto &r) { r.Warnings = 0x7B; }, "-OS2-O3-I-$W1+-$W3--T1-%S256-%H8192"},
      {"stack 256", [](auto &r) { r.Stack = 256; }, base},
      {"stack 0 is raised", [](auto &r) { r.Stack = 0; }, base},
      {"stack 300", [](auto &r) { r.Stack = 300; }, "-OS2-O3-I-T1-%S300-%H8192"},
      {"heap 65536", [](auto &r) { r.Heap = 65536; }, "-OS2-O3-I-T1-%S256-%H65536"},
      {"heap compared unsigned", [](auto &r) { r.Heap = 0xFFFFFFFF; }, "-OS2-O3-I-T1-%S256-%H4294967295"},
      {"MaxWarnings 200", [](auto &r) { r.MaxWarnings = 200; }, base},
      {"MaxWarnings 5", [](auto &r) { r.MaxWarnings = 5; }, "-OS2-O3-I-WC5-T1-%S256-%H8192"},
      {"MaxErrors -1", [](auto &r) { r.MaxErrors = -1; }, "-OS2-O3-I-EC-1-T1-%S256-%H8192"},
      {"Win32", [](auto &r) { r.Platform = 1; }, "-W95-O3-I-T1-%S256-%H8192"},
      {"unknown platform", [](auto &r) { r.Platform = 7; }, "-O3-I-T1-%S256-%H8192"},
      {"code and syntax", [](auto &r) { r.CodeGeneration = 3; r.Syntax = 3; }, "-OS2-A-Z-V-C-O3-I-T1-%S256-%H8192"},
      {"optimize 0", [](auto &r) { r.Optimize = 0; }, "-OS2-O0-I-T1-%S256-%H8192"},
      {"optimize 1", [](auto &r) { r.Optimize = 1; }, "-OS2-O1-I-T1-%S256-%H8192"},
      {"optimize 2", [](auto &r) { r.Optimize = 2; }, "-OS2-O2-I-T1-%S256-%H8192"},
      {"all run-time checks", [](auto &r) { r.RuntimeCheck = 0xF; }, "-OS2-O3-Q-S-R-T1-%S256-%H8192"},
      {"I/O check only", [](auto &r) { r.RuntimeCheck = kCheckInOut; }, "-OS2-O3-T1-%S256-%H8192"},
      {"shared data, window target, debug", [](auto &r) { r.DataSegment = 1; r.LinkerTarget = 2; r.DebugInfo = 3; },
       "-OS2-O3-I-%M-T2-D-L-%S256-%H8192"},
      {"full screen", [](auto &r) { r.LinkerTarget = 1; }, "-OS2-O3-I-T3-%S256-%H8192"},
      {"unknown target", [](auto &r) { r.LinkerTarget = 9; }, "-OS2-O3-I-%S256-%H8192"},
  };
  for (auto &c : cases) {
    TProjectRec rec;
    // A fresh record for each case keeps one change from leaking into the next.
    SetProjectDefaults(rec);
    c.change(rec);
    EXPECT_EQ(BuildOptionString(rec), c.want) << c.name;
  }
}

TEST(ProjectOptions, DefineText) {
  struct {
    const char *condDefine, *want;
  } cases[] = {{"", ""}, {"DEBUG", "$DEFINE DEBUG"}, {"A;B C", "$DEFINE A;B C"}};
  for (auto &c : cases) {
    TProjectRec rec;
    SetProjectDefaults(rec);
    // The list goes behind a single $DEFINE unsplit, separators included; an empty list yields no
    // directive at all.
    rec.CondDefine = c.condDefine;
    EXPECT_EQ(BuildDefineString(rec), c.want) << c.condDefine;
  }
}

}  // namespace
}  // namespace tvc
