// A local date and time, broken down for the clock's formatter.
#pragma once

#include <cstdint>

namespace tomarigi {

struct ClockTime {
  std::int32_t year = 2000;    // 100..9999
  std::int32_t month = 1;      // 1..12
  std::int32_t day = 1;        // 1..31
  std::int32_t hour = 0;       // 0..23
  std::int32_t minute = 0;     // 0..59
  std::int32_t second = 0;     // 0..59
  std::int32_t dayOfWeek = 6;  // 0 Sunday .. 6 Saturday
  std::int32_t dayOfYear = 1;  // 1..366
};

constexpr bool IsLeapYear(std::int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Fills in the weekday and the day of the year (Gregorian calendar).
constexpr ClockTime MakeClockTime(std::int32_t year, std::int32_t month, std::int32_t day,
                                  std::int32_t hour = 0, std::int32_t minute = 0,
                                  std::int32_t second = 0) {
  constexpr std::int32_t kDaysBeforeMonth[] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
  ClockTime t{year, month, day, hour, minute, second, 0, 0};
  const std::int32_t m = (month >= 1 && month <= 12) ? month : 1;
  t.dayOfYear = kDaysBeforeMonth[m - 1] + day + ((m > 2 && IsLeapYear(year)) ? 1 : 0);
  // Sakamoto's method: 0 is Sunday.
  constexpr std::int32_t kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const std::int32_t y = m < 3 ? year - 1 : year;
  t.dayOfWeek = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[m - 1] + day) % 7;
  return t;
}

}  // namespace tomarigi
