/*
 * Builds, applies, inverts and takes apart 4x4 transforms held in the column-major array m. TRS
 * fills a matrix column by column, while rotation() and lossyScale() read those columns back and
 * agree that a mirrored basis is carried by the sign of x. determinant() and inverse() share one
 * cofactor expansion, worked in double and narrowed to float at the end. Matrix results are
 * returned by value, so a result can be assigned over its own operand.
 */
#include "engine/base/matrix4x4.h"

#include <cmath>

namespace engine {

// A column is four consecutive floats, so i must be 0 to 3; the index is not checked.
void Matrix4x4::SetColumn(int i, const Vector4& v) {
  m[4 * i] = v.x, m[4 * i + 1] = v.y, m[4 * i + 2] = v.z, m[4 * i + 3] = v.w;
}

// A row is spread through m in steps of 4: row 1 is m[1], m[5], m[9] and m[13].
void Matrix4x4::SetRow(int i, const Vector4& v) {
  m[i] = v.x, m[i + 4] = v.y, m[i + 8] = v.z, m[i + 12] = v.w;
}

// The rotation must have unit length, because it is applied without being normalized and any other
// length would distort the axes. With 90 degrees about up and scale.x = 2, right turns to (0, 0,
// -1) and column 0 becomes (0, 0, -2, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // The columns are the rotated, scaled axes, then the translation.
  const Vector3 x_axis = rotation * Vector3::right * scale.x;
  const Vector3 y_axis = rotation * Vector3::up * scale.y;
  const Vector3 z_axis = rotation * Vector3::forward * scale.z;
  Matrix4x4 r;
  r.SetColumn(0, {x_axis.x, x_axis.y, x_axis.z, 0.0f});
  r.SetColumn(1, {y_axis.x, y_axis.y, y_axis.z, 0.0f});
  r.SetColumn(2, {z_axis.x, z_axis.y, z_axis.z, 0.0f});
  // The 1 here and the 0 that ends each axis column make the bottom row (0, 0, 0, 1), which is
  // what lets MultiplyPoint3x4 stand in for MultiplyPoint on a TRS matrix.
  r.SetColumn(3, {position.x, position.y, position.z, 1.0f});
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.0f);
  // For an affine matrix w is 1 and the divide changes nothing. A point that lands on w = 0 comes
  // out infinite or NaN.
  const float inv_w = 1.0f / v.w;
  return {v.x * inv_w, v.y * inv_w, v.z * inv_w};
}

// The bottom row is not read, which saves the divide but gives a wrong answer for a projection
// matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Suits directions and offsets, which scale and rotate but do not move. Surface normals under
// uneven scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// The adjugate (transposed cofactors) in double, column-major like the matrix; det gets the
// determinant.
void Adjugate(const float* a, double* inv, double* det) {
  // Each term multiplies three elements and the determinant four, so working in double avoids much
  // of the rounding, overflow and underflow that float would bring.
  double s[16];
  for (int i = 0; i < 16; ++i) s[i] = a[i];
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
           s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
           s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
           s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
            s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
           s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
           s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
           s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
            s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
           s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
           s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
            s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
            s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
           s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
           s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
            s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
            s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
  *det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}

}  // namespace

// The cast can lose what the double held: for Scale(1e-20, 1e-20, 1e-20) the determinant is about
// 1e-60, which becomes 0 in float although inverse() still succeeds. A zero here is therefore no
// proof that inverse() returns zero.
float Matrix4x4::determinant() const {
  double adjugate[16], det;
  Adjugate(m, adjugate, &det);
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::inverse() const {
  double adjugate[16], det;
  Adjugate(m, adjugate, &det);
  // Catches the exactly singular matrix and, through isfinite, elements that are NaN or infinite.
  // A nearly singular matrix passes and yields very large elements.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  Matrix4x4 r;
  // The division happens in double, before narrowing. For Scale(2, 2, 2), det is 8 and adjugate[0]
  // is 4, giving 0.5.
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(adjugate[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) r(row, column) = (*this)(column, row);
  }
  return r;
}

// Compares exactly, unlike operator==, so a matrix that went through rounding can equal identity
// under == and still return false here.
bool Matrix4x4::isIdentity() const {
  for (int i = 0; i < 16; ++i) {
    if (m[i] != identity.m[i]) return false;
  }
  return true;
}

// LookRotation normalizes forward and rebuilds right from up and forward, so positive scale drops
// out. Column 0 is not consulted, which is why a mirrored x axis has to show up in lossyScale()
// instead.
Quaternion Matrix4x4::rotation() const {
  const Vector4 forward = GetColumn(2), up = GetColumn(1);
  return Quaternion::LookRotation(Vector3(forward), Vector3(up));
}

// Column lengths cannot tell which axis was negated. Scale (2, -3, 4) without rotation reads back
// as (-2, 3, 4), and rotation() then gives a half turn about forward; the two together still
// rebuild the same matrix. Shear is not reported.
Vector3 Matrix4x4::lossyScale() const {
  const Vector3 x_axis(GetColumn(0)), y_axis(GetColumn(1)), z_axis(GetColumn(2));
  // A mirrored basis puts its sign on x.
  const float sign = Vector3::Dot(Vector3::Cross(x_axis, y_axis), z_axis) < 0.0f ? -1.0f : 1.0f;
  return {sign * x_axis.magnitude(), y_axis.magnitude(), z_axis.magnitude()};
}

// Element (row, column) is the row of a times the column of b, so (a * b) * v applies b first,
// then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      r(row, column) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Being approximate, this equality is not transitive, so it does not suit hashing or sorted
// lookup.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
  }
  return true;
}

}  // namespace engine
