// Vector2, Vector3, Vector4: float vectors in the engine's left-handed, Y-up space (x right, y up,
// z forward).
//
// As in the usual engines: == is approximate (the squared distance is under 1e-10); Normalize yields
// zero for vectors of magnitude 1e-5 or less; Lerp clamps t (LerpUnclamped does not); Angle is in
// degrees in [0, 180] and 0 when either vector is (nearly) zero. A Vector2 widens implicitly to a
// Vector3 (z = 0) and a Vector3 to a Vector4 (w = 0); narrowing is explicit.
#pragma once

#include <cmath>
#include <cstddef>

#include "engine/base/mathf.h"

namespace engine {

// Declared early so that Vector2 can name it in its narrowing constructor.
struct Vector3;

// A plain pair of floats, passed by value. Short arithmetic is inline here; what needs a root or a
// shared helper is defined in vector.cc.
struct Vector2 {
  // Serves two tests: the shortest length Normalize accepts and, squared, the limit of ==.
  // Changing it moves both.
  static constexpr float kEpsilon = 0.00001f;
  // Compared with the product of two lengths, not with one length: two vectors of length 1e-8 give
  // 1e-16, which is under it, so their angle is 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}
  explicit constexpr Vector2(const Vector3& v);

  // The type is still incomplete inside its own body, so these are only declared here and get
  // their values below the structs.
  static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

  // There is no range check: 0 is x and every other index is y, so callers must keep i to 0 or 1.
  // The reference lets callers write through it.
  float& operator[](size_t i) { return i == 0 ? x : y; }
  float operator[](size_t i) const { return i == 0 ? x : y; }
  void Set(float new_x, float new_y) { x = new_x, y = new_y; }

  // Enough for comparing lengths without a root, as the step and clamp helpers in vector.cc do.
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Returns a unit copy and leaves this vector alone, while the member Normalize() below
  // overwrites it. Both pass *this to the static overload, so the short-vector rule sits in one
  // place.
  Vector2 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Positive when the vectors are less than a quarter turn apart, zero when perpendicular,
  // negative beyond that.
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Normalize(Vector2 v);
  static float Distance(Vector2 a, Vector2 b);
  static float SqrMagnitude(Vector2 v) { return v.sqrMagnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // A t outside 0 to 1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding can leave
  // the result slightly off b.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Returns target itself once the remaining distance fits in the step, so repeated calls settle
  // on it exactly.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float max_distance_delta);
  static Vector2 ClampMagnitude(Vector2 v, float max_length);
  // Same result as Vector2 * Vector2. The larger types have no such operator, so Scale is their
  // way to multiply by component.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
  static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  // The vector turned a quarter counter-clockwise.
  static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  // Unsigned angle in degrees, [0, 180].
  static float Angle(Vector2 from, Vector2 to);
  // Signed angle in degrees, positive counter-clockwise.
  static float SignedAngle(Vector2 from, Vector2 to);
  // current_velocity is both input and output. The caller keeps one per smoothed value between
  // calls and starts it at zero for motion from rest.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& current_velocity, float smooth_time,
                            float max_speed, float delta_time);
};

// Also carries the smoothing for Vector2, so a change to SmoothDamp here affects both types.
struct Vector3 {
  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  float x = 0.0f;
  float y = 0.0f;
  // The two constructors below that take no z rely on this initializer to give 0.
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3(float x, float y) : x(x), y(y) {}
  // Left implicit on purpose: Vector2::SmoothDamp passes its arguments to the Vector3 version
  // through this conversion.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}

  static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;

  // 0 is x, 1 is y, and every other index falls through to z unchecked.
  float& operator[](size_t i) { return i == 0 ? x : i == 1 ? y : z; }
  float operator[](size_t i) const { return i == 0 ? x : i == 1 ? y : z; }
  void Set(float new_x, float new_y, float new_z) { x = new_x, y = new_y, z = new_z; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The result is perpendicular to both inputs, and swapping them flips its sign: right x up = (1,
  // 0, 0) x (0, 1, 0) = (0, 0, 1), which is forward. Parallel inputs give zero.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Normalize(const Vector3& v);
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static float Distance(const Vector3& a, const Vector3& b);
  // Clamping t keeps the result between a and b, apart from rounding.
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_distance_delta);
  // Keeps the direction and shortens only vectors longer than max_length; shorter ones come back
  // unchanged.
  static Vector3 ClampMagnitude(const Vector3& v, float max_length);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 Project(const Vector3& v, const Vector3& on_normal);
  // What remains of v once its part along plane_normal is taken away; the normal need not have
  // unit length.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& plane_normal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  // Unsigned angle in degrees, [0, 180].
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle in degrees, signed by the side of `axis` the turn from `from` to `to` goes round.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // The velocity needs the same care as in Vector2. delta_time 0 moves nothing: decay is 1 and
  // temp is zero, so the result is current, up to rounding.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& current_velocity,
                            float smooth_time, float max_speed, float delta_time);
};

// w counts like the other components in lengths, Dot, Lerp and ==. A Vector3 widened with w = 0
// therefore keeps its length.
struct Vector4 {
  static constexpr float kEpsilon = 0.00001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  // Explicit, unlike the conversion from Vector3. C++ chains at most one user-defined conversion
  // implicitly, so a Vector2 does not reach Vector4 by way of Vector3 unasked.
  explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
  // Drops w without dividing by it, so a caller with homogeneous coordinates must divide first.
  explicit constexpr operator Vector3() const { return {x, y, z}; }
  explicit constexpr operator Vector2() const { return {x, y}; }

