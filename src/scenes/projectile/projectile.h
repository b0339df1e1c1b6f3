// The projectile demo components: a projectile that flies along its forward axis until its first
// contact, leaves an impact effect there and goes; and a weapon that aims along the main camera's
// ray through the pointer and fires projectiles while the primary button is held. Nothing in the host
// creates them; they act when a template carries them.
//
// The main camera's ray through the UI camera's last pointer position reaches the weapon through
// ProjectileAiming::pointer_ray (no main camera: the weapon neither aims nor fires); particle systems
// are stopped through ProjectileAiming::stop_particles. RegisterScenesTypes connects both.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace tabla {

struct ProjectileAiming {
  static inline std::function<std::optional<engine::Ray>()> pointer_ray;
  static inline std::function<void(engine::GameObject&)> stop_particles;
  // Trail renderers' width multipliers are scaled through this (a no-op until there are trails).
  static inline std::function<void(engine::GameObject&, float)> scale_trails;
};

// Destroys `object` after `seconds` of game time (on the host's routine object).
void DestroyAfter(engine::GameObject* object, double seconds);

class PFX_ProjectileObject final : public engine::Component, public engine::CollisionReceiver {
 public:
  ENGINE_OBJECT_TYPE("PFX_ProjectileObject")
  float Speed = 15;
  std::shared_ptr<engine::Template> ImpactFX;
  float ImpactFXDestroyDelay = 2;
  float ImpactOffset = 0.15f;
  engine::Handle<engine::GameObject> FXToDeatch;

  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void FixedUpdate() override;

 private:
  bool hit_ = false;
};

class PFX_ProjectileObjectWeapon final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("PFX_ProjectileObjectWeapon")
  std::shared_ptr<engine::Template> FlashFX;
  std::shared_ptr<engine::Template> ProjectileFX;
  float Speed = 15;
  float FireRate = 0.15f;
  float DestroyDelay = 3;
  float FlashFXDestroyDelay = 2;
  std::shared_ptr<engine::Template> ImpactFX;
  float ImpactFXDestroyDelay = 2;
  float ImpactOffset = 0.15f;

  bool holding() const { return holding_; }
  // Fires once now (what the held button does every FireRate).
  void Fire();

 protected:
  void LateUpdate() override;

 private:
  bool holding_ = false;
  float timer_ = 0;
};

}  // namespace tabla
