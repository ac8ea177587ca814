// What the code generator's calls record.
#include <gtest/gtest.h>

#include "fixture.h"
#include "formats/debug/debug_error.h"

namespace tv::debug {
namespace {

using test::Primitive;

// Looks only at the procedure opened last, so NewDbgProc must have run first: back() on an empty
// list is undefined. The pairs are {codeOffset, line}, the reverse of the argument order of
// NewDbgLineInfo, which takes the line first.
std::vector<std::pair<uint32_t, uint32_t>> Lines(const DebugRecorder &r) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const DebugLine &l : r.Records().procs.back().lines) out.push_back({l.codeOffset, l.line});
  return out;
}

TEST(NewDbgLineInfo, LaterLineReplacesOneWithoutCode) {
  DebugRecorder r;
  bool skip = false;
  r.NewDbgProc("P", "P");
  r.NewDbgLineInfo(3, 0, skip);
  r.NewDbgLineInfo(4, 0, skip);  // no code between the two statements
  r.NewDbgLineInfo(5, 7, skip);
  EXPECT_EQ(Lines(r), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 4}, {7, 5}}));
}

TEST(NewDbgLineInfo, SkipMarkSuppressesOneRepeatedLine) {
  DebugRecorder r;
  bool skip = true;
  r.NewDbgProc("P", "P");
  r.NewDbgLineInfo(3, 0, skip);  // no record yet: recorded, mark kept
  EXPECT_TRUE(skip);
  r.NewDbgLineInfo(3, 5, skip);  // repeats line 3: nothing, mark cleared
  EXPECT_FALSE(skip);
  r.NewDbgLineInfo(3, 9, skip);
  skip = true;
  r.NewDbgLineInfo(4, 12, skip);  // another line: recorded, mark stays
  EXPECT_TRUE(skip);
  EXPECT_EQ(Lines(r), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {9, 3}, {12, 4}}));
}

TEST(NewDbgLocal, KindByStorage) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  struct Case {
    DebugStorage storage;
    uint32_t size;
    bool shortOrCString;
    uint8_t kind;
  };
  // Kind 4 goes with values held in the frame, 5 with storage reached through an address and 6
  // with self. A const parameter depends on its size: 4 bytes gives 4, 8 bytes gives 5, and the
  // short or C string flag forces 5 even at 4 bytes.
  const Case cases[] = {
      {DebugStorage::LocalVariable, 4, false, 4},
      {DebugStorage::BufferResult, 16, false, 5},
      {DebugStorage::VarParameter, 4, false, 5},
      {DebugStorage::ValueParameter, 4, false, 4},
      {DebugStorage::SelfParameter, 4, false, 6},
      {DebugStorage::CopiedValueParameter, 20, false, 4},
      {DebugStorage::ConstParameter, 4, false, 4},
      {DebugStorage::ConstParameter, 8, false, 5},
      {DebugStorage::ConstParameter, 4, true, 5},
  };
  for (const Case &c : cases) {
    // A new recorder for each case keeps the case's local at procs[0].locals[0].
    DebugRecorder r;
    r.NewDbgProc("P", "P");
    r.NewDbgLocal({"X", c.storage, -8, &longInt, c.size, c.shortOrCString});
    ASSERT_EQ(r.Records().procs[0].locals.size(), 1u);
    EXPECT_EQ(r.Records().procs[0].locals[0].kind, c.kind) << int(c.storage) << " " << c.size;
    EXPECT_EQ(r.Records().procs[0].locals[0].frameOffset, -8);
  }
}

TEST(NewDbgLocal, WithoutTypeIndexNothingIsRecorded) {
  DebugRecorder r;
  r.NewDbgProc("P", "P");
  // A local with a null type is dropped silently, whereas AddDbgGlobal with a null type throws, as
  // the last case of NumberedErrors shows.
  r.NewDbgLocal({"X", DebugStorage::LocalVariable, -4, nullptr});
  EXPECT_TRUE(r.Records().procs[0].locals.empty());
}

TEST(DebugRecorder, NumberedErrors) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  struct Case {
    const char *text;
    // A plain function pointer accepts only lambdas without captures, so the type is passed in as
    // a parameter instead of being captured.
    void (*call)(DebugRecorder &, const DebugType *);
  };
  const Case cases[] = {
      {"Debug proc not found:MISSING", [](DebugRecorder &r, const DebugType *) { r.NewDbgProc("MISSING", "", false); }},
      {"NewDbgLineInfo:No procedure for debug info", [](DebugRecorder &r, const DebugType *) {
         bool skip = false;
         r.NewDbgLineInfo(1, 0, skip);
       }},
      {"NewDbgLocal:No procedure for debug info", [](DebugRecorder &r, const DebugType *t) {
         r.NewDbgLocal({"X", DebugStorage::LocalVariable, 0, t});
       }},
      {"Illegal local variable for debug info", [](DebugRecorder &r, const DebugType *t) {
         r.NewDbgProc("P", "P");
         r.NewDbgLocal({"X", DebugStorage::Other, 0, t});
       }},
      {"Debug type descriptor missing for:G", [](DebugRecorder &r, const DebugType *) { r.AddDbgGlobal("G", nullptr); }},
  };
  for (const Case &c : cases) {
    // The two "No procedure" cases depend on a recorder in which no procedure was ever opened, so
    // it cannot be shared between cases.
    DebugRecorder r;
    try {
      c.call(r, &longInt);
      // Reached only when the call did not throw. ADD_FAILURE lets the remaining cases run, where
      // FAIL would leave the test.
      ADD_FAILURE() << c.text;
    } catch (const DebugError &e) {
      EXPECT_EQ(e.number, 256);
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
}

TEST(LinkDebugModule, UnknownGlobalNamesTheModuleKind) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  DebugRecorder r;
  r.AddDbgGlobal("Lost", &longInt);
  DebugModuleRecords records = r.Finish();
  DebugSymbolLookup lookup = test::Fixture::Lookup(0);
  // An empty optional stands for a name without a data offset, which makes linking fail on the
  // global "Lost".
  lookup.dataOffset = [](const std::string &) { return std::optional<uint32_t>(); };
  // The same records are linked twice. The program flag picks the digit in the message: "(1):Lost"
  // for a program and "(2):Lost" otherwise.
  for (bool program : {true, false}) {
    try {
      LinkDebugModule("M", records, 0, 0, program, lookup);
      ADD_FAILURE();
    } catch (const DebugError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("Debug name not found (") + (program ? "1" : "2") + "):Lost");
    }
  }
}

}  // namespace
}  // namespace tv::debug
