// Breakpoints keep exactly the byte they replace.
#include <gtest/gtest.h>

#include "fake_debuggee.h"

namespace tvdbg::test {
namespace {

class BreakpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginFakeSession(fake, queue);
    fake.Map(0x10000, {0x55, 0x89, 0xE5, 0x90});
  }
  void TearDown() override { EndFakeSession(); }
  std::vector<uint8_t> Code() {
    std::vector<uint8_t> out(4);
    fake.Read(0x10000, out.data(), 4);
    return out;
  }
  FakeDebuggee fake;
  HostQueue queue;
};

// Neighbouring breakpoints removed in either order leave the code as it
// was (saving a word, the later one saved the earlier INT 3 and put it
// back).
TEST_F(BreakpointTest, NeighboursRestoreTheCode) {
  const std::vector<uint8_t> original = Code();
  for (bool firstRemovedFirst : {true, false}) {
    ASSERT_TRUE(SetBreakpoint(0x10001, 0));
    ASSERT_TRUE(SetBreakpoint(0x10000, 0));
    EXPECT_EQ(Code(), (std::vector<uint8_t>{0xCC, 0xCC, 0xE5, 0x90}));
    uint8_t kind = 9;
    uint32_t first = firstRemovedFirst ? 0x10001 : 0x10000, second = firstRemovedFirst ? 0x10000 : 0x10001;
    ASSERT_TRUE(UnsetBreakpoint(first, &kind));
    ASSERT_TRUE(UnsetBreakpoint(second, &kind));
    EXPECT_EQ(Code(), original);
  }
}

TEST_F(BreakpointTest, OneRecordPerAddress) {
  ASSERT_TRUE(SetBreakpoint(0x10002, 2));
  ASSERT_TRUE(SetBreakpoint(0x10002, 0));
  BreakpointRecord *b = E().breakpoints;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Next, nullptr);
  EXPECT_EQ(b->Kind, 2);
  uint8_t op = 0;
  ASSERT_TRUE(GetBreakpointOp(0x10002, &op));
  EXPECT_EQ(op, 0xE5);  // the code byte the host shows instead of the INT 3
  uint8_t kind = 0;
  ASSERT_TRUE(UnsetBreakpoint(0x10002, &kind));
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(fake.Byte(0x10002), 0xE5);
}

TEST_F(BreakpointTest, FailuresChangeNothing) {
  uint8_t kind = 7;
  EXPECT_FALSE(UnsetBreakpoint(0x10003, &kind));
  EXPECT_EQ(kind, 7);
  EXPECT_FALSE(SetBreakpoint(0x90000, 0));  // no memory there
  EXPECT_EQ(E().breakpoints, nullptr);
  uint8_t op = 0;
  EXPECT_FALSE(GetBreakpointOp(0x10000, &op));
}

}  // namespace
}  // namespace tvdbg::test
