/*
 * Vector, quaternion and matrix arithmetic on Fix64, arranged to round late. Dot, cross,
 * quaternion and matrix products add up Wide products and floor once in Narrow, while plain
 * scaling and FromQuat round at each multiplication. Rotating a vector goes from quaternion to
 * matrix to vector, and Integrate passes its sum through Normalize to hold the quaternion near
 * unit length.
 */
#include "engine/fixedphysics/fix_math.h"

namespace engine::fixedphysics {

FixVec3 operator+(const FixVec3& a, const FixVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
FixVec3 operator-(const FixVec3& a, const FixVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
FixVec3 operator-(const FixVec3& a) { return {-a.x, -a.y, -a.z}; }
FixVec3 operator*(const FixVec3& a, Fix64 s) { return {a.x * s, a.y * s, a.z * s}; }
FixVec3 operator/(const FixVec3& a, Fix64 s) { return {a.x / s, a.y / s, a.z / s}; }

Wide Dot(const FixVec3& a, const FixVec3& b) {
  return MulWide(a.x, b.x) + MulWide(a.y, b.y) + MulWide(a.z, b.z);
}

// Subtracting before the single floor saves a rounding per component. Swapping a and b need not
// give the exact negative: 0.5 of a raw unit floors to 0, but -0.5 floors to -1.
FixVec3 Cross(const FixVec3& a, const FixVec3& b) {
  return {Narrow(MulWide(a.y, b.z) - MulWide(a.z, b.y)), Narrow(MulWide(a.z, b.x) - MulWide(a.x, b.z)),
          Narrow(MulWide(a.x, b.y) - MulWide(a.y, b.x))};
}

FixVec3 NormalizeOr(const FixVec3& a, const FixVec3& fallback) {
  Fix64 length = Length(a);
  // Any nonzero raw makes the squared length at least one wide unit, so the length is 0 just for
  // the zero vector. The root is floored, so tiny inputs come out long: raws (1, 1, 0) have length
  // raw 1 and give (1.0, 1.0, 0).
  if (length.raw == 0) return fallback;
  return a / length;
}

FixVec3 ComponentMin(const FixVec3& a, const FixVec3& b) {
  return {Min(a.x, b.x), Min(a.y, b.y), Min(a.z, b.z)};
}
FixVec3 ComponentMax(const FixVec3& a, const FixVec3& b) {
  return {Max(a.x, b.x), Max(a.y, b.y), Max(a.z, b.z)};
}

FixQuat operator*(const FixQuat& a, const FixQuat& b) {
  FixQuat r;
  r.x = Narrow(MulWide(a.w, b.x) + MulWide(a.x, b.w) + MulWide(a.y, b.z) - MulWide(a.z, b.y));
  r.y = Narrow(MulWide(a.w, b.y) + MulWide(a.y, b.w) + MulWide(a.z, b.x) - MulWide(a.x, b.z));
  r.z = Narrow(MulWide(a.w, b.z) + MulWide(a.z, b.w) + MulWide(a.x, b.y) - MulWide(a.y, b.x));
  r.w = Narrow(MulWide(a.w, b.w) - MulWide(a.x, b.x) - MulWide(a.y, b.y) - MulWide(a.z, b.z));
  return r;
}

FixQuat Conjugate(const FixQuat& q) { return {-q.x, -q.y, -q.z, q.w}; }

FixQuat Normalize(const FixQuat& q) {
  Wide squared = MulWide(q.x, q.x) + MulWide(q.y, q.y) + MulWide(q.z, q.z) + MulWide(q.w, q.w);
  Fix64 length = SqrtWide(squared);
  if (length.raw == 0) return FixQuat::Identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

FixVec3 Rotate(const FixQuat& q, const FixVec3& v) { return FixMat3::FromQuat(q) * v; }

FixQuat Integrate(const FixQuat& q, const FixVec3& w, Fix64 dt) {
  // Returning early keeps the orientation of a body without spin bit-identical; Normalize could
  // shift its last bits.
  if (w == FixVec3::Zero()) return q;
  // The spin stands on the left of q, so w is taken in world axes.
  FixQuat spin = FixQuat{w.x, w.y, w.z, Fix64::Zero()} * q;
  Fix64 h = dt * Fix64::Half();
  return Normalize({q.x + spin.x * h, q.y + spin.y * h, q.z + spin.z * h, q.w + spin.w * h});
}

FixMat3 FixMat3::Diagonal(const FixVec3& d) {
  FixMat3 r;
  r.m[0][0] = d.x;
  r.m[1][1] = d.y;
  r.m[2][2] = d.z;
  return r;
}

// Expects a unit quaternion and does not normalise it. For (0, 0, 1, 0) zz is 1, which gives the
// diagonal (-1, -1, 1), a half turn about z.
FixMat3 FixMat3::FromQuat(const FixQuat& q) {
  Fix64 two = Fix64::FromInt(2);
  Fix64 xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  Fix64 xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  Fix64 wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Fix64 one = Fix64::One();
  FixMat3 r;
  r.m[0] = {one - two * (yy + zz), two * (xy - wz), two * (xz + wy)};
  r.m[1] = {two * (xy + wz), one - two * (xx + zz), two * (yz - wx)};
  r.m[2] = {two * (xz - wy), two * (yz + wx), one - two * (xx + yy)};
  return r;
}

// For a rotation this is also the inverse, up to rounding.
FixMat3 FixMat3::Transposed() const {
  FixMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

FixVec3 operator*(const FixMat3& a, const FixVec3& v) {
  FixVec3 r;
  for (int i = 0; i < 3; ++i)
    r[i] = Narrow(MulWide(a.m[i][0], v.x) + MulWide(a.m[i][1], v.y) + MulWide(a.m[i][2], v.z));
  return r;
}

FixMat3 operator*(const FixMat3& a, const FixMat3& b) {
  FixMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = Narrow(MulWide(a.m[i][0], b.m[0][j]) + MulWide(a.m[i][1], b.m[1][j]) +
                         MulWide(a.m[i][2], b.m[2][j]));
  return r;
}

}  // namespace engine::fixedphysics
