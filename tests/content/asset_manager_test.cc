// The loaders' template cache over the package's simulation folder: references per path, the 30 s of
// game time after the last instance goes, announcements, and what unknown paths give.
#include "content/asset_manager.h"

#include <gtest/gtest.h>

#include "content/content_setup.h"
#include "content/resources/resource_manager.h"
#include "content/version_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/core_env.h"

namespace tabla {
namespace {

// Loads one small prefab and one text file through VersionManager and looks into AssetManager's
// public maps to see what is kept and for how long. SetUp rebuilds the singletons around a fresh
// app folder, and world.Step() then drives their frame updates, so time passes only as fast as a
// test steps the world. Announcements from VersionManager are collected as "path value" strings
// for comparison.
constexpr const char* kPanel = "Assets/UI/Panel.prefab";

class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContentTypes();
    // Both singletons are dropped before Instance() below builds them anew, so references and
    // callbacks of an earlier test don't count in this one.
    VersionManager::ResetStatics();
    AssetManager::Destroy();
    testing::WriteFile(env.app() / "content/Assets/UI/Panel.prefab", R"({"name": "Panel"})");
    testing::WriteFile(env.app() / "content/Assets/Config/Note.txt", "note");
    engine::Settings::Global().Set("content.simulation", true);
    content::AssetPackage::Reset();
    VersionManager::Instance();  // its frame update ticks the cache and the package
    VersionManager::InitCallBack.Add(
        CorvanaDelegates::ObjectDelegate::BindCallable([this](const std::string& id, const ScriptValue& v) {
          announced.push_back(id + " " + v.ToString());
        }));
  }
  void TearDown() override {
    VersionManager::ResetStatics();
    AssetManager::Destroy();
    content::AssetPackage::Reset();
  }
  // A path without an entry counts as 0, which the tests read as "the template has been unloaded".
  int Refs() const {
    auto& refs = AssetManager::Instance()->assetReferences;
    auto it = refs.find(kPanel);
    return it == refs.end() ? 0 : it->second->refCount();
  }
  // Frames of 1/30 s until `seconds` of game time have gone.
  void Advance(double seconds) {
    // The goal is fixed at the start, so Advance(0) steps nothing. With a time scale of 0 a
    // positive amount would never be reached and the loop wouldn't end.
    const float until = engine::Time::time() + static_cast<float>(seconds);
    while (engine::Time::time() < until) world.Step();
  }

  testing::CoreEnv env;
  // Declared after env, so the world is built once the environment stands and is destroyed before
  // it.
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  std::vector<std::string> announced;
};

TEST_F(AssetManagerTest, ATemplateWaitsThirtySecondsAfterItsLastInstanceAndAReloadTakesItOver) {
  engine::GameObject* first = VersionManager::LoadAndInstance(kPanel);
  engine::GameObject* second = VersionManager::LoadAndInstance(kPanel);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name(), "Panel") << "no (Clone)";
  EXPECT_TRUE(first->GetComponent<DestroyBehaviour>());
  EXPECT_EQ(Refs(), 2);
  engine::Destroy(first);
  // The count is read after a frame, by which time the destruction must have released its
  // reference.
  world.Step();
  EXPECT_EQ(Refs(), 1);
  EXPECT_FALSE(AssetManager::Instance()->IsDelayedUnloadTimerActive(kPanel));
  engine::Destroy(second);
  world.Step();
  EXPECT_TRUE(AssetManager::Instance()->IsDelayedUnloadTimerActive(kPanel));

  Advance(10);
  engine::GameObject* again = VersionManager::LoadAndInstance(kPanel);
  EXPECT_EQ(Refs(), 1) << "the waiting reference belongs to the new instance";
  EXPECT_FALSE(AssetManager::Instance()->IsDelayedUnloadTimerActive(kPanel));
  // The wait starts again from zero here. Had the earlier 10 s been kept, the 29 s below would
  // make 39 and the template would already be gone.
  engine::Destroy(again);
  world.Step();

  engine::Time::setTimeScale(0);
  Advance(0);
  // Plain steps, since Advance can't make progress while game time stands still.
  for (int i = 0; i < 2000; ++i) world.Step();
  EXPECT_EQ(Refs(), 1) << "no game time, no unload";
  engine::Time::setTimeScale(1);
  // 29 s and then 2 more bracket the limit: still held at 29, gone at 31.
  Advance(29);
  EXPECT_EQ(Refs(), 1);
  Advance(2);
  EXPECT_EQ(Refs(), 0);
  EXPECT_TRUE(AssetManager::Instance()->assetReferences.empty());
}

