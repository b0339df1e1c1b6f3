/*
 * Implements the concrete tweens and the functions that create them. Each function builds a tween
 * through Make, which puts it in the manager's list, and returns it so the caller can chain
 * options. Start values are read in Startup, when the delay ends, and Apply then writes a value
 * computed from those stored ends rather than from the last frame's value, so rounding errors do
 * not build up. Tweens on a transform hold a raw pointer and rely on the target check that Goto
 * makes before it calls Startup or Apply.
 */
#include "engine/tween/tweeners.h"

#include <algorithm>

#include "engine/base/quaternion.h"
#include "engine/scene/transform.h"
#include "engine/tween/polyline.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {
namespace {

// Unclamped because an ease may overshoot: an eased fraction of 1.1 between 0 and 10 has to give
// 11, not stop at 10.
Vector3 Blend(const Vector3& a, const Vector3& b, double e) {
  return Vector3::LerpUnclamped(a, b, static_cast<float>(e));
}
float Blend(float a, float b, double e) {
  // Worked out in double and narrowed once at the end.
  return static_cast<float>(a + (double{b} - a) * e);
}
Color Blend(const Color& a, const Color& b, double e) {
  return Color::LerpUnclamped(a, b, static_cast<float>(e));
}

// value + change × times, and b - a, for each value type.
float Offset(float value, float change, int times) {
  return value + change * static_cast<float>(times);
}
Vector3 Offset(const Vector3& value, const Vector3& change, int times) {
  return value + change * static_cast<float>(times);
}
Color Offset(const Color& v, const Color& c, int times) {
  const float k = static_cast<float>(times);
  return {v.r + c.r * k, v.g + c.g * k, v.b + c.b * k, v.a + c.a * k};
}
float Diff(float a, float b) {
  return b - a;
}
Vector3 Diff(const Vector3& a, const Vector3& b) {
  return b - a;
}
Color Diff(const Color& a, const Color& b) {
  return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
}

// One value through a getter and a setter.
template <class T>
class ValueTweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  ValueTweener(Getter get, Setter set, const T& end, float duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_value_(end) {}

 private:
  void Startup() override {
    // Without a getter the tween starts from a value-initialized T, which is 0 for a float.
    start_ = get_ ? get_() : T{};
    // For a relative tween the given value is a change: start 3 and value 10 end at 13.
    end_ = relative() ? Offset(start_, end_value_, 1) : end_value_;
  }
  void Apply(double eased, int loop, bool at_start, bool at_end) override {
    if (!set_) return;
    // The exact ends are copied rather than blended, so rounding cannot leave the value just short
    // of them.
    const T value = at_end ? end_ : at_start ? start_ : Blend(start_, end_, eased);
    // The loop number is above 0 only for Incremental loops. From 0 to 10, halfway through loop 2,
    // this gives 5 + 10 * 2 = 25.
    set_(loop ? Offset(value, Diff(start_, end_), loop) : value);
  }

  Getter get_;
  Setter set_;
  T end_value_;
  T start_{};
  T end_{};
};

// Position, local position or scale of a transform, without indirection.
class TransformTweener final : public Tween {
 public:
  enum Property { kPosition, kLocalPosition, kLocalScale };
  TransformTweener(Transform* t, Property property, const Vector3& end, float duration)
      : Tween(duration), transform_(t), property_(property), end_value_(end) {
    // Makes the transform the target, so its death kills the tween before the raw pointer is used
    // again.
    SetTarget(t);
  }

 private:
  Vector3 Read() const {
    Transform* t = transform_;
    return property_ == kPosition        ? t->position()
           : property_ == kLocalPosition ? t->localPosition()
                                         : t->localScale();
  }
  void Write(const Vector3& v) const {
    Transform* t = transform_;
    if (property_ == kPosition)
      t->set_position(v);
    else if (property_ == kLocalPosition)
      t->set_localPosition(v);
    else
      t->set_localScale(v);
  }
  void Startup() override {
    start_ = Read();
    end_ = relative() ? start_ + end_value_ : end_value_;
  }
  void Apply(double eased, int loop, bool at_start, bool at_end) override {
    const Vector3 value = at_end ? end_ : at_start ? start_ : Blend(start_, end_, eased);
    // Shifts by the whole distance once per finished loop, so each Incremental loop begins where
    // the last one ended.
    Write(loop ? value + (end_ - start_) * static_cast<float>(loop) : value);
  }

  Transform* transform_;  // alive while the target is (checked before every step)
  Property property_;
  Vector3 end_value_;
  Vector3 start_, end_;
};

// Keeps the ends both as quaternions and as Euler angles because the modes need different forms:
// Fast blends quaternions, FastBeyond360 blends angles, and the two add modes use only the start
// rotation and the given angles.
class RotationTweener final : public Tween {
 public:
  RotationTweener(Transform* t, bool world, const Vector3& end, float duration, RotateMode mode)
      : Tween(duration), transform_(t), world_(world), mode_(mode), end_value_(end) {
    SetTarget(t);
  }

