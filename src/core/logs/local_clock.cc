#include "core/logs/local_clock.h"

#include <array>

namespace tabla {
namespace {

std::function<std::time_t()>& Source() {
  static std::function<std::time_t()> source;
  return source;
}

}  // namespace

std::time_t LocalClock::Now() {
  return Source() ? Source()() : std::time(nullptr);
}

void LocalClock::SetSource(std::function<std::time_t()> source) {
  Source() = std::move(source);
}

std::tm LocalTime(std::time_t instant) {
  std::tm local{};
  localtime_r(&instant, &local);
  return local;
}

std::string LocalTimeText(std::time_t instant, const char* format) {
  const std::tm local = LocalTime(instant);
  std::array<char, 64> buffer{};
  const size_t n = std::strftime(buffer.data(), buffer.size(), format, &local);
  return std::string(buffer.data(), n);
}

}  // namespace tabla
