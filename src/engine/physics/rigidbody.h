// Rigidbody: puts its object under the engine's 3D physics. The enabled colliders on the object and
// below it (down to the next Rigidbody) form its shape; trigger colliders among them follow it
// without pushing anything. A kinematic body follows its transform and pushes others; a dynamic one
// is moved by gravity, impulses and contacts, and its transform is written after every step.
// Setting the transform of a dynamic body teleports it (and wakes it).
//
// Changes made between steps (velocity, forces, impulses, waking) reach the simulation at the next
// step; velocity reads what the last step left (exactly zero while the body sleeps). A body whose
// object is deactivated leaves the simulation and keeps its velocities for when it comes back.
#pragma once

#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Rigidbody")

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  const Vector3& velocity() const { return velocity_; }
  void set_velocity(const Vector3& v);
  const Vector3& angularVelocity() const { return angular_velocity_; }
  void set_angularVelocity(const Vector3& w);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const { return sleeping_; }
  void WakeUp() { wake_ = true; }

  // What the physics reads and writes between steps.
  struct Pending {
    bool set_velocity = false;
    bool set_angular_velocity = false;
    Vector3 force = Vector3::zero;         // applied over the next step
    Vector3 impulse = Vector3::zero;       // momentum
    Vector3 velocity_change = Vector3::zero;
  };
  Pending TakePending();
  bool TakeWake();
  void StoreSimulated(const Vector3& velocity, const Vector3& angular_velocity, bool sleeping);

 protected:
  // The first body of a world makes the world's physics, so that it steps.
  void Awake() override;

 private:
  Vector3 velocity_ = Vector3::zero;
  Vector3 angular_velocity_ = Vector3::zero;
  Pending pending_;
  bool sleeping_ = false;
  bool wake_ = false;
};

}  // namespace engine
