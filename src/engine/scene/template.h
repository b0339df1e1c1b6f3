// Templates: JSON trees of scene objects and their components, instantiated as live objects.
//
//   {"name": "Panel", "active": true, "tag": "Untagged", "layer": 5,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"$type": "Heartbeat", "interval": 1.0}],
//    "children": [{"name": "Title"}]}
//
// Instantiation builds the whole tree, sets every field (references resolved inside the tree), then
// runs Awake and OnEnable top-down, as if the tree appeared at once. A bad template (unknown key,
// unknown type, bad field value, objects nested more than 256 levels deep) throws TemplateError
// naming the template and the object path, and leaves no object behind. Instantiate returns null when
// a callback of the new tree destroyed its root.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Template final : public Object {
 public:
  ENGINE_OBJECT_TYPE("Template")

  // `origin` names the template in error messages (its resource path or file).
  static std::shared_ptr<Template> Parse(std::string_view json_text, std::string origin);
  static std::shared_ptr<Template> FromJson(nlohmann::json root, std::string origin);

  // A new instance named after the template with "(Clone)" appended, under `parent` (null: a root).
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // The template node an instance root was built from (null for objects not made by Instantiate).
  static std::shared_ptr<const nlohmann::json> SourceOf(const GameObject* root);

  const nlohmann::json& json() const { return root_; }
  const std::string& origin() const { return origin_; }

  Template(nlohmann::json root, std::string origin);

 private:
  nlohmann::json root_;
  std::string origin_;
  mutable std::shared_ptr<const nlohmann::json> shared_root_;
};

// Builds one object tree from a template node (scenes use this for their root objects).
GameObject* BuildObjectTree(const nlohmann::json& node, Transform* parent, std::string_view origin,
                            std::string_view name_suffix = {});

}  // namespace engine
