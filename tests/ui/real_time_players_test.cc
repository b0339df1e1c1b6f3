// The real-time players under the virtual clock (32 frames a second, so every step is exact),
// mostly with the engine's time scale at 0.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/skeleton/particle_system.h"
#include "support/log_capture.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/anim/ui_effect_scale.h"

namespace tabla {
namespace {

using engine::AnimationClip;
using engine::Time;

// x runs from 0 to 100 over `length` seconds.
std::shared_ptr<AnimationClip> Clip(float length, int wrap_mode = 1) {
  engine::RegisterAnimationTypes();
  // Doubled braces are fmt's escapes for the JSON's own. The tangent is the slope of a straight
  // line, 100 / 0.5 = 200 for half a second; a length of 0 takes 0 instead and avoids the
  // division.
  const std::string text = fmt::format(
      R"({{"$type": "AnimationClip", "length": {0}, "wrapMode": {1}, "curves": [{{"property": "localPosition.x",
      "curve": [{{"time": 0, "value": 0, "outTangent": {2}}}, {{"time": {0}, "value": 100, "inTangent": {2}}}]}}]}})",
      length, wrap_mode, length > 0 ? 100 / length : 0);
  std::string error;
  auto clip =
      std::dynamic_pointer_cast<AnimationClip>(engine::Resources::ParseDataAsset(text, "Clip", &error));
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Runs one frame at normal speed, then stops game time, so what moves in a test is moved by a
// real-time player unless the test sets the scale itself. The destructor restores the scale
// because it is static.
class RealTimePlayersTest : public ::testing::Test {
 protected:
  RealTimePlayersTest() {
    world.Step();
    Time::setTimeScale(0);
  }
  ~RealTimePlayersTest() override { Time::setTimeScale(1); }

  // Builds an object whose clip waits under "Show"; playAutomatically is off so that nothing moves
  // before a test asks for it.
  engine::GameObject* Panel(std::shared_ptr<AnimationClip> clip) {
    auto* go = engine::GameObject::Create("Panel");
    auto* anim = go->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(std::move(clip), "Show");
    return go;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  static float X(engine::GameObject* go) { return go->transform()->localPosition().x; }

  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 32}};
};

// The same clip forwards and backwards: halfway both stand at x = 50, then they end at 100 and 0.
// The handler must run once on arrival and not again in the 8 frames after, and the state is left
// disabled.
TEST_F(RealTimePlayersTest, PlayAndPlayReverseRunInRealTimeAndCallTheirHandlerOnce) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    auto* go = Panel(Clip(0.5f));
    auto* player = go->AddComponent<TimeScaleIndependentAnimation>();
    int done = 0;
    if (reverse)
      player->PlayReverse("Show", [&] { ++done; });
    else
      player->Play("Show", [&] { ++done; });
    Frames(8);  // 0.25 s
    EXPECT_NEAR(X(go), 50, 1e-3);
    EXPECT_EQ(done, 0);
    Frames(8);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(X(go), reverse ? 0 : 100, 1e-3);
    EXPECT_FALSE(go->GetComponent<engine::Animation>()->GetState("Show")->enabled);
    Frames(8);
    EXPECT_EQ(done, 1);
  }
}

// One counter serves the looping clip, the unknown name and the clip of no length, so done == 1 at
// the end shows that only the last one called its handler.
TEST_F(RealTimePlayersTest, LoopsRestartWithoutTheHandlerAndGuardsHold) {
  auto* looping = Panel(Clip(0.25f, 2));
  auto* player = looping->AddComponent<TimeScaleIndependentAnimation>();
  int done = 0;
  player->Play("Show", [&] { ++done; });
  // At 1/32 s a frame the 0.25 s clip takes 8 frames, so 12 frames stop in the middle of a run, at
  // x = 50.
  Frames(8 + 4);  // two runs and half of the third
  EXPECT_NEAR(X(looping), 50, 1e-3);
  EXPECT_TRUE(player->playing);
  EXPECT_EQ(done, 0);

  player->Play("Nothing", [&] { ++done; });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "TimeScaleIndependentAnimation: no animation state \"Nothing\"");

  auto* empty = Panel(Clip(0));  // a clip of no length ends at once
  auto* instant = empty->AddComponent<TimeScaleIndependentAnimation>();
  instant->Play("Show", [&] { ++done; });
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(instant->playing);
}

TEST_F(RealTimePlayersTest, PausedComponentsStandStillAndNegativeStepsWarn) {
  auto* go = Panel(Clip(0.5f));
  auto* player = go->AddComponent<TimeScaleIndependentAnimation>();
  player->pauseWhenGameIsPaused = true;
  player->Play("Show", nullptr);
  // With the flag set the player gains no time in these 8 frames, although the time scale is back
  // at 1.
  Time::setTimeScale(1);
  Frames(8);
  EXPECT_EQ(player->deltaTime, 0);
  EXPECT_EQ(player->elapsedTime, 0);

  player->pauseWhenGameIsPaused = false;
  // Puts the last reading 1000 s plus one frame ahead. The next frame adds 1/32 = 0.03125 s to the
  // clock, so the difference is exactly -1000; it is logged and deltaTime stays 0.
  player->previousTimeSinceStartup = Time::realtimeSinceStartup() + 1000.03125f;
  Frames(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "Delta time less than zero, discarding (delta time was -1000)");
  EXPECT_EQ(player->deltaTime, 0);
}

