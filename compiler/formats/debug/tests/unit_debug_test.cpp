// The unit file debug part: written, read back, and rejected when damaged.
#include <gtest/gtest.h>

#include "fixture.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/unit_debug.h"

namespace tv::debug {
namespace {

using test::Primitive;

DebugModuleRecords Sample() {
  // rec is built once and keeps the address of longInt, so longInt has to be static too; otherwise
  // a second call would use a dangling pointer. Being static also lets the lambda name it without
  // a capture.
  static DebugType longInt = Primitive(DebugPrimitive::LongInt);
  static DebugType rec = [] {
    DebugType t;
    t.form = DebugTypeForm::Record;
    t.size = 4;
    t.fields = {{"V", &longInt, 0}};
    return t;
  }();
  DebugRecorder r;
  bool skip = false;
  r.NewDbgProc("UNIT$ONE", "One");
  r.NewDbgLineInfo(7, 0, skip);
  r.NewDbgLineInfo(8, 4, skip);
  r.NewDbgLocal({"A", DebugStorage::ValueParameter, 8, &longInt});
  r.NewDbgLocal({"B", DebugStorage::LocalVariable, -4, &rec});
  // The empty display name is deliberate: only labels and list names have to be non-empty.
  r.NewDbgProc("UNIT$INIT", "");
  r.NewDbgLineInfo(20, 9, skip);
  r.AddDbgGlobal("G1", &longInt);
  r.AddDbgGlobal("G2", &rec);
  return r.Finish();
}

std::vector<uint8_t> Written(const DebugModuleRecords &m) {
  ByteWriter w;
  WriteUnitDebugInfo(w, m);
  return std::move(w.Bytes());
}

DebugModuleRecords Read(const std::vector<uint8_t> &b) {
  ByteReader r(b, "unit");
  // Accepts every label, so failures seen through this helper come from the bytes alone.
  return ReadUnitDebugInfo(r, [](const std::string &) { return true; });
}

TEST(UnitDebugPart, RoundTrip) {
  DebugModuleRecords m = Sample();
  std::vector<uint8_t> b = Written(m);
  DebugModuleRecords back = Read(b);
  ASSERT_EQ(back.types.size(), m.types.size());
  for (size_t i = 0; i < m.types.size(); ++i) {
    EXPECT_EQ(back.types[i].bytes, m.types[i].bytes);
    EXPECT_EQ(back.types[i].number, i);
  }
  ASSERT_EQ(back.globals.size(), 2u);
  // Globals are stored newest first, but the reader hands them back in recorded order, so G1 is at
  // position 0 again.
  EXPECT_EQ(back.globals[0].name, "G1");
  // The record type was first met as the type of local B and became record 0, hence 512. G2 reuses
  // that index.
  EXPECT_EQ(back.globals[1].typeIndex, 512);
  ASSERT_EQ(back.procs.size(), 2u);
  EXPECT_EQ(back.procs[0].label, "UNIT$ONE");
  EXPECT_EQ(back.procs[0].displayName, "One");
  EXPECT_EQ(back.procs[1].displayName, "");
  ASSERT_EQ(back.procs[0].lines.size(), 2u);
  EXPECT_EQ(back.procs[0].lines[1].codeOffset, 4u);
  EXPECT_EQ(back.procs[0].lines[1].line, 8u);
  ASSERT_EQ(back.procs[0].locals.size(), 2u);
  EXPECT_EQ(back.procs[0].locals[1].name, "B");
  EXPECT_EQ(back.procs[0].locals[1].frameOffset, -4);
  EXPECT_EQ(back.procs[0].locals[0].kind, kLocalValue);
  // Writing the result again gives the same bytes only if the reader undoes the reversal of
  // globals and locals. It also covers fields that are not compared one by one above.
  EXPECT_EQ(Written(back), b);
}

TEST(UnitDebugPart, GlobalBytesNewestFirst) {
  DebugModuleRecords m;
  // Each entry is a length byte, the name, a 16-bit type index and five zero bytes. A zero where
  // the next length byte would stand ends the list.
  m.globals = {{"A", 130}, {"B", 148}};
  EXPECT_EQ(Written(m), (std::vector<uint8_t>{0, 0, 0, 0,                        // no types
                                              1, 'B', 148, 0, 0, 0, 0, 0, 0,     // newest first
                                              1, 'A', 130, 0, 0, 0, 0, 0, 0, 0,  // end of globals
                                              0}));                              // no procedures
}

TEST(UnitDebugPart, ProcedureTheLinkSectionLacksIsError256) {
  std::vector<uint8_t> b = Written(Sample());
  ByteReader r(b, "unit");
  try {
    // The second procedure is the one refused, so the first has already been read and accepted
    // when the error is thrown.
    ReadUnitDebugInfo(r, [](const std::string &label) { return label != "UNIT$INIT"; });
    FAIL();
  } catch (const DebugError &e) {
    EXPECT_EQ(e.number, 256);
    EXPECT_EQ(std::string(e.what()), "Debug proc not found in TVU:UNIT$INIT");
  }
}

TEST(UnitDebugPart, ValuesThatCannotBeStoredAreNumberedErrors) {
  struct Case {
    const char *what;
    void (*spoil)(DebugModuleRecords &);
  };
  // Each case clashes with the format: 65535 is the mark that ends the lines, 256 does not fit a
  // one-byte length, and an empty name would be stored as the zero byte that ends its list.
  const Case cases[] = {
      {"line 65535 (the end mark)", [](DebugModuleRecords &m) { m.procs[0].lines[0].line = 0xFFFF; }},
      {"label of 256 characters", [](DebugModuleRecords &m) { m.procs[0].label.assign(256, 'L'); }},
      {"empty local name", [](DebugModuleRecords &m) { m.procs[0].locals[0].name.clear(); }},
      {"empty global name", [](DebugModuleRecords &m) { m.globals[0].name.clear(); }},
  };
  for (const Case &c : cases) {
    // Every case spoils its own new sample, so one defect cannot hide another.
    DebugModuleRecords m = Sample();
    c.spoil(m);
    ByteWriter w;
    EXPECT_THROW(WriteUnitDebugInfo(w, m), DebugError) << c.what;
  }
}

TEST(UnitDebugPart, RejectsEveryTruncationAndSurvivesMutation) {
  std::vector<uint8_t> b = Written(Sample());
  // n stops one short of the full size, so every cut lacks at least the final zero byte and the
  // reader must run out of input. n = 0 covers an empty part.
  for (size_t n = 0; n < b.size(); ++n) {
    std::vector<uint8_t> cut(b.begin(), b.begin() + n);
    EXPECT_THROW(Read(cut), DebugFormatError) << n;
  }
  test::MutationsRejected(b, 7, 5000, [](const std::vector<uint8_t> &m) { Read(m); });
}

}  // namespace
}  // namespace tv::debug
