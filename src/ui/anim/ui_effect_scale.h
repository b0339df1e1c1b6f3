// UIEffectScale: scales an effect to the screen: when it starts, its uniform local scale becomes the
// screen width in pixels / `width` (default 1920). A width of 0 or less leaves the scale.
//
// TimeScaleIndependentParticleSystem: advances every particle system on its object and below it
// (inactive ones too, collected when it is created) by the real-time step, each without its children
// and without restarting it.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "ui/anim/time_scale_independent.h"

namespace engine {
class ParticleSystem;
}

namespace tabla {

class UIEffectScale final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("UIEffectScale")
  float width = 1920;

 protected:
  void Start() override;
};

class TimeScaleIndependentParticleSystem final : public TimeScaleIndependentUpdate {
 public:
  ENGINE_OBJECT_TYPE("TimeScaleIndependentParticleSystem")
  std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;

 protected:
  void Awake() override;
  void RealtimeStep() override;
};

void RegisterEffectPlayerTypes();

}  // namespace tabla
