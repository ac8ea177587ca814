// A program compiled with -D -L carries a debug block that the checking
// reader decodes: a procedure record per routine with its locals, line
// records at each statement's first instruction; without -D no block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/debug/debug_locate.h"
#include "formats/debug/debug_reader.h"
#include "system_unit.h"
#include "tvdll20.h"

namespace {

namespace fs = std::filesystem;

void Ignore(const char *, const char *, int32_t, int32_t, int32_t) {}

const char *kProgram =
    "program Dbg;\n"                      // 1
    "var G: LongInt;\n"                   // 2
    "procedure Twice(var X: LongInt);\n"  // 3
    "var T: LongInt;\n"                   // 4
    "begin\n"                             // 5
    "  T := X;\n"                         // 6
    "  X := T * 2;\n"                     // 7
    "end;\n"                              // 8
    "begin\n"                             // 9
    "  G := 3;\n"                         // 10
    "  Twice(G);\n"                       // 11
    "end.\n";

class DebugInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tvdbg-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Ignore));
    std::ofstream(dir / "dbg.pas", std::ios::binary) << kProgram;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<uint8_t> Compile(const char *options) {
    InvokeParamRecord p{};
    snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (dir / "dbg.pas").c_str());
    snprintf(p.Options, sizeof p.Options, "%s", options);
    snprintf(p.OutDir, sizeof p.OutDir, "%s", dir.c_str());
    snprintf(p.LibDir, sizeof p.LibDir, "%s", (dir / "rtl").c_str());
    p.Mode = TV_MODE_EXTENDED;
    p.Callback = Ignore;
    InvokeResultRecord r{};
    InvokeTVC(&p, &r);
    TvFreeNames(r.Names);
    std::ifstream in(dir / "DBG.EXE", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(DebugInfoTest, ProceduresLinesAndLocalsAreDecoded) {
  std::vector<uint8_t> exe = Compile("-D -L");
  ASSERT_FALSE(exe.empty());
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(exe.data(), exe.size());
  ASSERT_EQ(place.kind, tv::debug::DebugBlockKind::Nb04);
  tv::debug::Nb04Contents block = tv::debug::ReadNb04Block(exe.data() + place.offset, size_t(place.size));
  // The program's module first, then one per linked unit (System, compiled
  // without debug information, brings only its module record).
  ASSERT_EQ(block.modules.size(), 2u);
  const tv::debug::Nb04Module &m = block.modules[0];
  EXPECT_EQ(m.name, "DBG.PAS");
  EXPECT_TRUE(block.modules[1].procs.empty());
  ASSERT_EQ(m.procs.size(), 2u);
  const tv::debug::ProcSymbol &twice = m.procs[0];
  EXPECT_EQ(twice.name, "Twice");  // as declared
  EXPECT_EQ(m.procs[1].name, "");  // the main body
  ASSERT_EQ(twice.locals.size(), 2u);
  for (const tv::debug::LocalSymbol &l : twice.locals) {
    if (l.name == "T") {
      EXPECT_EQ(l.kind, 4);
      EXPECT_EQ(l.frameOffset, -4);
    } else {
      EXPECT_EQ(l.name, "X");
      EXPECT_EQ(l.kind, 5);  // VAR: the slot holds the address
      EXPECT_EQ(l.frameOffset, 8);
    }
  }
  ASSERT_EQ(m.lines.size(), 4u);
  // The first statement follows the prologue: PUSH EBP, MOV EBP,ESP,
  // SUB ESP,8 and the stack probe (9 bytes); the next one follows the
  // three moves of T := X (8 bytes).
  EXPECT_EQ(m.lines[0].line, 6);
  EXPECT_EQ(m.lines[0].address, twice.offset + 9);
  EXPECT_EQ(m.lines[1].line, 7);
  EXPECT_EQ(m.lines[1].address, twice.offset + 17);
  EXPECT_EQ(m.lines[2].line, 10);
  EXPECT_EQ(m.lines[3].line, 11);
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_GT(m.lines[i].address, m.procs[1].offset);
    EXPECT_LT(m.lines[i].address, m.procs[1].offset + m.procs[1].size);
  }
  EXPECT_LT(m.lines[2].address, m.lines[3].address);
}

TEST_F(DebugInfoTest, NoBlockWithoutDebugInformation) {
  std::vector<uint8_t> exe = Compile("-L");
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(tv::debug::FindDebugBlock(exe.data(), exe.size()).kind, tv::debug::DebugBlockKind::None);
}

}  // namespace
