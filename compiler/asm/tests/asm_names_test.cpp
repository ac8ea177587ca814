// Pascal names of every kind in assembler operands, through an annotated
// fixture program: each annotated line states its bytes and its listing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "asm_harness.h"

namespace asmtest {
namespace {

std::string ReadFixture(const std::string &name) {
  std::ifstream in((std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Annotation {
  int line;
  std::string source, hex, listing;
};

// "code  // hex | listing; listing" on an assembler line.
std::vector<Annotation> Annotations(const std::string &text) {
  std::vector<Annotation> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    size_t c = line.find("// ");
    size_t bar = line.find(" | ", c == std::string::npos ? 0 : c);
    if (c == std::string::npos || bar == std::string::npos) continue;
    out.push_back({n, Trim(line.substr(0, c)), Trim(line.substr(c + 3, bar - c - 3)), Trim(line.substr(bar + 3))});
  }
  return out;
}

std::string JoinedListing(const LineCode &lc) {
  std::string s;
  for (const std::string &l : lc.listing) s += (s.empty() ? "" : "; ") + Trim(l);
  return s;
}

TEST(AsmNames, EveryKindOfNameResolvesToItsAddress) {
  std::string text = ReadFixture("names.pas");
  Harness h("-A -O0");
  ASSERT_TRUE(h.Compile(text)) << h.Describe();
  std::vector<Annotation> notes = Annotations(text);
  ASSERT_GT(notes.size(), 40u);
  for (const Annotation &a : notes) {
    auto it = h.lines.find(a.line);
    ASSERT_NE(it, h.lines.end()) << a.source;
    if (a.hex != "-") EXPECT_EQ(HexOf(it->second.bytes), a.hex) << a.source;
    EXPECT_EQ(JoinedListing(it->second), a.listing) << a.source;
    if (a.source == "CALLN32 Helper") {  // a call to a routine already placed is complete at once
      int32_t rel = int32_t(h.procedures["FIX.HELPER"]) - int32_t(it->second.offset + 5);
      EXPECT_EQ(HexOf(it->second.bytes).substr(3), HexOf({uint8_t(rel), uint8_t(rel >> 8), uint8_t(rel >> 16), uint8_t(rel >> 24)}));
    }
  }
}

// A local of an ASSEMBLER routine read through EBP and its parameters
// reached where the frame puts them; the routine itself gets no copies of
// value parameters (Big's record arrives as its address).
TEST(AsmNames, NamesInsideBracketsAndFieldsOfVariables) {
  Harness h("-A");
  ASSERT_TRUE(h.Compile("program T;\ntype R = record A: Byte; B: Word; end;\nvar V: R;\n"
                        "procedure P; assembler;\nasm\n  MOV AX,[V.B+EBX]\nend;\nbegin\nend.\n"))
      << h.Describe();
  // 66 8B 83 + the field offset 1: the name inside brackets keeps its symbol
  EXPECT_EQ(HexOf(h.LineBytes(6)), "66 8B 83 01 00 00 00");
  EXPECT_EQ(JoinedListing(h.lines[6]), "MOV AX,T.V[EBX+1]");
}

}  // namespace
}  // namespace asmtest

namespace asmtest {
namespace {

// Variables named only in an ASM statement count as used by the time the
// prologue warns of unused ones.
TEST(AsmNames, VariablesOfAStatementAreUsedBeforeThePrologue) {
  Harness h("-O0");
  ASSERT_TRUE(h.Compile("program T;\nprocedure P(A, Unused: LongInt);\nvar L, M: LongInt;\nbegin\n"
                        "  asm\n    MOV EAX,a\n    MOV L,EAX\n  end;\nend;\nbegin\nend.\n"))
      << h.Describe();
  std::map<std::string, bool> expected = {{"A", true}, {"UNUSED", false}, {"L", true}, {"M", false}};
  EXPECT_EQ(h.usedAtPrologue, expected);
}

// The main body has no frame of its own: its variables are the module's.
TEST(AsmNames, BlocksOfTheMainBody) {
  Harness h("-A -O0");
  ASSERT_TRUE(h.Compile("program T;\nvar G: LongInt;\nbegin\n  asm\n    MOV G,EAX\n  end;\nend.\n")) << h.Describe();
  EXPECT_EQ(HexOf(h.LineBytes(5)), "89 05 00 00 00 00");
  EXPECT_EQ(JoinedListing(h.lines[5]), "MOV T.G,EAX");
}

}  // namespace
}  // namespace asmtest
