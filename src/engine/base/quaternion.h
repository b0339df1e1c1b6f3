// Quaternion: a rotation in the engine's left-handed, Y-up space, as (x, y, z, w) floats.
//
// Euler angles are in degrees and compose the engine way: a rotation about Z first, then about X,
// then about Y (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
// eulerAngles() reads them back with each angle in [0, 360); at gimbal lock (x at 90 or 270) the
// whole turn about the vertical goes into y and z reads 0.
//
// a * b rotates by b first, then by a; q * v rotates the vector v. == is true when the rotations are
// nearly the same quaternion (dot above 1 - 1e-6), so q and -q compare unequal though they rotate
// alike; Angle() treats them as the same rotation. Slerp and Lerp clamp t and take the short way.
#pragma once

#include "engine/base/vector.h"

namespace engine {

struct Quaternion {
  static constexpr float kEpsilon = 0.000001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  float& operator[](size_t i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float operator[](size_t i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  void Set(float new_x, float new_y, float new_z, float new_w) { x = new_x, y = new_y, z = new_z, w = new_w; }

  Vector3 eulerAngles() const;
  void set_eulerAngles(const Vector3& degrees) { *this = Euler(degrees); }
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  // The angle in degrees and the unit axis of this rotation (angle 0 about right for the identity).
  void ToAngleAxis(float& angle, Vector3& axis) const;
  void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
  void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::up) {
    *this = LookRotation(forward, up);
  }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // A rotation of `angle` degrees about `axis` (any length; the identity for a zero axis).
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // The rotation whose forward is `forward` and whose up is as close to `up` as can be. The identity
  // for a zero forward; when up is parallel to forward, the shortest turn from Vector3::forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  // The shortest rotation taking the direction `from` to the direction `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion Inverse(const Quaternion& q);
  static Quaternion Normalize(const Quaternion& q);
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees between two rotations, [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Component-wise interpolation, normalized: cheaper than Slerp, uneven in speed.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees_delta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point);

inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace engine
