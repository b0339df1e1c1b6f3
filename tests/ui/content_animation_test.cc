// The content's legacy clips and config cache reaching the UI's players through their links.
#include <gtest/gtest.h>

#include "content/package/asset_package.h"
#include "content/resources/resource_manager.h"
#include "content/version_manager.h"
#include "engine/storage/settings.h"
#include "engine/animation/animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "core/config/core_data_types.h"
#include "core/config/tabla_const.h"
#include "core/util/util.h"
#include "support/core_env.h"
#include "support/zip_python.h"
#include "ui/anim/real_time_animation.h"
#include "ui/tweens/anim_data.h"
#include "ui/tweens/game_config.h"
#include "ui/ui_events_setup.h"

namespace tabla {
namespace {

// Moves x from 0 to 10 in 0.5 s. Both tangents equal the slope 10 / 0.5 = 20, which makes the
// curve a straight line, so x is 5 after 0.25 s.
constexpr const char* kClip =
    R"({"$type": "AnimationClip", "length": 0.5, "curves": [{"property": "localPosition.x",
  "curve": [{"time": 0, "value": 0, "outTangent": 20}, {"time": 0.5, "value": 10, "inTangent": 20}]}]})";

class ContentAnimationTest : public ::testing::Test {
 protected:
  // The clip and the tween config are written as plain files into the content folder before a test
  // loads them. The links connect the content side with the UI's players and config cache.
  ContentAnimationTest() {
    RegisterUiEventTypes();
    InstallUiEventLinks();
    engine::Settings::Global().Set("content.simulation", true);  // the content folder as it stands
    content::AssetPackage::Reset();
    testing::WriteFile(env.app() / "content/Assets/Anim/Show.asset", kClip);
    testing::WriteFile(env.app() / "content/Assets/Arts/Config/Runtime/DOTweenAnimation/pop.asset",
                       R"({"$type": "TAnimData", "anims": []})");
    world.Step();
  }
  // The cached assets, time scale and package are static state that would carry over to the next
  // test; a time scale left at 0 would keep its game time from moving.
  ~ContentAnimationTest() override {
    VersionManager::ReleaseCachedAssets();
    engine::Time::setTimeScale(1);
    content::AssetPackage::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 32}};
};

// The real-time component is added only on request. The 8 frames of 1/32 s give 0.25 s, half of
// the clip, while the time scale of 0 holds game time still.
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
  // The path names no file, so this can play only because the clip is already on the object under
  // "Show".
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

// The release is called on VersionManager, yet the cache it must empty belongs to GameConfig; the
// links installed by the fixture join the two.
TEST_F(ContentAnimationTest, ReleasingTheCachedAssetsEmptiesTheConfigCache) {
  auto* config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
  ASSERT_NE(config->GetTweenConfig("pop"), nullptr);
  EXPECT_EQ(config->tweenAnimsCache.size(), 1u);
  VersionManager::ReleaseCachedAssets();
  EXPECT_TRUE(config->tweenAnimsCache.empty());
  EXPECT_EQ(config->GetTweenConfig("absent"), nullptr);
  EXPECT_EQ(VersionManager::LoadScriptableObject<TAnimData>("../escape.asset"), nullptr);
}

TEST_F(ContentAnimationTest, TheResourceManagerPlaysAClipFromABundle) {
  RegisterCoreDataTypes();
  ResourceManager::ResetState();
  // Zips the entries to the local path that Util gives for the bundle name.
  const auto bundle = [](const std::string& name, const testing::ZipEntries& entries) {
    testing::WriteZipWithPython(Util::GetKestroBundleLocalPath(name), entries);
  };
  // The index assigns both asset paths to the bundle anim, and the manifest gives it no
  // dependencies. All three archives are written before the first load.
  bundle(TablaConst::LocalInfoBundleName + ".assetbundle",
         {{"Assets/AssetBundles.json", R"({"assetbundle": {"anim": {"name": "anim", "isbase": true,
             "depend": [], "assets": ["Assets/Anim/Show.asset", "Assets/Anim/Note.txt"]}}})"}});
  bundle("AssetBundle", {{"AssetBundleManifest.manifest", R"({"anim": []})"}});
  bundle("anim", {{"Assets/Anim/Show.asset", kClip}, {"Assets/Anim/Note.txt", "no clip"}});

  // Listed in the index and present in the bundle, but not a clip, so the load gives null.
  EXPECT_EQ(ResourceManager::LoadAnimation("Assets/Anim/Note.txt"), nullptr);
  ASSERT_NE(ResourceManager::LoadAnimation("Assets/Anim/Show.asset"), nullptr);
  auto* go = engine::GameObject::Create("Panel");
  engine::Time::setTimeScale(0);
  ResourceManager::PlayAnimation(go, "Show", "Assets/Anim/Show.asset", true);
  Frames(8);
  EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
  // A name the object lacks, from something that is no clip: nothing to play, nothing added.
  ResourceManager::PlayAnimation(go, "Note", "Assets/Anim/Note.txt", false);
  // The Animation component is there from the play above, so only the clip is missing.
  EXPECT_EQ(go->GetComponent<engine::Animation>()->GetClip("Note"), nullptr);
  ResourceManager::ResetState();
}

}  // namespace
}  // namespace tabla
