// The packed DOS date and time, clamped to the years the date can hold.
#include "support/dos_time.h"

namespace tv {

namespace {

constexpr int kFirstYear = 80;   // 1980, as tm_year
constexpr int kLastYear = 207;   // 2107

}  // namespace

DosDateTime PackDosDateTime(const std::tm &when) {
  if (when.tm_year < kFirstYear) return {uint16_t(1 << 5 | 1), 0};
  uint16_t time = uint16_t(when.tm_hour << 11 | when.tm_min << 5 | when.tm_sec / 2);
  if (when.tm_year > kLastYear) return {uint16_t((kLastYear - kFirstYear) << 9 | 12 << 5 | 31), time};
  return {uint16_t((when.tm_year - kFirstYear) << 9 | (when.tm_mon + 1) << 5 | when.tm_mday), time};
}

DosDateTime PackDosDateTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return PackDosDateTime(local);
}

}  // namespace tv
