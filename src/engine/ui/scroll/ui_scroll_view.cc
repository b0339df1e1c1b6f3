/*
 * Slides a panel's content under drags, the wheel, momentum and springs. The scroll view moves
 * through MoveRelative, which shifts the object and its clip offset in opposite directions, so the
 * content travels while the window stays. UIDragScrollView forwards input to Press, Drag,
 * DragFinished and Scroll; after release, LateUpdate carries the motion on until OnStopped reports
 * its end. SpringPanel pulls content back from beyond its limits, and UICenterOnChild uses the
 * same spring, so a new spring target replaces the one before.
 */
#include "engine/ui/scroll/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/core/ui_math.h"
#include "engine/ui/core/ui_widget.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/scroll/spring_panel.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_slider.h"

namespace engine::ui {

// ---- SpringPanel ----

SpringPanel* SpringPanel::Begin(GameObject* go, const Vector3& pos, float strength) {
  // An object keeps one spring: a second call redirects the running one.
  auto* sp = go->GetComponent<SpringPanel>();
  if (!sp) sp = go->AddComponent<SpringPanel>();
  sp->target = pos;
  sp->strength = strength;
  // Drops the callback meant for the earlier target, so a caller has to set onFinished after
  // Begin, as Recenter does.
  sp->onFinished.Clear();
  sp->set_enabled(true);
  return sp;
}

void SpringPanel::Update() {
  Transform* t = transform();
  Vector3 before = t->localPosition();
  Vector3 after = SpringLerp(before, target, strength, Time::unscaledDeltaTime());
  bool done = (after - target).sqrMagnitude() < 0.01f;
  if (done) after = target;
  // MoveRelative adds to the current position, so it needs the difference; after a snap this lands
  // on the target.
  Vector3 offset = after - before;
  if (auto* sv = gameObject()->GetComponent<UIScrollView>()) {
    sv->MoveRelative(offset);
  } else {
    t->set_localPosition(after);
  }
  if (done) {
    // Disabled before the callback runs, so a handler that calls Begin again leaves the spring
    // enabled.
    set_enabled(false);
    onFinished.InvokeLogged("in SpringPanel.onFinished");
  }
}

// ---- UIScrollView ----

UIPanel* UIScrollView::panel() const {
  return gameObject()->GetComponent<UIPanel>();
}

// Box around the enabled widgets in this object's own space, which is also the space of the
// panel's clip region, so the two compare directly. It is measured anew on each call by walking
// the widgets below.
std::pair<Vector2, Vector2> UIScrollView::bounds() const {
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  Transform* own = transform();
  bool any = false;
  for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>()) {
    if (!w->enabled()) continue;
    for (auto& c : w->worldCorners()) {
      Vector3 l = own->InverseTransformPoint(c);
      lo = Vector2::Min(lo, {l.x, l.y});
      hi = Vector2::Max(hi, {l.x, l.y});
      any = true;
    }
  }
  // Without widgets the result is an empty box at the origin instead of the 1e30 start values.
  if (!any) return {Vector2::zero, Vector2::zero};
  return {lo, hi};
}

bool UIScrollView::canMoveHorizontally() const {
  return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.x != 0);
}

bool UIScrollView::canMoveVertically() const {
  return movement == Movement::Vertical || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.y != 0);
}

bool UIScrollView::shouldMoveHorizontally() const {
  UIPanel* p = panel();
  if (!p) return false;
  auto [lo, hi] = bounds();
  float size = hi.x - lo.x;
  if (p->clipping() == UIPanel::Clipping::SoftClip) size += p->clipSoftness().x * 2;
  // Rounding ignores an overflow of less than half a unit: 300.4 in a region of 300 does not move.
  // With soft clipping, content of 295 and softness 4 counts as 303 and does.
  return std::lround(size - p->finalClipRegion().z) > 0;
}

bool UIScrollView::shouldMoveVertically() const {
  UIPanel* p = panel();
  if (!p) return false;
  auto [lo, hi] = bounds();
  float size = hi.y - lo.y;
  if (p->clipping() == UIPanel::Clipping::SoftClip) size += p->clipSoftness().y * 2;
  return std::lround(size - p->finalClipRegion().w) > 0;
}

bool UIScrollView::centerOnChildActive() const {
  for (UICenterOnChild* c : gameObject()->GetComponentsInChildren<UICenterOnChild>())
    if (c->isActiveAndEnabled()) return true;
  return false;
}

