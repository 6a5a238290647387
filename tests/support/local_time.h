// A moment given by its local date and time, as the file list shows it.
#pragma once

#include <cstdint>
#include <ctime>

namespace fylo::testing {

inline std::int64_t local_time(int year, int month, int day, int hour, int minute) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_isdst = -1;  // whatever daylight saving time says on that day
  return std::mktime(&when);
}

}  // namespace fylo::testing
