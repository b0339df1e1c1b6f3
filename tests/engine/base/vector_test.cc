/*
 * Checks the vector types on small cases worked out by hand: tolerant equality, normalizing,
 * angles, stepping, projection and conversions. The operator == accepts tiny differences, so
 * checks that need an exact result compare single components or squared lengths instead.
 * Degenerate input such as a zero vector must give zero, not NaN.
 */
#include "engine/base/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/math_expect.h"

namespace engine {
namespace {

using tabla::testing::ExpectNear;

TEST(VectorTest, EqualityIsApproximate) {
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 2e-5f, 2, 3));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.1f));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
  EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.001f));
}

TEST(VectorTest, NormalizeGivesZeroForTinyVectors) {
  ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
  // A length of 1e-6 is too short to give a direction. The squared length must be exactly 0, which
  // also rules out returning the input unchanged, since that would leave about 1e-12.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vector2(0, 1e-6f).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized().sqrMagnitude(), 0.0f);
  Vector3 v(0, 0, 2);
  v.Normalize();
  ExpectNear(v, Vector3::forward);
  EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);
  EXPECT_FLOAT_EQ(Vector3(1, 2, 2).sqrMagnitude(), 9.0f);
}

TEST(VectorTest, AxesAreLeftHandedYUp) {
  // x right, y up, z forward: right x up == forward.
  ExpectNear(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  ExpectNear(Vector3::left, -Vector3::right);
  ExpectNear(Vector3::back, -Vector3::forward);
  ExpectNear(Vector3::down, -Vector3::up);
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(VectorTest, AnglesInDegrees) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  const Case cases[] = {
      {Vector3::right, Vector3::up, 90}, {Vector3::right, Vector3::left, 180}, {{1, 0, 0}, {1, 1, 0}, 45},
      {{2, 0, 0}, {5, 0, 0}, 0},         {Vector3::zero, Vector3::up, 0},  // degenerate: 0, not NaN
  };
  for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
  // The sign depends on the axis: seen around up, turning from forward to right is positive. In
  // 2D, counterclockwise is positive, so (1, 0) to (0, 1) gives 90.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-3f);
}

TEST(VectorTest, InterpolationAndStepping) {
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15});
  // Lerp limits the factor to 1 and stops at the end point, while LerpUnclamped runs on to twice
  // the distance.
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), {10, 20, 30});
  ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 2.0f), {20, 40, 60});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0});
  // A full step would reach 12, but the move stops at the target instead of passing it.
  ExpectNear(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3.0f), {10, 0, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, -1.0f), {-1, 0, 0});  // negative steps away
  // The length is 50, so the vector is scaled by 5 / 50; the shorter one below stays as it is.
  ExpectNear(Vector3::ClampMagnitude({30, 0, 40}, 5.0f), {3, 0, 4});
  ExpectNear(Vector3::ClampMagnitude({1, 1, 0}, 5.0f), {1, 1, 0});
  EXPECT_NEAR(Vector2::MoveTowards({0, 0}, {3, 4}, 1.0f).x, 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  EXPECT_FLOAT_EQ(Vector4::Distance({0, 0, 0, 0}, {1, 1, 1, 1}), 2.0f);
}

TEST(VectorTest, ProjectionAndReflection) {
  ExpectNear(Vector3::Project({3, 4, 0}, {2, 0, 0}), {3, 0, 0});
  // Projecting divides by the squared length of the second vector, so a zero vector needs its own
  // result.
  ExpectNear(Vector3::Project({3, 4, 0}, Vector3::zero), Vector3::zero);
  ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up), {3, 0, 5});
  // v - 2 * dot(v, n) * n with a dot product of -1 turns (1, -1, 0) into (1, 1, 0).
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});
  const Vector2 r = Vector2::Reflect({1, -1}, {0, 1});
  EXPECT_FLOAT_EQ(r.x, 1);
  EXPECT_FLOAT_EQ(r.y, 1);
  EXPECT_TRUE(Vector2::Perpendicular({1, 0}) == Vector2(0, 1));
}

TEST(VectorTest, WidensImplicitlyNarrowsExplicitly) {
  const Vector3 widened = Vector2(1, 2);
  ExpectNear(widened, {1, 2, 0});
  const Vector4 v4 = Vector3(1, 2, 3);
  EXPECT_EQ(v4.w, 0.0f);
  const Vector2 narrowed(Vector3(5, 6, 7));
  EXPECT_TRUE(narrowed == Vector2(5, 6));
  // The Vector2 widens with z = 0 before the addition, so mixed operands give a Vector3.
  ExpectNear(Vector2(1, 1) + Vector3(0, 0, 1), {1, 1, 1});
  Vector3 v(1, 2, 3);
  v[2] = 9;
  EXPECT_EQ(v.z, 9);
}

TEST(VectorTest, SmoothDampSettlesOnTarget) {
  Vector3 position = Vector3::zero, velocity = Vector3::zero;
  const Vector3 target(3, -4, 12);
  for (int frame = 0; frame < 600; ++frame) {
    // The velocity is carried from one call to the next and must outlive the loop body. 600 frames
    // of 1/60 s make 10 s, or 40 smoothing times, which is ample for settling.
    position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    // The path starts at the origin and the target lies 13 away, so a greater distance would mean
    // an overshoot.
    ASSERT_LE(Vector3::Distance(Vector3::zero, position), target.magnitude() + 1e-4f);
  }
  ExpectNear(position, target, 1e-3f);
}

}  // namespace
}  // namespace engine
