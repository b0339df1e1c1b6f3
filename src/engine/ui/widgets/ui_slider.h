// UIProgressBar: a value from 0 to 1 shown by its foreground widget (a Filled sprite's fillAmount,
// else the foreground's width or height as that share of the background's), with an optional thumb.
// numberOfSteps > 1 snaps the value. Changing the value runs onChange with UIProgressBar::current.
//
// UISlider: a progress bar that takes presses and drags on itself: the value follows the touch
// along the fill axis of its background. Inside a scroll view (isDragSV) a press does not move the
// value, and the first drag movement after each press decides through DragVaild whether the slider
// takes the drag (at most 45 degrees from the fill axis: atan2(|dy|, |dx|) for horizontal fills,
// atan2(|dx|, |dy|) for vertical ones); the decision holds until the release. A drag-scroll
// component on the slider leaves its scroll view still while the slider takes the drag.
#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/component.h"
#include "engine/ui/input/event_delegate.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UIWidget;

class UIProgressBar : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIProgressBar")

  enum class FillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<UIWidget> foregroundWidget;
  Handle<UIWidget> backgroundWidget;
  Handle<Transform> thumb;
  FillDirection fillDirection = FillDirection::LeftToRight;
  int numberOfSteps = 0;
  EventDelegate::List onChange;
  Delegate<void()> onDragFinished;
  static inline UIProgressBar* current = nullptr;

  float value() const;
  void set_value(float v);
  bool isHorizontal() const {
    return fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
  }
  bool isInverted() const {
    return fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
  }
  void ForceUpdate();

 protected:
  void Start() override { ForceUpdate(); }
  // The value at a screen point along the fill axis of the background (or foreground).
  float ScreenToValue(Vector2 screen) const;

 private:
  float value_ = 1;
};

class UISlider final : public UIProgressBar {
 public:
  ENGINE_OBJECT_TYPE("UISlider")

  bool mFirstDrag = true;
  bool mDragVaild = false;
  bool isDragSV = false;

  // Whether a drag of this delta is the slider's (within 45 degrees of the fill axis).
  bool DragVaild(Vector2 delta) const;
  // Decides the first drag movement of a press (once); returns whether the slider takes the drag.
  bool DecideDrag(Vector2 delta);
  bool takesDrag() const { return !isDragSV || mDragVaild; }

  void OnPress(bool isPressed) override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;
};

}  // namespace engine::ui
