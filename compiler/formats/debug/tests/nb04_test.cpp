// The NB04 block: layout, read back through the checking reader, and the
// numbered errors for values that do not fit.
#include <gtest/gtest.h>

#include "fixture.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_reader.h"

namespace tv::debug {
namespace {

using test::Fixture;

// Reduces the directory to (kind, module) pairs in stored order, so that one comparison checks
// both which entries exist and how they are sorted.
std::vector<std::pair<uint16_t, uint16_t>> Kinds(const Nb04Contents &c) {
  std::vector<std::pair<uint16_t, uint16_t>> kinds;
  for (const DirectoryEntry &e : c.directory) kinds.push_back({e.kind, e.module});
  return kinds;
}

TEST(Nb04Block, DirectoryGroupsSubsectionsByModule) {
  Fixture f;
  std::vector<uint8_t> block = WriteNb04Block(f.info, 0x1200);
  Nb04Contents c = ReadNb04Block(block.data(), block.size());
  std::vector<std::pair<uint16_t, uint16_t>> expected = {
      {0x101, 1}, {0x102, 1}, {0x103, 1}, {0x104, 1}, {0x10B, 1},  // program
      {0x101, 2}, {0x102, 2}, {0x104, 2}, {0x10B, 2},              // unit: no user types
      {0x101, 3}};                                                 // unit without -D
  // The unit's only global and local are Char, so its types subsection is empty and has no entry.
  // The plain unit has no debug information and keeps just its module record.
  EXPECT_EQ(Kinds(c), expected);
  // Subsections are stored kind by kind: all modules, then all publics, ...
  EXPECT_LT(c.directory[5].offset, c.directory[1].offset);
  // Entry 6 is the unit's publics and entry 2 the program's types: publics of all modules come
  // before any types.
  EXPECT_LT(c.directory[6].offset, c.directory[2].offset);
  ASSERT_EQ(c.modules.size(), 3u);
  // The file name is derived from the module name "Plain", in capitals with .PAS added.
  EXPECT_EQ(c.modules[2].name, "PLAIN.PAS");
  EXPECT_EQ(c.modules[2].codeOffset, 0x300u);
}

TEST(Nb04Block, FrameAndModuleRecordBytes) {
  Fixture f;
  // Leaves the program alone, so its module record is the only one.
  f.info.modules.resize(1);
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  // Stops here if the block is too short for the fixed offsets read below.
  ASSERT_GE(b.size(), 48u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "NB04");
  EXPECT_EQ(std::string(b.end() - 8, b.end() - 4), "NB04");
  // The last word is little-endian and counts the whole block, trailer included.
  uint32_t size = b[b.size() - 4] | b[b.size() - 3] << 8 | b[b.size() - 2] << 16 | b[b.size() - 1] << 24;
  EXPECT_EQ(size, b.size());
  const uint8_t module[] = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 'H', 'L', 0, 1,
                            8, 'P', 'R', 'O', 'G', '.', 'P', 'A', 'S'};
  // The first module record starts at 8, behind the tag and the directory word.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 8, b.begin() + 8 + sizeof module),
            std::vector<uint8_t>(module, module + sizeof module));
}

TEST(Nb04Block, ProgramPublicsSymbolsAndLines) {
  Fixture f;
  std::vector<uint8_t> block = WriteNb04Block(f.info, 0);
  Nb04Module m = ReadNb04Block(block.data(), block.size()).modules[0];
  ASSERT_EQ(m.publics.size(), 4u);  // procedures first, then globals newest first
  EXPECT_EQ(m.publics[0].name, "Add");
  EXPECT_EQ(m.publics[0].offset, 0x10u);
  EXPECT_EQ(m.publics[0].typeIndex, 0x200);
  // Globals are listed with the module name in front, procedures with their bare name.
  EXPECT_EQ(m.publics[2].name, "Prog.Where");
  EXPECT_EQ(m.publics[2].object, 2);
  // 512 is the index of the Point-like record that DescribeType prints below; LongInt has index
  // 130.
  EXPECT_EQ(m.publics[2].typeIndex, 512);
  EXPECT_EQ(m.publics[3].name, "Prog.Count");
  EXPECT_EQ(m.publics[3].typeIndex, 130);
  ASSERT_EQ(m.procs.size(), 2u);
  EXPECT_EQ(m.procs[0].name, "Add");
  EXPECT_EQ(m.procs[0].size, 0x20u);
  ASSERT_EQ(m.procs[0].locals.size(), 2u);  // newest first
  EXPECT_EQ(m.procs[0].locals[0].name, "P");
  // P is a var parameter, so its frame slot is marked as holding an address; A, passed by value,
  // is marked as a plain value.
  EXPECT_EQ(m.procs[0].locals[0].kind, kLocalAddress);
  EXPECT_EQ(m.procs[0].locals[0].frameOffset, 12);
  EXPECT_EQ(m.procs[0].locals[0].typeIndex, 512);
  EXPECT_EQ(m.procs[0].locals[1].kind, kLocalValue);
  EXPECT_EQ(m.procs[0].locals[1].typeIndex, 130);
  EXPECT_EQ(DescribeType(m.types, 512), "record size 8 {X: LongInt @0; Y: LongInt @4}");
  std::vector<std::pair<uint16_t, uint32_t>> lines, expected = {
      {5, 0x10}, {6, 0x18}, {10, 0x40}, {11, 0x45}, {12, 0x50}};
  // The lines of both procedures end up in one table for the module: 5 and 6 from Add, then 10 to
  // 12 from the main body.
  for (const LineNumber &l : m.lines) lines.push_back({l.line, l.address});
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(m.lineFile, "PROG.PAS");
}

