// Golden -A listings of the code generator: each fixture is a small
// program, unit or library showing one edge case; its listing must equal
// the stored .asm file and match its own bytes as the disassembler reads
// them.  TV_UPDATE_GOLDEN=1 rewrites the stored listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "codegen/tests/gen_harness.h"

namespace tv::test {
namespace {

std::string FixturePath(const std::string &name) {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "gen" / name).string();
}

std::string ReadText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Label serials count every declaration before them, unit System's too, so
// they move whenever System grows: compare them by order of first use
// (STATICLINK.C!583 and STATICLINK.C!483 both read as STATICLINK.C!#1);
// a managed-type label's serial is dropped.
std::string WithoutSerials(const std::string &text) {
  static const std::regex kSerial("!O?([0-9]+)");
  std::map<std::string, int> order;
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kSerial), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    auto [slot, added] = order.emplace((*it)[1].str(), int(order.size()) + 1);
    out += "!#" + std::to_string(slot->second);
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  // Managed-type labels end in the type's serial (!T!TREC613).
  static const std::regex kTypeSerial("(!T![A-Z_?0-9]*[A-Z_?])[0-9]+");
  return std::regex_replace(out, kTypeSerial, "$1#");
}

struct Golden {
  const char *name;     // fixtures/gen/<name>.pas and .asm
  const char *options;  // beside -A
};

// One row per edge case; the fixture's first comment says what it shows.
const Golden kGolden[] = {
    {"frame_small", ""},        {"frame_large", ""},      {"open_array_copy", ""},
    {"value_param_copy", ""},   {"compare_mirror", ""},   {"products", ""},
    {"division", ""},           {"for_tails", ""},        {"case_forms", ""},
    {"case_extremes", ""},      {"static_link", ""},      {"conventions", ""},
    {"virtual_calls", ""},      {"ctor_dtor", ""},        {"startup_program", ""},
    {"startup_unit", ""},       {"startup_library", ""},  {"bool_eval", ""},
    {"io_check", ""},           {"checks", ""},           {"shared_nodes", "-O3"},
    {"std_routines", ""},       {"string_concat", ""},    {"string_compare", ""},
    {"string_mixed", ""},       {"set_in", ""},           {"set_ops", ""},
    {"open_array_ctor", ""},    {"variant_assign", ""},   {"float_ops", ""},
    {"float_spill", ""},        {"float_std", ""},
    {"ansi_strings", ""},       {"managed_copy", ""},     {"exception_frames", ""},
};

class GoldenListing : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenListing, MatchesStoredListingAndBytes) {
  const Golden &g = GetParam();
  std::string source = ReadText(FixturePath(std::string(g.name) + ".pas"));
  ASSERT_FALSE(source.empty()) << g.name;
  std::string file = std::string(g.name) + ".PAS";
  for (char &c : file) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto run = Generate(file, source, g.options);
  ASSERT_EQ(run->fatal, "") << g.name;
  std::string listing = run->ListingText();
  std::string goldenPath = FixturePath(std::string(g.name) + ".asm");
  if (std::getenv("TV_UPDATE_GOLDEN")) {
    std::ofstream(goldenPath, std::ios::binary) << listing;
  }
  EXPECT_EQ(WithoutSerials(listing), WithoutSerials(ReadText(goldenPath))) << g.name;
  std::vector<std::string> faults = CheckListing(*run);
  EXPECT_TRUE(faults.empty()) << g.name << ": " << faults.size() << " faults, first: " << (faults.empty() ? "" : faults[0]);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenListing, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// A construct the generators cannot make (here an ASM statement with no
// assembler attached) ends the file with internal error 256, never with
// a file quietly left without code.
TEST(GenErrors, MissingPartIsInternalError256) {
  auto run = Generate("NOASM.PAS", "program NoAsm;\nbegin\n  asm\n    nop\n  end;\nend.\n");
  EXPECT_EQ(run->fatal.rfind("256 ", 0), 0u) << run->fatal;
  EXPECT_NE(run->fatal.find("no inline assembler"), std::string::npos) << run->fatal;
}

}  // namespace
}  // namespace tv::test
