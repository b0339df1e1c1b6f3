// SceneDump: a scene object's subtree as JSON, for the player's `scene dump PATH` command and tests:
// per object its name, active flag, local and world position, Euler angles and scale, its components
// by type name with what each type's registered dumper says, and its children.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Component;
class GameObject;

class SceneDump {
 public:
  using Dumper = std::function<nlohmann::json(const Component&)>;
  static void Register(std::string type_name, Dumper dumper);
  static nlohmann::json Dump(const GameObject& object);
};

}  // namespace engine
