/*
 * Collects what callers ask of a body until the physics fetches it, and holds the state the last
 * step left. The setters and AddForce fill pending_ and raise wake_; TakePending and TakeWake hand
 * these over and clear them, so a request counts once. StoreSimulated brings the results back.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

void Rigidbody::Awake() { gameObject()->world().Service<PhysicsScene>(); }

void Rigidbody::set_velocity(const Vector3& v) {
  velocity_ = v;
  pending_.set_velocity = true;
  // An assigned velocity replaces impulses queued earlier; force stays, and later impulses add to
  // it.
  pending_.impulse = pending_.velocity_change = Vector3::zero;
  wake_ = true;
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
  angular_velocity_ = w;
  pending_.set_angular_velocity = true;
  wake_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      // The mass is read at this call: mass 2 and acceleration 3 add a force of 6, whatever mass
      // becomes later.
      pending_.force += force * mass;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.velocity_change += force;
      break;
  }
  wake_ = true;
}

Rigidbody::Pending Rigidbody::TakePending() {
  Pending out = pending_;
  pending_ = Pending{};
  return out;
}

bool Rigidbody::TakeWake() {
  bool out = wake_;
  wake_ = false;
  return out;
}

void Rigidbody::StoreSimulated(const Vector3& velocity, const Vector3& angular_velocity, bool sleeping) {
  velocity_ = velocity;
  angular_velocity_ = angular_velocity;
  sleeping_ = sleeping;
}

}  // namespace engine
