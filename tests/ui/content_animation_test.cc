// The content's legacy clips and config cache reaching the UI's players through their links.
#include <gtest/gtest.h>

#include "content/version_manager.h"
#include "engine/animation/animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/core_env.h"
#include "ui/anim/real_time_animation.h"
#include "ui/tweens/anim_data.h"
#include "ui/tweens/game_config.h"
#include "ui/ui_events_setup.h"

namespace tabla {
namespace {

constexpr const char* kClip =
    R"({"$type": "AnimationClip", "length": 0.5, "curves": [{"property": "localPosition.x",
  "curve": [{"time": 0, "value": 0, "outTangent": 20}, {"time": 0.5, "value": 10, "inTangent": 20}]}]})";

class ContentAnimationTest : public ::testing::Test {
 protected:
  ContentAnimationTest() {
    RegisterUiEventTypes();
    InstallUiEventLinks();
    testing::WriteFile(env.app() / "content/Assets/Anim/Show.asset", kClip);
    testing::WriteFile(env.app() / "content/Assets/Arts/Config/Runtime/DOTweenAnimation/pop.asset",
                       R"({"$type": "TAnimData", "anims": []})");
    world.Step();
  }
  ~ContentAnimationTest() override {
    VersionManager::ReleaseCachedAssets();
    engine::Time::setTimeScale(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 32}};
};

TEST_F(ContentAnimationTest, PlayAnimationAddsTheClipOnceAndRunsInRealTimeWhenAsked) {
  auto* go = engine::GameObject::Create("Panel");
  engine::Time::setTimeScale(0);
  VersionManager::PlayAnimation(go, "Show", "Assets/Anim/Show.asset", true);
  auto* realtime = go->GetComponent<RealTimeAnimation>();
  ASSERT_NE(realtime, nullptr);
  Frames(8);  // a quarter of a second of real time, none of game time
  EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
  EXPECT_FLOAT_EQ(realtime->time, 0.25f);
  // Played again: the clip is not loaded again and the real-time player starts from 0.
  VersionManager::ReleaseCachedAssets();
  VersionManager::PlayAnimation(go, "Show", "Assets/Anim/Missing.asset", true);
  EXPECT_EQ(realtime->time, 0);
  EXPECT_EQ(go->GetComponents<RealTimeAnimation>().size(), 1u);
  EXPECT_TRUE(go->GetComponent<engine::Animation>()->IsPlaying("Show"));
  // Without the flag the clip runs in game time only.
  auto* other = engine::GameObject::Create("Other");
  VersionManager::PlayAnimation(other, "Show", "Assets/Anim/Show.asset", false);
  EXPECT_EQ(other->GetComponent<RealTimeAnimation>(), nullptr);
  Frames(8);
  EXPECT_EQ(other->transform()->localPosition().x, 0);
}

TEST_F(ContentAnimationTest, ReleasingTheCachedAssetsEmptiesTheConfigCache) {
  auto* config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
  ASSERT_NE(config->GetTweenConfig("pop"), nullptr);
  EXPECT_EQ(config->tweenAnimsCache.size(), 1u);
  VersionManager::ReleaseCachedAssets();
  EXPECT_TRUE(config->tweenAnimsCache.empty());
  EXPECT_EQ(config->GetTweenConfig("absent"), nullptr);
  EXPECT_EQ(VersionManager::LoadScriptableObject<TAnimData>("../escape.asset"), nullptr);
}

}  // namespace
}  // namespace tabla
