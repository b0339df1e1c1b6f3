// DateUtils: dates of time stamps (whole seconds since 1970-01-01 UTC) in the device's local time
// zone (localtime_r under TZ), written in a culture's patterns.
//
// `areaName` is a culture name, an ICU locale in BCP 47 form such as "en-US" or "fil-PH"; "" is
// ICU's root locale. A malformed name, or one of a language ICU has no data for, throws
// std::invalid_argument naming it. Patterns and month names are ICU's (CLDR), e.g. en-US's short
// date "M/d/yy" and month-and-day "MMMM d".
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tabla {

class DateUtils {
 public:
  // The local date and time of the instant.
  static std::tm GetDateTime(std::int64_t timeStamp);
  // "" and patterns holding "yyyy" stay; otherwise every "yy" becomes "yyyy".
  static std::string ConvertYearPattern(std::string datePattern);
  // With the year: the short date pattern through ConvertYearPattern; without: the month-and-day one.
  static std::string TimeStamp2YMD(std::int64_t timeStamp, bool includeYear, const std::string& areaName);
  static std::string TimeStamp2ShortDate(std::int64_t timeStamp, const std::string& areaName);
  // The twelve month names joined with ",".
  static std::string GetMonthNames(const std::string& areaName);

  // The culture's patterns, as the functions above use them.
  static std::string ShortDatePattern(const std::string& areaName);
  static std::string MonthDayPattern(const std::string& areaName);
};

}  // namespace tabla
