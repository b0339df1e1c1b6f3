/*
 * Turns the UI camera's drag events into start, move and release steps that subclasses can
 * override. A drag begins only if the component is enabled; later events are ignored unless it
 * did.
 */
#include "engine/ui/widgets/ui_drag_drop_item.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/input/ui_camera.h"

namespace engine::ui {

void SetActiveRoutine(GameObject* go, bool state) {
  if (go) go->SetActive(state);
}

void UIDragDropItem::OnPress(bool) {}

void UIDragDropItem::OnDragStart() {
  if (!enabled()) return;
  dragging_ = true;
  OnDragDropStart();
}

void UIDragDropItem::OnDrag(Vector2 delta) {
  if (!dragging_) return;
  if (restriction == Restriction::Horizontal) delta.y = 0;
  if (restriction == Restriction::Vertical) delta.x = 0;
  OnDragDropMove(delta);
}

void UIDragDropItem::OnDragEnd() {
  if (!dragging_) return;
  // Cleared before the release hook, so isDragging() is already false inside it.
  dragging_ = false;
  UICamera::Hit hit;
  UICamera::Raycast(UICamera::currentTouch.pos, hit);
  OnDragDropRelease(hit.object);
}

void UIDragDropItem::OnDragDropStart() {}

void UIDragDropItem::OnDragDropMove(Vector2 delta) {
  Camera* camera = UICamera::currentCamera();
  if (!camera) return;
  Vector2 pos = UICamera::currentTouch.pos;
  Vector3 w1 = camera->ScreenToWorldPoint({pos.x, pos.y, 0});
  // Converting both ends of the movement and adding their difference keeps the grab offset: at
  // (110, 50) with delta (10, 0), the points are (110, 50) and (100, 50).
  Vector3 w0 = camera->ScreenToWorldPoint({pos.x - delta.x, pos.y - delta.y, 0});
  Transform* t = transform();
  Vector3 p = t->position();
  t->set_position({p.x + w1.x - w0.x, p.y + w1.y - w0.y, p.z});
}

void UIDragDropItem::OnDragDropRelease(GameObject*) {}

}  // namespace engine::ui
