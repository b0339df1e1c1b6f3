// UIEventHandler: what a component on a hit object receives from the UI camera. Every component of
// the object that implements it receives each event, in component order, each one isolated (one
// that throws is logged and the others still run). Key codes are the engine's numbers (engine/scene/key_codes.h).
#pragma once

#include <string>

#include "engine/base/vector.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  virtual void OnHover(bool isOver) { (void)isOver; }
  virtual void OnPress(bool isPressed) { (void)isPressed; }
  virtual void OnSelect(bool selected) { (void)selected; }
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnDragStart() {}
  virtual void OnDrag(Vector2 delta) { (void)delta; }
  virtual void OnDragOver(GameObject* dragged) { (void)dragged; }
  virtual void OnDragOut(GameObject* dragged) { (void)dragged; }
  virtual void OnDragEnd() {}
  virtual void OnDrop(GameObject* dragged) { (void)dragged; }
  virtual void OnScroll(float delta) { (void)delta; }
  virtual void OnKey(int key) { (void)key; }
  virtual void OnTooltip(bool show) { (void)show; }
  virtual void OnText(const std::string& text) { (void)text; }
};

}  // namespace engine::ui
