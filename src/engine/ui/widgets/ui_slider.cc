/*
 * Maps a 0 to 1 value to widget sizes and a thumb position, and maps touches back to a value.
 * UISlider feeds touch positions through ScreenToValue into set_value, which redraws before it
 * runs onChange.
 */
#include "engine/ui/widgets/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/core/ui_basic_sprite.h"
#include "engine/ui/input/ui_camera.h"

namespace engine::ui {

float UIProgressBar::value() const {
  // Snaps on reading: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) return std::round(value_ * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return value_;
}

void UIProgressBar::set_value(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  float before = value();
  value_ = v;
  // Compares snapped values, so with 5 steps a move from 0.6 to 0.55 stores the new raw value but
  // neither redraws nor notifies.
  if (before == value()) return;
  ForceUpdate();
  UIProgressBar* previous = current;
  // Saved and restored around the callbacks, so a callback that changes another bar gets its own
  // bar back in current.
  current = this;
  EventDelegate::Execute(onChange);
  current = previous;
}

void UIProgressBar::ForceUpdate() {
  float v = value();
  UIWidget* fg = foregroundWidget.get();
  if (auto* sprite = dynamic_cast<UIBasicSprite*>(fg); sprite && sprite->type() == UIBasicSprite::Type::Filled) {
    sprite->set_fillAmount(isInverted() ? 1 - v : v);
  } else if (fg) {
    UIWidget* bg = backgroundWidget.get();
    int full = isHorizontal() ? (bg ? bg->width() : fg->width()) : (bg ? bg->height() : fg->height());
    int size = static_cast<int>(std::lround(static_cast<float>(full) * v));
    // The size never goes below 2, even at value 0.
    if (isHorizontal()) fg->set_width(std::max(2, size));
    else fg->set_height(std::max(2, size));
  }
  if (Transform* th = thumb.get()) {
    UIWidget* bg = backgroundWidget ? backgroundWidget.get() : fg;
    if (bg) {
      auto c = bg->worldCorners();
      // Inverted directions run the same edge-to-edge path backwards; ScreenToValue applies the
      // same flip, so the thumb and the touch agree.
      float t = isInverted() ? 1 - v : v;
      Vector3 from = isHorizontal() ? (c[0] + c[1]) * 0.5f : (c[0] + c[3]) * 0.5f;
      Vector3 to = isHorizontal() ? (c[2] + c[3]) * 0.5f : (c[1] + c[2]) * 0.5f;
      th->set_position(Vector3::Lerp(from, to, t));
    }
  }
}

float UIProgressBar::ScreenToValue(Vector2 screen) const {
  UIWidget* area = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
  Camera* camera = UICamera::currentCamera();
  // Without an area or camera the present value is returned, which makes the set_value that
  // follows a no-op for an unsnapped bar.
  if (!area || !camera) return value();
  Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  Vector3 local = area->transform()->InverseTransformPoint(world);
  auto corners = area->localCorners();
  float t = isHorizontal() ? (local.x - corners[0].x) / (corners[2].x - corners[0].x)
                           : (local.y - corners[0].y) / (corners[2].y - corners[0].y);
  t = std::clamp(t, 0.0f, 1.0f);
  return isInverted() ? 1 - t : t;
}

bool UISlider::DragVaild(Vector2 delta) const {
  float along = isHorizontal() ? std::fabs(delta.x) : std::fabs(delta.y);
  float across = isHorizontal() ? std::fabs(delta.y) : std::fabs(delta.x);
  // For a horizontal fill, (4, 3) gives about 37 degrees and is accepted, while (3, 4) gives about
  // 53 and is refused.
  float degrees = std::atan2(across, along) * 57.29578f;
  return degrees <= 45.0f;
}

bool UISlider::DecideDrag(Vector2 delta) {
  if (mFirstDrag) {
    mFirstDrag = false;
    mDragVaild = DragVaild(delta);
  }
  return takesDrag();
}

void UISlider::OnPress(bool isPressed) {
  if (isPressed) {
    // Rearms the decision, so each press judges its own first movement.
    mFirstDrag = true;
    mDragVaild = false;
    if (!isDragSV) set_value(ScreenToValue(UICamera::currentTouch.pos));
  } else {
    mFirstDrag = true;
    onDragFinished.InvokeLogged("in UISlider.onDragFinished");
  }
}

void UISlider::OnDrag(Vector2 delta) {
  if (isDragSV && !DecideDrag(delta)) return;
  set_value(ScreenToValue(UICamera::currentTouch.pos));
}

void UISlider::OnDragEnd() {}

}  // namespace engine::ui
