// The packed DOS date and time at the edges of the years it holds.
#include "support/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tv {
namespace {

// Checks PackDosDateTime on broken-down times and on time_t values. Moment turns calendar numbers
// into the 1900-based year and 0-based month of std::tm for the table of the first test. The
// second test changes TZ for the whole process, so it puts the old state back at its end.
std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The high word is (year - 1980) * 512 + month * 32 + day, the low one hour * 2048 + minute * 32 +
// second / 2: 2024-02-29 13:45:30 gives 0x585D and 0x6DAF.
TEST(DosDateTime, ClampsToTheYearsTheDateHolds) {
  struct Case {
    std::tm when;
    uint32_t packed;
  } cases[] = {
      {Moment(1970, 1, 1, 0, 0, 0), 0x00210000},       // before 1980: 1980-01-01 00:00:00
      {Moment(1979, 12, 31, 23, 59, 59), 0x00210000},
      {Moment(1980, 1, 1, 0, 0, 0), 0x00210000},
      {Moment(1980, 1, 1, 0, 0, 3), 0x00210001},       // seconds in steps of two
      {Moment(2024, 2, 29, 13, 45, 30), 0x585D6DAF},
      {Moment(2026, 12, 27, 1, 2, 7), 0x5D9B0843},
      {Moment(2107, 12, 31, 23, 59, 58), 0xFF9FBF7D},
      {Moment(2108, 1, 1, 0, 0, 0), 0xFF9F0000},       // after 2107: 2107-12-31, own time
      {Moment(2200, 6, 15, 12, 30, 10), 0xFF9F63C5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.when.tm_year + 1900);
    EXPECT_EQ(PackDosDateTime(c.when).Packed(), c.packed);
  }
}

TEST(DosDateTime, MomentsReadInLocalTime) {
  const char *zone = std::getenv("TZ");
  // Copied at once, since setenv may invalidate the pointer from getenv; later `zone` only tells
  // whether TZ was set.
  std::string saved = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(PackDosDateTime(std::time_t(0)).Packed(), 0x00210000u);
  EXPECT_EQ(PackDosDateTime(std::time_t(315532800)).Packed(), 0x00210000u);  // 1980-01-01
  EXPECT_EQ(PackDosDateTime(std::time_t(315532802)).Packed(), 0x00210001u);
  DosDateTime d = PackDosDateTime(std::time_t(4354819198));  // 2107-12-31 23:59:58
  EXPECT_EQ(d.date, 0xFF9F);
  EXPECT_EQ(d.time, 0xBF7D);
  // POSIX counts offsets west of UTC as positive, hence the minus; hour 2 adds 2 * 2048 = 0x1000.
  setenv("TZ", "UTC-2", 1);  // two hours east: 1980-01-01 02:00
  tzset();
  EXPECT_EQ(PackDosDateTime(std::time_t(315532800)).Packed(), 0x00211000u);
  if (zone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tv
