// SpringPanel: moves a panel's object toward `target` (local position) with the spring rule of
// ui_math.h over the unscaled frame time, through its scroll view when it has one (so the clip
// offset follows). Within 0.1 of the target it snaps, disables itself and runs onFinished.
#pragma once

#include "engine/base/delegate.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine::ui {

class SpringPanel final : public Component {
 public:
  ENGINE_OBJECT_TYPE("SpringPanel")

  Vector3 target = Vector3::zero;
  float strength = 10;
  Delegate<void()> onFinished;

  static SpringPanel* Begin(GameObject* go, const Vector3& pos, float strength);

 protected:
  void Update() override;
};

}  // namespace engine::ui
