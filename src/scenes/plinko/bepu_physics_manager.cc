/*
 * Keeps a single fixed-point world in a lazily filled slot, adds and removes entity bodies, and
 * steps it. Update() first applies waiting activity requests and then advances the world, while
 * Update(dt) steps without touching that queue. Entities use RootTransform and PositionInRoot to
 * express positions independently of the root's own scale. The remaining methods swap engine-wide
 * settings in pairs, one call switching over and the other switching back.
 */
#include "scenes/plinko/bepu_physics_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/bepu_physics_options.h"

namespace tabla {
namespace {

std::unique_ptr<BEPUPhysicsManager>& Slot() {
  static std::unique_ptr<BEPUPhysicsManager> instance;
  return instance;
}

// Depth-first search in scene order: roots and children are pushed in reverse, so the first one is
// popped first.
engine::Transform* FindRoot() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  std::vector<engine::GameObject*> stack(world->roots().rbegin(), world->roots().rend());
  engine::GameObject* named = nullptr;
  while (!stack.empty()) {
    engine::GameObject* go = stack.back();
    stack.pop_back();
    if (go->GetComponent("UIRoot")) return go->transform();
    // Only remembered, because a "UIRoot" component found later in the walk still wins over the
    // name. The first object with the name is kept.
    if (!named && go->name() == "UI Root") named = go;
    for (size_t i = go->child_count(); i-- > 0;) stack.push_back(go->child_object(i));
  }
  return named ? named->transform() : nullptr;
}

}  // namespace

BEPUPhysicsManager& BEPUPhysicsManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new BEPUPhysicsManager());
  return *slot;
}

// The old manager and its world are destroyed here, so references from Instance() and pointers
// from Space() must be fetched again afterwards. Its queued activity requests go with it.
void BEPUPhysicsManager::Reset() { Slot().reset(new BEPUPhysicsManager()); }

BEPUPhysicsManager::BEPUPhysicsManager() : space_(std::make_unique<engine::fixedphysics::Space>()) {
  namespace fp = engine::fixedphysics;
  // Gives -9.81 x 20 = -196.2 on the y axis.
  space_->set_gravity(MathConverter::Convert(BEPUPhysicsOptions::earthGravity) *
                      fp::FromFloat(BEPUPhysicsOptions::gravityScale));
  space_->set_time_step(BEPUPhysicsOptions::timeStepDuration());
  space_->set_bounciness_threshold(fp::FromFloat(BEPUPhysicsOptions::BouncinessVelocityThreshold));
  // The group has to exist before the rule can name it. Using it on both sides limits the rule to
  // ball against ball.
  pinko_ball_group_ = space_->NewGroup();
  space_->SetGroupPairRule(pinko_ball_group_, pinko_ball_group_, fp::CollisionRule::NoBroadPhase);
}

engine::Transform* BEPUPhysicsManager::RootTransform() {
  if (root_) return root_.get();
  // Without a root, look again only in the next frame: the scene is not searched per body.
  engine::World* world = engine::World::Current();
  // Without a world the frame counts as -1. The field starts at -2, so the first call gets past
  // the check below in either case.
  int frame = world ? world->frame_time().frame_count : -1;
  if (frame == root_search_frame_) return nullptr;
  root_search_frame_ = frame;
  root_ = engine::Handle<engine::Transform>(FindRoot());
  return root_.get();
}

void BEPUPhysicsManager::AddEntityToPhyWorld(BEPUPhysicsBaseEntity* entity) {
  if (!entity || !entity->PhyEntity() || !space_) return;
  space_->Add(entity->PhyEntity());
}

void BEPUPhysicsManager::RemoveEntityFromPhyWorld(BEPUPhysicsBaseEntity* entity) {
  if (!entity || !entity->PhyEntity() || !space_) return;
  space_->Remove(*entity->PhyEntity());
}

void BEPUPhysicsManager::QueueActivity(BEPUPhysicsBaseEntity* entity) {
  engine::Handle<BEPUPhysicsBaseEntity> handle(entity);
  // A body is listed once however many requests it holds, so Update applies one request per body
  // and step.
  if (std::find(queued_activity_.begin(), queued_activity_.end(), handle) == queued_activity_.end())
    queued_activity_.push_back(handle);
}

void BEPUPhysicsManager::Update() {
  if (!space_) {
    engine::Log::Error("BEPU物理引擎迭代失败，物理世界为空");
    return;
  }
  if (!queued_activity_.empty()) {
    // The list is moved out first, so bodies that go back in wait for the next step instead of
    // growing the list being walked. A body whose ApplyQueuedActivity returns true is put back.
    auto queued = std::move(queued_activity_);
    queued_activity_.clear();
    for (auto& entity : queued)
      if (entity && entity->ApplyQueuedActivity()) queued_activity_.push_back(entity);
  }
  // Stepping comes after the queue, so this step already runs with the new activity states.
  space_->Update();
}

void BEPUPhysicsManager::Update(engine::fixedphysics::Fix64 dt) {
  if (!space_) {
    engine::Log::Error("BEPU物理引擎迭代失败，物理世界为空");
    return;
  }
  space_->Update(dt);
}

// Call once before each Revert: a second call in a row would save the board's own step as the one
// to restore.
void BEPUPhysicsManager::ApplyBEPUFixedUpdateDuration() {
  oriFixedUpdateDuration = engine::Time::fixedDeltaTime();
  engine::Time::setFixedDeltaTime(BEPUPhysicsOptions::FixedUpdateDuration);
}

void BEPUPhysicsManager::RevertBEPUFixedUpdateDuration() { engine::Time::setFixedDeltaTime(oriFixedUpdateDuration); }

void BEPUPhysicsManager::CloseKestroPhysicEntity() {
  auto& physics = engine::PhysicsScene::Current();
  physics.autoSimulation = false;
  physics.autoSyncTransforms = false;
}

void BEPUPhysicsManager::OpenUnitPhysicEntity() {
  auto& physics = engine::PhysicsScene::Current();
  physics.autoSimulation = true;
  physics.autoSyncTransforms = true;
}

engine::Vector3 BEPUPhysicsManager::PositionInRoot(const engine::Transform& t, const engine::Transform* root) {
  if (!root) return t.position();
  // The root itself must leave here too, since the loop below starts at the parent and would climb
  // past it to the top of the scene.
  if (!t.IsChildOf(root) || &t == root) return root->InverseTransformPoint(t.position());
  engine::Vector3 p = t.localPosition();
  // Applies each ancestor's scale, then rotation, then offset. For example, local (1, 2, 0) under
  // an unrotated parent with scale 2 and position (10, 0, 0) becomes (2, 4, 0) and then (12, 4,
  // 0).
  for (const engine::Transform* up = t.parent(); up && up != root; up = up->parent()) {
    const engine::Vector3& s = up->localScale();
    p = up->localRotation() * engine::Vector3(p.x * s.x, p.y * s.y, p.z * s.z) + up->localPosition();
  }
  return p;
}

}  // namespace tabla
