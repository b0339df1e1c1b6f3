/*
 * Gives game code a static front to the current world's physics scene and teaches the type
 * registry and the collider registry about the physics components. Every Physics call looks the
 * current scene up again and keeps no state of its own. RegisterPhysicsTypes has to run before
 * scene data names these components or the physics asks for their shapes, because both registries
 * are filled there.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float max_distance) {
  return Raycast(Ray{origin, direction.normalized()}, hit, max_distance);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float max_distance) {
  auto found = PhysicsScene::Current().Raycast(ray, max_distance);
  // On a miss the caller's hit stays as it was; a null hit asks only whether something was struck.
  if (found && hit) *hit = *found;
  return found.has_value();
}

bool Physics::autoSimulation() { return PhysicsScene::Current().autoSimulation; }
void Physics::set_autoSimulation(bool on) { PhysicsScene::Current().autoSimulation = on; }
bool Physics::autoSyncTransforms() { return PhysicsScene::Current().autoSyncTransforms; }
void Physics::set_autoSyncTransforms(bool on) { PhysicsScene::Current().autoSyncTransforms = on; }
Vector3 Physics::gravity() { return PhysicsScene::Current().gravity(); }
void Physics::set_gravity(const Vector3& g) { PhysicsScene::Current().set_gravity(g); }
void Physics::Simulate(float dt) { PhysicsScene::Current().Simulate(dt); }
void Physics::SyncTransforms() { PhysicsScene::Current().SyncTransforms(); }

Ray ViewportPointToRay(const Vector3& camera_position, const Quaternion& camera_rotation, float field_of_view,
                       float aspect, const Vector2& viewport_point) {
  // Half the height of the view plane at distance 1. With a 60 degree field of view it is tan(30°)
  // = 0.577, so at aspect 2 the viewport point (1, 0.5) becomes the local direction (1.155, 0, 1)
  // before it is rotated and normalised.
  float half = std::tan(field_of_view * 0.5f * Mathf::Deg2Rad);
  Vector3 local((viewport_point.x * 2 - 1) * half * aspect, (viewport_point.y * 2 - 1) * half, 1);
  return Ray{camera_position, (camera_rotation * local).normalized()};
}

namespace {

template <class T>
void MaterialField(TypeBuilder<T> builder) {
  builder.Setter("material", [](T& c, const nlohmann::json& v, const FieldContext&) {
    // An explicit null clears the material, which lets the object's ColliderMaterial or the
    // default apply again.
    if (v.is_null()) {
      c.material.reset();
    } else {
      c.material = v.get<PhysicMaterial>();
    }
  });
}

template <class T>
std::optional<ColliderDesc> DescribeOwn(const Component& component, ColliderDesc::Kind kind) {
  // The cast is unchecked. It holds because each describer is registered under the type name of
  // the very T it casts to, so a new registration must keep name and type paired.
  const auto& c = static_cast<const T&>(component);
  ColliderDesc d;
  d.kind = kind;
  d.center = c.center;
  if constexpr (std::is_same_v<T, SphereCollider>) {
    d.radius = c.radius;
  } else {
    d.size = c.size;
  }
  d.isTrigger = c.isTrigger;
  d.material = c.material;
  return d;
}

}  // namespace

void RegisterPhysicsTypes() {
  TypeRegistry::AddComponent<Rigidbody>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
  auto sphere = TypeRegistry::AddComponent<SphereCollider>()
                    .Field("center", &SphereCollider::center)
                    .Field("radius", &SphereCollider::radius)
                    .Field("isTrigger", &SphereCollider::isTrigger);
  MaterialField(sphere);
  auto box = TypeRegistry::AddComponent<BoxShape>()
                 .Field("center", &BoxShape::center)
                 .Field("size", &BoxShape::size)
                 .Field("isTrigger", &BoxShape::isTrigger);
  MaterialField(box);
  ColliderShapes::Register(std::string(SphereCollider::kTypeName), [](const Component& c) {
    return DescribeOwn<SphereCollider>(c, ColliderDesc::Kind::Sphere);
  });
  ColliderShapes::Register(std::string(BoxShape::kTypeName),
                           [](const Component& c) { return DescribeOwn<BoxShape>(c, ColliderDesc::Kind::Box); });
  // BoxCollider has no material field, so the description leaves it empty and
  // ColliderShapes::Describe looks for a shared one. The kind stays at its default, Box.
  ColliderShapes::Register(std::string(BoxCollider::kTypeName), [](const Component& c) {
    const auto& box = static_cast<const BoxCollider&>(c);
    ColliderDesc d;
    d.center = box.center;
    d.size = box.size;
    d.isTrigger = box.isTrigger;
    return std::optional<ColliderDesc>(d);
  });
  TypeRegistry::AddComponent<ColliderMaterial>().Field("material", &ColliderMaterial::material);
}

}  // namespace engine
