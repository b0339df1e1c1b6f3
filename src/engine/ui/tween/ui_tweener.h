// UITweener: the toolkit's tweens of one property of its object. A tween runs `duration` seconds
// after `delay`, by the unscaled frame time unless ignoreTimeScale is cleared; the factor goes 0 to 1
// (Once: then onFinished runs and the tween disables itself; Loop: again from 0; PingPong: back and
// forth), shaped by `method`. Sample(factor, finished) writes the value.
//
// Kinds: TweenPosition, TweenScale, TweenRotation (Euler from/to), TweenAlpha (the first widget's
// or panel's alpha), TweenWidth, TweenHeight (the first widget), TweenFill (a sprite's fillAmount),
// TweenColor (the first widget's colour). Begin<T>(go, duration, to) gets or adds the tween, starts
// it from the current value; the host's from-to forms set both ends. No form writes the delay. A
// duration of 0 or less samples the end at once and disables the tween.
#pragma once

#include "engine/base/color.h"
#include "engine/base/quaternion.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/input/event_delegate.h"

namespace engine::ui {

class UITweener : public Component {
 public:
  ENGINE_OBJECT_TYPE("UITweener")

  enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  Method method = Method::Linear;
  Style style = Style::Once;
  float duration = 1;
  float delay = 0;
  bool ignoreTimeScale = true;
  int tweenGroup = 0;
  EventDelegate::List onFinished;
  static inline UITweener* current = nullptr;

  float tweenFactor() const { return factor_; }
  void set_tweenFactor(float f);
  float amountPerDelta() const;
  // 1 forward, -1 reverse.
  int direction() const { return direction_; }

  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void ResetToBeginning();
  void Toggle();
  void Finish();
  void Sample(float factor, bool finished);
  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // Gets or adds T on `go`, resets it and starts it forward over `duration` (the delay is kept).
  template <class T>
  static T* Begin(GameObject* go, float duration);
  // Begin with both ends set; a duration of 0 or less samples the end at once.
  template <class T, class V>
  static T* BeginFromTo(GameObject* go, float duration, const V& from, const V& to);
  template <class T, class V>
  static T* BeginTo(GameObject* go, float duration, const V& to);

 protected:
  void Start() override { Update(); }
  void Update() override;
  virtual void OnUpdate(float factor, bool finished) = 0;

 private:
  float factor_ = 0;
  int direction_ = 1;
  bool started_ = false;
  double start_time_ = 0;
};

class TweenPosition final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenPosition")
  Vector3 from, to;
  bool worldSpace = false;
  Vector3 value() const;
  void set_value(const Vector3& v);
  static TweenPosition* Begin(GameObject* go, float duration, const Vector3& pos, bool world = false);
  static TweenPosition* Begin(GameObject* go, float duration, const Vector3& from, const Vector3& to);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { set_value(from * (1 - f) + to * f); }
};

class TweenScale final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenScale")
  Vector3 from = Vector3::one, to = Vector3::one;
  Vector3 value() const;
  void set_value(const Vector3& v);
  static TweenScale* Begin(GameObject* go, float duration, const Vector3& scale);
  static TweenScale* Begin(GameObject* go, float duration, const Vector3& from, const Vector3& to);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { set_value(from * (1 - f) + to * f); }
};

class TweenRotation final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenRotation")
  Vector3 from, to;  // Euler degrees
  bool quaternionLerp = false;
  Quaternion value() const;
  void set_value(const Quaternion& q);
  static TweenRotation* Begin(GameObject* go, float duration, const Quaternion& rot);
  static TweenRotation* Begin(GameObject* go, float duration, const Quaternion& from, const Quaternion& to);
  void SetStartToCurrentValue() override { from = value().eulerAngles(); }
  void SetEndToCurrentValue() override { to = value().eulerAngles(); }

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenAlpha final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenAlpha")
  float from = 1, to = 1;
  float value() const;
  void set_value(float a);
  static TweenAlpha* Begin(GameObject* go, float duration, float alpha);
  static TweenAlpha* Begin(GameObject* go, float duration, float from, float to, float delay);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { set_value(from + (to - from) * f); }
};

// Width and height tweens of the first widget on the object.
template <bool kWidth>
class TweenDimension : public UITweener {
 public:
  int from = 100, to = 100;
  int value() const;
  void set_value(int v);

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenWidth final : public TweenDimension<true> {
 public:
  ENGINE_OBJECT_TYPE("TweenWidth")
  static TweenWidth* Begin(GameObject* go, float duration, int width) { return BeginTo<TweenWidth>(go, duration, width); }
};

class TweenHeight final : public TweenDimension<false> {
 public:
  ENGINE_OBJECT_TYPE("TweenHeight")
  static TweenHeight* Begin(GameObject* go, float duration, int height) { return BeginTo<TweenHeight>(go, duration, height); }
};

class TweenFill final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenFill")
  float from = 1, to = 1;
  float value() const;
  void set_value(float v);
  static TweenFill* Begin(GameObject* go, float duration, float fill);

 protected:
  void OnUpdate(float f, bool) override { set_value(from + (to - from) * f); }
};

class TweenColor final : public UITweener {
 public:
  ENGINE_OBJECT_TYPE("TweenColor")
  Color from = Color::white, to = Color::white;
  Color value() const;
  void set_value(const Color& c);
  static TweenColor* Begin(GameObject* go, float duration, const Color& color);

 protected:
  void OnUpdate(float f, bool) override;
};

}  // namespace engine::ui

#include "engine/scene/game_object.h"

namespace engine::ui {

template <class T, class V>
T* UITweener::BeginFromTo(GameObject* go, float duration, const V& from, const V& to) {
  T* tween = Begin<T>(go, duration);
  tween->from = from;
  tween->to = to;
  if (duration <= 0) static_cast<UITweener*>(tween)->Update();
  return tween;
}

template <class T, class V>
T* UITweener::BeginTo(GameObject* go, float duration, const V& to) {
  T* tween = Begin<T>(go, duration);
  return BeginFromTo<T>(go, duration, static_cast<V>(tween->value()), to);
}

template <class T>
T* UITweener::Begin(GameObject* go, float duration) {
  T* tween = go->GetComponent<T>();
  if (!tween) tween = go->AddComponent<T>();
  tween->started_ = false;
  tween->duration = duration;
  tween->factor_ = 0;
  tween->direction_ = 1;
  tween->style = Style::Once;
  tween->onFinished.clear();
  tween->set_enabled(true);
  return tween;
}

}  // namespace engine::ui
