// NguiDragItemForLua: the toolkit's drag-and-drop item with notification fields for the scene
// templates. Each step runs the item's own handling first, then the matching field when it is set;
// a click calls onDragClick only.
#pragma once

#include <functional>

#include "engine/base/vector.h"
#include "engine/ui/widgets/ui_drag_drop_item.h"

namespace tabla {

class NguiDragItemForLua final : public engine::ui::UIDragDropItem {
 public:
  ENGINE_OBJECT_TYPE("NguiDragItemForLua")

  std::function<void()> onDragStartEvent;
  std::function<void(engine::GameObject*, bool)> onPressEvent;
  std::function<void(engine::GameObject*, engine::Vector2)> onDragDropMoveEvent;
  std::function<void()> onDragEndEvent;
  std::function<void(engine::GameObject*)> onDragDropReleaseEvent;
  std::function<void()> onDragClick;

  void OnPress(bool pressed) override;
  void OnDragEnd() override;
  void OnClick() override;

 protected:
  void OnDragDropStart() override;
  void OnDragDropMove(engine::Vector2 delta) override;
  void OnDragDropRelease(engine::GameObject* surface) override;
};

}  // namespace tabla
