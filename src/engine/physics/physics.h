// The engine's 3D physics: one Bullet world per engine world (a world service), stepped once per
// fixed step after every FixedUpdate while `autoSimulation` is on.
//
// Each step: colliders and rigid bodies are gathered from the active scene objects (bodies whose
// objects went inactive leave, keeping their velocities); poses of static colliders, kinematic bodies
// and teleported dynamic bodies go in; one Bullet step of the fixed time; the poses of dynamic bodies
// come out to their transforms; collider pairs that started touching get OnCollisionEnter, sorted by
// the colliders' instance ids. Sleeping is tuned so that a body at rest reads velocity exactly 0
// within about a second. Float, not bitwise repeatable across builds: the dice record and replay in
// one process.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/quaternion.h"
#include "engine/physics/collision.h"

namespace engine {

class World;

class PhysicsScene {
 public:
  static constexpr std::string_view kServiceName = "physics";
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // The current world's scene (made on first use); throws without a world.
  static PhysicsScene& Current();

  bool autoSimulation = true;
  // While on, ray casts first bring the physics up to date with the transforms.
  bool autoSyncTransforms = true;
  Vector3 gravity() const;
  void set_gravity(const Vector3& g);

  // One step of `dt` seconds, whatever autoSimulation says.
  void Simulate(float dt);
  void SyncTransforms();
  // The closest collider (triggers included) that the ray meets within max_distance, skipping a
  // collider that contains the origin.
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance);
  int step_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Engine-style static access to the current world's physics.
class Physics {
 public:
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                      float max_distance = std::numeric_limits<float>::infinity());
  static bool Raycast(const Ray& ray, RaycastHit* hit,
                      float max_distance = std::numeric_limits<float>::infinity());
  static bool autoSimulation();
  static void set_autoSimulation(bool on);
  static bool autoSyncTransforms();
  static void set_autoSyncTransforms(bool on);
  static Vector3 gravity();
  static void set_gravity(const Vector3& g);
  static void Simulate(float dt);
  static void SyncTransforms();
};

// The ray from a perspective camera at `camera` through a viewport point (0..1 on both axes, (0, 0)
// at the bottom left), with the vertical field of view in degrees and the aspect ratio width/height.
Ray ViewportPointToRay(const Vector3& camera_position, const Quaternion& camera_rotation,
                       float field_of_view, float aspect, const Vector2& viewport_point);

void RegisterPhysicsTypes();

}  // namespace engine
