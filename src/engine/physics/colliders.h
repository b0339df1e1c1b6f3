// Collider shapes of the engine's 3D physics.
//
// The physics reads colliders through ColliderShapes: a registry from a component type name to a
// function that describes a component as a box or a sphere (centre and size in the object's local
// space, trigger flag, material). Registered: the render layer's BoxCollider (the UI toolkit's hit
// areas are physics boxes too) and the physics' own SphereCollider and BoxShape; another library's
// collider joins by registering its type name. Only enabled colliders on active objects take part.
// A collider without a material of its own takes its object's ColliderMaterial, else the default.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {

// How a collider's surface meets others. A pair uses the average friction and the larger bounciness
// of its two materials.
struct PhysicMaterial {
  float bounciness = 0.0f;
  float staticFriction = 0.6f;
  float dynamicFriction = 0.6f;
  friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

struct ColliderDesc {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3::one;  // box
  float radius = 0.5f;          // sphere
  bool isTrigger = false;
  std::optional<PhysicMaterial> material;
};

class ColliderShapes {
 public:
  using Describer = std::function<std::optional<ColliderDesc>(const Component&)>;
  static void Register(std::string type_name, Describer describe);
  // The shape of a collider component; nothing for a component that is not a registered collider.
  static std::optional<ColliderDesc> Describe(const Component& component);
  static bool IsCollider(const Component& component);
  // The enabled colliders of an object (not its children), in component order.
  static std::vector<Component*> On(const GameObject& object);
};

// A sphere of `radius` around `center` (local space; the radius scales by the largest axis scale).
class SphereCollider final : public Component {
 public:
  ENGINE_OBJECT_TYPE("SphereCollider")
  Vector3 center = Vector3::zero;
  float radius = 0.5f;
  bool isTrigger = false;
  std::optional<PhysicMaterial> material;
};

// A box of `size` around `center` (local space, scaled by the object's scale).
class BoxShape final : public Component {
 public:
  ENGINE_OBJECT_TYPE("BoxShape")
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3::one;
  bool isTrigger = false;
  std::optional<PhysicMaterial> material;
};

// The material of its object's colliders that have none of their own (a BoxCollider has none).
class ColliderMaterial final : public Component {
 public:
  ENGINE_OBJECT_TYPE("ColliderMaterial")
  PhysicMaterial material;
};

void from_json(const nlohmann::json& j, PhysicMaterial& m);

}  // namespace engine