  static const Vector4 zero, one, positiveInfinity, negativeInfinity;

  // Indexes 0 to 2 are x, y and z; everything else is w, unchecked.
  float& operator[](size_t i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float operator[](size_t i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  void Set(float new_x, float new_y, float new_z, float new_w) { x = new_x, y = new_y, z = new_z, w = new_w; }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 Normalize(const Vector4& v);
  static float Distance(const Vector4& a, const Vector4& b);
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // The step is measured over all four components, so a difference in w uses up part of
  // max_distance_delta.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float max_distance_delta);
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  // b may have a length other than 1, since the result is divided by its squared length; a nearly
  // zero b gives zero.
  static Vector4 Project(const Vector4& a, const Vector4& b);
};

// Sits after Vector3 because it reads v.x and v.y, which need the complete type. constexpr makes
// it implicitly inline, so several source files can include it.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// inline gives the program one object per constant however many files include this header, and
// constexpr fixes the values at compile time, so static initializers elsewhere can use them in any
// order.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
// A useful start for a running Min, since any finite component replaces it; negativeInfinity does
// the same for Max.
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

// Vector2 operators.
inline Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
// Multiplies by component and is not a dot product: (2, 3) * (4, 5) = (8, 15).
inline Vector2 operator*(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
// A zero component in b gives infinity or NaN in that component under IEEE floats, not an error.
inline Vector2 operator/(Vector2 a, Vector2 b) {
  return {a.x / b.x, a.y / b.y};
}
inline Vector2 operator-(Vector2 a) {
  return {-a.x, -a.y};
}
inline Vector2 operator*(Vector2 a, float d) {
  return {a.x * d, a.y * d};
}
inline Vector2 operator*(float d, Vector2 a) {
  return {a.x * d, a.y * d};
}
// d is not checked for zero; Normalize tests the length before dividing.
inline Vector2 operator/(Vector2 a, float d) {
  return {a.x / d, a.y / d};
}
// The compound forms reuse the plain operators, so the arithmetic is written once, and return a
// itself for chaining.
inline Vector2& operator+=(Vector2& a, Vector2 b) {
  return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
  return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float d) {
  return a = a * d;
}
inline Vector2& operator/=(Vector2& a, float d) {
  return a = a / d;
}
// Being approximate, this is not transitive: x values 0, 0.8e-5 and 1.6e-5 match their neighbours,
// but the first and last differ. Don't rely on it for hash keys or sorting.
inline bool operator==(Vector2 a, Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}

// Vector3 operators.
inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
  return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(const Vector3& a, float d) {
  return {a.x * d, a.y * d, a.z * d};
}
// Lets the scalar stand on the left, as in Vector3::Reflect, where the two floats multiply first
// and the vector is scaled once.
inline Vector3 operator*(float d, const Vector3& a) {
  return {a.x * d, a.y * d, a.z * d};
}
inline Vector3 operator/(const Vector3& a, float d) {
  return {a.x / d, a.y / d, a.z / d};
}
inline Vector3& operator+=(Vector3& a, const Vector3& b) {
  return a = a + b;
}
inline Vector3& operator-=(Vector3& a, const Vector3& b) {
  return a = a - b;
}
inline Vector3& operator*=(Vector3& a, float d) {
  return a = a * d;
}
inline Vector3& operator/=(Vector3& a, float d) {
  return a = a / d;
}
// A Vector2 on either side widens first, so it matches only a Vector3 whose z is close to 0.
inline bool operator==(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}

// Vector4 operators.
inline Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(const Vector4& a, float d) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
inline Vector4 operator*(float d, const Vector4& a) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
inline Vector4 operator/(const Vector4& a, float d) {
  return {a.x / d, a.y / d, a.z / d, a.w / d};
}
inline Vector4& operator+=(Vector4& a, const Vector4& b) {
  return a = a + b;
}
inline Vector4& operator-=(Vector4& a, const Vector4& b) {
  return a = a - b;
}
inline Vector4& operator*=(Vector4& a, float d) {
  return a = a * d;
}
inline Vector4& operator/=(Vector4& a, float d) {
  return a = a / d;
}
// w is part of the distance, so two points that differ only in w are unequal.
inline bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

}  // namespace engine
