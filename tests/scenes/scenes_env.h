// ScenesEnv: an engine world on the virtual clock with the minigames example as its app folder, a
// temporary data folder, a bound preference store, the scenes' types registered and a fresh
// Plinko physics world; the content package reads the example's content folder. BoardEnv adds the fixture board under a "UI Root".
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/asset_manager.h"
#include "content/content_setup.h"
#include "content/package/asset_package.h"
#include "content/version_manager.h"
#include "engine/assets/resources.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/settings.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/scenes_setup.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tabla::testing {

class ScenesEnv {
 public:
  ScenesEnv() {
    engine::Application::Configure({std::filesystem::path(TABLA_SOURCE_DIR) / "examples/minigames", dir / "data",
                                     dir / "cache"},
                                    engine::Platform::Desktop);
    engine::Resources::ClearCache();
    prefs_ = std::make_unique<engine::Preferences>(dir / "prefs.sqlite");
    engine::PlayerPrefs::Bind(prefs_.get());
    // The content templates are the example's loose files.
    ResetScenesOverLooseContent();
  }
  ~ScenesEnv() {
    world.reset();
    AssetManager::Destroy();
    content::AssetPackage::Reset();
    engine::Settings::SetGlobal(engine::Settings());
    engine::PlayerPrefs::Bind(nullptr);
    engine::Resources::ClearCache();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }

  TempDir dir;
  LogCapture log;
  std::unique_ptr<engine::Preferences> prefs_;
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 30});
};

class BoardEnv : public ScenesEnv {
 public:
  // Under a "UI Root" of that scale; a scale of 0 means no UI root at all.
  explicit BoardEnv(float root_scale = 0.0026f) {
    if (root_scale > 0) {
      root = engine::GameObject::Create("UI Root");
      root->transform()->set_localScale({root_scale, root_scale, root_scale});
    }
    board_object = VersionManager::LoadAndInstance("Assets/Arts/UI/Plinko/Prefab/PlinkoBoard.prefab");
    EXPECT_TRUE(board_object);
    if (root) board_object->transform()->SetParent(root->transform(), false);
    board = board_object->GetComponent<PlinkoBallManager>();
    Frames(2);  // Start: the pool and every body
  }

  engine::GameObject* root = nullptr;
  engine::GameObject* board_object = nullptr;
  PlinkoBallManager* board = nullptr;
};

}  // namespace tabla::testing
