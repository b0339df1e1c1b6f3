// What the scripts reach of the log files.
#include "core/logs/bind_logs.h"

#include <gtest/gtest.h>

#include "engine/lua/state.h"
#include "logs_fixture.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

using testing::LocalInstant;

class BindLogsTest : public testing::LogsFixture {
 protected:
  BindLogsTest() { BindLogs(state); }
  std::string Eval(const std::string& expression) {
    return testing::LuaEval<std::string>(state, "tostring(" + expression + ")");
  }
  engine::lua::State state;
};

TEST_F(BindLogsTest, ScriptsLogReadRangesAndWriteTheirOwnFiles) {
  testing::WriteFile(env.cache() / "dravik/LogicLog/AllLogFileRecord", R"({"20261230": {"9": 3, "10": 8}})");
  testing::WriteFile(env.cache() / "dravik/LogicLog/20261230", "0123456789ab");
  StartLog();
  state.DoString("at = " + std::to_string(LocalInstant(2026, 12, 30, 9, 55)));
  EXPECT_EQ(Eval("select(1, ADLocalLog.Instance:GetTimeInterval('20261230', at))"), "true");
  EXPECT_EQ(Eval("select(2, ADLocalLog.Instance:GetTimeInterval('20261230', at))"), "3");
  EXPECT_EQ(Eval("select(3, ADLocalLog.Instance:GetTimeInterval('20261230', at))"), "12");
  EXPECT_EQ(Eval("select('#', ADLocalLog.Instance:GetTimeInterval('20261230', at - 7200))"), "3");
  EXPECT_EQ(Eval("ADLocalLog.IsCanLog()"), "true");
  EXPECT_EQ(Eval("ADLocalLog.GetFileLength('20261230')"), "12");
  state.DoString("ADLocalLog.AddLog('from a script'); ADLocalLog.logUrl = 'http://x/{0}/{1}'");
  EXPECT_EQ(ADLocalLog::caches, std::vector<std::string>{"from a script"});
  EXPECT_EQ(ADLocalLog::logUrl, "http://x/{0}/{1}");

  state.DoString("GameLogUtil.RootPath = '" + env.dir.path().string() + "/'");
  state.DoString("GameLogUtil.Write('s.log', 'scripted'); GameLogUtil.CloseLogFile()");
  EXPECT_EQ(testing::ReadFile(env.dir / "s.log"), "scripted\n");
  EXPECT_EQ(Eval("GameLogUtil.GetFileLength('s.log')"), "9");
  EXPECT_EQ(Eval("pcall(function() return GameLogUtil.RootPath end)"), "false");
}

}  // namespace
}  // namespace tabla
