/*
 * Keeps one process-wide table from component type name to a function that turns such a component
 * into a shape description. Register fills the table, and Describe, IsCollider and On look
 * components up in it by their own type name, so a type counts as a collider only once its name is
 * registered.
 */
#include "engine/physics/colliders.h"

#include <map>

#include "engine/scene/game_object.h"

namespace engine {
namespace {

std::map<std::string, ColliderShapes::Describer, std::less<>>& Describers() {
  static std::map<std::string, ColliderShapes::Describer, std::less<>> describers;
  return describers;
}

}  // namespace

void ColliderShapes::Register(std::string type_name, Describer describe) {
  Describers()[std::move(type_name)] = std::move(describe);
}

std::optional<ColliderDesc> ColliderShapes::Describe(const Component& component) {
  auto& describers = Describers();
  auto it = describers.find(component.type_name());
  if (it == describers.end()) return std::nullopt;
  std::optional<ColliderDesc> desc = it->second(component);
  // A material from the describer wins; the object's shared one only fills the gap.
  if (desc && !desc->material && component.gameObject())
    if (auto* shared = component.gameObject()->GetComponent<ColliderMaterial>()) desc->material = shared->material;
  return desc;
}

bool ColliderShapes::IsCollider(const Component& component) {
  return Describers().count(component.type_name()) > 0;
}

std::vector<Component*> ColliderShapes::On(const GameObject& object) {
  std::vector<Component*> out;
  for (auto& c : object.components())
    if (c->enabled() && IsCollider(*c)) out.push_back(c.get());
  return out;
}

void from_json(const nlohmann::json& j, PhysicMaterial& m) {
  // Starts from the defaults, so a key absent from the JSON does not leave the target's old value
  // behind.
  m = PhysicMaterial{};
  if (j.contains("bounciness")) m.bounciness = j.at("bounciness").get<float>();
  if (j.contains("staticFriction")) m.staticFriction = j.at("staticFriction").get<float>();
  if (j.contains("dynamicFriction")) m.dynamicFriction = j.at("dynamicFriction").get<float>();
}

}  // namespace engine