TEST(Nb04Block, UnitListsGlobalsFirstAndRelativeAddresses) {
  Fixture f;
  std::vector<uint8_t> block = WriteNb04Block(f.info, 0);
  Nb04Module m = ReadNb04Block(block.data(), block.size()).modules[1];
  EXPECT_EQ(m.codeOffset, 0x100u);
  ASSERT_EQ(m.publics.size(), 2u);  // the dropped procedure is not listed
  EXPECT_EQ(m.publics[0].name, "Util.Flag");
  EXPECT_EQ(m.publics[1].name, "Twice");
  EXPECT_EQ(m.publics[1].offset, 0x100u);  // publics: linked address
  ASSERT_EQ(m.procs.size(), 1u);
  EXPECT_EQ(m.procs[0].offset, 0u);  // symbols: from the unit's start
  ASSERT_EQ(m.lines.size(), 2u);
  EXPECT_EQ(m.lines[1].address, 6u);
  EXPECT_EQ(m.lineFile, "UTIL.PAS");
}

TEST(Nb04Block, OneProcedureNoUnits) {
  DebugRecorder r;
  bool skip = false;
  r.NewDbgProc("P$MAIN", "");
  r.NewDbgLineInfo(3, 0, skip);
  // The label P$MAIN matches none of the special cases in Lookup, so the procedure is placed at 0
  // with size 0x10.
  DebugSymbolLookup lookup = Fixture::Lookup(0);
  DebugInfo info{{LinkDebugModule("P", r.Finish(), 0, 0x10, true, lookup)}};
  std::vector<uint8_t> b = WriteNb04Block(info, 0);
  Nb04Contents c = ReadNb04Block(b.data(), b.size());
  // With no globals or locals there are no type records, so 0x103 is missing.
  std::vector<std::pair<uint16_t, uint16_t>> expected = {{0x101, 1}, {0x102, 1}, {0x104, 1}, {0x10B, 1}};
  EXPECT_EQ(Kinds(c), expected);
  const uint8_t header[] = {27, 0x40, 1, 4, ' ', ' ', ' ', ' ', 11, 'H', 'A', 'L', 'V', 'E', 'R', 'N',
                            'I', 'K', '9', '6', 0, 0, 0, 0, 0, 0, 0, 0, 5, 0x11, 1, 0, 0, 0};
  // Since the types entry is missing, the symbols entry is number 2. Its offset counts from the
  // start of the block and can index b directly.
  uint32_t at = c.directory[2].offset;
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + sizeof header),
            std::vector<uint8_t>(header, header + sizeof header));
}

TEST(Nb04Block, ProgramWithoutLinesStillHasLineHeader) {
  DebugInfo info{{LinkedModule{"P", 0, 0, false, {}, {}, {}}}};  // the program lists them anyway
  std::vector<uint8_t> b = WriteNb04Block(info, 0);
  Nb04Contents c = ReadNb04Block(b.data(), b.size());
  std::vector<std::pair<uint16_t, uint16_t>> expected = {{0x101, 1}, {0x102, 1}, {0x10B, 1}};
  EXPECT_EQ(Kinds(c), expected);
  // Just the four 16-bit header words; the part with the file name is written only when there are
  // lines.
  EXPECT_EQ(c.directory[2].size, 8u);
}

