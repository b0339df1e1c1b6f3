// The daily logic log under a fixed time zone and a clock the test sets: blocks, the hour index as
// Python's json reads it, byte ranges around a time and their upload.
#include "core/logs/ad_local_log.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/files.h"
#include "logs_fixture.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using testing::LocalInstant;

class ADLocalLogTest : public testing::LogsFixture {};

TEST_F(ADLocalLogTest, LinesAddedWithinTwoSecondsMakeOneBlockWithOneTimeLine) {
  now = LocalInstant(2026, 12, 30, 10, 4, 5);
  StartLog();
  ASSERT_TRUE(ADLocalLog::IsCanLog());
  ADLocalLog::AddLog("first");
  Run(1);
  ADLocalLog::AddLog("second line");
  Run(1.2);
  const std::string file = LogFolder() + "20261230";
  EXPECT_EQ(testing::ReadFile(file), "10:04:05\nfirst\nsecond line\n");
  Run(3);  // nothing more to write
  EXPECT_EQ(testing::ReadFile(file), "10:04:05\nfirst\nsecond line\n");
  ADLocalLog::AddLog("at the end");
  now += 1;
  engine::Destroy(object.get());
  world.Step();
  EXPECT_EQ(testing::ReadFile(file), "10:04:05\nfirst\nsecond line\n10:04:06\nat the end\n");
  EXPECT_EQ(ADLocalLog::Instance(), nullptr);
}

TEST_F(ADLocalLogTest, TheIndexRecordsEachHoursFirstBlockAlsoForTheSameHourOfTheNextDay) {
  StartLog();
  const std::time_t moments[] = {LocalInstant(2026, 12, 30, 10, 30),     LocalInstant(2026, 12, 30, 10, 50),
                                 LocalInstant(2026, 12, 30, 11, 5),      LocalInstant(2026, 12, 31, 11, 20),
                                 LocalInstant(2026, 12, 31, 23, 59, 59), LocalInstant(2027, 1, 1, 0, 0, 1)};
  for (std::time_t moment : moments) {
    now = moment;
    ADLocalLog::AddLog("line at " + std::to_string(moment));
    Run(2.1);
  }
  // Python reads the index and checks that every recorded position starts that hour's time line.
  std::string out;
  ASSERT_EQ(testing::RunPython(R"(
import json, sys
folder = sys.argv[1]
index = json.load(open(folder + "AllLogFileRecord"))
for day, hours in index.items():
    data = open(folder + day, "rb").read()
    for hour, position in hours.items():
        assert data[position:position + 3] == b"%02d:" % int(hour), (day, hour, position)
print(json.dumps(index, sort_keys=True))
)",
                               {LogFolder()}, &out),
            0);
  const std::string day1 = testing::ReadFile(LogFolder() + "20261230");
  const std::string day2 = testing::ReadFile(LogFolder() + "20261231");
  EXPECT_EQ(out, R"({"20261230": {"10": 0, "11": )" + std::to_string(day1.find("11:05:00")) +
                     R"(}, "20261231": {"11": 0, "23": )" + std::to_string(day2.find("23:59:59")) +
                     R"(}, "20270101": {"0": 0}})" + "\n");
}

TEST_F(ADLocalLogTest, ACorruptIndexIsReportedAndLoggingGoesOnWithAnEmptyOne) {
  for (const char* corrupt : {"{\"20261230\": {\"10\": 0", "[1, 2]", "{\"20261230\": {\"ten\": 0}}"}) {
    SCOPED_TRACE(corrupt);
    testing::WriteFile(env.cache() / "dravik/LogicLog/AllLogFileRecord", corrupt);
    env.logs.clear();
    now = LocalInstant(2026, 12, 30, 9, 0);
    StartLog();
    ASSERT_EQ(env.Messages(engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(ADLocalLog::IsCanLog());
    EXPECT_TRUE(ADLocalLog::Instance()->fileRecords().empty());
    ADLocalLog::AddLog("after");
    Run(2.1);
    EXPECT_EQ(ADLocalLog::Instance()->fileRecords().at("20261230").at(9), 0);
    EXPECT_EQ(testing::ReadFile(LogFolder() + "AllLogFileRecord"), R"({"20261230":{"9":0}})");
    engine::Destroy(object.get());
    world.Step();
    engine::files::RemoveAll(LogFolder());
  }
}

TEST_F(ADLocalLogTest, AnUnwritableFolderTurnsLoggingOff) {
  testing::WriteFile(env.cache() / "dravik/LogicLog", "a file where the folder should be");
  StartLog();
  EXPECT_FALSE(ADLocalLog::IsCanLog());
  ADLocalLog::AddLog("dropped");
  EXPECT_TRUE(ADLocalLog::caches.empty());
  EXPECT_EQ(env.Messages(engine::LogType::Error).size(), 1u);
}

struct IntervalCase {
  const char* name;
  int hour, minute;
  bool found;
  std::int64_t start, end;  // -1: the day file's length
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
  *os << c.name;
}

class TimeIntervalTest : public testing::LogsFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TimeIntervalTest, StartsAndEndsAtTheRecordedHoursAroundTheTime) {
  const IntervalCase& c = GetParam();
  testing::WriteFile(env.cache() / "dravik/LogicLog/AllLogFileRecord",
                     R"({"20261230": {"9": 0, "10": 100, "11": 250, "12": 400}})");
  testing::WriteFile(env.cache() / "dravik/LogicLog/20261230", std::string(555, 'x'));
  ADLocalLog* log = StartLog();
  std::int64_t start = -7, end = -7;
  EXPECT_EQ(log->GetTimeInterval("20261230", LocalInstant(2026, 12, 30, c.hour, c.minute), &start, &end),
            c.found);
  if (c.found) {
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end < 0 ? 555 : c.end);
  } else {
    EXPECT_EQ(env.Messages(engine::LogType::Warning),
              std::vector<std::string>{"GetTimeInterval error. not found hour=" + std::to_string(c.hour)});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeIntervalTest,
    ::testing::Values(IntervalCase{"EarlyInTheHourStartsAnHourBefore", 10, 5, true, 0, 250},
                      IntervalCase{"TenPastStillStartsAnHourBefore", 10, 10, true, 0, 250},
                      IntervalCase{"LaterInTheHourStartsAtIt", 10, 15, true, 100, 250},
                      IntervalCase{"LateInTheHourEndsAnHourLater", 10, 55, true, 100, 400},
                      IntervalCase{"BeforeFiftyEndsAtTheNextHour", 10, 45, true, 100, 250},
                      IntervalCase{"NoLaterRecordEndsAtTheFileEnd", 12, 30, true, 400, -1},
                      IntervalCase{"NoRecordBefore", 9, 5, true, 0, 100},
                      IntervalCase{"AnHourWithoutRecord", 8, 30, false, 0, 0},
                      IntervalCase{"AnHourAfterTheLastRecord", 14, 30, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabla
