// UIEventListener: turns the UI camera's events on its object into multicast callbacks, so that
// scripts and host code can listen without a component of their own. Get(go) finds or adds it.
// onDragStart passes the world point under the touch (through the camera that took the press);
// onDrag passes the drag delta in screen pixels.
#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/component.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UIEventListener final : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIEventListener")

  using VoidDelegate = Delegate<void(GameObject*)>;
  using BoolDelegate = Delegate<void(GameObject*, bool)>;
  using FloatDelegate = Delegate<void(GameObject*, float)>;
  using VectorDelegate = Delegate<void(GameObject*, Vector2)>;
  using ObjectDelegate = Delegate<void(GameObject*, GameObject*)>;
  using KeyCodeDelegate = Delegate<void(GameObject*, int)>;

  VoidDelegate onClick, onDoubleClick, onDragOver, onDragOut, onDragEnd, onSubmit;
  BoolDelegate onHover, onPress, onSelect, onTooltip;
  FloatDelegate onScroll;
  VectorDelegate onDragStart, onDrag;
  ObjectDelegate onDrop;
  KeyCodeDelegate onKey;

  static UIEventListener* Get(GameObject* go);

  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnSelect(bool selected) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragOver(GameObject* dragged) override;
  void OnDragOut(GameObject* dragged) override;
  void OnDragEnd() override;
  void OnDrop(GameObject* dragged) override;
  void OnScroll(float delta) override;
  void OnKey(int key) override;
  void OnTooltip(bool show) override;
};

}  // namespace engine::ui
