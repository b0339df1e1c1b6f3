#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    Log::AddListener([this](const LogEntry& e) { seen.push_back(e); });
  }
  void TearDown() override { Log::Reset(); }
  std::vector<LogEntry> seen;
};

TEST_F(LogTest, FilterPassesAtLeastAsSevereAndAlwaysExceptions) {
  struct Case {
    LogType filter;
    std::vector<LogType> passing;
  };
  const Case cases[] = {
      {LogType::Error, {LogType::Error, LogType::Exception}},
      {LogType::Warning, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception}},
      {LogType::Info, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Info, LogType::Exception}},
  };
  for (const auto& c : cases) {
    seen.clear();
    Log::SetFilter(c.filter);
    for (auto t : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Info, LogType::Exception})
      Log::Write(t, "x");
    std::vector<LogType> got;
    for (auto& e : seen) got.push_back(e.type);
    EXPECT_EQ(got, c.passing) << "filter " << LogTypeName(c.filter);
  }
}

TEST_F(LogTest, DisabledDropsEverythingAndPassAllLiftsTheFilter) {
  Log::SetFilter(LogType::Error);
  Log::SetPassAll(true);
  Log::Info("shown");
  Log::SetEnabled(false);
  Log::Exception("dropped");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "shown");
}

TEST_F(LogTest, WorkerEntriesReachListenersOnlyOnTheMainThread) {
  std::thread worker([] { Log::Error("from worker"); });
  worker.join();
  EXPECT_TRUE(seen.empty());
  Log::DeliverQueued();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "from worker");
}

}  // namespace
}  // namespace engine
