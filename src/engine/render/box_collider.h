// Collider and BoxCollider: the UI toolkit's hit areas. A box collider is a box of `size` around
// `center` in its object's local space; only enabled colliders on active objects take hits.
#pragma once

#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {

class Collider : public Component {
 public:
  ENGINE_OBJECT_TYPE("Collider")
  bool isTrigger = false;
};

class BoxCollider final : public Collider {
 public:
  ENGINE_OBJECT_TYPE("BoxCollider")
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3::one;
};

}  // namespace engine