// Values that do not fit their fields give the numbered error.
TEST(Nb04Block, OversizedValuesAreNumberedErrors) {
  // The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char *what;
    void (*spoil)(LinkedModule &);
  };
  // The name lengths are the first that fail: 235 + 21, 248 + 8 and 252 + 4 for ".PAS" each come
  // to 256, one more than a length byte holds. The public name has no added bytes and fails at 256
  // itself.
  const Case cases[] = {
      {"procedure name of 235 characters", [](LinkedModule &m) { m.procs[0].name.assign(235, 'N'); }},
      {"local name of 248 characters", [](LinkedModule &m) { m.procs[0].locals[0].name.assign(248, 'L'); }},
      {"module name of 252 characters", [](LinkedModule &m) { m.name.assign(252, 'M'); }},
      {"line above 65535", [](LinkedModule &m) { m.procs[0].lines[0].line = 65536; }},
      {"65536 line records", [](LinkedModule &m) { m.procs[0].lines.resize(65536, {0x10, 1}); }},
      {"public name of 256 characters", [](LinkedModule &m) { m.globals[0].name.assign(256, 'G'); }},
  };
  for (const Case &c : cases) {
    // A new fixture for each case keeps one spoiled value from causing the error expected of the
    // next.
    Fixture f;
    c.spoil(f.info.modules[0]);
    try {
      WriteNb04Block(f.info, 0);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << " was written";
    } catch (const DebugError &e) {
      // This is the number of the error, the same in all cases, and not a length.
      EXPECT_EQ(e.number, 256) << c.what;
    }
  }
}

// The other side of the limits above: 234 + 21 and 247 + 8 both give 255, the largest value of the
// length byte.
TEST(Nb04Block, LongestNamesThatFitAreKept) {
  Fixture f;
  f.info.modules[0].procs[0].name.assign(234, 'N');
  f.info.modules[0].procs[0].locals[0].name.assign(247, 'L');
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  Nb04Module m = ReadNb04Block(b.data(), b.size()).modules[0];
  EXPECT_EQ(m.procs[0].name.size(), 234u);
  EXPECT_EQ(m.procs[0].locals[1].name.size(), 247u);  // stored newest first
}

TEST(Nb04Block, PositionMustBeOnA512ByteBoundary) {
  Fixture f;
  // 0x201 is 513, one byte past a boundary.
  EXPECT_THROW(WriteNb04Block(f.info, 0x201), DebugError);
}

TEST(Nb04Reader, RejectsEveryTruncation) {
  Fixture f;
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  for (size_t n = 0; n < b.size(); ++n) {
    // Copying the prefix gives it an allocation of its own, so a read past the cut cannot land on
    // the valid bytes that followed it in b.
    std::vector<uint8_t> cut(b.begin(), b.begin() + n);
    EXPECT_THROW(ReadNb04Block(cut.data(), cut.size()), DebugFormatError) << n;
  }
}

// A subsection cut inside a record, with a consistent frame around it.
TEST(Nb04Reader, RejectsEverySubsectionCutInsideARecord) {
  Fixture f;
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  Nb04Contents c = ReadNb04Block(b.data(), b.size());
  // The word at 4 holds the directory's start minus 4, which is why 4 is added back below.
  uint32_t directory = b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24;
  for (size_t i = 0; i < c.directory.size(); ++i) {
    // Stopping at the subsection's own size keeps the unsigned subtraction below from wrapping;
    // empty subsections are passed over.
    for (uint32_t cut = 1; cut <= c.directory[i].size && cut <= 3; ++cut) {
      std::vector<uint8_t> m = b;
      // Add 4 to reach the directory, 4 for its count, 12 for each earlier entry and 8 to reach
      // the size field. For entry 2 that is directory + 40.
      size_t at = directory + 4 + 4 + i * 12 + 8;
      uint32_t size = c.directory[i].size - cut;
      // Only the size in the directory changes, in little-endian order. The block keeps its length
      // and trailer, so the reader has to notice the cut inside the subsection itself.
      for (int k = 0; k < 4; ++k) m[at + k] = uint8_t(size >> (8 * k));
      EXPECT_THROW(ReadNb04Block(m.data(), m.size()), DebugFormatError) << i << " " << cut;
    }
  }
}

TEST(Nb04Reader, MutatedBlocksFailCleanly) {
  Fixture f;
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  int rejected = test::MutationsRejected(
      b, 2026, 20000, [](const std::vector<uint8_t> &m) { ReadNb04Block(m.data(), m.size()); });
  // A changed name character or address can still form a valid block, so the bound is half the
  // rounds.
  EXPECT_GT(rejected, 10000);
}

TEST(Nb04Reader, NamesTheSubsectionAndField) {
  Fixture f;
  std::vector<uint8_t> b = WriteNb04Block(f.info, 0);
  Nb04Contents c = ReadNb04Block(b.data(), b.size());
  // Sixteen bytes come before the style letters in a module record: 2 + 4 + 4 + 2 + 2 + 1 + 1.
  b[c.directory[0].offset + 16] = 'X';  // "HL"
  try {
    ReadNb04Block(b.data(), b.size());
    FAIL();
  } catch (const DebugFormatError &e) {
    // Compares the full text, since the message has to lead to the place: subsection and module
    // first, then the field, then the problem.
    EXPECT_EQ(std::string(e.what()), "subsection 0x101 of module 1, debug style: is not \"HL\"");
  }
}

}  // namespace
}  // namespace tv::debug
