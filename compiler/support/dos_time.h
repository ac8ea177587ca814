// The packed DOS date and time that OS/2 file dates, resource files and the
// PE header's time stamp carry: date = (year - 1980) << 9 | month << 5 |
// day, time = hours << 11 | minutes << 5 | seconds / 2.  The date holds
// the years 1980 to 2107 only: an earlier moment reads as 1980-01-01
// 00:00:00, a later one as 2107-12-31 at its own time of day.
#pragma once

#include <cstdint>
#include <ctime>

namespace tv {

struct DosDateTime {
  uint16_t date = 0;
  uint16_t time = 0;
  // The date in the high word, the time in the low word.
  uint32_t Packed() const { return uint32_t(date) << 16 | time; }
};

// Of broken-down time (tm_year counts from 1900, tm_mon from 0).
DosDateTime PackDosDateTime(const std::tm &when);
// Of a moment, in local time.
DosDateTime PackDosDateTime(std::time_t when);

}  // namespace tv
