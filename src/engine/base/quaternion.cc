/*
 * Converts between quaternions, Euler angles, angle and axis, and direction pairs, and
 * interpolates and applies rotations. Most results pass through the static Normalize, which falls
 * back to the identity when there is no usable length. LookRotation builds three perpendicular
 * axes for FromAxes and turns to FromToRotation when up gives no sideways direction. RotateTowards
 * measures with Angle and moves with SlerpUnclamped. Angles are in degrees at the interface and in
 * radians inside.
 */
#include "engine/base/quaternion.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Below this cosine of the pitch, yaw and roll can no longer be told apart from float noise, so the
// read-back treats the rotation as gimbal-locked.
constexpr double kGimbalLockCosine = 1e-5;

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and needs the
// added turn to become 270.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped) + 0.0f;  // + 0 turns -0 into 0
  // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds to 360 as a float, so
  // the range is checked again after narrowing.
  return result >= 360.0f ? 0.0f : result;
}

// The axes must be perpendicular unit vectors. The branches pick a component that is well away
// from zero to divide by, since the others are found from sums and differences of matrix elements
// over it.
Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // The rotation matrix has the axes as columns.
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    // The trace is 4w² - 1, so s equals 1 / (4w) and 0.25 / s is w. For the identity the trace is
    // 3, s is 0.25 and w is 1.
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
  } else if (m00 > m11 && m00 > m22) {
    // Here s is 4x. A half turn about right has the diagonal (1, -1, -1), so s = 2 * sqrt(4) = 4
    // and x = 1. The next two branches do the same for y and z.
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

// Half angles are used because a quaternion holds the sine and cosine of half the turn: Euler(0,
// 90, 0) gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
  const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // The product qy * qx * qz written out.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  const double norm = std::sqrt(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
  if (norm == 0.0) return Vector3::zero;
  const double qx = x / norm, qy = y / norm, qz = z / norm, qw = w / norm;
  // The rotation matrix is Ry * Rx * Rz; these are the elements the angles are read from.
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // m02 and m22 are the sine and cosine of yaw, each times cos(pitch), so their length is
  // |cos(pitch)|. Pitch thus stays within 90 degrees of level, and Euler(120, 0, 0) reads back as
  // (60, 180, 180), the same rotation.
  const double cos_x = std::hypot(m02, m22);
  const double pitch = std::atan2(-m12, cos_x);
  double yaw, roll;
  // Near the pole m02, m22, m10 and m11 all shrink towards zero, so their atan2 would be noise.
  // Euler(90, 30, 10) takes the other branch and reads about (90, 20, 0).
  if (cos_x > kGimbalLockCosine) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Only y - z (pitch up) or y + z (pitch down) is defined: put it all into y.
    yaw = -m12 > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    roll = 0.0;
  }
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  // Rounding can leave w just outside [-1, 1], where acos returns NaN. A negative w gives an angle
  // above 180, so q and -q report different angles and opposite axes.
  const float w_clamped = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(w_clamped) * Mathf::Rad2Deg;
  const float s = std::sqrt(1.0f - w_clamped * w_clamped);
  axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const Vector3 unit = Vector3::Normalize(axis);
  if (unit.sqrMagnitude() == 0.0f) return identity;
  const double half = angle * kDegToRad * 0.5;
  const float s = static_cast<float>(std::sin(half));
  // The axis part has length |sin(half)| and w is cos(half), so the result has unit length up to
  // rounding.
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Vector3::Normalize(forward);
  if (f.sqrMagnitude() == 0.0f) return identity;
  // In this left-handed space up cross forward is right. up is not normalized, so a zero or very
  // short up also ends in the fallback below.
  const Vector3 right = Vector3::Cross(up, f);
  if (right.magnitude() <= Vector3::kEpsilon) return FromToRotation(Vector3::forward, f);
  const Vector3 r = Vector3::Normalize(right);
  // f and r are perpendicular unit vectors, so their cross product is already a unit up, tilted
  // from the requested one as needed.
  return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Vector3::Normalize(from), b = Vector3::Normalize(to);
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  const float d = Vector3::Dot(a, b);
  // Directions less than about 0.08 degrees apart count as equal.
  if (d >= 1.0f - kEpsilon) return identity;
  if (d <= -1.0f + kEpsilon) {
    // Opposite directions: half a turn about any axis at right angles to them.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    // right cross a vanishes when a lies along right, so up is used for that case.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and s is 2 * cos(angle / 2), so c / s has length
  // sin(angle / 2). At 90 degrees d is 0, s is about 1.414, and both c / s and w come to about
  // 0.707.
  const float s = std::sqrt((1.0f + d) * 2.0f);
  return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

// Dividing the conjugate by the squared length makes this a true inverse for other lengths too:
// (0, 0, 0, 2) gives w = 0.5.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqr_norm = Dot(q, q);
  if (sqr_norm == 0.0f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / sqr_norm, -q.y / sqr_norm, -q.z / sqr_norm, q.w / sqr_norm};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float norm = std::sqrt(Dot(q, q));
  if (norm < Mathf::Epsilon) return identity;
  return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

// Expects unit quaternions. Rotations less than about 0.16 degrees apart read as exactly 0, which
// RotateTowards relies on to finish.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion to = b;
  float cos_theta = Dot(a, b);
  // Negating b keeps its rotation but takes the short way round. At t = 1 the result can therefore
  // be -b, which == does not treat as equal to b.
  if (cos_theta < 0.0f) {
    to = {-b.x, -b.y, -b.z, -b.w};
    cos_theta = -cos_theta;
  }
  float wa, wb;
  // Near-parallel inputs would divide by a sine close to 0, so plain linear weights are used, and
  // the final Normalize restores unit length.
  if (cos_theta > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(cos_theta);
    const float sin_theta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sin_theta;
    wb = std::sin(t * theta) / sin_theta;
  }
  return Normalize({a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                    a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees_delta) {
  const float angle = Angle(from, to);
  // Returns the exact target once close enough and avoids dividing by zero.
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot: 90 degrees apart with a 30 degree step gives t = 1/3. A
  // negative step turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, max_degrees_delta / angle));
}

// Applies the rotation matrix of a unit quaternion. The components are doubled first, as each
// matrix term carries a factor of 2. A 90 degree turn about up has wy = 1, which takes forward to
// right.
Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  const float x = rotation.x * 2.0f, y = rotation.y * 2.0f, z = rotation.z * 2.0f;
  const float xx = rotation.x * x, yy = rotation.y * y, zz = rotation.z * z;
  const float xy = rotation.x * y, xz = rotation.x * z, yz = rotation.y * z;
  const float wx = rotation.w * x, wy = rotation.w * y, wz = rotation.w * z;
  return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
          (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
          (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

}  // namespace engine