void UIScrollView::SetDragShowData(UILabel* label, GameObject* rotate, const std::string* s0, const std::string* s1,
                                   const std::string* s2) {
  // Index 0 is the text for Normal, 1 for ReadyRefresh and 2 for Refreshing; a null pointer
  // becomes an empty text.
  stateStr = {s0 ? *s0 : std::string(), s1 ? *s1 : std::string(), s2 ? *s2 : std::string()};
  SpringSetLabel = Handle<UILabel>(label);
  SpringRotateObj = Handle<GameObject>(rotate);
}

bool UIScrollView::HaveHide() const {
  switch (movement) {
    case Movement::Horizontal:
    case Movement::Unrestricted: return shouldMoveHorizontally();
    case Movement::Vertical: return shouldMoveVertically();
    case Movement::Custom:
      // The horizontal axis decides whenever it has a factor; the vertical one is asked only if x
      // is 0.
      if (customMovement.x != 0) return shouldMoveHorizontally();
      if (customMovement.y != 0) return shouldMoveVertically();
      return false;
  }
  return false;
}

void UIScrollView::DisableSpring() {
  if (auto* sp = gameObject()->GetComponent<SpringPanel>()) sp->set_enabled(false);
}

// Counterpart of the hold in OnStopped: restores the normal label and lets the spring go on to the
// target it still has.
void UIScrollView::EnabelSpring() {
  sprState = SpringReturnState::Normal;
  if (UILabel* l = SpringSetLabel.get()) l->set_text(stateStr[0]);
  if (GameObject* r = SpringRotateObj.get()) r->transform()->set_localRotation(Quaternion::identity);
  if (auto* sp = gameObject()->GetComponent<SpringPanel>()) sp->set_enabled(true);
}

void UIScrollView::DragFinished() {
  if (centerOnChildActive()) return;
  Vector3 step = Vector3::zero;
  // Both factors are cut to whole numbers: a momentumAmount of 3.7 and a last delta of 25 give 3 x
  // 12 = 36, provided 25 exceeds the start limit.
  float amount = std::trunc(momentumAmount);
  float limit = static_cast<float>(momentumStartVal);
  if (canMoveHorizontally() && (mMovePower.x > limit || mMovePower.x < -limit))
    step.x = amount * std::trunc(mMovePower.x * 0.5f);
  if (canMoveVertically() && (mMovePower.y > limit || mMovePower.y < -limit))
    step.y = amount * std::trunc(mMovePower.y * 0.5f);
  // Momentum is a glide to a fixed target. mMomentum mainly tells LateUpdate that the glide is
  // still under way.
  target = transform()->localPosition() + step;
  mMomentum = step;
  SpringDirection end = CheckEnd();
  // Kept until OnStopped reports it; the next Press sets it back to Non.
  if (end != SpringDirection::Non) mContentToDirection = end;
}

// The rate is the content hidden beyond an edge as a share of the view, and negative once the
// content is pulled past that edge. Head is tested first and wins when both ends are below the
// threshold.
UIScrollView::SpringDirection UIScrollView::CheckEnd() const {
  if (CalContentPosDisplayRate(DragDirection::Forward) < DRAG_PAGING_THRESHOLD_VAL) return SpringDirection::Head;
  if (CalContentPosDisplayRate(DragDirection::Back) < DRAG_PAGING_THRESHOLD_VAL) return SpringDirection::Tail;
  return SpringDirection::Non;
}

