// PlinkoBallManager: the Plinko board (one at a time, kept across scene loads). It owns the ball
// pool, steps the fixed-point world once per engine fixed step (0.016 s of physics per 0.02 s of
// engine time), shoots balls from launch points, keeps the recharge power and tells the scripts
// about every landing (onBallDownOver, "OnBallDownOver" with the ball's scene object).
//
// While the registered board lives the engine's own 3D physics and its transform sync are off and
// the engine's fixed step is 0.02 s; only the registered board switches and restores these, a
// duplicate only destroys itself.
#pragma once

#include <memory>
#include <vector>

#include "core/base/corvana_delegates.h"
#include "core/base/singleton_component.h"
#include "engine/scene/template.h"
#include "scenes/plinko/plinko_types.h"

namespace tabla {

class PlinkoBallItem;
class PlinkoBallRechargeNode;

class PlinkoBallManager final : public SingletonComponent<PlinkoBallManager> {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallManager")
  enum class EffectType { EnterGame = 1, EnterSpecialState = 2 };

  int unitRechargeValue = 25;
  std::shared_ptr<engine::Template> PlinkoBallPre;
  engine::Handle<PlinkoBallRechargeNode> rechargeNode;
  std::vector<engine::Handle<engine::Transform>> shotPosList;
  bool canShot = true;
  engine::Handle<engine::GameObject> _animator;
  static inline CorvanaDelegates::ObjectDelegate onBallDownOver;
  static inline int CacheBallCount = 100;

  int RechargePower() const { return rechargePower_; }
  void SetRechargePower(int value) { rechargePower_ = value; }
  bool CanRecharge() const { return canRecharge_; }

  // The shot operations; each returns null (with an error log) when no ball is parked.
  engine::GameObject* ShotPlinkoBallWithParam(engine::Transform* shotPos, int shotForce,
                                              PlinkoBallGame::ForceDir dir, int strength,
                                              const std::string& shotDataStr, int rewardData);
  PlinkoBallItem* ShotPlinkoBallWithParamAndRe(engine::Transform* shotPos, int shotForce,
                                               PlinkoBallGame::ForceDir dir, int strength);
  PlinkoBallItem* ShotPlinkoBallWithParamAndRe(int shotPosIndex, int shotForce, PlinkoBallGame::ForceDir dir,
                                               int strength, const std::string& shotDataStr);
  void GiveBackBall(engine::GameObject* go);
  int GetCurGameBallNum() const { return curGameBallNum_; }
  void SetCurGameBallNum(int value) { curGameBallNum_ = value; }
  void SetUnitRechargeValue(int value) { unitRechargeValue = value; }
  void AddRechargePower(int value);
  void SetRechargeValue(int value);
  void SetCanRechargeState(bool value) { canRecharge_ = value; }
  bool HasRunningBall() const { return static_cast<int>(ballGoPool_.size()) < CacheBallCount; }
  // Re-syncs the bodies that do not move their objects (nodes, parked balls), then canShot = true.
  void TriggerStaticObjPosUpdate();
  EffectType GetCurEffectState() const { return curEffectState_; }
  void PlayPlinkoBallEffect(int) {}
  void Initialize() override {}

  // What the balls report.
  void BallLanded() { --curGameBallNum_; }
  const std::vector<engine::Handle<engine::GameObject>>& pool() const { return ballGoPool_; }
  int ball_count() const { return ballNum_; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  PlinkoBallItem* Shot(engine::Transform* launch, int force);
  void Redraw();

  int curGameBallNum_ = 0;
  int rechargePower_ = 0;
  bool canRecharge_ = true;
  std::vector<engine::Handle<engine::GameObject>> ballGoPool_;
  engine::Handle<engine::Transform> ballPoolTF_;
  int ballNum_ = 0;
  EffectType curEffectState_ = EffectType::EnterGame;
  bool registered_ = false;
};

}  // namespace tabla
