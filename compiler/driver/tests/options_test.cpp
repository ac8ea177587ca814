/*
 * Feeds option strings to ParseOptions and checks the Settings that come back. Most cases are rows
 * of a table, each pairing a text with a lambda that holds its expectations, and one test walks
 * the table. Two further tests cover what a row cannot express: how much of the text is examined,
 * and the second argument, which supplies the defines.
 */
#include <gtest/gtest.h>

#include "driver/options.h"
#include "support/settings.h"

namespace tv {
namespace {

// The check is a plain function pointer, so a row's lambda cannot capture anything and has to
// judge by the Settings alone.
struct OptionCase {
  const char *text;
  void (*check)(const Settings &);
};

const OptionCase kCases[] = {
    {"", [](const Settings &s) {
       EXPECT_TRUE(s.optimiseAll);
       EXPECT_TRUE(s.IoChecks());
       EXPECT_FALSE(s.RangeChecks());
       EXPECT_EQ(s.target, Target::OS2);
       EXPECT_EQ(s.warningLimit, 200);
       EXPECT_EQ(s.errorLimit, 10);
       // Of warnings 1 to 7 number 1 alone starts off, so the rows below have to turn it on but
       // turn the others off.
       EXPECT_FALSE(s.Warn(1));
       for (int n = 2; n <= 7; ++n) EXPECT_TRUE(s.Warn(n));
       EXPECT_EQ(s.appType, 1);
     }},
    // Lower case acts like upper case.
    {"-o2", [](const Settings &s) {
       // Naming one partial level clears the default optimiseAll. The peephole level keeps the
       // register cache but does not share subexpressions.
       EXPECT_FALSE(s.optimiseAll);
       EXPECT_TRUE(s.peepholeOnly);
       EXPECT_TRUE(s.UsesRegisterCache());
       EXPECT_FALSE(s.SharesSubexpressions());
     }},
    // -O0 wins over -O3.
    {"-O0 -O3", [](const Settings &s) {
       EXPECT_FALSE(s.optimiseAll);
       EXPECT_FALSE(s.subexpressionsOnly);
       EXPECT_FALSE(s.peepholeOnly);
     }},
    // -O1 -O2 leaves both partial settings on.
    {"-O1 -O2", [](const Settings &s) {
       EXPECT_FALSE(s.optimiseAll);
       EXPECT_TRUE(s.subexpressionsOnly);
       EXPECT_TRUE(s.peepholeOnly);
     }},
    {"-EC1", [](const Settings &s) { EXPECT_EQ(s.errorLimit, 1); }},
    {"-WC", [](const Settings &s) { EXPECT_EQ(s.warningLimit, 200); }},
    // Only digits count: a sign is no digit, so -EC-1 keeps the limit 10.
    {"-WC5-EC-1", [](const Settings &s) {
       // The digits end at the '-' of the next option, so options can be joined without blanks.
       EXPECT_EQ(s.warningLimit, 5);
       EXPECT_EQ(s.errorLimit, 10);
     }},
    {"-WC-3 -EC7X", [](const Settings &s) {
       // No digit follows "-WC" here, so the default stays as it does for a bare "-WC". In "-EC7X"
       // the number ends at the X.
       EXPECT_EQ(s.warningLimit, 200);
       EXPECT_EQ(s.errorLimit, 7);
     }},
    // Both targets: the later row of the table (-W32) wins.
    {"-OS2 -W32", [](const Settings &s) { EXPECT_EQ(s.target, Target::Win32); }},
    {"-W95", [](const Settings &s) { EXPECT_EQ(s.target, Target::Win32); }},
    {"-A-D-L-M-B-V-C-%M", [](const Settings &s) {
       EXPECT_TRUE(s.listing);
       EXPECT_TRUE(s.DebugInfo());
       EXPECT_TRUE(s.LocalSymbols());
       EXPECT_TRUE(s.make);
       EXPECT_TRUE(s.build);
       EXPECT_TRUE(s.CompleteBoolEval());
       EXPECT_TRUE(s.sharedData);
       EXPECT_EQ(s.switches['V'], 1);
     }},
    // Substring search: the '-' of "$I-" starts "-$R+"; "$Q+" has none.
    {"-$I-$R+$Q+", [](const Settings &s) {
       EXPECT_FALSE(s.IoChecks());
       EXPECT_TRUE(s.RangeChecks());
       EXPECT_FALSE(s.OverflowChecks());
     }},
    {"-$I- -$R+ -$Q+ -$S+ -$A-", [](const Settings &s) {
       // Here each directive has its own '-', so "$Q+" now takes effect too.
       EXPECT_FALSE(s.IoChecks());
       EXPECT_TRUE(s.RangeChecks());
       EXPECT_TRUE(s.OverflowChecks());
       EXPECT_EQ(s.switches['S'], 1);
       EXPECT_FALSE(s.alignment);
     }},
    {"-T2", [](const Settings &s) { EXPECT_EQ(s.appType, 2); }},
    {"-T3", [](const Settings &s) { EXPECT_EQ(s.appType, 3); }},
    {"-$W1+-$W4-", [](const Settings &s) {
       EXPECT_TRUE(s.Warn(1));
       EXPECT_FALSE(s.Warn(4));
       EXPECT_TRUE(s.Warn(5));
     }},
    // "-$WA-" overrides single switches.
    {"-$W1+-$WA-", [](const Settings &s) {
       for (int n = 1; n <= 7; ++n) EXPECT_FALSE(s.Warn(n));
     }},
    {"-$WA+", [](const Settings &s) {
       for (int n = 1; n <= 7; ++n) EXPECT_TRUE(s.Warn(n));
     }},
    // The project builder's spellings.
    {"-OS2-O3-I-T1-%S256-%H8192", [](const Settings &s) {
       // -I turns a check off that is on by default, while -Q and -R in the next row turn theirs
       // on.
       EXPECT_FALSE(s.IoChecks());
       // Sizes are given in units of 1024 bytes: 256 means 262144.
       EXPECT_EQ(s.stackSize, 256u * 1024);
       // 8192 * 1024 is 8388608, exactly the heap floor seen in the "-%H1" row.
       EXPECT_EQ(s.heapSize, 8192u * 1024);
       EXPECT_TRUE(s.optimiseAll);
     }},
    {"-Q-S-R", [](const Settings &s) {
       EXPECT_TRUE(s.OverflowChecks());
       EXPECT_EQ(s.switches['S'], 1);
       EXPECT_TRUE(s.RangeChecks());
       EXPECT_TRUE(s.IoChecks());
     }},
    {"-%S1-%H1", [](const Settings &s) {
       EXPECT_EQ(s.stackSize, 32768u);   // floors of the M directive
       EXPECT_EQ(s.heapSize, 8388608u);
     }},
};

TEST(Options, Table) {
  for (const OptionCase &c : kCases) {
    // A failed expectation reports a place inside the lambda; the trace adds the option text that
    // led to it.
    SCOPED_TRACE(c.text);
    c.check(ParseOptions(c.text));
  }
}

TEST(Options, OnlyFirst255CharactersAreExamined) {
  // The blanks fill all 255 examined positions, so "-A" starts just behind them. Dropping two
  // blanks makes "-A" characters 254 and 255, and it is found.
  std::string text(255, ' ');
  text += "-A";
  EXPECT_FALSE(ParseOptions(text).listing);
  EXPECT_TRUE(ParseOptions(text.substr(2)).listing);
}

TEST(Options, DefineText) {
  EXPECT_EQ(ParseOptions("", "").defines, "");
  EXPECT_EQ(ParseOptions("", "$DEFINE debug").defines, "DEBUG");
  EXPECT_EQ(ParseOptions("", "$DEFINE A;b, C").defines, "A;B;C");
}

}  // namespace
}  // namespace tv