// The view size on the movement axis is the clip region's size rounded to an integer and down to
// an even number, less twice the softness when the panel soft-clips. With that size v and the
// content's bounds: vertical views give Forward = (max.y - (cy + v/2)) / v and
// Back = ((cy - v/2) - min.y) / v; horizontal ones Forward = ((cx - v/2) - min.x) / v and
// Back = (max.x - (cx + v/2)) / v; content that fits (or a view of size 0 or less) gives 1.
float UIScrollView::CalContentPosDisplayRate(DragDirection direction) const {
  UIPanel* p = panel();
  if (!p) return 1;
  auto [lo, hi] = bounds();
  Vector4 r = p->finalClipRegion();
  bool vertical = movement == Movement::Vertical;
  bool horizontal = movement == Movement::Horizontal;
  float region = vertical ? r.w : r.z;
  // A size of 301.3 becomes 301, then 300; with soft clipping and softness 4, v is 292.
  int rounded = static_cast<int>(std::lround(region));
  rounded -= rounded % 2;
  float v = static_cast<float>(rounded);
  if (p->clipping() == UIPanel::Clipping::SoftClip) v -= 2 * (vertical ? p->clipSoftness().y : p->clipSoftness().x);
  if (v <= 0) return 1;
  float content = vertical ? hi.y - lo.y : hi.x - lo.x;
  if (v >= content) return 1;
  if (vertical) {
    // With the region centred on 0, v = 200 and a content top at 150, the rate is (150 - 100) /
    // 200 = 0.25.
    if (direction == DragDirection::Forward) return (hi.y - (r.y + v / 2)) / v;
    if (direction == DragDirection::Back) return ((r.y - v / 2) - lo.y) / v;
  } else if (horizontal) {
    if (direction == DragDirection::Forward) return ((r.x - v / 2) - lo.x) / v;
    if (direction == DragDirection::Back) return (hi.x - (r.x + v / 2)) / v;
  }
  // Reached by Unrestricted and Custom movement when the content is larger than the view.
  return 0;
}

void UIScrollView::ContentGoToEnd(SpringDirection direction) {
  onContentGoToEnd.InvokeLogged("in UIScrollView.onContentGoToEnd", direction);
}

// Moving up by 30 lowers the clip offset by 30, so the sum of position and clip centre stays the
// same and the window does not move in the parent. set_clipOffset also notifies onClipMove, so its
// listeners follow the scrolling.
void UIScrollView::MoveRelative(const Vector3& relative) {
  Transform* t = transform();
  t->set_localPosition(t->localPosition() + relative);
  if (UIPanel* p = panel()) {
    Vector2 co = p->clipOffset();
    p->set_clipOffset({co.x - relative.x, co.y - relative.y});
  }
}

void UIScrollView::MoveAbsolute(const Vector3& absolute) {
  Transform* t = transform();
  // The difference of two converted points cancels the object's position and leaves a pure
  // displacement.
  Vector3 a = t->InverseTransformPoint(absolute);
  Vector3 b = t->InverseTransformPoint(Vector3::zero);
  MoveRelative(a - b);
}

// Returns whether a correction was needed, also when it merely started a spring and nothing has
// moved yet.
bool UIScrollView::RestrictWithinBounds(bool instant) {
  UIPanel* p = panel();
  if (!p) return false;
  auto [lo, hi] = bounds();
  Vector3 c = p->CalculateConstrainOffset(lo, hi);
  // An axis the view may not move on is left alone, even if the content stands outside there.
  if (!canMoveHorizontally()) c.x = 0;
  if (!canMoveVertically()) c.y = 0;
  // A squared length, so offsets up to about 0.32 are tolerated.
  if (c.sqrMagnitude() <= 0.1f) return false;
  if (!instant && dragEffect == DragEffect::MomentumAndSpring) {
    SpringPanel::Begin(gameObject(), transform()->localPosition() + c, 8);
  } else {
    MoveRelative(c);
    // An immediate correction also ends the motion, which would otherwise push the content out
    // again.
    mMomentum = Vector3::zero;
    mScroll = 0;
  }
  return true;
}

void UIScrollView::ResetPosition() {
  UIPanel* p = panel();
  if (!p) return;
  auto [lo, hi] = bounds();
  Vector4 r = p->finalClipRegion();
  Vector3 offset{0, 0, 0};
  // Lines up the left and top edges with the full clip region, softness not counted. With a region
  // top at 100 and a content top at 40, the content moves up by 60.
  if (canMoveHorizontally()) offset.x = (r.x - r.z / 2) - lo.x;
  if (canMoveVertically()) offset.y = (r.y + r.w / 2) - hi.y;
  MoveRelative(offset);
}

