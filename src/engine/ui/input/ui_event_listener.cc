#include "engine/ui/input/ui_event_listener.h"

#include "engine/render/camera.h"
#include "engine/render/deliver.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input/ui_camera.h"

namespace engine::ui {

UIEventListener* UIEventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<UIEventListener>()) return l;
  return go->AddComponent<UIEventListener>();
}

void UIEventListener::OnHover(bool v) {
  DeliverEach(onHover, "in UIEventListener.onHover", gameObject(), v);
}
void UIEventListener::OnPress(bool v) {
  DeliverEach(onPress, "in UIEventListener.onPress", gameObject(), v);
}
void UIEventListener::OnSelect(bool v) {
  DeliverEach(onSelect, "in UIEventListener.onSelect", gameObject(), v);
}
void UIEventListener::OnClick() {
  DeliverEach(onClick, "in UIEventListener.onClick", gameObject());
}
void UIEventListener::OnDoubleClick() {
  DeliverEach(onDoubleClick, "in UIEventListener.onDoubleClick", gameObject());
}
void UIEventListener::OnDragStart() {
  Vector2 world = Vector2::zero;
  if (Camera* camera = UICamera::currentCamera()) {
    Vector3 p = camera->ScreenToWorldPoint({UICamera::currentTouch.pos.x, UICamera::currentTouch.pos.y, 0});
    world = {p.x, p.y};
  }
  DeliverEach(onDragStart, "in UIEventListener.onDragStart", gameObject(), world);
}
void UIEventListener::OnDrag(Vector2 delta) {
  DeliverEach(onDrag, "in UIEventListener.onDrag", gameObject(), delta);
}
void UIEventListener::OnDragOver(GameObject*) {
  DeliverEach(onDragOver, "in UIEventListener.onDragOver", gameObject());
}
void UIEventListener::OnDragOut(GameObject*) {
  DeliverEach(onDragOut, "in UIEventListener.onDragOut", gameObject());
}
void UIEventListener::OnDragEnd() {
  DeliverEach(onDragEnd, "in UIEventListener.onDragEnd", gameObject());
}
void UIEventListener::OnDrop(GameObject* dragged) {
  DeliverEach(onDrop, "in UIEventListener.onDrop", gameObject(), dragged);
}
void UIEventListener::OnScroll(float delta) {
  DeliverEach(onScroll, "in UIEventListener.onScroll", gameObject(), delta);
}
void UIEventListener::OnKey(int key) {
  DeliverEach(onKey, "in UIEventListener.onKey", gameObject(), key);
}
void UIEventListener::OnTooltip(bool v) {
  DeliverEach(onTooltip, "in UIEventListener.onTooltip", gameObject(), v);
}

}  // namespace engine::ui
