/*
 * Advances a factor between 0 and 1 each frame and writes the matching value to one property of
 * the object. The base class owns timing, direction and completion; Sample clamps and shapes the
 * factor and passes it to the subclass's OnUpdate, which blends its two ends. The first Update
 * after a start only stamps the start time and samples, so motion begins on a later one. The
 * subclasses reach their target through value and set_value, which the shared Begin templates also
 * use to find the starting value.
 */
#include "engine/ui/tween/ui_tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_basic_sprite.h"
#include "engine/ui/core/ui_rect.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {
namespace {

// Four parabolas joined end to end. The first rises to about 1, and the later ones dip to 0.75,
// 0.9375 and 0.984375 before coming back to 1, so each bounce is shallower.
float BounceLogic(float v) {
  if (v < 0.363636f) return 7.5685f * v * v;
  if (v < 0.727272f) return v -= 0.545454f, 7.5625f * v * v + 0.75f;
  if (v < 0.909090f) return v -= 0.818181f, 7.5625f * v * v + 0.9375f;
  return v -= 0.9545454f, 7.5625f * v * v + 0.984375f;
}

// Each curve runs from 0 to 1, so the method changes the pace but not the ends. At 0.5 EaseIn
// gives about 0.29 and EaseOut about 0.71; EaseInOut gives about 0.09 at 0.25.
float Shape(UITweener::Method method, float v) {
  constexpr float kPi2 = 6.2831853f;
  switch (method) {
    case UITweener::Method::EaseIn: return 1 - std::sin(0.5f * 3.14159265f * (1 - v));
    case UITweener::Method::EaseOut: return std::sin(0.5f * 3.14159265f * v);
    case UITweener::Method::EaseInOut: return v - std::sin(v * kPi2) / kPi2;
    case UITweener::Method::BounceIn: return 1 - BounceLogic(1 - v);
    case UITweener::Method::BounceOut: return BounceLogic(v);
    default: return v;
  }
}

double Clock(bool unscaled) {
  World* w = World::Current();
  if (!w) return 0;
  return unscaled ? w->frame_time().unscaled_time : w->frame_time().time;
}

}  // namespace

float UITweener::amountPerDelta() const {
  // Avoids dividing by zero; the large rate carries the factor across its range in about a
  // millisecond.
  return duration > 0 ? 1.0f / duration : 1000.0f;
}

void UITweener::set_tweenFactor(float f) {
  factor_ = std::clamp(f, 0.0f, 1.0f);
}

void UITweener::Update() {
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  double now = Clock(ignoreTimeScale);
  if (!started_) {
    started_ = true;
    // The delay counts from this first update, not from the call to Play. The starting value is
    // still written at once, before the delay has passed.
    start_time_ = now + delay;
    if (duration <= 0) {
      // The end depends on the direction: 1 going forward, 0 in reverse.
      factor_ = direction_ > 0 ? 1.0f : 0.0f;
      Sample(factor_, true);
      // Disabled before the callbacks run, so a callback that plays this tween again is not undone
      // afterwards.
      set_enabled(false);
      // Callbacks can read which tween finished from current. The old value is restored because
      // one tween may finish inside another's callback.
      UITweener* previous = current;
      current = this;
      EventDelegate::Execute(onFinished);
      current = previous;
      return;
    }
    return Sample(factor_, false);
  }
  if (now < start_time_) return;
  factor_ += amountPerDelta() * dt * static_cast<float>(direction_);
  if (style == Style::Loop) {
    // Keeps the overshoot so the loop does not lose time: 1.2 becomes 0.2.
    if (factor_ > 1) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    // Reflects the overshoot at the end and turns round: 1.2 becomes 0.8 going down, and -0.2
    // becomes 0.2 going up.
    if (factor_ > 1) factor_ = 1 - (factor_ - std::floor(factor_)), direction_ = -direction_;
    else if (factor_ < 0) factor_ = -factor_ - std::floor(-factor_), direction_ = -direction_;
  }
  // The comparisons are strict, so a factor landing exactly on 1 finishes at the next update that
  // moves it past.
  if (style == Style::Once && (duration == 0 || factor_ > 1 || factor_ < 0)) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    Sample(factor_, true);
    set_enabled(false);
    UITweener* previous = current;
    current = this;
    EventDelegate::Execute(onFinished);
    current = previous;
  } else {
    Sample(factor_, false);
  }
}

void UITweener::Sample(float factor, bool finished) {
  // Only the sampled value is clamped; the stored factor is left alone.
  float v = std::clamp(factor, 0.0f, 1.0f);
  OnUpdate(Shape(method, v), finished);
}

// Keeps the factor, so reversing halfway continues from where the tween stands. If it was
// disabled, the start is stamped anew and the delay applies again. To run from the beginning, call
// ResetToBeginning after this, since that picks its end by the direction set here.
void UITweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  if (!enabled()) started_ = false;
  set_enabled(true);
  if (!started_) factor_ = forward ? std::min(factor_, 1.0f) : std::max(factor_, 0.0f);
}

// Writes the starting value at once but does not enable the tween.
void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  Sample(factor_, false);
}

void UITweener::Toggle() {
  Play(direction_ < 0);
}

