/*
 * Formats a moment as local time, using localtime_r because it fills the caller's struct, not a
 * shared one.
 */
#include "core/base/clock_text.h"

#include <array>

namespace tabla {

std::string LocalDateTimeText() {
  return LocalDateTimeText(std::time(nullptr));
}

std::string LocalDateTimeText(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  std::array<char, 32> buffer{};
  // A four-digit year gives 19 characters, well within the buffer.
  size_t n = std::strftime(buffer.data(), buffer.size(), "%Y-%m-%d %H:%M:%S", &local);
  return std::string(buffer.data(), n);
}

}  // namespace tabla
