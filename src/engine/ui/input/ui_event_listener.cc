/*
 * Forwards each UI event that reaches a component on an object to the matching delegate, passing
 * the object first so that one callback can serve many objects. UICamera::Notify finds the
 * listener through its UIEventHandler base and calls the override, which invokes the delegate with
 * a label naming it for the log. Nothing is stored here; only the drag start reads shared state,
 * the static touch and camera of UICamera.
 */
#include "engine/ui/input/ui_event_listener.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input/ui_camera.h"

namespace engine::ui {

// Repeated calls share one listener, so callbacks from several callers meet in the same delegates.
// A null object gives null, which callers must check.
UIEventListener* UIEventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<UIEventListener>()) return l;
  return go->AddComponent<UIEventListener>();
}

void UIEventListener::OnHover(bool v) {
  onHover.InvokeLogged("in UIEventListener.onHover", gameObject(), v);
}
void UIEventListener::OnPress(bool v) {
  onPress.InvokeLogged("in UIEventListener.onPress", gameObject(), v);
}
void UIEventListener::OnSelect(bool v) {
  onSelect.InvokeLogged("in UIEventListener.onSelect", gameObject(), v);
}
void UIEventListener::OnClick() {
  onClick.InvokeLogged("in UIEventListener.onClick", gameObject());
}
void UIEventListener::OnDoubleClick() {
  onDoubleClick.InvokeLogged("in UIEventListener.onDoubleClick", gameObject());
}
// The event has no arguments, so the point comes from UICamera::currentTouch, converted at depth 0
// and cut to x and y. Without a current camera, listeners still run and receive (0, 0).
void UIEventListener::OnDragStart() {
  Vector2 world = Vector2::zero;
  if (Camera* camera = UICamera::currentCamera()) {
    Vector3 p = camera->ScreenToWorldPoint({UICamera::currentTouch.pos.x, UICamera::currentTouch.pos.y, 0});
    world = {p.x, p.y};
  }
  onDragStart.InvokeLogged("in UIEventListener.onDragStart", gameObject(), world);
}
void UIEventListener::OnDrag(Vector2 delta) {
  onDrag.InvokeLogged("in UIEventListener.onDrag", gameObject(), delta);
}
// The dragged object is dropped here; only onDrop passes it on.
void UIEventListener::OnDragOver(GameObject*) {
  onDragOver.InvokeLogged("in UIEventListener.onDragOver", gameObject());
}
void UIEventListener::OnDragOut(GameObject*) {
  onDragOut.InvokeLogged("in UIEventListener.onDragOut", gameObject());
}
void UIEventListener::OnDragEnd() {
  onDragEnd.InvokeLogged("in UIEventListener.onDragEnd", gameObject());
}
void UIEventListener::OnDrop(GameObject* dragged) {
  onDrop.InvokeLogged("in UIEventListener.onDrop", gameObject(), dragged);
}
void UIEventListener::OnScroll(float delta) {
  onScroll.InvokeLogged("in UIEventListener.onScroll", gameObject(), delta);
}
void UIEventListener::OnKey(int key) {
  onKey.InvokeLogged("in UIEventListener.onKey", gameObject(), key);
}
void UIEventListener::OnTooltip(bool v) {
  onTooltip.InvokeLogged("in UIEventListener.onTooltip", gameObject(), v);
}

}  // namespace engine::ui
