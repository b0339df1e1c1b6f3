/*
 * Holds the longer arithmetic of the three vector types: normalizing, distances, bounded steps,
 * projections, reflections, angles and damped motion. Steps, length limits and angles go through
 * helpers in the unnamed namespace, so the types share the same edge rules. Vector2's smoothing
 * widens to Vector3 and runs that version. The functions keep no state; smoothing writes its
 * velocity back to the caller, who passes it in again next time.
 */
#include "engine/base/vector.h"

namespace engine {
namespace {

// Shared by the vector types: the step of at most max_delta from current towards target.
template <class V>
V MoveTowardsImpl(const V& current, const V& target, float max_delta) {
  const V to_target = target - current;
  const float sqr_distance = to_target.sqrMagnitude();
  // Zero distance must return here, or the division below would be 0/0. The sign test is needed
  // because squaring hides the sign: a negative max_delta moves away from target instead of
  // snapping to it.
  if (sqr_distance == 0.0f || (max_delta >= 0.0f && sqr_distance <= max_delta * max_delta)) return target;
  const float distance = std::sqrt(sqr_distance);
  // From (0, 0) to (3, 4) with max_delta 2: distance 5, direction (0.6, 0.8), result (1.2, 1.6).
  return current + to_target / distance * max_delta;
}

template <class V>
V ClampMagnitudeImpl(const V& v, float max_length) {
  const float sqr_magnitude = v.sqrMagnitude();
  // Comparing squares spares short vectors the root, and a zero vector leaves here, before the
  // division.
  if (sqr_magnitude <= max_length * max_length) return v;
  return v / std::sqrt(sqr_magnitude) * max_length;
}

float AngleFromDot(float dot, float sqr_magnitude_product, float epsilon_normal_sqrt) {
  const float denominator = std::sqrt(sqr_magnitude_product);
  if (denominator < epsilon_normal_sqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. For (1, 0)
  // and (1, 1): 1 / 1.414 = 0.707, so 45 degrees.
  return std::acos(Mathf::Clamp(dot / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

}  // namespace

Vector2 Vector2::Normalize(Vector2 v) {
  const float m = v.magnitude();
  return m > kEpsilon ? v / m : zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).magnitude();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float max_distance_delta) {
  return MoveTowardsImpl(current, target, max_distance_delta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float max_length) {
  return ClampMagnitudeImpl(v, max_length);
}

// Expects a unit normal. Direction (1, -1) off normal (0, 1): the dot is -1, factor 2, result (1,
// 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  const float factor = -2.0f * Dot(normal, direction);
  return {factor * normal.x + direction.x, factor * normal.y + direction.y};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude(), kEpsilonNormalSqrt);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& current_velocity, float smooth_time,
                            float max_speed, float delta_time) {
  // A Vector3& cannot bind to the caller's Vector2, so the velocity goes through a copy and back.
  Vector3 velocity = current_velocity;
  const Vector3 result = Vector3::SmoothDamp(current, target, velocity, smooth_time, max_speed, delta_time);
  current_velocity = Vector2(velocity);
  return Vector2(result);
}

Vector3 Vector3::Normalize(const Vector3& v) {
  const float m = v.magnitude();
  return m > kEpsilon ? v / m : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float max_distance_delta) {
  return MoveTowardsImpl(current, target, max_distance_delta);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float max_length) {
  return ClampMagnitudeImpl(v, max_length);
}

// Dividing by the squared length lets on_normal have other lengths than 1: (3, 4, 0) on (2, 0, 0)
// gives 2 * 6 / 4 = 3 along x.
Vector3 Vector3::Project(const Vector3& v, const Vector3& on_normal) {
  const float sqr_magnitude = Dot(on_normal, on_normal);
  if (sqr_magnitude < Mathf::Epsilon) return zero;
  return on_normal * Dot(v, on_normal) / sqr_magnitude;
}

// A normal too short for Project leaves v unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& plane_normal) {
  return v - Project(v, plane_normal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  return -2.0f * Dot(normal, direction) * normal + direction;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude(), kEpsilonNormalSqrt);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Moves like a critically damped spring. On one axis from 0 to 10, at rest, smooth_time 1,
// delta_time 0.5 and no effective speed limit: omega 2, x 1, decay 0.368, change -10, temp -10, so
// output is about 2.63 and the new velocity about 7.37.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& current_velocity,
                            float smooth_time, float max_speed, float delta_time) {
  smooth_time = Mathf::Max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  // The polynomial approximates e^x, so decay is close to e^-x without calling exp.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 original_target = target;
  const Vector3 change = ClampMagnitude(current - target, max_speed * smooth_time);
  const Vector3 clamped_target = current - change;
  // Uses the incoming velocity, so it must be computed before the next line overwrites it.
  const Vector3 temp = (current_velocity + omega * change) * delta_time;
  current_velocity = (current_velocity - omega * temp) * decay;
  Vector3 output = clamped_target + (change + temp) * decay;
  // Never overshoot the real target.
  if (Dot(original_target - current, output - original_target) > 0.0f) {
    // Dropping the velocity too keeps the next call from carrying on past the target.
    output = original_target;
    current_velocity = zero;
  }
  return output;
}

Vector4 Vector4::Normalize(const Vector4& v) {
  const float m = v.magnitude();
  return m > kEpsilon ? v / m : zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
  return (a - b).magnitude();
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float max_distance_delta) {
  return MoveTowardsImpl(current, target, max_distance_delta);
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
  const float sqr_magnitude = Dot(b, b);
  if (sqr_magnitude < Mathf::Epsilon) return zero;
  return b * (Dot(a, b) / sqr_magnitude);
}

}  // namespace engine
