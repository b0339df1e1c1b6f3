/*
 * Checks Matrix4x4 against the same transforms computed separately from Vector3 and Quaternion,
 * then its inverse, its element layout and its handling of w. Matrices act on column vectors, so
 * the rightmost factor of a product applies first.
 */
#include "engine/base/matrix4x4.h"

#include <gtest/gtest.h>

#include "support/math_expect.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& got, const Vector3& want) {
  tabla::testing::ExpectNear(got, want, 1e-4f);
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
  const Vector3 position(1, 2, 3), scale(2, 3, 4);
  const Quaternion rotation = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  const Vector3 points[] = {Vector3::zero, {1, 0, 0}, {0, 1, 0}, {0.5f, -2, 7}};
  for (const auto& p : points) {
    // For (1, 0, 0): scaling gives (2, 0, 0), the 90 degree yaw turns it to (0, 0, -2), and the
    // translation ends at (1, 2, 1).
    ExpectNear(m.MultiplyPoint(p), position + rotation * Vector3::Scale(p, scale));
    ExpectNear(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(p, scale));
    // Directions take scale and rotation but no translation.
    ExpectNear(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale));
  }
  // Column-major storage: the translation is the last column.
  EXPECT_EQ(m[12], 1);
  // Row 1, column 3 is flat index 1 + 3 * 4 = 13, the y of the position.
  EXPECT_EQ(m(1, 3), 2);
  ExpectNear(m.GetPosition(), position);
  ExpectNear(m.lossyScale(), scale);
  EXPECT_LT(Quaternion::Angle(m.rotation(), rotation), 0.01f);
  EXPECT_TRUE(m == Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
}

TEST(Matrix4x4Test, InverseUndoesTrs) {
  const Matrix4x4 m = Matrix4x4::TRS({-4, 5, 0.5f}, Quaternion::Euler(30, -60, 170), {0.5f, 2, 3});
  const Matrix4x4 inverse = m.inverse();
  EXPECT_TRUE(m * inverse == Matrix4x4::identity);
  EXPECT_TRUE(inverse * m == Matrix4x4::identity);
  ExpectNear(inverse.MultiplyPoint(m.MultiplyPoint({1, 2, 3})), {1, 2, 3});
  // A rotation has determinant 1, so only the three scale factors remain.
  EXPECT_NEAR(m.determinant(), 0.5f * 2 * 3, 1e-4f);
  EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);  // singular
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_FALSE(m.isIdentity());
}

TEST(Matrix4x4Test, RowsColumnsAndTranspose) {
  Matrix4x4 m = Matrix4x4::identity;
  m.SetRow(0, {1, 2, 3, 4});
  EXPECT_TRUE(m.GetColumn(3) == Vector4(4, 0, 0, 1));
  const Matrix4x4 t = m.transpose();
  EXPECT_TRUE(t.GetColumn(0) == Vector4(1, 2, 3, 4));
  // Row 0 of the transpose is column 0 of m, whose lower entries are still those of the identity.
  EXPECT_TRUE(t.GetRow(0) == Vector4(1, 0, 0, 0));
  m.SetColumn(1, {9, 9, 9, 9});
  // Row comes first: swapped indices would read (1, 2), which is still 0.
  EXPECT_EQ(m(2, 1), 9);
  // A projective matrix divides by w.
  Matrix4x4 projective = Matrix4x4::identity;
  projective(3, 3) = 2;
  ExpectNear(projective.MultiplyPoint({2, 4, 6}), {1, 2, 3});
  // The 3x4 variant ignores the bottom row, so it suits only matrices whose last row is 0, 0, 0,
  // 1.
  ExpectNear(projective.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6});
}

}  // namespace
}  // namespace engine