void UIScrollView::Press(bool pressed) {
  mContentToDirection = SpringDirection::Non;
  if (canMoveHorizontally() || canMoveVertically()) isDragSpringKeyUp = !pressed;
  if (pressed) {
    // A new press takes hold of the content: glide, wheel motion and spring end here.
    mMomentum = Vector3::zero;
    mScroll = 0;
    DisableSpring();
    mPressed = true;
    mDragStarted = false;
    // LateUpdate reads this flag after the release to decide whether momentum may run.
    mShouldMove = (canMoveHorizontally() && shouldMoveHorizontally()) || (canMoveVertically() && shouldMoveVertically()) ||
                  !disableDragIfFits;
    // A motion cut short by a press does not report a stop; the release arms the report again.
    stop_pending_ = false;
    if (GameObject* r = SpringRotateObj.get()) {
      auto* tween = r->GetComponent<TweenRotation>();
      if (!tween) tween = r->AddComponent<TweenRotation>();
      tween->set_enabled(false);
    }
    return;
  }
  // A release without a matching press is ignored.
  if (!mPressed) return;
  mPressed = false;
  UIPanel* p = panel();
  if (p && restrictWithinPanel && p->hasClipping()) {
    auto [lo, hi] = bounds();
    Vector3 c = p->CalculateConstrainOffset(lo, hi);
    // The same tolerance as in RestrictWithinBounds.
    bool pulled = c.sqrMagnitude() > 0.1f;
    if (pulled && !onSpringDirection.empty() && mDragStarted) {
      float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
      // A view that can move vertically is judged on that axis alone.
      if (canMoveVertically()) {
        // For content larger than the view, a positive c.y means it was pulled down past its top,
        // hence Head. On a screen 1000 high the pull has to exceed 120.
        if (c.y > 0.12f * h) {
          if (GameObject* r = SpringRotateObj.get()) {
            auto* tween = r->GetComponent<TweenRotation>();
            if (!tween) tween = r->AddComponent<TweenRotation>();
            tween->from = Vector3::zero;
            tween->to = {0, 0, -360};
            tween->style = UITweener::Style::Loop;
            tween->ResetToBeginning();
            tween->PlayForward();
          }
          onSpringDirection.InvokeLogged("in UIScrollView.onSpringDirection", SpringDirection::Head);
        } else if (c.y < -0.12f * h) {
          onSpringDirection.InvokeLogged("in UIScrollView.onSpringDirection", SpringDirection::Tail);
        }
      } else {
        // The signs are the other way round here: a positive c.x means the content was pulled left
        // past its right end, hence Tail.
        if (c.x > 0.12f * w) onSpringDirection.InvokeLogged("in UIScrollView.onSpringDirection", SpringDirection::Tail);
        else if (c.x < -0.12f * w) onSpringDirection.InvokeLogged("in UIScrollView.onSpringDirection", SpringDirection::Head);
      }
    }
    if (dragEffect == DragEffect::MomentumAndSpring) RestrictWithinBounds(false);
  }
  if (mDragStarted) {
    // Follows RestrictWithinBounds, so a spring that Recenter starts on this object replaces the
    // target set there.
    for (UICenterOnChild* c : gameObject()->GetComponentsInChildren<UICenterOnChild>())
      if (c->isActiveAndEnabled()) c->Recenter();
    onDragFinished.InvokeLogged("in UIScrollView.onDragFinished");
  }
  mDragStarted = false;
  // LateUpdate calls OnStopped once nothing moves any more.
  stop_pending_ = true;
}

