/*
 * Keeps the parent and child links and converts between local and world placement. Just local
 * values are stored; world values are worked out on each call by walking up the parents, so moving
 * a parent needs no update below it, and the cost grows with depth. Objects without a parent are
 * listed by the world, so changes between root and child go through it.
 */
#include "engine/scene/transform.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {

// For a root this is a shared empty list, not the world's list of roots, and it must stay empty.
std::vector<Transform*>& Transform::siblings() const {
  static std::vector<Transform*> none;
  return parent_ ? parent_->children_ : none;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  GameObject* self = gameObject();
  World& world = self->world();
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error(fmt::format("Cannot make '{}' a child of its own descendant '{}'", self->name(),
                           parent->gameObject()->name()));
    return;
  }
  // Neither an object being destroyed nor a new child of one may be relinked; the call then does
  // nothing.
  if (self->destroying_ || (parent && parent->gameObject()->destroying_)) return;
  // Read while the old parent is still linked, because these walk up through parent_.
  Vector3 world_position = position();
  Quaternion world_rotation = rotation();
  Vector3 world_scale = lossyScale();
  world.DetachFromHierarchy(self);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  } else {
    world.AddRoot(self);
  }
  // The setters convert through the new parent, so the links must be changed first. With a world x
  // of 5 and an unrotated, unscaled parent at x 2, the local x becomes 3.
  if (world_position_stays) {
    set_position(world_position);
    set_rotation(world_rotation);
    Vector3 parent_scale = parent_ ? parent_->lossyScale() : Vector3::one;
    // Under a parent scaled to 0 on an axis no local scale can restore the world one, so 0 is
    // stored instead of an infinity.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    local_scale_ = Vector3(divide(world_scale.x, parent_scale.x), divide(world_scale.y, parent_scale.y),
                           divide(world_scale.z, parent_scale.z));
  }
  // Comes last, when the links and the local values are final.
  world.ActivationChanged(self);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// An object counts as a child of itself; SetParent relies on this walk to keep cycles out, which
// would make the upward loops endless.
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

// Has no effect on a root, whose order the world holds.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped after this object has been taken out: with three children the list now has two, so any
  // index from 2 up puts it last. SetAsLastSibling relies on that when it passes 3.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(siblings().size()));
}

// Takes one name per turn: "A/B" looks for A among the children, then for B under it. An empty
// path looks for a child with an empty name, not for this object.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view name = path.substr(start, slash - start);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      // The first match wins and there is no going back: if two children are named A and just the
      // second holds B, "A/B" finds nothing.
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

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  // The object's own rotation and scale don't affect where it stands, so the parent's matrix is
  // enough.
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(local_position_) : local_position_;
}

void Transform::set_position(const Vector3& p) {
  local_position_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(const Quaternion& r) {
  local_rotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r;
}

// Multiplies the scales axis by axis and leaves rotation out, so under a rotated parent with
// uneven scale it is an approximation.
Vector3 Transform::lossyScale() const {
  if (!parent_) return local_scale_;
  Vector3 p = parent_->lossyScale();
  return Vector3(p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  set_position(p);
  set_rotation(r);
}

void Transform::Translate(const Vector3& offset, bool world) {
  // The offset is turned to the object's axes but not scaled, so it is a distance in world units.
  set_position(position() + (world ? offset : rotation() * offset));
}

void Transform::Rotate(const Vector3& euler_degrees, bool world) {
  Quaternion q = Quaternion::Euler(euler_degrees);
  // The order of the product picks the axes: the new turn on the left is about world axes, on the
  // right about the object's own.
  if (world) {
    set_rotation(q * rotation());
  } else {
    local_rotation_ = local_rotation_ * q;
  }
}

void Transform::LookAt(const Vector3& target, const Vector3& world_up) {
  Vector3 direction = target - position();
  // Compares a squared length, so a target closer than about 0.000001 units gives no usable
  // direction and the rotation stays.
  if (direction.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(direction, world_up));
}

}  // namespace engine
