// Every System label of the run-time contract, which generated code calls
// or addresses, is defined by unit System in its OS/2 and in its Win32
// unit file, as a routine or data label or as a variable as the contract
// says: a program whose code names one that System lacks would not link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "codegen/emit/runtime_contract.h"
#include "system_unit.h"
#include "units/link_section.h"
#include "units/unit_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::unit;

void Ignore(const char *, const char *, int32_t, int32_t, int32_t) {}

// Labels the contract names for the Win32 target only.
const std::set<std::string> kWin32Only = {"SYSTEM.NEWEXCEPTIONFILTER", "SYSTEM.RELEASEEXCEPTIONFILTER"};
// Labels System does not define yet.
const std::set<std::string> kNotYetDefined = {};

struct DefinedNames {
  std::set<std::string> labels;
  std::set<std::string> variables;
};

DefinedNames ReadDefinedNames(const fs::path &file, tv::Target target) {
  std::vector<uint8_t> image;
  EXPECT_TRUE(ReadFilePrefix(file.string(), size_t(1) << 30, image)) << file;
  ParsedUnitFile f = ParseUnitFile(image, target);
  LinkSectionData d =
      ParseLinkSection(image.data() + f.header.LinkPos, image.size() - f.header.LinkPos, f.header, target, false);
  DefinedNames names;
  for (const StoredLabel &l : d.labels)
    if (l.entry == LinkEntry::kOwn) names.labels.insert(l.name);
  for (const auto *list : {&d.uninitSymbols, &d.initSymbols})
    for (const StoredSymbol &s : *list)
      if (s.entry == LinkEntry::kOwn) names.variables.insert(s.name);
  return names;
}

class RuntimeLabelsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    win32 = GetParam();
    dir = fs::temp_directory_path() / ("tvlabels-" + std::to_string(getpid()) + (win32 ? "-w32" : ""));
    fs::remove_all(dir);
    ASSERT_TRUE(testunits::BuildSystemUnit(dir, Ignore, win32 ? "-W32" : ""));
    names = ReadDefinedNames(dir / (win32 ? "System.TVW" : "System.TVU"), win32 ? tv::Target::Win32 : tv::Target::OS2);
  }
  void TearDown() override { fs::remove_all(dir); }

  bool Defined(const tv::RuntimeEntry &e) const {
    const std::set<std::string> &where = e.kind == tv::rkVariable ? names.variables : names.labels;
    return where.count(e.name) != 0;
  }

  bool win32 = false;
  fs::path dir;
  DefinedNames names;
};

TEST_P(RuntimeLabelsTest, EveryContractLabelIsDefinedBySystem) {
  int checked = 0;
  for (const tv::RuntimeEntry &e : tv::RuntimeContract()) {
    std::string name = e.name;
    if (name.rfind("SYSTEM.", 0) != 0) continue;
    SCOPED_TRACE(name);
    // The exceptions stay true: once System defines such a label, its
    // entry here goes.
    bool expected = !kNotYetDefined.count(name) && (win32 || !kWin32Only.count(name));
    EXPECT_EQ(Defined(e), expected) << (expected ? "missing from System" : "now defined: drop it from the exceptions");
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, RuntimeLabelsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &p) { return p.param ? "Win32" : "OS2"; });

}  // namespace
