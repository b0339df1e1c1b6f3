/*
 * Turns JSON nodes into live object trees in two passes. The first creates objects, links them and
 * adds components, queueing each component's fields; the second applies the queued fields, when
 * every object a reference may name exists. Construction is finished after both passes succeed,
 * and an exception in either destroys the root and goes on to the caller. Template wraps this for
 * repeated use and remembers which node each instance root came from.
 */
#include "engine/scene/template.h"

#include <unordered_map>

#include <fmt/format.h>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A component whose fields wait for the second pass. `fields` points into the caller's JSON, so
// that node must stay alive and unchanged until ApplyFields is done. `path` is kept for error
// messages.
struct PendingFields {
  Handle<Component> component;
  const TypeInfo* type;
  const nlohmann::json* fields;
  std::string path;
};

// The deepest a tree may nest (the root is level 1): deeper trees are refused before they can
// exhaust the stack of the builder or of the activation that follows.
constexpr int kMaxDepth = 256;

// Good for one tree: root_ and pending_ are not reset, so BuildObjectTree makes a new builder per
// call. It views the origin text without owning it.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view origin) : origin_(origin) {}

  GameObject* BuildRoot(const nlohmann::json& node, Transform* parent, std::string_view suffix) {
    World& world = World::Require();
    // Read before anything is created, so a node that isn't an object or has a bad name throws
    // with nothing to undo.
    std::string name = NodeName(node, "");
    // The suffix goes on the live object alone; error paths start from the plain name.
    GameObject* root = world.CreateGameObject(name + std::string(suffix));
    Handle<GameObject> root_handle(root);
    world.BeginConstruction(root);
    try {
      // False keeps the local values, so the placement in the node is relative to the parent.
      if (parent) root->transform()->SetParent(parent, false);
      Fill(root, node, name);
      // References are resolved from root_, so it must be set before the fields are applied.
      root_ = root;
      ApplyFields();
    } catch (...) {
      // The handle is checked first because the root may already be gone by the time something
      // throws.
      if (root_handle) world.DestroyImmediate(root_handle.get());
      throw;
    }
    world.FinishConstruction(root);
    return root_handle.get();  // null when a callback destroyed it
  }

 private:
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw TemplateError(fmt::format("{}: object '{}': {}", origin_, path, what));
  }

  // A node with no name is called "GameObject". Errors give the parent's path, since the node has
  // no usable name of its own yet.
  std::string NodeName(const nlohmann::json& node, const std::string& parent_path) const {
    if (!node.is_object()) Fail(parent_path, "an object must be a JSON object");
    auto it = node.find("name");
    if (it == node.end()) return "GameObject";
    if (!it->is_string()) Fail(parent_path, "\"name\" must be a string");
    return it->get<std::string>();
  }

  // Applies the node's own keys, then its components, then its children depth first, so pending_
  // holds a parent's components ahead of its children's.
  void Fill(GameObject* object, const nlohmann::json& node, const std::string& path, int depth = 0) {
    for (auto& [key, value] : node.items()) {
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "active" && value.is_boolean()) {
        object->SetActive(value.get<bool>());
      } else if (key == "tag" && value.is_string()) {
        object->set_tag(value.get<std::string>());
      } else if (key == "layer" && value.is_number_integer()) {
        object->set_layer(value.get<int>());
      } else if (key == "survivesSceneLoad" && value.is_boolean()) {
        if (value.get<bool>()) object->MarkSurvivesSceneLoad();
      } else if (key == "position" || key == "rotation" || key == "scale") {
        SetPlacement(object->transform(), key, value, path);
      } else {
        // A known key with a value of the wrong kind ends up here as well: "layer": 2.5 is not an
        // integer, so it is refused, not rounded.
        Fail(path, fmt::format("unknown key or bad value \"{}\": {}", key, value.dump()));
      }
    }
    if (auto it = node.find("components"); it != node.end()) AddComponents(object, *it, path);
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) Fail(path, "\"children\" must be an array");
      // `depth` counts from 0 at the root, so level 256 has depth 255. A child there would give
      // 255 + 1 >= 256 and fails, while an empty "children" list still passes.
      if (!it->empty() && depth + 1 >= kMaxDepth)
        Fail(path, fmt::format("objects nest deeper than {} levels", kMaxDepth));
      for (const auto& child_node : *it) {
        std::string name = NodeName(child_node, path);
        GameObject* child = World::Require().CreateGameObject(name);
        // Linked before it is filled, so if Fill throws, the half-built child is under the root
        // that BuildRoot destroys.
        child->transform()->SetParent(object->transform(), false);
        Fill(child, child_node, path + "/" + name, depth + 1);
      }
    }
  }

  void SetPlacement(Transform* t, const std::string& key, const nlohmann::json& value,
                    const std::string& path) {
    // The JSON library throws its own exception type on a badly shaped value; it is turned into a
    // TemplateError that names the object.
    try {
      if (key == "position") {
        t->set_localPosition(value.get<Vector3>());
      } else if (key == "rotation") {
        t->set_localRotation(value.get<Quaternion>());
      } else {
        t->set_localScale(value.get<Vector3>());
      }
    } catch (const nlohmann::json::exception& e) {
      Fail(path, fmt::format("bad \"{}\": {}", key, e.what()));
    }
  }

  void AddComponents(GameObject* object, const nlohmann::json& list, const std::string& path) {
    if (!list.is_array()) Fail(path, "\"components\" must be an array");
    for (const auto& entry : list) {
      if (!entry.is_object() || !entry.contains("$type") || !entry["$type"].is_string())
        Fail(path, "a component needs a \"$type\" text");
      std::string type_name = entry["$type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Find(type_name);
      // A type can be registered without a create function, for instance to serve as a base; a
      // template can't add such a type.
      if (!type || !type->create_component) Fail(path, fmt::format("no component type '{}'", type_name));
      Component* component = object->AddComponent(type->create_component());
      if (!component) Fail(path, fmt::format("cannot add '{}'", type_name));
      pending_.push_back({Handle<Component>(component), type, &entry, path});
    }
  }

  void ApplyFields() {
    FieldContext context{root_};
    for (auto& p : pending_) {
      // A component may be gone before its turn comes, and its fields are then skipped.
      if (!p.component) continue;
      try {
        TypeRegistry::ApplyFields(*p.type, *p.component.get(), *p.fields, context);
      } catch (const TypeError& e) {
        Fail(p.path, e.what());
      }
    }
  }

  std::string_view origin_;
  GameObject* root_ = nullptr;
  std::vector<PendingFields> pending_;
};

}  // namespace

