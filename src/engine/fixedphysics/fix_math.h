// Fixed-point geometry: 3-vectors, quaternions (x, y, z, w) and 3x3 matrices of Fix64, plus the
// 2-vector and 4x4 matrix that the float conversions carry. Dot products and squared lengths are
// exact Wide values; lengths and normals come from the integer square root. No float, no
// trigonometry.
#pragma once

#include <array>

#include "engine/fixedphysics/fix64.h"

namespace engine::fixedphysics {

struct FixVec2 {
  Fix64 x, y;
  friend bool operator==(const FixVec2&, const FixVec2&) = default;
};

struct FixVec3 {
  Fix64 x, y, z;

  static FixVec3 Zero() { return {}; }
  Fix64& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  Fix64 operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  friend bool operator==(const FixVec3&, const FixVec3&) = default;
};

FixVec3 operator+(const FixVec3& a, const FixVec3& b);
FixVec3 operator-(const FixVec3& a, const FixVec3& b);
FixVec3 operator-(const FixVec3& a);
FixVec3 operator*(const FixVec3& a, Fix64 s);
inline FixVec3 operator*(Fix64 s, const FixVec3& a) { return a * s; }
FixVec3 operator/(const FixVec3& a, Fix64 s);
inline FixVec3& operator+=(FixVec3& a, const FixVec3& b) { return a = a + b; }
inline FixVec3& operator-=(FixVec3& a, const FixVec3& b) { return a = a - b; }

Wide Dot(const FixVec3& a, const FixVec3& b);
// The dot product narrowed to 32.32 (floored).
inline Fix64 DotFix(const FixVec3& a, const FixVec3& b) { return Narrow(Dot(a, b)); }
FixVec3 Cross(const FixVec3& a, const FixVec3& b);
inline Wide LengthSquared(const FixVec3& a) { return Dot(a, a); }
inline Fix64 Length(const FixVec3& a) { return SqrtWide(LengthSquared(a)); }
// a / |a|; `fallback` for a zero vector.
FixVec3 NormalizeOr(const FixVec3& a, const FixVec3& fallback);
FixVec3 ComponentMin(const FixVec3& a, const FixVec3& b);
FixVec3 ComponentMax(const FixVec3& a, const FixVec3& b);

struct FixQuat {
  Fix64 x, y, z, w = Fix64::One();

  static FixQuat Identity() { return {}; }
  friend bool operator==(const FixQuat&, const FixQuat&) = default;
};

// a * b rotates by b first, then by a.
FixQuat operator*(const FixQuat& a, const FixQuat& b);
FixQuat Conjugate(const FixQuat& q);
// q / |q|; the identity for a zero quaternion.
FixQuat Normalize(const FixQuat& q);
FixVec3 Rotate(const FixQuat& q, const FixVec3& v);
// q + ½ (ω, 0) q dt, normalised.
FixQuat Integrate(const FixQuat& q, const FixVec3& angular_velocity, Fix64 dt);

struct FixMat3 {
  std::array<std::array<Fix64, 3>, 3> m{};  // m[row][column]

  static FixMat3 Diagonal(const FixVec3& d);
  static FixMat3 FromQuat(const FixQuat& q);
  FixMat3 Transposed() const;
  friend bool operator==(const FixMat3&, const FixMat3&) = default;
};

FixVec3 operator*(const FixMat3& a, const FixVec3& v);
FixMat3 operator*(const FixMat3& a, const FixMat3& b);

struct FixMat4 {
  // M11..M44 as m[0][0]..m[3][3].
  std::array<std::array<Fix64, 4>, 4> m{};
  friend bool operator==(const FixMat4&, const FixMat4&) = default;
};

}  // namespace engine::fixedphysics