TEST_F(RealTimePlayersTest, WaitForSecondsCountsRealFrames) {
  auto* go = engine::GameObject::Create("Waiter");
  auto* clock = go->AddComponent<TimeScaleIndependentUpdate>();
  EXPECT_TRUE(clock->TimeScaleIndependentWaitForSeconds(0)->isDone());
  auto wait = clock->TimeScaleIndependentWaitForSeconds(0.1f);
  int frames = 0;
  while (!wait->isDone() && frames < 10) {
    world.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // 3 × 1/32 s is 0.09375, 4 × 1/32 is 0.125
}

// The component moves the clip while the time scale is 0 and otherwise leaves it to the legacy
// animation. In 16 frames it gains 0.5 s, half of the one-second clip; on an object without an
// Animation it disables itself.
TEST_F(RealTimePlayersTest, RealTimeAnimationMovesOnlyAtTimeScaleZero) {
  auto* go = Panel(Clip(1));
  go->GetComponent<engine::Animation>()->Play("Show");
  auto* realtime = go->AddComponent<RealTimeAnimation>();
  Frames(16);
  EXPECT_NEAR(X(go), 50, 1e-3);
  EXPECT_FLOAT_EQ(realtime->time, 0.5f);
  Time::setTimeScale(1);
  world.Step();  // the legacy animation itself moves on in game time; the component does nothing
  EXPECT_FLOAT_EQ(realtime->time, 0.5f);

  auto* bare = engine::GameObject::Create("Bare")->AddComponent<RealTimeAnimation>();
  world.Step();
  EXPECT_FALSE(bare->enabled());
}

TEST_F(RealTimePlayersTest, UIAnimationPlayerWithoutAnOutClipHidesByPlayingTheInClipBackwards) {
  auto* go = engine::GameObject::Create("Dialog");
  // Kept inactive until the fields are set, because the player looks at inAnimation as soon as it
  // is active: "Broken" below, active from the start, logs the null clip at once.
  go->SetActive(false);
  auto* ui = go->AddComponent<UIAnimationPlayer>();
  ui->inAnimation = Clip(0.5f);
  ui->isTimeScaleIndependent = true;
  ui->group = "dialogs";
  go->SetActive(true);
  EXPECT_FLOAT_EQ(UIAnimationPlayer::GetTime(go, "Show"), 0.5f);
  // No out clip was given, so Hide lasts as long as the in clip.
  EXPECT_FLOAT_EQ(UIAnimationPlayer::GetTime(go, "Hide"), 0.5f);
  EXPECT_EQ(UIAnimationPlayer::GetTime(go, "Other"), 0);
  EXPECT_EQ(UIAnimationPlayer::GetGroup(go->transform()), "dialogs");
  UIAnimationPlayer::DoAnimation(go, "Show", false);
  Frames(16);
  EXPECT_NEAR(X(go), 100, 1e-3);
  // Backwards from 100: the first 8 of 16 frames bring x to 50, the other 8 to 0.
  UIAnimationPlayer::DoAnimation(go, "Hide", true);
  Frames(8);
  EXPECT_NEAR(X(go), 50, 1e-3);
  Frames(8);
  EXPECT_NEAR(X(go), 0, 1e-3);
  UIAnimationPlayer::DoAnimation(go, "Nothing", false);  // not registered: nothing

  auto* broken = engine::GameObject::Create("Broken");
  broken->AddComponent<UIAnimationPlayer>();
  EXPECT_EQ(log.entries.back().message, "Fatal Error. inAnimation is null.");
  EXPECT_EQ(UIAnimationPlayer::GetTime(broken, "Show"), 0);
  EXPECT_EQ(UIAnimationPlayer::GetTime(engine::GameObject::Create("Plain"), "Show"), 0);
}

TEST_F(RealTimePlayersTest, EffectsScaleToTheScreenAndParticlesRunInRealTime) {
  engine::Screen::SetResolution(1080, 720);
  // The scale is screen width / effect width: 1080 / 1920 = 0.5625 and 1080 / 540 = 2. The objects
  // start at 3, which shows where nothing was set.
  struct Case {
    float width, scale;
  } cases[] = {{1920, 0.5625f}, {540, 2}, {0, 3}, {-5, 3}};  // 0 or less: the scale stays
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create("Effect");
    go->transform()->set_localScale({3, 3, 3});
    go->AddComponent<UIEffectScale>()->width = c.width;
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(c.scale, c.scale, c.scale)) << c.width;
  }
  engine::Screen::Reset();

  auto* root = engine::GameObject::Create("Sparks");
  auto* own = root->AddComponent<engine::ParticleSystem>();
  auto* child = engine::GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  child->SetActive(false);  // inactive systems are collected too
  auto* inner = child->AddComponent<engine::ParticleSystem>();
  root->AddComponent<TimeScaleIndependentParticleSystem>();
  // Only the gain is compared, 16 / 32 = 0.5 s, so the systems need not start at 0.
  const float own_start = own->time(), inner_start = inner->time();
  Frames(16);
  EXPECT_FLOAT_EQ(own->time() - own_start, 0.5f);
  EXPECT_FLOAT_EQ(inner->time() - inner_start, 0.5f);
}

}  // namespace
}  // namespace tabla
