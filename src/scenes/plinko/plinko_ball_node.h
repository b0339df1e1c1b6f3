// The Plinko board's nodes: a component on each node body, telling the ball what a contact means.
// The effects reach the UI toolkit's sprites and tweeners and the particle systems through
// PlinkoEffectHooks (connected by RegisterScenesTypes; tests may point them elsewhere).
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "scenes/plinko/plinko_types.h"

namespace tabla {

struct PlinkoEffectHooks {
  // A sprite's fill amount (0..1); false when the object has no sprite.
  static inline std::function<bool(engine::GameObject&, float)> set_fill;
  // A tweener's ResetToBeginning and PlayForward.
  static inline std::function<void(engine::GameObject&)> replay_tweener;
  // A particle system's Play.
  static inline std::function<void(engine::GameObject&)> play_particles;
};

class PlinkoBallNode : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallNode")
  PlinkoBallGame::PlinkoBallNodeType nodeType = PlinkoBallGame::PlinkoBallNodeType::NormalNode;
  PlinkoBallGame::RewardResultType rewardResultType = PlinkoBallGame::RewardResultType::Result1;
  int contact_effects = 0;  // how often the contact effect played

  virtual void PlayContactEffect() { ++contact_effects; }
};

class PlinkoBallRechargeNode final : public PlinkoBallNode {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallRechargeNode")
  engine::Handle<engine::GameObject> firstRingSp;
  engine::Handle<engine::GameObject> secondRingSp;
  engine::Handle<engine::GameObject> contactPar;
  float drawn_fill = 0;  // the fill last drawn

  // Both rings show power / 100; a missing ring is logged.
  void DrawRings(int power);
  void PlayContactEffect() override;

 protected:
  void OnEnable() override { nodeType = PlinkoBallGame::PlinkoBallNodeType::RechargePowerNode; }
};

class PlinkoBallRewardHoleNode final : public PlinkoBallNode {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallRewardHoleNode")
  engine::Handle<engine::GameObject> enterHolePar;
  engine::Handle<engine::GameObject> tween;
  engine::Handle<engine::GameObject> tweenPosEffect;
  engine::Handle<engine::GameObject> tweenEffect;

  void PlayContactEffect() override;
};

class PlinkoBallSRingNode final : public PlinkoBallNode {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallSRingNode")
  float constShotDuration = 0.2f;
  engine::Handle<engine::GameObject> efGo;
  float dispareTime = 0;

  void PlayContactEffect() override;

 protected:
  void Start() override;

 private:
  engine::Routine Display();
  bool showing_routine_ = false;
};

}  // namespace tabla
