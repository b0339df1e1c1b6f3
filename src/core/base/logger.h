// Logger: levelled logging over the engine log. A line is written only when Level <= its level <=
// FatalLevel; debug and information lines go to the engine log as information, warnings as
// warnings, errors and fatal lines as errors. Safe on any thread (the engine log queues lines made
// off the main thread).
#pragma once

#include <atomic>
#include <string_view>

namespace tabla {

enum class LogLevel {
  DebugLevel = 0,
  InformationLevel = 1,
  WarningLevel = 2,
  ErrorLevel = 3,
  FatalLevel = 4,
  None = 5
};

class Logger {
 public:
  static LogLevel Level();
  static void SetLevel(LogLevel level);

  static void Trace(std::string_view data) { WriteLog(data, LogLevel::DebugLevel); }
  static void Log(std::string_view data) { WriteLog(data, LogLevel::InformationLevel); }
  static void Infor(std::string_view data) { WriteLog(data, LogLevel::InformationLevel); }
  static void Warning(std::string_view data) { WriteLog(data, LogLevel::WarningLevel); }
  static void Error(std::string_view data) { WriteLog(data, LogLevel::ErrorLevel); }
  static void Fatal(std::string_view data) { WriteLog(data, LogLevel::FatalLevel); }
  static void WriteLog(std::string_view data, LogLevel level);

 private:
  static std::atomic<int> level_;
};

}  // namespace tabla
