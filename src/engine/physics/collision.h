// What the engine's 3D physics reports: ray hits and collision enters.
#pragma once

#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class GameObject;
class Rigidbody;
class Transform;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Component* collider = nullptr;
  Transform* transform() const;
  GameObject* gameObject() const;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider towards this one
  Component* thisCollider = nullptr;
  Component* otherCollider = nullptr;
};

// A collision enter as the receiving side sees it: the other side's collider, rigid body and object.
struct Collision {
  Component* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
  Transform* transform() const;
};

// Components that want collision enters derive from this too. The physics calls OnCollisionEnter on
// every such enabled component of the object that carries the touching rigid body (or the collider,
// when it has none), once when two colliders start touching.
class CollisionReceiver {
 public:
  virtual ~CollisionReceiver() = default;
  virtual void OnCollisionEnter(const Collision& collision) = 0;
};

}  // namespace engine
