// UIDragDropItem: an object that can be dragged and dropped. While dragged it follows the touch
// (moved by each drag delta in its parent's space); on release it calls OnDragDropRelease with the
// object under the touch. The virtual steps let subclasses (the scripts' item) change each part.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UIDragDropItem : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIDragDropItem")

  enum class Restriction { None = 0, Horizontal = 1, Vertical = 2, PressAndHold = 3 };
  Restriction restriction = Restriction::None;
  bool cloneOnDrag = false;
  bool isDragging() const { return dragging_; }

  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;
  void OnPress(bool pressed) override;
  void OnClick() override {}

 protected:
  virtual void OnDragDropStart();
  virtual void OnDragDropMove(Vector2 delta);
  virtual void OnDragDropRelease(GameObject* surface);

 private:
  bool dragging_ = false;
};

// The toolkit's activation routine: activates or deactivates the object (and so its children).
void SetActiveRoutine(GameObject* go, bool state);

}  // namespace engine::ui
