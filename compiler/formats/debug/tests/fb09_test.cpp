// The FB09 block of PE files: its directory entry, layout and read back.
#include <gtest/gtest.h>

#include "fixture.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_reader.h"
#include "support/bytes.h"

namespace tv::debug {
namespace {

using test::Fixture;

// Two different values, so that a swap of file position and address in the entry would show.
constexpr uint32_t kPosition = 0x1400, kRva = 0x9000;

TEST(Fb09Block, DirectoryEntryFindsTheBlock) {
  Fixture f;
  std::vector<uint8_t> b = Fb09BlockWriter(f.info)(kPosition, kRva);
  // The deferred writer must give the same bytes as the direct call.
  EXPECT_EQ(b, WriteFb09Block(f.info, kPosition, kRva));
  ByteReader r(b, "entry");
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), kDebugTypeCodeView);
  EXPECT_EQ(r.U32(), b.size() - 32);  // the whole FB09 data
  EXPECT_EQ(r.U32(), kRva + 32);
  EXPECT_EQ(r.U32(), kPosition + 32);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(std::string(b.begin() + 32, b.begin() + 36), "FB09");
  // The trailer is the last 8 bytes: the tag, then a 32-bit size.
  EXPECT_EQ(std::string(b.end() - 8, b.end() - 4), "FB09");
}

TEST(Fb09Block, ModulesNamesAndLineTables) {
  Fixture f;
  std::vector<uint8_t> b = WriteFb09Block(f.info, kPosition, kRva);
  Fb09Contents c = ReadFb09Block(b.data() + 32, b.size() - 32);
  // 0x120 per module, 0x127 for the program and the unit with debug
  // information, 0x130 once: linked units + 3 + units with debug information.
  std::vector<std::pair<uint16_t, uint16_t>> kinds, expected = {
      {0x120, 1}, {0x120, 2}, {0x120, 3}, {0x127, 1}, {0x127, 2}, {0x130, 0}};
  for (const DirectoryEntry &e : c.directory) kinds.push_back({e.kind, e.module});
  EXPECT_EQ(kinds, expected);
  // Entry 5 is the name list and entry 3 the program's line table.
  EXPECT_LT(c.directory[5].offset, c.directory[3].offset);  // names stored before line tables
  EXPECT_EQ(c.names, (std::vector<std::string>{"PROG.PAS", "UTIL.PAS", "PLAIN.PAS"}));
  ASSERT_EQ(c.modules.size(), 3u);
  EXPECT_EQ(c.modules[1].start, 0x100u);
  // The end is the last address inside the module: 0x100 + 0x200 - 1.
  EXPECT_EQ(c.modules[1].end, 0x2FFu);
  EXPECT_EQ(c.directory[0].size, 40u);
  ASSERT_EQ(c.lineTables.size(), 2u);
  EXPECT_EQ(c.lineTables[0].lines, (std::vector<uint16_t>{5, 6, 10, 11, 12, 0}));
  EXPECT_EQ(c.lineTables[0].addresses, (std::vector<uint32_t>{0x10, 0x18, 0x40, 0x45, 0x50, 0xFF}));
  EXPECT_EQ(c.lineTables[1].lines, (std::vector<uint16_t>{20, 21, 0}));
  EXPECT_EQ(c.lineTables[1].addresses, (std::vector<uint32_t>{0x100, 0x106, 0x2FF}));
}

TEST(Fb09Block, LineCountThatDoesNotFitIsANumberedError) {
  Fixture f;
  // The closing record is counted too: 65535 lines make 65536 records, one more than 16 bits hold.
  f.info.modules[0].procs[0].lines.resize(65535, {0x10, 1});  // n + 1 > 65535
  try {
    WriteFb09Block(f.info, kPosition, kRva);
    FAIL();
  } catch (const DebugError &e) {
    EXPECT_EQ(e.number, 256);
  }
}

TEST(Fb09Reader, RejectsEveryTruncationAndSurvivesMutation) {
  Fixture f;
  std::vector<uint8_t> full = WriteFb09Block(f.info, kPosition, kRva);
  std::vector<uint8_t> b(full.begin() + 32, full.end());
  // Covers each shorter length, from the empty block up to one missing byte.
  for (size_t n = 0; n < b.size(); ++n)
    EXPECT_THROW(ReadFb09Block(b.data(), n), DebugFormatError) << n;
  // The fixed seed makes the generator repeat the same changes on each run, so a failure can be
  // reproduced.
  int rejected = test::MutationsRejected(
      b, 99, 20000, [](const std::vector<uint8_t> &m) { ReadFb09Block(m.data(), m.size()); });
  // Some changes hit bytes whose value the reader accepts, so the test asks for more than half to
  // be rejected, not all.
  EXPECT_GT(rejected, 10000);
}

}  // namespace
}  // namespace tv::debug
