/*
 * Runs Lua coroutines that wait for frames, scaled time or a request, and checks the frame on
 * which they resume. Scripts call mark(), which appends a text and the Lua global FRAME to a list;
 * the host sets FRAME just before world.Step(), and Marks() joins the list for comparison. The
 * world has a virtual clock at ten frames a second, so waits in seconds come out as whole frame
 * counts.
 */
#include "engine/lua/script_routines.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/lua/state.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/lua_test_util.h"

namespace engine::lua {
namespace {

using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

class Host : public Component {
 public:
  ENGINE_OBJECT_TYPE("Host")
};

class ScriptRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = GameObject::Create("host")->AddComponent<Host>();
    state = std::make_unique<State>();
    InstallScriptRoutines(*state, [this] { return host; });
    // mark looks up the global frame when it is called, so it can be defined before frame exists.
    state->DoString("marks = {}; function mark(s) marks[#marks + 1] = s .. '@' .. frame() end");
    state->DoString("frame = function() return FRAME end; FRAME = 0");
  }
  void TearDown() override { state.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      state->DoString("FRAME = " + std::to_string(Time::frameCount() + 1));  // the frame about to run
      world.Step();
    }
  }
  std::string Marks() { return LuaEval<std::string>(*state, "table.concat(marks, ' ')"); }

  // Members are destroyed in reverse order, so the Lua state goes before the world and the log
  // capture goes last.
  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 10}};
  Host* host = nullptr;
  std::unique_ptr<State> state;
};

TEST_F(ScriptRoutinesTest, WaitsFollowTheFrameLoop) {
  struct Case {
    const char* body;
    float time_scale;
    int frames;
    const char* marks;
  };
  // A frame lasts 0.1 s, so wait(0.3) resumes on frame 3; at half time scale a frame adds 0.05 s
  // and the same wait takes until frame 6. Each case runs one frame past its last expected mark.
  const Case cases[] = {
      {"mark('a'); coroutine.step(); mark('b'); coroutine.step(2); mark('c')", 1, 4, "a@0 b@1 c@3"},
      {"coroutine.wait(0.3); mark('waited')", 1, 4, "waited@3"},
      {"coroutine.wait(0.3); mark('waited')", 0.5f, 7, "waited@6"},
      {"coroutine.yield(); mark('yielded')", 1, 2, "yielded@1"},
  };
  for (const auto& c : cases) {
    Time::setTimeScale(c.time_scale);
    state->DoString("marks = {}; FRAME = 0");
    // The world's frame count keeps rising from case to case, so each case subtracts its own
    // start.
    int start = Time::frameCount();
    state->DoString(std::string("coroutine.start(function() ") + c.body + " end)");
    // Frame numbers in marks count from the case's start.
    for (int i = 0; i < c.frames; ++i) {
      state->DoString("FRAME = " + std::to_string(Time::frameCount() + 1 - start));
      world.Step();
    }
    EXPECT_EQ(Marks(), c.marks) << c.body;
  }
}

TEST_F(ScriptRoutinesTest, StartPassesArgumentsAndRunsToTheFirstWaitAtOnce) {
  state->DoString(
      "co = coroutine.start(function(a, b) mark(a .. b); coroutine.step(); mark('later') end, 'x', 'y')");
  EXPECT_EQ(Marks(), "xy@0");
  EXPECT_EQ(LuaEval<std::string>(*state, "type(co)"), "thread");
}

TEST_F(ScriptRoutinesTest, WwwWaitsUntilTheRequestIsDone) {
  state->DoString(R"(
    request = {isDone = false}
    method_request = {done = false}
    function method_request:isDone() return self.done end
    coroutine.start(function() coroutine.www(request); mark('field') end)
    coroutine.start(function() coroutine.www(method_request); mark('method') end))");
  // Both requests are polled while not done: one has isDone as a field, the other as a method that
  // needs self.
  Frames(2);
  EXPECT_EQ(Marks(), "");
  state->DoString("request.isDone = true; method_request.done = true");
  Frames(1);
  EXPECT_EQ(Marks(), "field@3 method@3");
}

TEST_F(ScriptRoutinesTest, StopEndsACoroutineFromOutsideOrInside) {
  // Stopping itself does not cut the second coroutine off at once: it runs on to its next wait, so
  // 'after stop' is marked and 'never' is not.
  state->DoString(R"(
    ticker = coroutine.start(function() while true do coroutine.step(); mark('t') end end)
    coroutine.start(function()
      coroutine.step(); coroutine.stop(coroutine.running()); mark('after stop'); coroutine.step(); mark('never')
    end)
  )");
  Frames(1);
  state->DoString("coroutine.stop(ticker)");
  Frames(2);
  EXPECT_EQ(Marks(), "t@1 after stop@1");
  EXPECT_EQ(world.routines().running_count(), 0u);
}

TEST_F(ScriptRoutinesTest, ErrorsAreLoggedWithTracebackAndWaitsOutsideAreRefused) {
  state->DoString("coroutine.start(function() coroutine.step(); error('boom') end)");
  Frames(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_NE(log[0].message.find("boom"), std::string::npos);
  EXPECT_NE(log[0].stack_trace.find("stack traceback"), std::string::npos) << log[0].stack_trace;
  EXPECT_NE(LuaErrorOf(*state, "coroutine.wait(1)")
                .find("coroutine.wait must be called inside a coroutine made by "
                      "coroutine.start"),
            std::string::npos);
  // A coroutine from plain coroutine.create is refused too. resume returns the error instead of
  // raising it, so error(e) raises it again for LuaErrorOf.
  EXPECT_NE(LuaErrorOf(*state,
                       "local co = coroutine.create(function() coroutine.step() end); "
                       "local ok, e = coroutine.resume(co); error(e)")
                .find("coroutine.step must be called inside"),
            std::string::npos);
}

TEST_F(ScriptRoutinesTest, FrameCountsOutOfRangeAreErrors) {
  // Too large, negative, NaN and infinite counts. start runs the body at once, so all five fail
  // before any frame.
  for (const char* count : {"2^40", "2^31", "-1", "0/0", "1/0"}) {
    SCOPED_TRACE(count);
    state->DoString(std::string("coroutine.start(function() coroutine.step(") + count +
                    "); mark('stepped') end)");
  }
  Frames(2);
  EXPECT_EQ(Marks(), "");
  ASSERT_EQ(log.size(), 5u);
  for (const auto& entry : log.entries) {
    EXPECT_NE(entry.message.find("bad argument #1 to 'step' (frame count out of range"), std::string::npos)
        << entry.message;
  }
  // A count of 0 still waits for the next frame: started after frame 2, it marks on 3. 2^31 - 1 is
  // accepted and keeps the coroutine waiting, hence the running count of 1.
  state->DoString("coroutine.start(function() coroutine.step(0); mark('0'); coroutine.step(2^31 - 1) end)");
  Frames(2);
  EXPECT_EQ(Marks(), "0@3");
  EXPECT_EQ(world.routines().running_count(), 1u);
}

TEST_F(ScriptRoutinesTest, ClosingTheStateWithWaitingCoroutinesIsSafe) {
  state->DoString("coroutine.start(function() while true do coroutine.wait(0.1) end end)");
  state->DoString("coroutine.start(function() coroutine.www({isDone = false}) end)");
  Frames(1);
  // Closing the state must also remove its waiting coroutines from the world, or the steps below
  // would resume threads of a closed state.
  state.reset();
  for (int i = 0; i < 3; ++i) world.Step();
  EXPECT_EQ(world.routines().running_count(), 0u);
}

}  // namespace
}  // namespace engine::lua
