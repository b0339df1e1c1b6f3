// BEPUPhysicsManager: owner of the one fixed-point physics world of the Plinko board, made on first
// Instance() and kept for the process. On creation the world gets gravity earthGravity x 20, the
// 0.016 step, bounciness threshold 0 and the ball-ball rule NoBroadPhase.
//
// The manager also switches the engine's own 3D physics (simulation and transform sync) and the
// engine's fixed step for the board. "UI-root space" is the space of the UI toolkit's root object:
// positions there are composed from the local transforms below the root, so the root's own
// (screen-dependent) scale never enters the physics.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/vector.h"
#include "engine/fixedphysics/space.h"
#include "engine/scene/object.h"

namespace engine {
class Transform;
}

namespace tabla {

class BEPUPhysicsBaseEntity;

class BEPUPhysicsManager {
 public:
  static BEPUPhysicsManager& Instance();
  // A fresh world with the same settings (tools and tests that run several boards in one process).
  static void Reset();

  engine::fixedphysics::Space* Space() { return space_.get(); }
  // The UI root's transform: an object carrying a "UIRoot" component, else one named "UI Root".
  engine::Transform* RootTransform();
  int pinko_ball_group() const { return pinko_ball_group_; }

  void AddEntityToPhyWorld(BEPUPhysicsBaseEntity* entity);
  void RemoveEntityFromPhyWorld(BEPUPhysicsBaseEntity* entity);
  // One world step of timeStepDuration, after one queued activity request of each body.
  void Update();
  // `entity` has activity requests queued for the next steps.
  void QueueActivity(BEPUPhysicsBaseEntity* entity);
  void Update(engine::fixedphysics::Fix64 dt);

  void ApplyBEPUFixedUpdateDuration();
  void RevertBEPUFixedUpdateDuration();
  void CloseKestroPhysicEntity();
  void OpenUnitPhysicEntity();

  float oriFixedUpdateDuration = 0.02f;

  // The position of `t` in the root's space (see above); the world position without a root.
  static engine::Vector3 PositionInRoot(const engine::Transform& t, const engine::Transform* root);

 private:
  BEPUPhysicsManager();
  std::unique_ptr<engine::fixedphysics::Space> space_;
  engine::Handle<engine::Transform> root_;
  int root_search_frame_ = -2;
  std::vector<engine::Handle<BEPUPhysicsBaseEntity>> queued_activity_;
  int pinko_ball_group_ = 0;
};

}  // namespace tabla
