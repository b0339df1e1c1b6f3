/*
 * Moves projectiles, ends them at their first contact and lets a weapon aim and fire them. The
 * weapon's LateUpdate turns it towards the point under the pointer and calls Fire at the set rate;
 * Fire makes the shot and hands it the weapon's speed and impact settings. Effects and shots get
 * their end from DestroyAfter, a coroutine that waits and then destroys. Rays, particles and
 * trails are reached through the ProjectileAiming hooks, and an unset hook is skipped.
 */
#include "scenes/projectile/projectile.h"

#include "core/base/coroutine_manager.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace tabla {
namespace {

// Holds a handle, not a pointer, because the object may go during the wait: a shot that hits
// something is destroyed before its DestroyDelay is over, and the handle then tests false.
engine::Routine DestroyLater(engine::Handle<engine::GameObject> object, double seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (object) engine::Destroy(object.get());
}

// The hook acts on one object, so the recursion is what reaches the effects on its descendants.
void StopParticles(engine::GameObject& object) {
  if (!ProjectileAiming::stop_particles) return;
  ProjectileAiming::stop_particles(object);
  for (size_t i = 0; i < object.child_count(); ++i) StopParticles(*object.child_object(i));
}

}  // namespace

void DestroyAfter(engine::GameObject* object, double seconds) {
  if (!object) return;
  CoroutineManager::AddCoroutine(DestroyLater(engine::Handle<engine::GameObject>(object), seconds), "destroy later");
}

void PFX_ProjectileObject::FixedUpdate() {
  if (Speed == 0) return;
  // With Speed 15 and a step of 0.02 s the projectile moves 0.3 units.
  transform()->set_position(transform()->position() + transform()->forward() * (Speed * engine::Time::deltaTime()));
}

void PFX_ProjectileObject::OnCollisionEnter(const engine::Collision& collision) {
  // The name test lets shots meet without ending one another; hit_ makes further contacts do
  // nothing once one has counted.
  if (hit_ || !collision.gameObject || collision.gameObject->name().find("Projectile") != std::string::npos) return;
  hit_ = true;
  Speed = 0;
  if (ImpactFX && !collision.contacts.empty()) {
    const engine::ContactPoint& contact = collision.contacts.front();
    engine::GameObject* impact = ImpactFX->Instantiate();
    impact->transform()->set_position(contact.point + contact.normal * ImpactOffset);
    impact->transform()->set_rotation(engine::Quaternion::identity);
    impact->transform()->set_localScale(transform()->localScale());
    DestroyAfter(impact, ImpactFXDestroyDelay);
  }
  // The effect must leave the projectile before the Destroy below, or it would go with its parent;
  // detached and stopped, it stays for ImpactFXDestroyDelay seconds more.
  if (engine::GameObject* fx = FXToDeatch.get()) {
    fx->transform()->SetParent(nullptr);
    StopParticles(*fx);
    DestroyAfter(fx, ImpactFXDestroyDelay);
  }
  engine::Destroy(gameObject());
}

void PFX_ProjectileObjectWeapon::LateUpdate() {
  if (!ProjectileAiming::pointer_ray) return;
  auto ray = ProjectileAiming::pointer_ray();
  if (!ray) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(*ray, &hit)) return;
  transform()->LookAt(hit.point);
  if (engine::Input::GetKeyDown("mouse 0")) holding_ = true;
  if (engine::Input::GetKeyUp("mouse 0")) holding_ = false;
  // The timer also runs while the button is up, so a press after a long enough pause fires at
  // once. It restarts from 0 and drops the excess: at FireRate 0.15 and frames of 0.0625 s, shots
  // come at every third frame, 0.1875 s apart.
  timer_ += engine::Time::deltaTime();
  if (holding_ && timer_ >= FireRate) {
    Fire();
    timer_ = 0;
  }
}

void PFX_ProjectileObjectWeapon::Fire() {
  engine::Transform* t = transform();
  if (FlashFX) {
    engine::GameObject* flash = FlashFX->Instantiate();
    flash->transform()->SetPositionAndRotation(t->position(), t->rotation());
    flash->transform()->set_localScale(t->localScale());
    DestroyAfter(flash, FlashFXDestroyDelay);
  }
  if (!ProjectileFX) return;
  engine::GameObject* shot = ProjectileFX->Instantiate();
  shot->transform()->SetPositionAndRotation(t->position(), t->rotation());
  shot->transform()->set_localScale(t->localScale());
  if (auto* projectile = shot->GetComponent<PFX_ProjectileObject>()) {
    // These replace the values from the projectile's own template, so the weapon decides how its
    // shots fly and end.
    projectile->Speed = Speed;
    projectile->ImpactFX = ImpactFX;
    projectile->ImpactFXDestroyDelay = ImpactFXDestroyDelay;
    projectile->ImpactOffset = ImpactOffset;
  }
  if (ProjectileAiming::scale_trails) ProjectileAiming::scale_trails(*shot, t->localScale().x);
  // Ends a shot that never hits anything.
  DestroyAfter(shot, DestroyDelay);
}

}  // namespace tabla
