/*
 * Sizes an effect once by the screen width, and steps particle systems by the deltaTime its base
 * class measures.
 */
#include "ui/anim/ui_effect_scale.h"

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/skeleton/particle_system.h"

namespace tabla {

void UIEffectScale::Start() {
  // Keeps the divisor positive; a screen 960 wide against 1920 gives a scale of 0.5.
  if (width <= 0) return;
  const float s = static_cast<float>(engine::Screen::width()) / width;
  transform()->set_localScale({s, s, s});
}

void TimeScaleIndependentParticleSystem::Awake() {
  // The base Awake takes the first clock reading; without it the first step would span the time
  // since startup.
  TimeScaleIndependentUpdate::Awake();
  particleSystems.clear();
  for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
    particleSystems.emplace_back(p);
}

void TimeScaleIndependentParticleSystem::RealtimeStep() {
  for (const auto& p : particleSystems)
    if (engine::ParticleSystem* system = p.get()) system->Simulate(deltaTime, false, false);
}

void RegisterEffectPlayerTypes() {
  engine::TypeRegistry::AddComponent<UIEffectScale>().Field("width", &UIEffectScale::width);
  engine::TypeRegistry::AddComponent<TimeScaleIndependentParticleSystem>().Base<TimeScaleIndependentUpdate>();
}

}  // namespace tabla