Template::Template(nlohmann::json root, std::string origin)
    : root_(std::move(root)), origin_(std::move(origin)) {
  // Reads root_, not the parameter, which has been moved from by now.
  if (root_.is_object() && root_.contains("name") && root_["name"].is_string())
    set_name(root_["name"].get<std::string>());
}

std::shared_ptr<Template> Template::Parse(std::string_view json_text, std::string origin) {
  auto root = nlohmann::json::parse(json_text, nullptr, false);
  if (root.is_discarded()) throw TemplateError(fmt::format("{}: not valid JSON", origin));
  return FromJson(std::move(root), std::move(origin));
}

std::shared_ptr<Template> Template::FromJson(nlohmann::json root, std::string origin) {
  // Checked here so that a template of the wrong kind fails when it is made, not at its first
  // Instantiate.
  if (!root.is_object()) throw TemplateError(fmt::format("{}: a template must be a JSON object", origin));
  return std::make_shared<Template>(std::move(root), std::move(origin));
}

namespace {
// The template node each instance root was built from, for copying live objects.
std::unordered_map<int, std::shared_ptr<const nlohmann::json>>& Sources() {
  static std::unordered_map<int, std::shared_ptr<const nlohmann::json>> sources;
  return sources;
}
}  // namespace

GameObject* Template::Instantiate(Transform* parent) const {
  GameObject* go = BuildObjectTree(root_, parent, origin_, "(Clone)");
  if (!go) return go;
  // The JSON is copied once, at the first instance, and shared by all later ones. The shared
  // pointer keeps the node available to SourceOf even after the template is gone.
  if (!shared_root_) shared_root_ = std::make_shared<const nlohmann::json>(root_);
  Sources()[go->instance_id()] = shared_root_;
  return go;
}

std::shared_ptr<const nlohmann::json> Template::SourceOf(const GameObject* root) {
  // Just instance roots are entered in the map, so a child of an instance gives null, as does a
  // null `root`.
  auto it = root ? Sources().find(root->instance_id()) : Sources().end();
  return it == Sources().end() ? nullptr : it->second;
}

GameObject* BuildObjectTree(const nlohmann::json& node, Transform* parent, std::string_view origin,
                            std::string_view name_suffix) {
  return TreeBuilder(origin).BuildRoot(node, parent, name_suffix);
}

}  // namespace engine
