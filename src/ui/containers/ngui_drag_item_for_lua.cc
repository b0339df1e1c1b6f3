/*
 * Passes each drag step to UIDragDropItem and then to an optional callback, so a listener runs
 * after the base class has dealt with the step.
 */
#include "ui/containers/ngui_drag_item_for_lua.h"

namespace tabla {

void NguiDragItemForLua::OnDragDropStart() {
  UIDragDropItem::OnDragDropStart();
  // Calling an empty std::function throws std::bad_function_call, hence the test before each
  // callback.
  if (onDragStartEvent) onDragStartEvent();
}

void NguiDragItemForLua::OnPress(bool pressed) {
  UIDragDropItem::OnPress(pressed);
  if (onPressEvent) onPressEvent(gameObject(), pressed);
}

void NguiDragItemForLua::OnDragDropMove(engine::Vector2 delta) {
  UIDragDropItem::OnDragDropMove(delta);
  if (onDragDropMoveEvent) onDragDropMoveEvent(gameObject(), delta);
}

void NguiDragItemForLua::OnDragEnd() {
  UIDragDropItem::OnDragEnd();
  if (onDragEndEvent) onDragEndEvent();
}

void NguiDragItemForLua::OnDragDropRelease(engine::GameObject* surface) {
  UIDragDropItem::OnDragDropRelease(surface);
  // The surface goes on as received, null included.
  if (onDragDropReleaseEvent) onDragDropReleaseEvent(surface);
}

void NguiDragItemForLua::OnClick() {
  if (onDragClick) onDragClick();
}

}  // namespace tabla
