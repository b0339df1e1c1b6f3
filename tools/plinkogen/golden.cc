/*
 * Plays a fixed series of shots in a world of its own and reports what the physics space recorded.
 * The data folder is a temporary one named by the process id, removed once the world and its
 * environment are gone. The results are therefore read inside the inner block, while the balls and
 * the space still exist.
 */
#include "golden.h"

#include <fmt/format.h>
#include <unistd.h>

#include "batch_run.h"
#include "content/version_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/fixedphysics/fix_convert.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"

namespace tabla::plinkogen {

GoldenRun RunGolden(const std::filesystem::path& app, const std::string& board_path, bool paths) {
  GoldenRun run;
  std::filesystem::path data = std::filesystem::temp_directory_path() / fmt::format("tabla-golden-{}", getpid());
  {
    ToolEnvironment env(app, data);
    engine::World world(engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 30});
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->transform()->set_localScale({kRootScale, kRootScale, kRootScale});
    engine::GameObject* board_object = VersionManager::LoadAndInstance(board_path);
    // The hash is still 0 here, which main turns into exit status 1.
    if (!board_object) return run;
    board_object->transform()->SetParent(root->transform(), false);
    world.Step();
    world.Step();
    PlinkoBallManager* board = PlinkoBallManager::Instance();
    auto* space = BEPUPhysicsManager::Instance().Space();
    // Hashing is switched on after the two opening frames and before the first shot.
    space->EnableTrajectoryHash(true);
    std::vector<PlinkoBallItem*> balls;
    for (int frame = 0; frame < 25 * 30; ++frame) {
      // At 30 frames per second every third frame is 0.1 s. Shot 59 leaves at frame 177, so 572
      // further frames remain for the balls to land.
      if (frame % 3 == 0 && balls.size() < 60) {
        int n = static_cast<int>(balls.size());
        auto dir = n % 2 ? PlinkoBallGame::ForceDir::Right : PlinkoBallGame::ForceDir::Left;
        // Shot 0 is launch 1, left, strength 1; shot 7 is launch 2, right, strength 3; shot 59 is
        // launch 3, right, strength 20.
        PlinkoBallItem* ball = board->ShotPlinkoBallWithParamAndRe(1 + n % 3, 5, dir, 1 + n / 3, "");
        // A null ball is stored as well, so the shot numbers keep counting.
        balls.push_back(ball);
        if (ball && paths) {
          // The shot number and ball are captured by value because they change with each shot; run
          // is declared outside the block and outlives the subscription.
          ball->Entity()->PhyEntity()->position_updated.Subscribe([&run, n, ball](engine::fixedphysics::Body& b) {
            if (ball->isRecycle) return;
            run.paths[n].push_back({engine::fixedphysics::ToFloat(b.position().x),
                                    engine::fixedphysics::ToFloat(b.position().y), 0});
          });
        }
      }
      world.Step();
    }
    for (PlinkoBallItem* ball : balls)
      if (ball && ball->dataS.resultType != PlinkoBallGame::RewardResultType::Empty) ++run.landed;
    run.hash = space->trajectory_hash();
    run.saturations = space->saturations();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return run;
}

}  // namespace tabla::plinkogen
