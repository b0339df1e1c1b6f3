// What the scripts reach of the scenes: names as spelled, enums, records crossing both ways, and a
// board driven from Lua.
#include <gtest/gtest.h>

#include "content/bind_content.h"
#include "core/lua/lua_bindings.h"
#include "scenes/colorgame/color_game_scene.h"
#include "scenes_env.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

using testing::LuaEval;

// Binds the core modules, the content and the scenes into a new Lua state for each test and
// compares what scripts see with the C++ side. Globals left by one script stay in the state, which
// is how later evaluations read them. The engine world is local to the test body, so it is gone
// before the state is closed.
class ScenesBindingsTest : public ::testing::Test {
 protected:
  ScenesBindingsTest() {
    state = std::make_unique<engine::lua::State>();
    BindCoreModules(*state);
    BindContent(*state);
    BindScenes(*state);
  }
  std::unique_ptr<engine::lua::State> state;
};

TEST_F(ScenesBindingsTest, NamesEnumsAndRecords) {
  testing::ScenesEnv env;
  struct Case {
    const char* expression;
    const char* want;
  } cases[] = {
      {"PlinkoBallGame.ForceDir.Right", "2"},
      {"PlinkoBallGame.PlinkoBallNodeType.Filtrate", "4"},
      {"PlinkoBallGame.RewardResultType.Result17", "17"},
      {"PlinkoBallManager.EffectType.EnterSpecialState", "2"},
      {"ColorGameScene.ColorGameState.RoomPlaying", "5"},
      {"PlinkoBallManager.CacheBallCount", "100"},
      {"type(ColorGameDataGenerater.GetData)", "function"},
      {"type(ColorGameScene.GetFrameData)", "function"},
      {"type(VersionManager.LoadAndInstance)", "function"},
      {"(function() local s = PlinkoBallTestManager.ShotTestDataS() s.ballID = 4 s.shotMachineId = 2 "
       "s.contactTimes = 1 s.resultType = PlinkoBallGame.RewardResultType.Result5 return s:GetKey() end)()",
       "4-2-1=Result5"},
      {"(function() local v = ColorGameScene.GetRandomForceValue() return v > -2 and v <= 2 end)()", "true"},
  };
  // Everything is compared as the text tostring gives, so enums, numbers, booleans and type names
  // fit one table: ForceDir.Right has to read "2".
  for (const Case& c : cases)
    EXPECT_EQ(LuaEval<std::string>(*state, std::string("tostring(") + c.expression + ")"), c.want) << c.expression;

  // A roll record crosses to Lua and back as the same shared record.
  auto record = std::make_shared<ColorGameScene::PhysicsAnimData>();
  record->top = {1, 5, 3};
  record->frames.resize(2);
  record->frames[1].time = 0.02f;
  // Push leaves the record on the Lua stack and lua_setglobal pops it again, so the stack ends as
  // it began.
  engine::lua::Stack<std::shared_ptr<ColorGameScene::PhysicsAnimData>>::Push(state->L(), record);
  lua_setglobal(state->L(), "record");
  EXPECT_EQ(LuaEval<int>(*state, "#record.frames"), 2);
  // Lua counts from 1, so index 2 is the middle value of {1, 5, 3}.
  EXPECT_EQ(LuaEval<int>(*state, "record.top[2]"), 5);
  EXPECT_EQ(LuaEval<std::string>(*state, "ColorGameScene.GetFrameData(record):sub(1, 22)"), "ColorGameFrames={\ttop=");
}

TEST_F(ScenesBindingsTest, ABoardDrivenFromLua) {
  testing::BoardEnv env;
  // power, item and running are deliberately not local: the checks below read them as globals.
  state->DoString(R"(
    local board = PlinkoBallManager.Instance()
    board:SetRechargeValue(150)
    power = board.RechargePower
    item = board:ShotPlinkoBallWithParamAndRe(2, 5, PlinkoBallGame.ForceDir.Left, 15, "0-1")
    running = board:HasRunningBall()
  )");
  // The recharge of 150 reads back as 100, the top of the range.
  EXPECT_EQ(LuaEval<int>(*state, "power"), 100);
  EXPECT_TRUE(LuaEval<bool>(*state, "running"));
  // 20 s is 600 frames, enough for the ball to land; item still gives its result and its text
  // afterwards.
  env.Seconds(20);
  EXPECT_EQ(LuaEval<int>(*state, "item.dataS.resultType"), 1);
  EXPECT_EQ(LuaEval<std::string>(*state, "item.shotDataStr"), "0-1");
  EXPECT_FALSE(LuaEval<bool>(*state, "PlinkoBallManager.Instance():HasRunningBall()"));
}

}  // namespace
}  // namespace tabla
