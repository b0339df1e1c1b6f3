/*
 * Implements scene objects: adding components, searching the active hierarchy and delivering
 * messages by method name. The hierarchy itself lives in Transform, so parent, child and
 * scene-load queries go through transform_. Activation and component changes are handed to the
 * world, which runs the callbacks. The static searches share one walk over the current world's
 * roots and find nothing when there is no world.
 */
#include "engine/scene/game_object.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The parts are views into path, so its text must outlive them. Empty parts are kept: "A/B" gives
// "A" and "B", while "A/" gives "A" and "", because start (2) may still equal the size (2) for one
// last round.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Does `object` end the chain of names `parts` (the last name is the object's own)?
bool MatchesUpward(const GameObject* object, const std::vector<std::string_view>& parts, bool from_root) {
  // Walks from the last name towards the first while climbing parents. For "A/B" the object must
  // be named B and its parent A; with from_root, A must also have no parent, which is what the
  // final null test checks.
  const GameObject* at = object;
  for (size_t i = parts.size(); i-- > 0;) {
    if (!at || at->name() != parts[i]) return false;
    at = at->parent_object();
  }
  return !from_root || at == nullptr;
}

// Depth first, a parent before its children and children in order, so a first_only search returns
// the earliest match in that order.
template <class Pred>
void VisitActive(GameObject* object, Pred& pred, std::vector<GameObject*>& out, bool first_only) {
  // An inactive object ends the walk for its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!object->activeInHierarchy()) return;
  if (pred(object)) {
    out.push_back(object);
    if (first_only) return;
  }
  for (size_t i = 0; i < object->child_count(); ++i) {
    VisitActive(object->child_object(i), pred, out, first_only);
    // Unwinds the recursion once a deeper call has found the single match wanted.
    if (first_only && !out.empty()) return;
  }
}

template <class Pred>
std::vector<GameObject*> FindActive(Pred pred, bool first_only) {
  std::vector<GameObject*> out;
  World* world = World::Current();
  if (!world) return out;
  for (GameObject* root : world->roots()) {
    VisitActive(root, pred, out, first_only);
    if (first_only && !out.empty()) break;
  }
  return out;
}

}  // namespace

GameObject::GameObject(Key, World& world, std::string name) : Object(std::move(name)), world_(&world) {}

// Takes components from the back of the list, so the Transform or any other early entry outlives
// those added after it.
GameObject::~GameObject() {
  // Components go before the object; their handles read dead from here on.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  return World::Require().CreateGameObject(std::move(name));
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world_->ActivationChanged(this);
}

// The mark is written to and read from the root, so a child's answer follows whichever root it is
// under at the time of the call.
void GameObject::MarkSurvivesSceneLoad() {
  transform_->root()->gameObject()->survives_scene_load_ = true;
}

bool GameObject::survives_scene_load() const {
  return transform_->root()->gameObject()->survives_scene_load_;
}

// Takes ownership; a component that is refused is destroyed on return, and the result is null. The
// typed and by-name overloads both end up here.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (destroying_) {
    Log::Error(
        fmt::format("Cannot add {} to '{}': the object is being destroyed", component->type_name(), name()));
    return nullptr;
  }
  Component* raw = component.get();
  auto* as_transform = dynamic_cast<Transform*>(raw);
  if (as_transform && transform_) {
    Log::Error(fmt::format("'{}' has a Transform already", name()));
    return nullptr;
  }
  // The owner is set and the component listed before Awake, so Awake can already reach its object
  // and siblings.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  // A Transform is remembered in transform_ and is not registered with the world's components
  // here.
  if (as_transform) {
    transform_ = as_transform;
  } else {
    world_->RegisterComponent(raw);
  }
  // On an inactive object neither Awake nor the enabling step runs now. On an active one awoken_
  // is set first, so code running inside Awake already sees the component as woken.
  if (active_in_hierarchy_) {
    raw->awoken_ = true;
    world_->Guarded(raw, "Awake", [raw] { raw->Awake(); });
    if (Handle<Component>(raw)) world_->EnabledChanged(raw);
  }
  return raw;
}

Component* GameObject::AddComponent(std::string_view type_name) {
  const TypeInfo* info = TypeRegistry::Find(type_name);
  // A type registered without a factory is treated like an unknown name.
  if (!info || !info->create_component) {
    Log::Error(fmt::format("Cannot add component '{}' to '{}': no such component type", type_name, name()));
    return nullptr;
  }
  return AddComponent(info->create_component());
}

Component* GameObject::GetComponent(std::string_view type_name) const {
  for (auto& c : components_) {
    // The exact name is tried first and needs no registry entry; only a base type name depends on
    // the registered type information. The first match in list order wins.
    if (c->type_name() == type_name) return c.get();
    const TypeInfo* info = TypeRegistry::Find(c->type_name());
    if (info && info->IsA(type_name)) return c.get();
  }
  return nullptr;
}

// An object that has no Transform yet reports no parent and no children.
GameObject* GameObject::parent_object() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

size_t GameObject::child_count() const {
  return transform_ ? transform_->children().size() : 0;
}

// The index is not checked: it must be below child_count().
GameObject* GameObject::child_object(size_t index) const {
  return transform_->children()[index]->gameObject();
}

GameObject* GameObject::Find(std::string_view name_or_path) {
  if (name_or_path.find('/') == std::string_view::npos) {
    auto found = FindActive([name_or_path](GameObject* o) { return o->name() == name_or_path; }, true);
    return found.empty() ? nullptr : found.front();
  }
  // The slash test above guarantees a non-empty string for front(). With X/A/B in the scene, "A/B"
  // finds B, but "/A/B" does not, because A has a parent.
  bool from_root = name_or_path.front() == '/';
  auto parts = SplitPath(from_root ? name_or_path.substr(1) : name_or_path);
  auto found = FindActive([&](GameObject* o) { return MatchesUpward(o, parts, from_root); }, true);
  return found.empty() ? nullptr : found.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto found = FindActive([tag](GameObject* o) { return o->tag() == tag; }, true);
  return found.empty() ? nullptr : found.front();
}

// Passing false keeps the walk going below a match, so tagged objects nested in one another are
// all listed.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return FindActive([tag](GameObject* o) { return o->tag() == tag; }, false);
}

// Exactly one half of MessageArgument is filled by each overload, text here and an object in the
// other.
bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
  return Deliver(method, MessageArgument{&argument, nullptr});
}

bool GameObject::SendMessage(std::string_view method, Object* argument) {
  return Deliver(method, MessageArgument{nullptr, argument});
}

bool GameObject::Deliver(std::string_view method, const MessageArgument& argument) {
  // Handlers may add or destroy components, so the targets are fixed as handles first. One
  // destroyed midway is skipped, and one added midway does not get this message.
  std::vector<Handle<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  bool received = false;
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c) continue;
    const TypeInfo* info = TypeRegistry::Find(c->type_name());
    const MessageHandler* handler = info ? info->FindMessage(method) : nullptr;
    if (!handler) continue;
    // Set before the call: true means a handler was found, not that it finished.
    received = true;
    world_->Guarded(c, "SendMessage", [&] { (*handler)(*c, argument); });
  }
  return received;
}

}  // namespace engine
