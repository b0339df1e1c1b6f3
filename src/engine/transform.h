// Transform: the component every scene object has. It holds the hierarchy (parent and ordered
// children) and the object's position, rotation and scale.
#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"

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

 protected:
  bool can_disable() const override { return false; }

 private:
  friend class GameObject;
  friend class World;
  std::vector<Transform*>& siblings() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
