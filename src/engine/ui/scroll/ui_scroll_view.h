// UIScrollView: makes the content of a clipping panel (the panel's object and its children) scroll.
// It moves its own object and shifts the panel's clip offset the other way, so the content moves
// under a fixed window.
//
// Drags come from UIDragScrollView components on the content. A drag moves by the touch delta in
// the panel's space, filtered by the movement (Custom multiplies by customMovement). Release:
// the flick (DragFinished) then the restriction within the panel (a SpringPanel back inside).
//
// The host's additions:
//  - Flick: DragFinished (also from the drag-scroll component's drag end) sets, unless a centre-on-
//    child component is active, step = (int momentumAmount) x (int (mMovePower.axis x 0.5)) on each
//    axis the view moves along whose mMovePower is beyond +-momentumStartVal, and target = local
//    position + step; mContentToDirection takes CheckEnd() unless that is Non. Every late update
//    while the view should move, is not pressed and has momentum, it advances toward the target by
//    the spring rule (strength slowActionStrength, unscaled time), snapping within 0.1; with
//    IsBoundLimit, a step whose constrain offset (CalculateConstrainOffsetByOffset) is longer than
//    BoundLimitValue has its x set to x + offset.x +- BoundLimitValue (the sign of x). Then the
//    restriction: with an active centre-on-child component of non-zero nextPageThreshold, momentum
//    is cleared and the spring disabled; otherwise, when restricting moved the content, momentum is
//    cleared. onMomentumMove follows.
//  - Pull-to-refresh: a press or release resets mContentToDirection and stores the press state
//    (isDragSpringKeyUp is true while released); a press clears momentum, disables the spring and the
//    rotation tweener of SpringRotateObj. While dragging with SpringSetLabel, y = the vertical
//    constrain offset: above ThresholdVal x screen height it is ReadyRefresh (label stateStr[1],
//    icon rotation 0); between -ThresholdVal and ThresholdVal x screen height, Normal (stateStr[0],
//    icon rotation 360 y / (ThresholdVal x H)). A release that needs pulling back raises
//    onSpringDirection: vertical views Head above 0.12 H (after starting the icon's looping 0 to -360
//    rotation) and Tail below -0.12 H; horizontal ones Tail above 0.12 W and Head below -0.12 W.
//    When movement stops with the spring active, ReadyRefresh within 0.12 H becomes Refreshing
//    (stateStr[2]) and the spring is disabled until EnabelSpring. When it stops without an active
//    spring, a pending mContentToDirection is raised on onContentGoToEnd (when HaveHide()), the
//    should-move flag is cleared and onStoppedMoving runs.
//  - CalContentPosDisplayRate: the hidden content beyond the view edge, in view sizes (see .cc);
//    a view size of 0 or less gives 1.
#pragma once

#include <array>
#include <string>

#include "engine/base/delegate.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UILabel;
class UIPanel;

class UIScrollView final : public Component {
 public:
  ENGINE_OBJECT_TYPE("UIScrollView")

  enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
  enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };
  enum class ShowCondition { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };
  enum class SpringDirection { Non = 0, Head = 1, Tail = 2 };
  enum class DragDirection { Non = 0, Forward = 1, Back = 2 };
  enum class SpringReturnState { Normal = 0, ReadyRefresh = 1, Refreshing = 2 };
  using OnSpringDirectionNotification = Delegate<void(SpringDirection direction)>;

  Movement movement = Movement::Horizontal;
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  bool smoothDragStart = true;
  float scrollWheelFactor = 0.25f;
  float momentumAmount = 50;
  float dampenStrength = 9;
  ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
  Vector2 customMovement{1, 0};
  Delegate<void()> onDragStarted, onDragFinished, onStoppedMoving, onMomentumMove;

  // The host's additions.
  static inline float ThresholdVal = 0.12f;
  static inline float DRAG_PAGING_THRESHOLD_VAL = 0.15f;
  Vector2 mMovePower = Vector2::zero;
  float slowActionStrength = 1;
  OnSpringDirectionNotification onSpringDirection, onContentGoToEnd;
  bool IsBoundLimit = false;
  int BoundLimitValue = 400;
  std::array<std::string, 3> stateStr;
  SpringReturnState sprState = SpringReturnState::Normal;
  Handle<UILabel> SpringSetLabel;
  Handle<GameObject> SpringRotateObj;
  bool isDragSpringKeyUp = true;
  SpringDirection mContentToDirection = SpringDirection::Non;
  Vector3 target = Vector3::zero;
  int momentumStartVal = 15;

  void SetDragShowData(UILabel* label, GameObject* rotate, const std::string* s0, const std::string* s1,
                       const std::string* s2);
  bool HaveHide() const;
  void DisableSpring();
  void EnabelSpring();
  void SetShouldMove(bool flag) { mShouldMove = flag; }
  void DragFinished();
  SpringDirection CheckEnd() const;
  float CalContentPosDisplayRate(DragDirection direction) const;
  void ContentGoToEnd(SpringDirection direction);

  // The toolkit's own members.
  UIPanel* panel() const;
  // The content's bounds in the panel's space (min, max).
  std::pair<Vector2, Vector2> bounds() const;
  bool canMoveHorizontally() const;
  bool canMoveVertically() const;
  bool shouldMoveHorizontally() const;
  bool shouldMoveVertically() const;
  bool shouldMove() const { return mShouldMove; }
  bool isPressed() const { return mPressed; }
  Vector3 currentMomentum() const { return mMomentum; }
  float currentScroll() const { return mScroll; }
  void Press(bool pressed);
  void Drag(Vector2 screen_delta);
  void Scroll(float delta);
  void MoveRelative(const Vector3& relative);
  void MoveAbsolute(const Vector3& absolute);
  // Springs (or, instant, jumps) the content back inside the panel; true when it had to move.
  bool RestrictWithinBounds(bool instant);
  void ResetPosition();
  bool centerOnChildActive() const;

 protected:
  void LateUpdate() override;

 private:
  void AdvanceTowardsPosition(float dt);
  void OnStopped();
  void PullLabel();

  bool mPressed = false;
  bool mDragStarted = false;
  bool mShouldMove = false;
  Vector3 mMomentum = Vector3::zero;
  float mScroll = 0;
  bool stop_pending_ = false;
};

class UIDragScrollView final : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIDragScrollView")
  Handle<UIScrollView> scrollView;
  Vector2 mMovePower = Vector2::zero;
  UIScrollView* view();

  void OnPress(bool pressed) override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;
  void OnScroll(float delta) override;
};

// UICenterOnChild: on a scroll view's content; when the view finishes a drag it springs the child
// nearest to the panel's centre into the centre (onCenter with it, onFinished when there).
class UICenterOnChild final : public Component {
 public:
  ENGINE_OBJECT_TYPE("UICenterOnChild")
  float springStrength = 8;
  float nextPageThreshold = 0;
  Delegate<void(GameObject*)> onCenter;
  Delegate<void()> onFinished;
  Handle<GameObject> centeredObject;
  void Recenter();
};

}  // namespace engine::ui
