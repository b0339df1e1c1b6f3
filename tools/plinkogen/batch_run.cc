/*
 * Runs one plinko generator batch without a user, by stepping an engine world until the generator
 * reports an outcome. ToolEnvironment sets up the process-wide engine state (paths, preferences,
 * language, content) and its destructor takes it down again. RunBatch() builds that environment
 * first, then stores the batch settings, loads the board under a scaled root, and polls
 * batch_outcome() after each step.
 */
#include "batch_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fmt/format.h>
#include <memory>

#include "content/asset_manager.h"
#include "content/content_setup.h"
#include "content/package/asset_package.h"
#include "content/version_manager.h"
#include "core/config/persistent_data_mgr.h"
#include "core/text/multi_language_util.h"
#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/settings.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/scenes_setup.h"

namespace tabla::plinkogen {

struct ToolEnvironment::Impl {
  std::filesystem::path cache;
  std::unique_ptr<engine::Preferences> prefs;
};

ToolEnvironment::ToolEnvironment(const std::filesystem::path& app, const std::filesystem::path& data)
    : impl_(new Impl) {
  // The process id keeps the caches of tools running at the same time apart, and lets the
  // destructor remove this one whole.
  impl_->cache = std::filesystem::temp_directory_path() / fmt::format("tabla-plinkogen-{}", getpid());
  engine::Application::Configure({app, data, impl_->cache}, engine::Platform::Desktop);
  impl_->prefs = std::make_unique<engine::Preferences>(data / "PlayerPrefs.sqlite");
  engine::PlayerPrefs::Bind(impl_->prefs.get());
  // The boards carry no labels: the language is set, so that relabelling reads no language list.
  PersistentDataMgr::SetString(std::string(MultiLanguageUtil::SELECT_LANGUAGE_KEY), "en");
  ResetScenesOverLooseContent();
}

ToolEnvironment::~ToolEnvironment() {
  AssetManager::Destroy();
  content::AssetPackage::Reset();
  // Unbound before the reset, so that PlayerPrefs is not left with a pointer to a destroyed store.
  engine::PlayerPrefs::Bind(nullptr);
  impl_->prefs.reset();
  // The error_code overload keeps a failed removal from throwing out of the destructor; the result
  // is ignored.
  std::error_code ec;
  std::filesystem::remove_all(impl_->cache, ec);
  delete impl_;
}

// Returns 0 when the batch finished, 2 when it reached its pass limit and 1 for the other endings.
int RunBatch(const BatchOptions& options, const PlinkoBatchHooks& hooks) {
  if (options.quiet) engine::Log::SetFilter(engine::LogType::Error);
  // Made before the world, so it is destroyed after it: objects torn down with the world still
  // find the preferences bound.
  ToolEnvironment env(options.app, options.out);
  PersistentDataMgr::SetInt("PlinkoRunData", 1);
  if (options.start_force) setenv("startShotForce", std::to_string(*options.start_force).c_str(), 1);
  PlinkoBallManager::CacheBallCount = 256;
  // This and the settings above are process-wide, and are in place before the board is loaded and
  // its objects can read them.
  PlinkoBallTestManager::batch_hooks = hooks;

  engine::World world(engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 30});
  engine::GameObject* root = engine::GameObject::Create("UI Root");
  root->transform()->set_localScale({kRootScale, kRootScale, kRootScale});
  engine::GameObject* board = VersionManager::LoadAndInstance(options.board);
  if (!board) return 1;
  board->transform()->SetParent(root->transform(), false);
  PlinkoBallTestManager* generator = PlinkoBallTestManager::Instance();
  engine::Handle<PlinkoBallTestManager> handle(generator);
  // At most 12 hours of engine time: a batch that runs longer is broken.
  const long limit = 30L * 3600 * 12;
  using Outcome = PlinkoBallTestManager::BatchOutcome;
  // The limit is 30 frames * 43200 s = 1296000 steps.
  for (long frame = 0; frame < limit; ++frame) {
    world.Step();
    engine::Log::DeliverQueued();
    // Checked after each step and before the handle is used, because a step may destroy the
    // generator.
    if (!handle) {
      engine::Log::Error("tabla-plinkogen: the generator went away");
      return 1;
    }
    switch (handle->batch_outcome()) {
      case Outcome::Finished:
        return 0;
      case Outcome::PassLimit:
        return 2;
      case Outcome::Failed:
        return 1;
      case Outcome::None:
        // None is tolerated after the first three steps (frames 0 to 2); on the fourth the batch
        // counts as not started, rather than idling up to the limit.
        if (frame > 2) {
          engine::Log::Error("tabla-plinkogen: the batch did not start");
          return 1;
        }
        break;
      case Outcome::Running:
        break;
    }
  }
  engine::Log::Error("tabla-plinkogen: the batch did not end within 12 hours of engine time");
  return 1;
}

}  // namespace tabla::plinkogen
