/*
 * Maintains the tree of scene objects and answers questions about it. A link is held on both
 * sides, as the child's parent_ and an entry in the parent's children_, while objects without a
 * parent stand in the world's root list. Changes must keep both sides in step. The queries walk
 * these links on each call and cache nothing.
 */
#include "engine/transform.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

std::vector<Transform*>& Transform::siblings() const {
  // Shared by all transforms without a parent, so nothing may be added to it.
  static std::vector<Transform*> none;
  return parent_ ? parent_->children_ : none;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  (void)world_position_stays;
  if (parent == parent_) return;
  GameObject* self = gameObject();
  World& world = self->world();
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error(fmt::format("Cannot make '{}' a child of its own descendant '{}'", self->name(),
                           parent->gameObject()->name()));
    return;
  }
  // Every refusal comes before the detach, so a refused call leaves the hierarchy as it was.
  if (self->destroying_ || (parent && parent->gameObject()->destroying_)) return;
  world.DetachFromHierarchy(self);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  } else {
    world.roots_.push_back(self);
  }
  world.ActivationChanged(self);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto& roots = gameObject()->world().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
  }
  auto& list = parent_->children_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Does nothing for a root object. The transform is taken out first, so the index counts the
// remaining siblings: in [A, B, C], moving A to 1 gives [B, A, C].
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(siblings().size()));
}

// Takes the first child that matches at each level and does not go back to try a later one of the
// same name. An empty path or a trailing "/" looks for a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view name = path.substr(start, slash - start);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->gameObject()->name() == name) {
        next = child;
        break;
      }
    }
    at = next;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

std::string Transform::Path() const {
  std::string path = gameObject()->name();
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace engine
