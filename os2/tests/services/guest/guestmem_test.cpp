// The probes that keep bad guest pointers from faulting inside a service.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>

#include "guest/guestmem.h"

namespace {

using namespace os2;

class Probe : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { guest::UsePipeProbeForTests(GetParam()); }
  void TearDown() override { guest::UsePipeProbeForTests(false); }
};

TEST_P(Probe, RefusesUnmappedAndReadOnlyMemory) {
  auto *pages = static_cast<char *>(mmap(nullptr, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  mprotect(pages + 4096, 4096, PROT_READ);
  munmap(pages + 8192, 4096);
  uint32_t v = 0x11223344, got = 0;
  EXPECT_TRUE(guest::Store(pages, v));
  EXPECT_TRUE(guest::Load(pages, got));
  EXPECT_EQ(got, v);
  EXPECT_FALSE(guest::Store(pages + 4096, v));       // read-only
  EXPECT_TRUE(guest::Load(pages + 4096, got));
  EXPECT_FALSE(guest::Load(pages + 8192, got));      // unmapped
  EXPECT_FALSE(guest::Load(pages + 8190, got));      // straddles into it
  EXPECT_FALSE(guest::Store(reinterpret_cast<void *>(16), v));
  EXPECT_FALSE(guest::Load(nullptr, got));
  std::vector<char> big(10000, 'x');
  EXPECT_FALSE(guest::Write(pages, big.data(), big.size()));  // runs into the read-only page
  EXPECT_TRUE(guest::CanRead(pages, 8192));
  EXPECT_FALSE(guest::CanRead(pages, 8193));

  // A string that ends right before the unmapped page is read; one that
  // runs into it is refused; a limit is kept.
  char *last = pages + 8192 - 4;
  mprotect(pages + 4096, 4096, PROT_READ | PROT_WRITE);
  memcpy(last, "abc", 4);
  std::string s;
  EXPECT_EQ(guest::ReadString(last, 100, s), guest::StrResult::Ok);
  EXPECT_EQ(s, "abc");
  memcpy(last, "abcd", 4);
  EXPECT_EQ(guest::ReadString(last, 100, s), guest::StrResult::Fault);
  memcpy(pages, "0123456789", 11);
  EXPECT_EQ(guest::ReadString(pages, 5, s), guest::StrResult::TooLong);
  EXPECT_EQ(guest::ReadString(pages, 10, s), guest::StrResult::Ok);
  munmap(pages, 8192);
}

INSTANTIATE_TEST_SUITE_P(BothProbes, Probe, ::testing::Values(false, true));

}  // namespace

namespace {

// Confined to a range, every probe refuses what lies outside it, also a
// transfer that starts inside and runs past its end.
TEST(GuestRange, RefusesMemoryOutsideTheRange) {
  using namespace os2;
  auto *pages = static_cast<char *>(mmap(nullptr, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  auto base = reinterpret_cast<uintptr_t>(pages + 4096), limit = base + 4096;
  guest::SetGuestRange(base, limit);
  uint32_t v = 7;
  std::string s;
  struct Case {
    const char *what;
    bool got, want;
  } cases[] = {
      {"inside", guest::Store(pages + 4096, v), true},
      {"the last dword", guest::Store(pages + 8192 - 4, v), true},
      {"below", guest::Store(pages + 4092, v), false},
      {"straddles the limit", guest::Store(pages + 8192 - 2, v), false},
      {"above", guest::Load(pages + 8192, v), false},
      {"read below", guest::CanRead(pages, 8), false},
      {"string below", guest::ReadString(pages, 10, s) == guest::StrResult::Ok, false},
      {"range check inside", guest::InGuestRange(pages + 4096, 4096), true},
      {"range check past the end", guest::InGuestRange(pages + 4096, 4097), false},
      {"range check wrapping", guest::InGuestRange(pages + 4096, SIZE_MAX), false},
  };
  guest::SetGuestRange(0, UINTPTR_MAX);
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(guest::Store(pages, v)) << "open again";
  munmap(pages, 3 * 4096);
}

}  // namespace
