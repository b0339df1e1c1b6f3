/*
 * Checks which log entries reach listeners and the file sink, and in what order. Log is static
 * state shared by the whole process, so the fixture resets it before and after each test and
 * records what its own listener receives. Tests then change the filter, switches or listeners and
 * compare the recorded entries.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    // The listener captures this, so it must not be called after the fixture is gone; TearDown
    // resets the log before that.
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
  // Assert ranks below Error: the Error filter drops it and the Warning filter lets it through.
  // Passing types are listed in the order the loop writes them.
  const Case cases[] = {
      {LogType::Error, {LogType::Error, LogType::Exception}},
      {LogType::Warning, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception}},
      {LogType::Info, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Info, LogType::Exception}},
  };
  for (const auto& c : cases) {
    // The same listener serves every case, so entries from the previous filter have to go first.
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
  // Exceptions pass every filter, and pass-all is still on, yet the disabled log drops this one.
  Log::Exception("dropped");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "shown");
}

TEST_F(LogTest, WorkerEntriesReachListenersOnlyOnTheMainThread) {
  std::thread worker([] { Log::Error("from worker"); });
  // Joining first means the entry is already written, so the empty list shows it was held back and
  // not merely late.
  worker.join();
  EXPECT_TRUE(seen.empty());
  Log::DeliverQueued();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "from worker");
}

// The fixture's listener comes first; a throwing one and a logging one follow it, then a last one.
TEST_F(LogTest, AThrowingOrLoggingListenerNeitherStarvesNorReentersTheOthers) {
  tabla::testing::TempDir dir;
  ASSERT_TRUE(Log::SetFileSink(dir / "log.txt"));
  Log::AddListener([](const LogEntry&) { throw std::runtime_error("listener broke"); });
  int inner_calls = 0;
  Log::AddListener([&inner_calls](const LogEntry& e) {
    ++inner_calls;
    Log::Warning("seen: " + e.message);
  });
  std::vector<std::string> last;
  Log::AddListener([&last](const LogEntry& e) { last.push_back(e.message); });

  Log::Info("one");
  Log::Info("two");
  EXPECT_EQ(last, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(seen.size(), 2u) << "entries made by a listener reach no listener";
  EXPECT_EQ(inner_calls, 2);
  Log::SetFileSink({});
  // Each message yields three lines, as entries made during delivery still reach the file even
  // though no listener sees them.
  EXPECT_EQ(tabla::testing::ReadFile(dir / "log.txt"),
            "[info] one\n[exception] a log listener threw: listener broke\n[warning] seen: one\n"
            "[info] two\n[exception] a log listener threw: listener broke\n[warning] seen: two\n");
}

}  // namespace
}  // namespace engine