 private:
  Quaternion Read() const { return world_ ? transform_->rotation() : transform_->localRotation(); }
  void Write(const Quaternion& q) const {
    if (world_)
      transform_->set_rotation(q);
    else
      transform_->set_localRotation(q);
  }
  void Startup() override {
    start_ = Read();
    start_euler_ = start_.eulerAngles();
    end_euler_ = relative() ? start_euler_ + end_value_ : end_value_;
    // The relative quaternion end turns about the object's own axes, since the offset is
    // multiplied on the right, while the Euler end above is a plain sum of angles.
    end_ = relative() ? start_ * Quaternion::Euler(end_value_) : Quaternion::Euler(end_value_);
  }
  void Apply(double eased, int loop, bool at_start, bool at_end) override {
    const float e = static_cast<float>(eased);
    switch (mode_) {
      case RotateMode::Fast:
        // A quaternion holds no full turns, so an end of 720 degrees about one axis from no
        // rotation gives no movement in this mode.
        Write(at_end ? end_ : at_start ? start_ : Quaternion::SlerpUnclamped(start_, end_, e));
        break;
      case RotateMode::FastBeyond360: {
        // Blending the angles keeps full turns: from 0 to 720 degrees, an eased fraction of 0.25
        // writes 180.
        Vector3 euler = at_end     ? end_euler_
                        : at_start ? start_euler_
                                   : Blend(start_euler_, end_euler_, eased);
        if (loop) euler = euler + (end_euler_ - start_euler_) * static_cast<float>(loop);
        // The first start is written as the quaternion that was read, which avoids a round trip
        // through Euler angles.
        Write(at_start && !loop ? start_ : Quaternion::Euler(euler));
        break;
      }
      case RotateMode::WorldAxisAdd:
        // Multiplying on the left turns about the fixed axes, those of the world or, for a local
        // rotation, of the parent. With 90 degrees and a fraction of 0.5 the start is turned by
        // 45.
        Write(at_start ? start_ : Quaternion::Euler(end_value_ * e) * start_);
        break;
      case RotateMode::LocalAxisAdd:
        // Multiplying on the right turns about the object's own axes instead.
        Write(at_start ? start_ : start_ * Quaternion::Euler(end_value_ * e));
        break;
    }
  }

  Transform* transform_;
  bool world_;
  RotateMode mode_;
  Vector3 end_value_;
  Quaternion start_, end_;
  Vector3 start_euler_, end_euler_;
};

class PathTweener final : public Tween {
 public:
  PathTweener(Transform* t, bool local, std::vector<Vector3> points, float duration)
      : Tween(duration), transform_(t), local_(local), given_(std::move(points)) {
    SetTarget(t);
  }

 private:
  void Startup() override {
    const Vector3 start = local_ ? transform_->localPosition() : transform_->position();
    // The current position becomes the first point, so the path has no jump at its start and the
    // list is not empty even when no points were given.
    std::vector<Vector3> points(1, start);
    // Relative points are offsets from the start, not from the point before: start 1 with offsets
    // 2 and 4 gives 1, 3 and 5.
    for (const Vector3& p : given_) points.push_back(relative() ? start + p : p);
    path_ = Polyline(std::move(points));
  }
  void Apply(double eased, int, bool at_start, bool at_end) override {
    const auto& points = path_.points();
    // Both exact ends come straight from the point list, and only the points between are looked up
    // along the path.
    const Vector3 p = at_end ? points.back() : at_start ? points.front() : path_.At(eased);
    if (local_)
      transform_->set_localPosition(p);
    else
      transform_->set_position(p);
  }

  Transform* transform_;
  bool local_;
  std::vector<Vector3> given_;
  Polyline path_;
};

// Writes no value and exists for its callbacks. With no duration, the first step at or past the
// end of the delay completes it: with a delay of 0.5 and steps of 0.2 that is the third step, at
// 0.6.
class DelayedCallTween final : public Tween {
 public:
  DelayedCallTween() : Tween(0) {}

 private:
  void Apply(double, int, bool, bool) override {}
};

template <class T, class... Args>
TweenPtr Make(Args&&... args) {
  // The tween is in the list before the caller has set any options, which works because they are
  // not read until the manager's next pass reaches it.
  return Manager::Add(TweenPtr(std::make_shared<T>(std::forward<Args>(args)...)));
}

}  // namespace

// A null transform gives a null result, here and in the other transform functions, so a caller
// that may pass null must test the result before chaining options.
TweenPtr Move(Transform* t, const Vector3& end, float duration) {
  return t ? Make<TransformTweener>(t, TransformTweener::kPosition, end, duration) : nullptr;
}
TweenPtr LocalMove(Transform* t, const Vector3& end, float duration) {
  return t ? Make<TransformTweener>(t, TransformTweener::kLocalPosition, end, duration) : nullptr;
}
TweenPtr Scale(Transform* t, const Vector3& end, float duration) {
  return t ? Make<TransformTweener>(t, TransformTweener::kLocalScale, end, duration) : nullptr;
}
TweenPtr Rotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
  return t ? Make<RotationTweener>(t, true, end, duration, mode) : nullptr;
}
TweenPtr LocalRotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
  return t ? Make<RotationTweener>(t, false, end, duration, mode) : nullptr;
}
TweenPtr Path(Transform* t, std::vector<Vector3> points, float duration) {
  return t ? Make<PathTweener>(t, false, std::move(points), duration) : nullptr;
}
TweenPtr LocalPath(Transform* t, std::vector<Vector3> points, float duration) {
  return t ? Make<PathTweener>(t, true, std::move(points), duration) : nullptr;
}

TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  // These tweens get no target of their own. If the getter or setter refers to an engine object,
  // SetTarget on the result ties the tween to that object's life.
  return Make<ValueTweener<float>>(
      std::move(get),
      [set = std::move(set)](const float& v) {
        // The wrapper is itself a non-empty function, so the setter test in Apply cannot notice an
        // empty one inside it.
        if (set) set(v);
      },
      end, duration);
}
TweenPtr To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
            float duration) {
  return Make<ValueTweener<Vector3>>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
            float duration) {
  return Make<ValueTweener<Color>>(std::move(get), std::move(set), end, duration);
}

TweenPtr DelayedCall(float delay, Callback callback) {
  TweenPtr t = Make<DelayedCallTween>();
  // A delay of 0 or less does not call back at once: the callback waits until the manager advances
  // the tween.
  t->SetDelay(delay).OnComplete(std::move(callback));
  return t;
}

}  // namespace engine::tween
