/*
 * Drops log lines outside a threshold kept in one atomic shared by all callers, and hands the rest
 * to the matching engine log call.
 */
#include "core/base/logger.h"

#include "engine/base/log.h"

namespace tabla {

std::atomic<int> Logger::level_{static_cast<int>(LogLevel::DebugLevel)};

LogLevel Logger::Level() {
  return static_cast<LogLevel>(level_.load());
}
void Logger::SetLevel(LogLevel level) {
  level_ = static_cast<int>(level);
}

void Logger::WriteLog(std::string_view data, LogLevel level) {
  int lvl = static_cast<int>(level);
  // None (5) lies above FatalLevel, so as a threshold it silences every line, and as a line's own
  // level it is dropped here.
  if (lvl < level_.load() || lvl > static_cast<int>(LogLevel::FatalLevel)) return;
  switch (level) {
    case LogLevel::DebugLevel:
    case LogLevel::InformationLevel:
      engine::Log::Info(data);
      break;
    case LogLevel::WarningLevel:
      engine::Log::Warning(data);
      break;
    default:
      engine::Log::Error(data);
      break;
  }
}

}  // namespace tabla
