// Matrix4x4: a 4x4 float transform matrix, stored column by column (element (row, col) is at
// index row + 4 * col), acting on column vectors: M * v.
//
// TRS(t, r, s) scales first, then rotates, then translates. MultiplyPoint applies the projective
// divide, MultiplyPoint3x4 treats the matrix as affine, MultiplyVector ignores translation. inverse()
// is the zero matrix when the matrix is singular. == compares the columns approximately (as Vector4).
#pragma once

#include "engine/base/quaternion.h"
#include "engine/base/vector.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};

  static const Matrix4x4 zero, identity;

  float& operator()(int row, int column) { return m[row + 4 * column]; }
  float operator()(int row, int column) const { return m[row + 4 * column]; }
  float& operator[](int index) { return m[index]; }
  float operator[](int index) const { return m[index]; }

  Vector4 GetColumn(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2], m[4 * i + 3]}; }
  Vector4 GetRow(int i) const { return {m[i], m[i + 4], m[i + 8], m[i + 12]}; }
  void SetColumn(int i, const Vector4& v);
  void SetRow(int i, const Vector4& v);

  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
  static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
  static Matrix4x4 Scale(const Vector3& v) { return TRS(Vector3::zero, Quaternion::identity, v); }
  void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
  }

  Vector3 MultiplyPoint(const Vector3& point) const;
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  Vector3 MultiplyVector(const Vector3& vector) const;

  float determinant() const;
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  bool isIdentity() const;
  static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
  static float Determinant(const Matrix4x4& matrix) { return matrix.determinant(); }

  // The parts of a TRS matrix.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  Quaternion rotation() const;
  Vector3 lossyScale() const;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
