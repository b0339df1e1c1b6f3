#include "core/base/logger.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace tabla {
namespace {

TEST(LoggerTest, LevelGatesLinesAndMapsThemToEngineTypes) {
  engine::Log::Reset();
  engine::Log::SetStderrSink(false);
  std::vector<engine::LogEntry> seen;
  engine::Log::AddListener([&](const engine::LogEntry& e) { seen.push_back(e); });
  struct Case {
    LogLevel level;
    std::vector<std::pair<std::string, engine::LogType>> expected;
  };
  const Case cases[] = {
      {LogLevel::DebugLevel,
       {{"t", engine::LogType::Info},
        {"l", engine::LogType::Info},
        {"i", engine::LogType::Info},
        {"w", engine::LogType::Warning},
        {"e", engine::LogType::Error},
        {"f", engine::LogType::Error}}},
      {LogLevel::ErrorLevel, {{"e", engine::LogType::Error}, {"f", engine::LogType::Error}}},
      {LogLevel::None, {}},
  };
  for (const auto& c : cases) {
    seen.clear();
    Logger::SetLevel(c.level);
    Logger::Trace("t");
    Logger::Log("l");
    Logger::Infor("i");
    Logger::Warning("w");
    Logger::Error("e");
    Logger::Fatal("f");
    Logger::WriteLog("beyond fatal", LogLevel::None);
    std::vector<std::pair<std::string, engine::LogType>> got;
    for (auto& e : seen) got.emplace_back(e.message, e.type);
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.level);
  }
  Logger::SetLevel(LogLevel::DebugLevel);
  engine::Log::Reset();
}

}  // namespace
}  // namespace tabla
