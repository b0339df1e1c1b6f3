// handdrail: the dice box's rail. It remembers its local pose when it starts; OnStart flips it about
// the world x axis at 360 degrees per second of frame time for 0.3 s; ResetPostion puts it back.
#pragma once

#include <string>

#include "engine/base/quaternion.h"
#include "engine/scene/component.h"

namespace tabla {

class handdrail final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("handdrail")
  engine::Vector3 originPos = engine::Vector3::zero;
  engine::Quaternion originRotate = engine::Quaternion::identity;
  float countTime = 0;
  bool isBeginRotate = false;

  void OnStart();
  void ResetPostion();
  void Remember();
  // The same, as messages by method name (the older driver sends them).
  void OnStartMessage(const std::string&) { OnStart(); }
  void ResetPostionMessage(const std::string&) { ResetPostion(); }

 protected:
  void Start() override { Remember(); }
  void Update() override;

 private:
  bool remembered_ = false;
};

}  // namespace tabla
