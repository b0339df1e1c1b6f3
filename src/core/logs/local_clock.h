// LocalClock: the wall clock the log files read (seconds since 1970-01-01 UTC), and local times of
// instants under the process time zone (TZ). Tests install a clock of their own.
//
// Main thread only.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace tabla {

class LocalClock {
 public:
  static std::time_t Now();
  // An empty source goes back to the system clock.
  static void SetSource(std::function<std::time_t()> source);
};

// The local date and time of `instant`.
std::tm LocalTime(std::time_t instant);
// strftime of the local time of `instant`, such as "%Y%m%d".
std::string LocalTimeText(std::time_t instant, const char* format);

}  // namespace tabla
