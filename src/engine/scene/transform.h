// Transform: the component every scene object has. It holds the hierarchy (parent and ordered
// children) and the object's position, rotation and scale.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/matrix4x4.h"
#include "engine/base/quaternion.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {

class Transform final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Transform")

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene's roots), as its last child. Refused with an
  // error log when `parent` is this object or one of its descendants.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A child by name or by a path of names joined by "/", one level at a time, inactive ones included.
  Transform* Find(std::string_view path) const;

  // The names from the root down to this object joined by "/".
  std::string Path() const;

  // Local values are relative to the parent; world values are in scene space.
  const Vector3& localPosition() const { return local_position_; }
  void set_localPosition(const Vector3& p) { local_position_ = p; }
  const Quaternion& localRotation() const { return local_rotation_; }
  void set_localRotation(const Quaternion& r) { local_rotation_ = r; }
  const Vector3& localScale() const { return local_scale_; }
  void set_localScale(const Vector3& s) { local_scale_ = s; }
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& degrees) { local_rotation_ = Quaternion::Euler(degrees); }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& r);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& degrees) { set_rotation(Quaternion::Euler(degrees)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

  // Moves by `offset`, in the object's own axes unless `world` is set.
  void Translate(const Vector3& offset, bool world = false);
  // Rotates by Euler angles, about the object's own axes unless `world` is set.
  void Rotate(const Vector3& euler_degrees, bool world = false);
  void LookAt(const Vector3& target, const Vector3& world_up = Vector3::up);

 protected:
  bool can_disable() const override { return false; }

 private:
  friend class GameObject;
  friend class World;
  std::vector<Transform*>& siblings() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 local_position_ = Vector3::zero;
  Quaternion local_rotation_ = Quaternion::identity;
  Vector3 local_scale_ = Vector3::one;
};

}  // namespace engine
