// GameObject: a scene object with a name, an active flag, a tag, a layer, a Transform (which holds the
// hierarchy) and an ordered list of components it owns. Objects are owned by the world; pointers to
// them are valid until the end of the frame in which they are destroyed; keep a Handle to hold one
// longer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Component;
class Transform;
class World;
struct MessageArgument;

class GameObject final : public Object {
 public:
  ENGINE_OBJECT_TYPE("GameObject")

  // A new root object in the current world, active, in the scene's root order.
  static GameObject* Create(std::string name = "New Game Object");

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  World& world() const { return *world_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  // Marks the root of this object's hierarchy to stay when another scene loads.
  void MarkSurvivesSceneLoad();
  bool survives_scene_load() const;

  // True from Destroy until the object goes at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);
  // By registered type name; null with an error log when the name is unknown.
  Component* AddComponent(std::string_view type_name);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;
  // By registered type name (a component whose type or any base type has that name).
  Component* GetComponent(std::string_view type_name) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The hierarchy as objects (the Transform holds it).
  GameObject* parent_object() const;
  size_t child_count() const;
  GameObject* child_object(size_t index) const;

  // Active objects only. A name with "/" is a path: "/A/B" from a root, "A/B" an object B whose parent is A.
  static GameObject* Find(std::string_view name_or_path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Calls the method registered under `method` on every component of this object that has one.
  // Returns whether any component received it.
  bool SendMessage(std::string_view method, const std::string& argument);
  // The same with an engine object as the argument.
  bool SendMessage(std::string_view method, Object* argument);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  struct Key {};

 public:
  GameObject(Key, World& world, std::string name);

 private:
  bool Deliver(std::string_view method, const MessageArgument& argument);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const;

  World* world_;
  size_t root_slot_ = static_cast<size_t>(-1);  // index in the world's root list while a root
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool survives_scene_load_ = false;
  bool destroy_pending_ = false;
  bool destroying_ = false;
  bool constructing_ = false;  // being built from a template: no callbacks until it is finished
};

}  // namespace engine

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponent(std::unique_ptr<Component>(std::move(component)));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (first_only) return;
    }
  }
  for (size_t i = 0; i < child_count(); ++i) {
    child_object(i)->CollectInChildren(out, include_inactive, first_only);
    if (first_only && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool include_inactive) const {
  for (const GameObject* go = this; go; go = go->parent_object()) {
    if (!include_inactive && !go->active_in_hierarchy_) continue;
    if (auto* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
