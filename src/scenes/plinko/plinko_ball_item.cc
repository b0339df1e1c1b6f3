/*
 * Takes a ball from shot to pool by reacting when its body stops touching a board node. ResetData
 * opens a shot with an empty sample and a 20 s timer, and OnCollisionEnded then acts on the type
 * of the node. Result and filtrate nodes lead to Land, which completes the sample, reports it to
 * the test manager and recycles the ball. Once isRecycle is set, further contacts are ignored
 * until the next ResetData.
 */
#include "scenes/plinko/plinko_ball_item.h"

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/scene_events.h"

namespace tabla {

using PlinkoBallGame::PlinkoBallNodeType;

// Looked up on first use, so a caller such as the manager's Shot does not depend on Start having
// run.
BEPUPhysicsSphereEntity* PlinkoBallItem::Entity() {
  if (!entity_) entity_ = engine::Handle<BEPUPhysicsSphereEntity>(GetComponent<BEPUPhysicsSphereEntity>());
  return entity_.get();
}

void PlinkoBallItem::Start() {
  if (BEPUPhysicsSphereEntity* entity = Entity())
    ended_token_ = entity->CollisionEndedNotify.Subscribe(
        [this](engine::fixedphysics::Body& sender, engine::fixedphysics::Body& other,
               const engine::fixedphysics::PairInfo&) { OnCollisionEnded(sender, other); });
}

void PlinkoBallItem::OnDestroy() {
  // The handler captures this, so it must be removed before the ball is gone.
  if (BEPUPhysicsSphereEntity* entity = Entity()) entity->CollisionEndedNotify.Unsubscribe(ended_token_);
}

// Must run before the shot's string, reward and direction are filled in, as it wipes the first two
// and the whole sample.
void PlinkoBallItem::ResetData() {
  dataS = ShotTestDataS{};
  rewardNum = 0;
  isUseEfForce = false;
  shotDataStr.clear();
  // Holds the start time while the ball is running; Land turns it into the elapsed time.
  dataS.durationTime = engine::Time::time();
  isRecycle = false;
  // GiveBackBall alone does not stop the timer, and a leftover one would park the ball before its
  // new 20 s are up.
  if (recycle_) StopCoroutine(recycle_);
  recycle_ = StartCoroutine(RecycleAfter(20.0), "ball recycle");
}

engine::Routine PlinkoBallItem::RecycleAfter(double seconds) {
  co_await engine::WaitForSeconds(seconds);
  // Cleared first, so RecycleItem does not try to stop the routine it is being called from.
  recycle_ = {};
  RecycleItem();
}

void PlinkoBallItem::RecycleItem() {
  isRecycle = true;
  if (recycle_) {
    StopCoroutine(recycle_);
    recycle_ = {};
  }
  if (PlinkoBallManager::IsValid()) PlinkoBallManager::Instance()->GiveBackBall(gameObject());
}

// Left with strength 30 gives (-30, 0, 0). A direction other than Left or Right gives no force,
// yet the strength is still recorded in the sample.
void PlinkoBallItem::SetParams(PlinkoBallGame::ForceDir dir, int strength) {
  float s = static_cast<float>(strength);
  efForce = dir == PlinkoBallGame::ForceDir::Left    ? engine::Vector3(-s, 0, 0)
            : dir == PlinkoBallGame::ForceDir::Right ? engine::Vector3(s, 0, 0)
                                                     : engine::Vector3::zero;
  dataS.efForceDir = dir;
  dataS.efForceStrength = strength;
}

void PlinkoBallItem::OnCollisionEnded(engine::fixedphysics::Body&, engine::fixedphysics::Body& other) {
  // Contacts ending in the first 0.1 s are ignored: for a shot at 12.0 s, one ending at 12.05 s is
  // dropped and one at 12.25 s counts.
  if (isRecycle || engine::Time::time() - dataS.durationTime < 0.1f) return;
  engine::GameObject* object = GameObjectOf(other);
  PlinkoBallNode* node = object ? object->GetComponent<PlinkoBallNode>() : nullptr;
  if (!node) return;
  switch (node->nodeType) {
    case PlinkoBallNodeType::EFNode:
      // The side force acts once per shot; later nodes of this type only play their effect.
      if (!isUseEfForce) {
        if (BEPUPhysicsSphereEntity* entity = Entity()) entity->AddForce(efForce);
        isUseEfForce = true;
      }
      node->PlayContactEffect();
      break;
    case PlinkoBallNodeType::NormalNode:
      node->PlayContactEffect();
      break;
    case PlinkoBallNodeType::RechargePowerNode:
      if (PlinkoBallManager::IsValid() && PlinkoBallManager::Instance()->CanRecharge()) {
        PlinkoBallManager* board = PlinkoBallManager::Instance();
        board->AddRechargePower(board->unitRechargeValue);
        node->PlayContactEffect();
      }
      // Counted even when recharging is off and no power was added.
      ++dataS.contactTimes;
      break;
    case PlinkoBallNodeType::ResultNode:
      // Listeners run before Land, while the ball is not yet parked and its sample not yet
      // complete.
      InvokeEach(PlinkoBallManager::onBallDownOver, "onBallDownOver", std::string("OnBallDownOver"),
                 ScriptValue(static_cast<engine::Object*>(gameObject())));
      Land(*node, false);
      break;
    case PlinkoBallNodeType::Filtrate:
      Land(*node, true);
      break;
  }
}

void PlinkoBallItem::Land(PlinkoBallNode& node, bool filtrate) {
  if (PlinkoBallManager::IsValid()) PlinkoBallManager::Instance()->BallLanded();
  // Written to the node itself, so it outlasts this ball.
  if (filtrate) node.rewardResultType = PlinkoBallGame::RewardResultType::Empty;
  dataS.resultType = filtrate ? PlinkoBallGame::RewardResultType::Empty : node.rewardResultType;
  // From start time to duration: 12.0 becomes 3.5 when the ball lands at 15.5 s.
  dataS.durationTime = engine::Time::time() - dataS.durationTime;
  dataS.landing_step = BEPUPhysicsManager::Instance().Space()->step_count();
  // Compared only after the result, duration and step are filled in, since CheckText works on this
  // sample.
  bool right = dataS.CheckText() == shotDataStr;
  PlinkoBallTestManager* generator = PlinkoBallTestManager::Instance();
  generator->AddResult(right);
  // A mismatch ends here only during a data check; otherwise it is recorded below just like a
  // match.
  if (!right && generator->isInDataCheck) {
    generator->StartNextShot(dataS);
    if (!filtrate) node.PlayContactEffect();
    RecycleItem();
    return;
  }
  generator->RemoveItemFromCurList(this);
  generator->AddResultCount();
  generator->AddTestData(dataS);
  node.PlayContactEffect();
  RecycleItem();
}

}  // namespace tabla
