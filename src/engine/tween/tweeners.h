// Tweener makers: tweens of one value each, started at once and run by the tween manager.
//
//   tween::LocalMove(t, {0, 100, 0}, 0.5f)->SetDelay(0.2f).SetEase(tween::Ease::OutBack);
//
// Transform tweens target the transform and die with it. Rotate modes: Fast turns the shortest way
// (a slerp between the start and the end rotation); FastBeyond360 interpolates the Euler angles as
// given, so full turns are kept; WorldAxisAdd and LocalAxisAdd turn the start rotation by
// Euler(eased × end value) about the world or the object's own axes. A relative end value is added
// to the start (for Fast: the start turned by it). Paths run through the points from wherever the
// object is when the delay ends, straight from point to point, at constant speed by arc length (a
// relative path's points are offsets from that start).
#pragma once

#include <functional>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

enum class RotateMode { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

TweenPtr Move(Transform* transform, const Vector3& end, float duration);
TweenPtr LocalMove(Transform* transform, const Vector3& end, float duration);
TweenPtr Rotate(Transform* transform, const Vector3& end_euler, float duration,
                RotateMode mode = RotateMode::Fast);
TweenPtr LocalRotate(Transform* transform, const Vector3& end_euler, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenPtr Scale(Transform* transform, const Vector3& end, float duration);
TweenPtr Path(Transform* transform, std::vector<Vector3> points, float duration);
TweenPtr LocalPath(Transform* transform, std::vector<Vector3> points, float duration);

// Any value through a getter and a setter; set a target so that the tween dies with what it writes.
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
TweenPtr To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
            float duration);
TweenPtr To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
            float duration);

// Calls `callback` after `delay` seconds of scaled time.
TweenPtr DelayedCall(float delay, Callback callback);

}  // namespace engine::tween