// Jumps to the end for the current direction without running onFinished.
void UITweener::Finish() {
  factor_ = direction_ > 0 ? 1.0f : 0.0f;
  Sample(factor_, true);
  set_enabled(false);
}

// ---- position, scale, rotation ----

Vector3 TweenPosition::value() const {
  return worldSpace ? transform()->position() : transform()->localPosition();
}
void TweenPosition::set_value(const Vector3& v) {
  if (worldSpace) transform()->set_position(v);
  else transform()->set_localPosition(v);
}
TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const Vector3& pos, bool world) {
  // The tween is fetched first so that worldSpace is set before BeginTo reads the current value;
  // otherwise the start could be taken in the wrong space. BeginTo then finds the same component
  // and resets it again.
  auto* t = UITweener::Begin<TweenPosition>(go, duration);
  t->worldSpace = world;
  return BeginTo<TweenPosition>(go, duration, pos);
}
TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const Vector3& from, const Vector3& to) {
  // Leaves worldSpace as it was on a tween that already exists.
  return BeginFromTo<TweenPosition>(go, duration, from, to);
}

Vector3 TweenScale::value() const {
  return transform()->localScale();
}
void TweenScale::set_value(const Vector3& v) {
  transform()->set_localScale(v);
}
TweenScale* TweenScale::Begin(GameObject* go, float duration, const Vector3& scale) {
  return BeginTo<TweenScale>(go, duration, scale);
}
TweenScale* TweenScale::Begin(GameObject* go, float duration, const Vector3& from, const Vector3& to) {
  return BeginFromTo<TweenScale>(go, duration, from, to);
}

Quaternion TweenRotation::value() const {
  return transform()->localRotation();
}
void TweenRotation::set_value(const Quaternion& q) {
  transform()->set_localRotation(q);
}
// Blending Euler angles keeps full turns: 0 to 720 on one axis spins twice. As quaternions those
// two ends are the same rotation, so the turns are lost.
void TweenRotation::OnUpdate(float f, bool) {
  if (quaternionLerp) {
    set_value(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), f));
  } else {
    set_value(Quaternion::Euler(from * (1 - f) + to * f));
  }
}
TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Quaternion& rot) {
  // BeginTo cannot be used here, because value returns a quaternion while from and to hold Euler
  // angles.
  return BeginFromTo<TweenRotation>(go, duration, go->transform()->localRotation().eulerAngles(), rot.eulerAngles());
}
TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Quaternion& from, const Quaternion& to) {
  return BeginFromTo<TweenRotation>(go, duration, from.eulerAngles(), to.eulerAngles());
}

// ---- alpha, width, height, fill, colour ----

float TweenAlpha::value() const {
  auto* rect = gameObject()->GetComponent<UIRect>();
  // Without a rect the tween reads as opaque, and writing does nothing.
  return rect ? rect->alpha() : 1.0f;
}
void TweenAlpha::set_value(float a) {
  if (auto* rect = gameObject()->GetComponent<UIRect>()) rect->set_alpha(a);
}
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
  return BeginTo<TweenAlpha>(go, duration, alpha);
}
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float from, float to, float delay) {
  (void)delay;  // the start keeps the tween's own delay
  return BeginFromTo<TweenAlpha>(go, duration, from, to);
}

template <bool kWidth>
int TweenDimension<kWidth>::value() const {
  auto* w = gameObject()->GetComponent<UIWidget>();
  return w ? (kWidth ? w->width() : w->height()) : 0;
}

template <bool kWidth>
void TweenDimension<kWidth>::set_value(int v) {
  auto* w = gameObject()->GetComponent<UIWidget>();
  if (!w) return;
  if (kWidth) w->set_width(v);
  else w->set_height(v);
}

template <bool kWidth>
void TweenDimension<kWidth>::OnUpdate(float f, bool) {
  // Rounded rather than cut, so 109.9 gives 110 and the size does not lag behind by a unit.
  set_value(static_cast<int>(std::lround(static_cast<float>(from) * (1 - f) + static_cast<float>(to) * f)));
}

// The member bodies are in this source file, so both variants are instantiated here for the width
// and height tweens used elsewhere.
template class TweenDimension<true>;
template class TweenDimension<false>;

float TweenFill::value() const {
  auto* s = gameObject()->GetComponent<UIBasicSprite>();
  // Without a sprite the start reads as full.
  return s ? s->fillAmount() : 1.0f;
}
void TweenFill::set_value(float v) {
  if (auto* s = gameObject()->GetComponent<UIBasicSprite>()) s->set_fillAmount(v);
}
TweenFill* TweenFill::Begin(GameObject* go, float duration, float fill) {
  return BeginTo<TweenFill>(go, duration, fill);
}

Color TweenColor::value() const {
  auto* w = gameObject()->GetComponent<UIWidget>();
  return w ? w->color() : Color::white;
}
void TweenColor::set_value(const Color& c) {
  if (auto* w = gameObject()->GetComponent<UIWidget>()) w->set_color(c);
}
void TweenColor::OnUpdate(float f, bool) {
  set_value(Color::Lerp(from, to, f));
}
TweenColor* TweenColor::Begin(GameObject* go, float duration, const Color& color) {
  return BeginTo<TweenColor>(go, duration, color);
}

}  // namespace engine::ui
