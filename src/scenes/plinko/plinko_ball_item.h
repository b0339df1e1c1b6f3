// PlinkoBallItem: one Plinko ball. It handles its body's contacts when they end (the node tells
// what happens), carries the shot sample, and parks itself in the board's pool when it lands or
// 20 s after the shot.
#pragma once

#include <string>

#include "engine/fixedphysics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "scenes/plinko/plinko_types.h"

namespace tabla {

class BEPUPhysicsSphereEntity;
class PlinkoBallNode;

class PlinkoBallItem final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallItem")

  // PlinkoBallItem.DownOverData: a record for the scripts; the board does not send it.
  struct DownOverData {
    std::string name;
    bool curGameOverd = false;
    int curRechargeProgress = 0;
    int resultType = 0;
    int rewardDataNum = 0;
  };

  ShotTestDataS dataS;
  std::string shotDataStr;
  int rewardNum = 0;
  bool isRecycle = false;
  bool isUseEfForce = false;
  engine::Vector3 efForce = engine::Vector3::zero;

  BEPUPhysicsSphereEntity* Entity();
  void ResetData();
  // Parks the ball in the board's pool.
  void RecycleItem();
  void SetParams(PlinkoBallGame::ForceDir dir, int strength);
  void SetRewardNum(int value) { rewardNum = value; }
  int GetRewardNum() const { return rewardNum; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCollisionEnded(engine::fixedphysics::Body& sender, engine::fixedphysics::Body& other);
  void Land(PlinkoBallNode& node, bool filtrate);
  engine::Routine RecycleAfter(double seconds);

  engine::Handle<BEPUPhysicsSphereEntity> entity_;
  engine::RoutineHandle recycle_;
  int ended_token_ = 0;
};

}  // namespace tabla
