// Golden -A listings of the code generator: each fixture is a small
// program, unit or library showing one edge case; the part of its listing
// under test must equal the stored .asm file, and the whole listing must
// match its own bytes as the disassembler reads them.  TV_UPDATE_GOLDEN=1
// rewrites the stored listings.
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

// What a golden listing holds: the fixture's own code (its routines, and
// the main body's frame and statements, the program's start-up and exit
// sequence left out: startup_program shows them), or the whole module
// (the start-up fixtures).
enum class Shown { OwnCode, WholeModule };

struct Golden {
  const char *name;     // fixtures/gen/<name>.pas and .asm
  const char *options;  // beside -A
  Shown shown = Shown::OwnCode;
};

// One row per edge case; the fixture's first comment says what it shows.
const Golden kGolden[] = {
    {"frame_small", ""},        {"frame_large", ""},      {"open_array_copy", ""},
    {"value_param_copy", ""},   {"compare_mirror", ""},   {"products", ""},
    {"division", ""},           {"for_tails", ""},        {"case_forms", ""},
    {"case_extremes", ""},      {"static_link", ""},      {"conventions", ""},
    {"virtual_calls", ""},      {"ctor_dtor", ""},        {"startup_program", "", Shown::WholeModule},
    {"startup_unit", "", Shown::WholeModule},             {"startup_library", "", Shown::WholeModule},
    {"bool_eval", ""},          {"io_check", ""},         {"checks", ""},
    {"shared_nodes", "-O3"},    {"std_routines", ""},     {"string_concat", ""},
    {"string_compare", ""},     {"string_mixed", ""},     {"set_in", ""},
    {"set_ops", ""},            {"open_array_ctor", ""},  {"variant_assign", ""},
    {"float_ops", ""},          {"float_spill", ""},      {"float_std", ""},
    {"ansi_strings", ""},       {"managed_copy", ""},     {"exception_frames", ""},
    {"element_addresses", ""},
};

// A line of the main body's frame: "Start:", the frame base and the stack
// allocation with its probes.
bool IsFrameLine(const std::string &line) {
  static const std::regex kFrame(
      R"(Start:|!\d+:| +(PUSH EBP|MOV EBP,ESP|SUB ESP,\d+|//Perform stack probe|MOV \[ESP\],EAX|CLD|MOV ECX,\d+|LOOP !\d+))");
  return std::regex_match(line, kFrame);
}

// The listing of a program with its main body's start-up code (after the
// frame) and exit sequence (up to SYSTEMEND) replaced by one line each;
// empty when the marks do not fit such a program.
std::string OwnCode(const GenRun &run) {
  const MainBodyMarks &m = run.marks;
  const std::vector<std::string> &l = run.listing;
  int n = int(l.size());
  if (m.startupBegin < 0 || m.startupBegin > m.startupEnd || m.startupEnd > m.exitBegin || m.exitBegin >= n) return "";
  int frameEnd = m.startupBegin;
  while (frameEnd < m.startupEnd && IsFrameLine(l[size_t(frameEnd)])) ++frameEnd;
  int exitEnd = m.exitBegin;
  while (exitEnd < n && l[size_t(exitEnd)] != "           CALLN32 SYSTEM.SYSTEMEND") ++exitEnd;
  if (exitEnd == n) return "";
  std::string text;
  auto add = [&](int from, int to) {
    for (int i = from; i < to; ++i) text += l[size_t(i)] + "\n";
  };
  add(0, frameEnd);
  text += "<program start-up: see startup_program>\n";
  add(m.startupEnd, m.exitBegin);
  text += "<program exit: see startup_program>\n";
  add(exitEnd + 1, n);
  return text;
}

class GoldenListing : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenListing, MatchesStoredListingAndBytes) {
  const Golden &g = GetParam();
  std::string source = ReadText(FixturePath(std::string(g.name) + ".pas"));
  ASSERT_FALSE(source.empty()) << g.name;
  std::string file = std::string(g.name) + ".PAS";
  for (char &c : file) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto run = Generate(file, source, g.options);
  ASSERT_EQ(run->fatal, "") << g.name;
  std::string listing = g.shown == Shown::WholeModule ? run->ListingText() : OwnCode(*run);
  ASSERT_FALSE(listing.empty()) << g.name << ": no program start-up and exit found in the listing";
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
