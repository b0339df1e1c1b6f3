// Dates of time stamps in the process time zone against Python's datetime, and the culture rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/utilities/bind_utilities.h"
#include "core/utilities/date_utils.h"
#include "engine/lua/state.h"
#include "support/lua_test_util.h"
#include "support/media_python.h"

namespace tabla {
namespace {

class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

TEST(DatesTest, LocalDatesMatchPythonInZonesWithAndWithoutSummerTime) {
  // 0; 2026-07-04 02:30 UTC (the 3rd in New York, summer time); 2026-12-31 16:30 UTC (the new year
  // in Manila); 2027-03-14 07:30 UTC (just after New York's change to summer time).
  const std::int64_t stamps[] = {0, 1783132200, 1798734600, 1805009400};
  for (const char* zone : {"Asia/Manila", "America/New_York"}) {
    ZoneScope scope(zone);
    for (std::int64_t stamp : stamps) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(stamp));
      std::string python;
      ASSERT_EQ(testing::RunPython(R"(
import datetime, sys
d = datetime.datetime.fromtimestamp(int(sys.argv[1]))
print(f"{d.month}/{d.day}/{d.year}|{d.strftime('%B')} {d.day}|{d.hour}:{d.minute}")
)",
                                   {std::to_string(stamp)}, &python),
                0);
      const std::tm local = DateUtils::GetDateTime(stamp);
      const std::string ours = DateUtils::TimeStamp2ShortDate(stamp, "en-US") + "|" +
                               DateUtils::TimeStamp2YMD(stamp, false, "en-US") + "|" +
                               std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + "\n";
      EXPECT_EQ(ours, python);
      EXPECT_EQ(DateUtils::TimeStamp2YMD(stamp, true, "en-US"),
                DateUtils::TimeStamp2ShortDate(stamp, "en-US"));
    }
  }
  ZoneScope manila("Asia/Manila");
  const std::tm epoch = DateUtils::GetDateTime(0);
  EXPECT_EQ(epoch.tm_year + 1900, 1970);
  EXPECT_EQ(epoch.tm_hour, 8);
}

TEST(DatesTest, ConvertYearPattern) {
  const std::pair<std::string, std::string> cases[] = {
      {"M/d/yy", "M/d/yyyy"}, {"dd.MM.yyyy", "dd.MM.yyyy"}, {"", ""}, {"yy/MM/dd yy", "yyyy/MM/dd yyyy"},
      {"d MMM y", "d MMM y"}, {"yyyy-yy", "yyyy-yy"}};
  for (const auto& [pattern, converted] : cases)
    EXPECT_EQ(DateUtils::ConvertYearPattern(pattern), converted) << pattern;
}

TEST(DatesTest, CulturesAreIcuLocalesAndUnknownOnesAreErrors) {
  EXPECT_EQ(DateUtils::GetMonthNames("en-US"),
            "January,February,March,April,May,June,July,August,September,October,November,December");
  EXPECT_EQ(DateUtils::ShortDatePattern("en-US"), "M/d/yy");
  EXPECT_NO_THROW(DateUtils::TimeStamp2ShortDate(0, "fil-PH"));
  EXPECT_NO_THROW(DateUtils::TimeStamp2ShortDate(0, ""));
  for (const char* bad : {"xx-YY", "en_US!", "-"}) {
    try {
      DateUtils::GetMonthNames(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""), std::string::npos) << e.what();
    }
  }

  engine::lua::State state;
  BindUtilities(state);
  ZoneScope manila("Asia/Manila");
  EXPECT_EQ(testing::LuaEval<std::string>(state, "DateUtils.TimeStamp2ShortDate(0, 'en-US')"), "1/1/1970");
  EXPECT_EQ(testing::LuaEval<std::string>(state, "DateUtils.TimeStamp2YMD(0, false, 'en-US')"), "January 1");
  EXPECT_EQ(
      testing::LuaEval<std::string>(
          state, "select(2, pcall(DateUtils.GetMonthNames, 'xx-YY')):match('unknown culture \"xx%-YY\"')"),
      "unknown culture \"xx-YY\"");
}

}  // namespace
}  // namespace tabla
