// The components a unit exports to the development environment's palette
// travel in its unit file: each class with its page, the last exported
// first, and a flag for a unit that exports experts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "system_unit.h"
#include "tvdll20.h"
#include "units/link_section.h"
#include "units/unit_file.h"

namespace {

namespace fs = std::filesystem;
using tv::unit::LinkSectionData;

// The messages gather in a global because Collect is a plain function that gets no pointer to the
// fixture; a failing check prints them.
std::string g_log;
void Collect(const char *text, const char *, int32_t kind, int32_t, int32_t) {
  // Progress messages are dropped, so the log holds one "kind:text" line for each other message.
  if (kind != TV_MSG_PROGRESS) g_log += std::to_string(kind) + ":" + text + "\n";
}

class ComponentRegistrations : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs apart; a leftover directory of the
    // same name is removed first.
    dir = fs::temp_directory_path() / ("tvreg-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Collect)) << g_log;
    // The messages from building System are dropped, so a later failure shows only those of the
    // test's own compilations.
    g_log.clear();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Compiles `text` as <name>.pas and reads back the link section of the
  // unit file it wrote.
  LinkSectionData CompileUnit(const std::string &name, const std::string &text) {
    // The temporary stream is closed at the end of this statement, so the source is complete on
    // disk before the compiler opens it.
    std::ofstream(dir / (name + ".pas"), std::ios::binary) << text;
    InvokeParamRecord p{};
    snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (dir / (name + ".pas")).c_str());
    snprintf(p.OutDir, sizeof p.OutDir, "%s", dir.c_str());
    // The test's own directory is searched besides rtl, so a unit compiled earlier in the same
    // test can be used by a later one.
    snprintf(p.LibDir, sizeof p.LibDir, "%s;%s/rtl", dir.c_str(), dir.c_str());
    p.Mode = TV_MODE_EXTENDED;
    p.Callback = Collect;
    InvokeResultRecord r{};
    InvokeTVC(&p, &r);
    TvFreeNames(r.Names);
    std::ifstream in(dir / (name + ".TVU"), std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.empty()) {
      // An ASSERT macro cannot be used in a function that returns a value, so the failure is
      // recorded and an empty section returned; the caller's comparison still runs.
      ADD_FAILURE() << "no unit file for " << name << "\n" << g_log;
      return {};
    }
    tv::unit::ParsedUnitFile f = tv::unit::ParseUnitFile(image, tv::Target::OS2);
    // The link section is taken as everything from LinkPos to the end of the image.
    return tv::unit::ParseLinkSection(image.data() + f.header.LinkPos, image.size() - f.header.LinkPos, f.header,
                                      tv::Target::OS2, false);
  }

  static std::string Listed(const LinkSectionData &d) {
    // The order of the registrations is kept, so a comparison with this text checks their order
    // too: two entries give "TLed on Other;TGauge on Samples;".
    std::string out = d.expert ? "expert;" : "";
    for (const auto &r : d.registrations) out += r.className + " on " + r.page + ";";
    return out;
  }

  fs::path dir;
};

TEST_F(ComponentRegistrations, ClassesOnTwoPagesNewestFirst) {
  LinkSectionData d = CompileUnit("Gauges",
                                  "unit Gauges;\ninterface\ntype\n  TGauge = class end;\n  TdialGauge = class(TGauge) end;\n"
                                  "  TLed = class end;\n  THelper = class end;\nimplementation\n"
                                  "const OtherPage = 'Other';\n"
                                  "exports TGauge, 'Samples', '', TdialGauge, 'Samples', '', TLed, OtherPage, '';\n"
                                  "end.\n");
  // The exports come back in reverse, TLed's page is the value of the constant OtherPage, and
  // THelper is absent because it is not exported.
  EXPECT_EQ(Listed(d), "TLed on Other;TdialGauge on Samples;TGauge on Samples;") << g_log;
}

TEST_F(ComponentRegistrations, UnitsWithoutComponents) {
  struct Case {
    const char *name, *source, *listed;
  } cases[] = {
      {"Plain", "unit Plain;\ninterface\ntype TThing = class end;\nimplementation\nend.\n", ""},
      {"Experts",
       "unit Experts;\ninterface\ntype\n  TIExpert = class end;\n  TMyExpert = class(TIExpert) end;\n"
       "implementation\nexports TMyExpert;\nend.\n",
       "expert;"},
  };
  // A class exported without a page, like TMyExpert, sets only the flag and adds no registration.
  for (const Case &c : cases) {
    g_log.clear();
    EXPECT_EQ(Listed(CompileUnit(c.name, c.source)), c.listed) << c.name << "\n" << g_log;
  }
}

// A component of another unit is registered by the unit that exports it,
// under the name its own unit declared.
TEST_F(ComponentRegistrations, ClassOfAUsedUnit) {
  // Base has to be compiled first, since Palette reads its unit file; if none is written,
  // CompileUnit itself records the failure.
  CompileUnit("Base", "unit Base;\ninterface\ntype TBaseGauge = class end;\nimplementation\nend.\n");
  g_log.clear();
  LinkSectionData d = CompileUnit(
      "Palette", "unit Palette;\ninterface\nuses Base;\nimplementation\nexports TBaseGauge, 'Extra', '';\nend.\n");
  EXPECT_EQ(Listed(d), "TBaseGauge on Extra;") << g_log;
}

}  // namespace