void UIScrollView::Drag(Vector2 screen_delta) {
  if (!mPressed) return;
  Camera* camera = UICamera::currentCamera();
  if (!camera) return;
  Vector2 pos = UICamera::currentTouch.pos;
  Vector3 w1 = camera->ScreenToWorldPoint({pos.x, pos.y, 0});
  Vector3 w0 = camera->ScreenToWorldPoint({pos.x - screen_delta.x, pos.y - screen_delta.y, 0});
  Transform* parent = transform()->parent();
  // Local position is measured in the parent's space, so both screen points are converted there
  // and subtracted, which makes the content follow the pointer.
  Vector3 offset = parent ? parent->InverseTransformPoint(w1) - parent->InverseTransformPoint(w0) : w1 - w0;
  offset.z = 0;
  switch (movement) {
    case Movement::Horizontal: offset.y = 0; break;
    case Movement::Vertical: offset.x = 0; break;
    case Movement::Unrestricted: break;
    case Movement::Custom: offset.x *= customMovement.x, offset.y *= customMovement.y; break;
  }
  if (!mDragStarted) {
    mDragStarted = true;
    onDragStarted.InvokeLogged("in UIScrollView.onDragStarted");
  }
  MoveRelative(offset);
  UIPanel* p = panel();
  // With MomentumAndSpring the content may be dragged past its limits and springs back on release;
  // the other effects clamp it on every drag step.
  if (p && restrictWithinPanel && p->hasClipping() && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
  PullLabel();
}

void UIScrollView::PullLabel() {
  UILabel* label = SpringSetLabel.get();
  UIPanel* p = panel();
  if (!label || !p) return;
  auto [lo, hi] = bounds();
  float y = p->CalculateConstrainOffset(lo, hi).y;
  float limit = ThresholdVal * static_cast<float>(Screen::height());
  GameObject* rotate = SpringRotateObj.get();
  if (y > limit) {
    sprState = SpringReturnState::ReadyRefresh;
    label->set_text(stateStr[1]);
    if (rotate) rotate->transform()->set_localRotation(Quaternion::identity);
  } else if (y > -limit && y < limit) {
    sprState = SpringReturnState::Normal;
    label->set_text(stateStr[0]);
    // The object turns in proportion to the pull: half the limit gives 180 degrees, and the full
    // turn is reached where ReadyRefresh begins.
    if (rotate) rotate->transform()->set_localEulerAngles({0, 0, 360 * y / limit});
  }
}

void UIScrollView::Scroll(float delta) {
  if (!enabled() || !gameObject()->activeInHierarchy() || scrollWheelFactor == 0) return;
  DisableSpring();
  // Wheel input has no Press before it, so the flag is set here.
  mShouldMove = true;
  // Wheel steps add up until LateUpdate has worked them off.
  mScroll += delta * scrollWheelFactor;
  stop_pending_ = true;
}

void UIScrollView::AdvanceTowardsPosition(float dt) {
  Transform* t = transform();
  Vector3 current = t->localPosition();
  Vector3 next = SpringLerp(current, target, slowActionStrength, dt);
  // Within 0.1 of the target the glide ends; clearing mMomentum is what stops LateUpdate from
  // coming back here.
  if ((next - target).sqrMagnitude() < 0.01f) {
    next = target;
    mMomentum = Vector3::zero;
  }
  Vector3 step = next - current;
  if (IsBoundLimit) {
    if (UIPanel* p = panel()) {
      auto [lo, hi] = bounds();
      // The pull-back that would be needed if the step were taken.
      Vector3 c = p->CalculateConstrainOffsetByOffset(lo, hi, {step.x, step.y});
      float bound = static_cast<float>(BoundLimitValue);
      // Lets the content overshoot by the bound. With step -50, a needed pull-back of 40 and a
      // bound of 30, the step becomes -50 + 40 - 30 = -40, which stops 30 past the edge.
      if (c.magnitude() > bound) step.x = step.x + c.x + (step.x < 0 ? -bound : bound);
    }
  }
  MoveRelative(step);
}

void UIScrollView::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  // While the view is held, Drag does the moving.
  if (mPressed) return;
  bool moving = mMomentum.sqrMagnitude() > 0.0001f || std::fabs(mScroll) > 0.0001f;
  if (mShouldMove && moving) {
    if (std::fabs(mScroll) > 0.0001f) {
      // Turns the wheel amount into a velocity, on the vertical axis if the view can move there.
      Vector3 v = canMoveVertically() ? Vector3{0, -mScroll * 0.05f * momentumAmount, 0} : Vector3{mScroll * 0.05f * momentumAmount, 0, 0};
      Vector3 offset = SpringDampen(v, dampenStrength, dt);
      MoveRelative(offset);
      // Reads the remaining amount back out of v by undoing the factor and the sign used above.
      mScroll = canMoveVertically() ? -v.y / (0.05f * momentumAmount) : v.x / (0.05f * momentumAmount);
      // Without this cut-off the motion would fade without ever counting as finished.
      if (std::fabs(mScroll) < 0.0001f) mScroll = 0;
    }
    if (mMomentum.sqrMagnitude() > 0.0001f && !centerOnChildActive()) AdvanceTowardsPosition(dt);
    UIPanel* p = panel();
    if (restrictWithinPanel && p && p->hasClipping()) {
      UICenterOnChild* center = nullptr;
      for (UICenterOnChild* c : gameObject()->GetComponentsInChildren<UICenterOnChild>())
        if (c->isActiveAndEnabled()) center = c;
      // A centring component with a page threshold cancels glide, wheel and spring in place of the
      // bounds check.
      if (center && center->nextPageThreshold != 0) {
        mMomentum = Vector3::zero;
        mScroll = 0;
        DisableSpring();
      } else if (RestrictWithinBounds(false)) {
        // A spring may have just started; a glide left running would pull the content against it.
        mMomentum = Vector3::zero;
      }
    }
    onMomentumMove.InvokeLogged("in UIScrollView.onMomentumMove");
    // A frame with motion ends here, so OnStopped waits for a frame without any.
    return;
  }
  if (stop_pending_) OnStopped();
}

