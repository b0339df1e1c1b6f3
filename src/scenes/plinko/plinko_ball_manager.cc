/*
 * Runs the board around a pool of parked balls. Awake claims the singleton and switches engine
 * physics off, Start fills the pool and initializes the bodies below the board, and FixedUpdate
 * steps the world. The public shot operations go through Shot, which takes a ball from the pool
 * and launches it, and GiveBackBall parks it again. registered_ marks the board that claimed the
 * singleton, and only that one touches the shared physics settings.
 */
#include "scenes/plinko/plinko_ball_manager.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_node.h"

namespace tabla {

void PlinkoBallManager::Awake() {
  // Asked before the base Awake, after which the first board would count as an existing instance
  // too.
  bool duplicate = IsValid();
  SingletonComponent::Awake();  // a duplicate destroys its object
  if (duplicate) return;
  registered_ = true;
  BEPUPhysicsManager& physics = BEPUPhysicsManager::Instance();
  // Must be set before Start, where ApplyBEPUFixedUpdateDuration copies this value into the
  // engine's fixed step.
  BEPUPhysicsOptions::FixedUpdateDuration = 0.02f;
  physics.CloseKestroPhysicEntity();
  physics.Space()->noReconstructNodeTree = true;
}

void PlinkoBallManager::Start() {
  if (!registered_) return;
  BEPUPhysicsManager::Instance().ApplyBEPUFixedUpdateDuration();
  // Resolved before the pool is filled, because new balls are created under it and GiveBackBall
  // parks them there.
  ballPoolTF_ = engine::Handle<engine::Transform>(transform()->Find("Pool"));
  if (!ballPoolTF_) {
    engine::Log::Error("PlinkoBallManager: the board has no child \"Pool\"");
    ballPoolTF_ = engine::Handle<engine::Transform>(transform());
  }
  if (!PlinkoBallPre) {
    engine::Log::Error("PlinkoBallManager: PlinkoBallPre is not set");
  } else {
    for (int i = 0; i < CacheBallCount; ++i) {
      engine::GameObject* ball = PlinkoBallPre->Instantiate(ballPoolTF_.get());
      if (PlinkoBallItem* item = ball->GetComponent<PlinkoBallItem>()) {
        item->isRecycle = true;
      }
      GiveBackBall(ball);
    }
  }
  // Comes after the filling, so the new balls already hang below the board when its bodies are
  // collected.
  for (BEPUPhysicsBaseEntity* entity : gameObject()->GetComponentsInChildren<BEPUPhysicsBaseEntity>()) entity->Init();
}

void PlinkoBallManager::FixedUpdate() {
  if (registered_) BEPUPhysicsManager::Instance().Update();
}

void PlinkoBallManager::OnDestroy() {
  SingletonComponent::OnDestroy();
  // A duplicate leaves here, since restoring the settings would disturb the board that is still
  // running.
  if (!registered_) return;
  registered_ = false;
  BEPUPhysicsOptions::FixedUpdateDuration = 0.01f;
  BEPUPhysicsManager& physics = BEPUPhysicsManager::Instance();
  physics.RevertBEPUFixedUpdateDuration();
  physics.OpenUnitPhysicEntity();
}

// Takes the ball parked last, after dropping empty handles from the end of the pool. Callers set
// the data string, direction and reward only once this returns, because the item's ResetData
// inside would wipe the string and the reward.
PlinkoBallItem* PlinkoBallManager::Shot(engine::Transform* launch, int force) {
  while (!ballGoPool_.empty() && !ballGoPool_.back()) ballGoPool_.pop_back();
  if (ballGoPool_.empty()) {
    engine::Log::Error("PlinkoBallManager: no parked ball is left for the shot");
    return nullptr;
  }
  // Checked before a ball is taken, so a shot without a launch point leaves the pool as it was.
  if (!launch) {
    engine::Log::Error("PlinkoBallManager: the shot has no launch point");
    return nullptr;
  }
  engine::GameObject* ball = ballGoPool_.back().get();
  ballGoPool_.pop_back();
  engine::Transform* t = ball->transform();
  t->SetParent(launch, false);
  ball->set_name(fmt::format("PlinkoBall{}", ++ballNum_));
  t->set_localPosition(engine::Vector3::zero);
  t->set_localScale(engine::Vector3::one);
  // Position and scale are relative to the launch point, but rotation is set in world space, so a
  // turned launch point does not turn the ball.
  t->set_rotation(engine::Quaternion::identity);
  PlinkoBallItem* item = ball->GetComponent<PlinkoBallItem>();
  BEPUPhysicsSphereEntity* entity = item ? item->Entity() : nullptr;
  if (!item || !entity) {
    engine::Log::Error("PlinkoBallManager: the ball template has no PlinkoBallItem or sphere body");
    return nullptr;
  }
  // Drops requests still waiting from parking, such as a queued deactivation that could otherwise
  // reach the ball after its launch.
  entity->phyEntityActivity.clear();
  entity->SetActivity(true);
  // Undoes the zero gravity that GiveBackBall gives a parked ball.
  entity->ApplySingleGravity(135);
  entity->SetCanUpdatePos(true);
  entity->ResetData();
  item->ResetData();
  // Pushed last, after both resets; a force of 300 becomes (0, -300, 0).
  entity->AddForce(engine::Vector3(0, -static_cast<float>(force), 0));
  return item;
}

engine::GameObject* PlinkoBallManager::ShotPlinkoBallWithParam(engine::Transform* shotPos, int shotForce,
                                                               PlinkoBallGame::ForceDir dir, int strength,
                                                               const std::string& shotDataStr, int rewardData) {
  PlinkoBallItem* item = Shot(shotPos, shotForce);
  if (!item) return nullptr;
  item->shotDataStr = shotDataStr;
  item->SetParams(dir, strength);
  item->SetRewardNum(rewardData);
  return item->gameObject();
}

PlinkoBallItem* PlinkoBallManager::ShotPlinkoBallWithParamAndRe(engine::Transform* shotPos, int shotForce,
                                                                PlinkoBallGame::ForceDir dir, int strength) {
  PlinkoBallItem* item = Shot(shotPos, shotForce);
  if (item) item->SetParams(dir, strength);
  return item;
}

PlinkoBallItem* PlinkoBallManager::ShotPlinkoBallWithParamAndRe(int shotPosIndex, int shotForce,
                                                                PlinkoBallGame::ForceDir dir, int strength,
                                                                const std::string& shotDataStr) {
  // With four launch points the valid indexes are 0 to 3.
  if (shotPosIndex < 0 || shotPosIndex >= static_cast<int>(shotPosList.size())) {
    engine::Log::Error(fmt::format("PlinkoBallManager: no launch point {}", shotPosIndex));
    return nullptr;
  }
  PlinkoBallItem* item = Shot(shotPosList[shotPosIndex].get(), shotForce);
  if (!item) return nullptr;
  item->shotDataStr = shotDataStr;
  // Only this form records launch point and force; the others leave the sample's defaults from
  // ResetData.
  item->dataS.shotMachineId = shotPosIndex;
  item->dataS.shotForce = shotForce;
  item->SetParams(dir, strength);
  return item;
}

// Can be called repeatedly for the same ball, which is moved and silenced again but never listed
// twice.
void PlinkoBallManager::GiveBackBall(engine::GameObject* go) {
  if (!go) return;
  if (PlinkoBallItem* item = go->GetComponent<PlinkoBallItem>()) item->isRecycle = true;
  engine::Transform* t = go->transform();
  t->SetParent(ballPoolTF_ ? ballPoolTF_.get() : transform(), false);
  t->set_localPosition(engine::Vector3::zero);
  t->set_localRotation(engine::Quaternion::identity);
  if (BEPUPhysicsSphereEntity* entity = go->GetComponent<BEPUPhysicsSphereEntity>()) {
    // Follows the move to the pool, so the body is taken there as well before it is switched off.
    entity->SyncPhyTransformWithKestroTransform();
    entity->ApplySingleGravity(0);
    entity->SetCanUpdatePos(false);
    entity->SetActivityCompulsory(false);  // queued when the body is not built yet
  }
  engine::Handle<engine::GameObject> handle(go);
  // A second entry would let one ball be shot twice and would distort HasRunningBall, which
  // compares the pool size with CacheBallCount.
  if (std::find(ballGoPool_.begin(), ballGoPool_.end(), handle) == ballGoPool_.end()) ballGoPool_.push_back(handle);
}

void PlinkoBallManager::AddRechargePower(int value) {
  // Stays within 0 to 100: 90 + 25 gives 100, not 115.
  rechargePower_ = std::clamp(rechargePower_ + value, 0, 100);
  Redraw();
}

void PlinkoBallManager::SetRechargeValue(int value) {
  rechargePower_ = std::clamp(value, 0, 100);
  Redraw();
}

void PlinkoBallManager::Redraw() {
  // The rings are optional; without them the power is still kept.
  if (rechargeNode) rechargeNode->DrawRings(rechargePower_);
}

void PlinkoBallManager::TriggerStaticObjPosUpdate() {
  BEPUPhysicsBaseEntity::UpdateNonMovingPhysicsPositions();
  // Raised only after the positions are updated, so whoever waits for canShot finds the bodies
  // already moved.
  canShot = true;
}

}  // namespace tabla
