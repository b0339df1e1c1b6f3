/*
 * Attaches an instance to a parent and resets its local position and scale; this comes after
 * SetParent because local values are relative to the parent.
 */
#include "content/instance_placement.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace tabla {

void PlaceUnder(engine::GameObject* instance, engine::Transform* parent) {
  if (!instance || !parent) return;
  instance->transform()->SetParent(parent, false);
  instance->transform()->set_localPosition(engine::Vector3(0, 0, 0));
  instance->transform()->set_localScale(engine::Vector3(1, 1, 1));
}

}  // namespace tabla