TEST_F(AssetManagerTest, TheParentAndNameFormsAnnounceTwiceAndPlaceAtTheOrigin) {
  auto* parent = engine::GameObject::Create("Parent");
  // A parent away from zero shows that the origin is the parent's: keeping the world position
  // would give a local one of (-5, -5, -5).
  parent->transform()->set_localPosition(engine::Vector3(5, 5, 5));
  engine::GameObject* go = VersionManager::LoadAndInstance(kPanel, parent->transform(), "Named");
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name(), "Named");
  EXPECT_EQ(go->transform()->parent(), parent->transform());
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(0, 0, 0));
  // The first announcement still carries the template's name, the second the name asked for.
  EXPECT_EQ(announced, (std::vector<std::string>{std::string(kPanel) + " <GameObject 'Panel'>",
                                                 std::string(kPanel) + " <GameObject 'Named'>"}));
}

TEST_F(AssetManagerTest, UnknownPathsGiveEmptyResultsAndKeepNothing) {
  EXPECT_EQ(VersionManager::LoadTextAsset("Assets/None.txt"), "");
  EXPECT_EQ(VersionManager::LoadBytes("Assets/None.txt"), "");
  EXPECT_EQ(VersionManager::LoadTexture("Assets/None.png"), nullptr);
  EXPECT_EQ(VersionManager::LoadAudioClip("Assets/None.wav"), nullptr);
  EXPECT_EQ(VersionManager::LoadAndInstance("Assets/None.prefab"), nullptr);
  EXPECT_TRUE(AssetManager::Instance()->cachedAsset.empty());
  EXPECT_TRUE(AssetManager::Instance()->assetReferences.empty());
  // Five loads failed above and the texture's logs nothing, which leaves four errors.
  EXPECT_EQ(env.Messages(engine::LogType::Error).size(), 4u) << "LoadTexture of an unknown path is silent";

  EXPECT_EQ(VersionManager::LoadTextAsset("Assets/Config/Note.txt"), "note");
  EXPECT_EQ(AssetManager::Instance()->cachedAsset.size(), 1u);
  VersionManager::ReleaseCachedAssets();
  EXPECT_TRUE(AssetManager::Instance()->cachedAsset.empty());
}

TEST_F(AssetManagerTest, AnAsynchronousLoadGivesAnInactiveInstanceOnTheResourceManagersCallback) {
  std::vector<std::string> heard;
  ResourceManager::InitCallBack.Add(
      CorvanaDelegates::ObjectDelegate::BindCallable([&](const std::string& id, const ScriptValue& v) {
        // A value that isn't a GameObject gives null here and is recorded as " ?", like an active
        // instance, so the comparison below fails for both.
        auto* go = dynamic_cast<engine::GameObject*>(v.object());
        heard.push_back(id + (go && !go->activeSelf() ? " inactive" : " ?"));
      }));
  VersionManager::LoadAsync(kPanel, "GameObject");
  EXPECT_TRUE(heard.empty()) << "not before the next frame";
  world.Step();
  EXPECT_EQ(heard, std::vector<std::string>{std::string(kPanel) + " inactive"});
  // VersionManager's own callback stays quiet for this kind of load.
  EXPECT_TRUE(announced.empty());
  // The callback refers to the local `heard` and TearDown doesn't clear this list, so it has to go
  // before the test returns.
  ResourceManager::InitCallBack.Clear();
}

}  // namespace
}  // namespace tabla
