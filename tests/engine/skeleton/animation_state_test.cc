// The skeletal-animation stand-in's tracks: set, queue with delay, empty animation, completion, and
// the animations' named events.
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_data.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Each call builds a new asset, so events added to one test's animations do not reach another's.
std::shared_ptr<SkeletonDataAsset> Data() {
  auto data = std::make_shared<SkeletonDataAsset>();
  data->animations = {{"idle", 1.0f}, {"win", 0.5f}};
  return data;
}

TEST(AnimationStateTest, TracksPlayQueueAndComplete) {
  AnimationState state(Data());
  std::vector<std::string> completed;
  state.Complete.Add(Delegate<void(std::shared_ptr<TrackEntry>)>::BindCallable(
      [&](std::shared_ptr<TrackEntry> e) { completed.push_back(e->Animation); }));
  auto idle = state.SetAnimation(0, "idle", true);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->AnimationEnd, 1.0f);
  auto win = state.AddAnimation(0, "win", false, 0);  // after idle's duration
  // A delay of 0 on a queued entry is replaced by the time left to the end of the one before it,
  // here the full 1.0 s of idle.
  EXPECT_EQ(win->Delay, 1.0f);
  for (int i = 0; i < 12; ++i) state.Update(0.1f);  // 1.2 s: idle completed once, win started
  EXPECT_EQ(state.GetCurrent(0)->Animation, "win");
  EXPECT_EQ(completed, std::vector<std::string>{"idle"});
  // The win entry had played about 0.2 s; four more steps bring it to about 0.6 s, past its 0.5 s
  // end. The margins keep float rounding of the 0.1 steps from deciding the result.
  for (int i = 0; i < 4; ++i) state.Update(0.1f);
  EXPECT_EQ(completed, (std::vector<std::string>{"idle", "win"}));
  auto empty = state.SetEmptyAnimation(0, 0.2f);
  EXPECT_EQ(empty->Animation, "<empty>");
  EXPECT_EQ(empty->MixDuration, 0.2f);
}

TEST(AnimationStateTest, UnknownAnimationsChangeNothing) {
  tabla::testing::LogCapture log;
  AnimationState state(Data());
  state.SetAnimation(1, "idle", false);
  EXPECT_EQ(state.SetAnimation(1, "nope", false), nullptr);
  EXPECT_EQ(state.AddAnimation(1, "nope", false, 0), nullptr);
  // Both failed calls return null and leave the playing entry in place. Track 2 was never given an
  // entry, so it reads as null too.
  EXPECT_EQ(state.GetCurrent(1)->Animation, "idle");
  EXPECT_EQ(state.GetCurrent(2), nullptr);
}

TEST(AnimationStateTest, AQueuedFirstEntryWaitsForItsDelay) {
  AnimationState state(Data());
  auto entry = state.AddAnimation(0, "win", false, 0.3f);
  int done = 0;
  state.Complete.Add(Delegate<void(std::shared_ptr<TrackEntry>)>::BindCallable([&](std::shared_ptr<TrackEntry>) { ++done; }));
  for (int i = 0; i < 7; ++i) state.Update(0.1f);  // 0.7 s: 0.4 s of play
  EXPECT_EQ(done, 0);
  // The total is now 0.85 s, less the 0.3 s delay: 0.55 s of play. TrackTime runs on past the 0.5
  // s end instead of stopping there, while the completion is raised once.
  state.Update(0.15f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(entry->TrackTime, 0.55f, 1e-5f);
}

// Events are raised once per play (per loop when looping), in time order with the completions; a listener that throws is logged and the next one still hears every event.
TEST(AnimationStateTest, EventsFollowTheAnimationTime) {
  struct Case {
    bool loop;
    int updates;  // of 0.25 s each; "win" lasts 0.5 s
    std::vector<std::string> heard;
  };
  // Steps of 0.25 s are exact in binary, so they land right on the event times. One step covers
  // both 0 and 0.25, since an event at the reached time counts. Four looping steps make 1.0 s, two
  // whole loops, and the ninth entry is the start event of the third loop at that same instant.
  const std::vector<Case> cases = {
      {false, 1, {"start", "mid"}},
      {false, 8, {"start", "mid", "end", "done"}},
      {true, 4, {"start", "mid", "end", "done", "start", "mid", "end", "done", "start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", updates " << c.updates);
    tabla::testing::LogCapture log;
    auto data = Data();
    // The events are given out of time order on purpose; the expected lists hold only if they are
    // sorted by time.
    data->SetEvents("win", {{"end", 0.5f}, {"start", 0}, {"mid", 0.25f}});
    AnimationState state(data);
    std::vector<std::string> heard;
    // Added before the recording listener, so an exception that escaped would keep the second one
    // from hearing anything.
    state.Event.Add(Delegate<void(std::shared_ptr<TrackEntry>, const std::string&)>::BindCallable(
        [](std::shared_ptr<TrackEntry>, const std::string&) { throw std::runtime_error("listener fault"); }));
    state.Event.Add(Delegate<void(std::shared_ptr<TrackEntry>, const std::string&)>::BindCallable(
        [&](std::shared_ptr<TrackEntry>, const std::string& name) { heard.push_back(name); }));
    state.Complete.Add(Delegate<void(std::shared_ptr<TrackEntry>)>::BindCallable(
        [&](std::shared_ptr<TrackEntry>) { heard.push_back("done"); }));
    state.SetAnimation(0, "win", c.loop);
    for (int i = 0; i < c.updates; ++i) state.Update(0.25f);
    EXPECT_EQ(heard, c.heard);
    EXPECT_FALSE(log.empty());
  }
}

}  // namespace
}  // namespace engine