void UIScrollView::OnStopped() {
  auto* spring = gameObject()->GetComponent<SpringPanel>();
  // While a spring runs, stop_pending_ stays set, so LateUpdate calls this again on the next
  // frame.
  if (spring && spring->isActiveAndEnabled()) {
    UIPanel* p = panel();
    if (SpringSetLabel && sprState == SpringReturnState::ReadyRefresh && p) {
      auto [lo, hi] = bounds();
      float y = p->CalculateConstrainOffset(lo, hi).y;
      float limit = 0.12f * static_cast<float>(Screen::height());
      // The spring has brought the content back to within 0.12 of the screen height. It is halted
      // there so that the content stays open during the refresh, until EnabelSpring resumes it.
      // The next frame finds no active spring and goes on to report the stop.
      if (y >= -limit && y <= limit) {
        sprState = SpringReturnState::Refreshing;
        SpringSetLabel->set_text(stateStr[2]);
        DisableSpring();
      }
    }
    return;
  }
  // Cleared before the callbacks, so a Scroll made by one of them can arm the next report.
  stop_pending_ = false;
  // An end is reported only for content that overflows the view.
  if (HaveHide() && mContentToDirection != SpringDirection::Non) ContentGoToEnd(mContentToDirection);
  mShouldMove = false;
  onStoppedMoving.InvokeLogged("in UIScrollView.onStoppedMoving");
}

// ---- UIDragScrollView ----

UIScrollView* UIDragScrollView::view() {
  // Looked up on first use and again whenever the handle is empty.
  if (!scrollView) scrollView = Handle<UIScrollView>(gameObject()->GetComponentInParent<UIScrollView>());
  return scrollView.get();
}

void UIDragScrollView::OnPress(bool pressed) {
  if (UIScrollView* sv = view(); sv && enabled()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
  UIScrollView* sv = view();
  if (!sv || !enabled()) return;
  if (auto* slider = gameObject()->GetComponent<UISlider>(); slider && slider->isDragSV) {
    // The slider has first claim: when it takes the drag, the view neither moves nor records the
    // delta.
    if (slider->DecideDrag(delta)) return;
  }
  // Kept here too, because OnDragEnd gives the view this component's last delta for the momentum.
  mMovePower = delta;
  sv->mMovePower = delta;
  sv->Drag(delta);
}

void UIDragScrollView::OnDragEnd() {
  UIScrollView* sv = view();
  if (!sv || !enabled()) return;
  sv->mMovePower = mMovePower;
  sv->DragFinished();
}

void UIDragScrollView::OnScroll(float delta) {
  if (UIScrollView* sv = view(); sv && enabled()) sv->Scroll(delta);
}

// ---- UICenterOnChild ----

void UICenterOnChild::Recenter() {
  UIScrollView* sv = gameObject()->GetComponentInParent<UIScrollView>();
  UIPanel* p = sv ? sv->panel() : nullptr;
  if (!p) return;
  auto corners = p->worldCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the middle of the view in world space.
  Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  Transform* best = nullptr;
  float best_d = 1e30f;
  for (Transform* child : transform()->children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    float d = (child->position() - centre).sqrMagnitude();
    // Direct children compete by distance to the middle; on a tie the earlier one wins.
    if (d < best_d) best_d = d, best = child;
  }
  if (!best) return;
  centeredObject = Handle<GameObject>(best->gameObject());
  Transform* pt = p->transform();
  Vector3 offset = pt->InverseTransformPoint(best->position()) - pt->InverseTransformPoint(centre);
  if (!sv->canMoveHorizontally()) offset.x = 0;
  if (!sv->canMoveVertically()) offset.y = 0;
  offset.z = 0;
  // The panel moves against the offset: a child 100 to the right of the middle sends it 100 to the
  // left.
  auto* spring = SpringPanel::Begin(p->gameObject(), pt->localPosition() - offset, springStrength);
  // Set after Begin, which clears the spring's callback.
  spring->onFinished = onFinished;
  // Runs as the spring starts; onFinished marks the arrival.
  onCenter.InvokeLogged("in UICenterOnChild.onCenter", best->gameObject());
}

}  // namespace engine::ui
