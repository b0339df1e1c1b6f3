/*
 * Checks quaternion construction, composition, Euler read-back and interpolation, mostly by what
 * the rotations do to vectors. A quaternion and its negation describe the same rotation, so most
 * comparisons go through RotationGap, which cannot tell them apart; the Euler table and the
 * equality test compare components on purpose. Angles are in degrees, and products apply their
 * right operand first.
 */
#include "engine/base/quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/math_expect.h"

namespace engine {
namespace {

using tabla::testing::ExpectNear;

// How far apart two rotations put the unit axes (whichever of q and -q they are). Unlike
// Quaternion::Angle it has no dead zone around 0: 1e-4 is about 0.006 degrees.
float RotationGap(const Quaternion& a, const Quaternion& b) {
  float gap = 0;
  // One axis would not be enough: a turn about up leaves up where it is and shows only on the
  // other two.
  for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward})
    gap = std::max(gap, Vector3::Distance(a * axis, b * axis));
  return gap;
}

// Prints both quaternions on failure, because the gap alone does not tell which component is off.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want, float gap = 1e-4f) {
  EXPECT_LT(RotationGap(got, want), gap) << got.x << " " << got.y << " " << got.z << " " << got.w << " vs "
                                         << want.x << " " << want.y << " " << want.z << " " << want.w;
}

TEST(QuaternionTest, EulerMatchesHalfAngleProducts) {
  // Expected values computed in double precision by a separate Python script as the Hamilton product
  // qy * qx * qz of the axis quaternions (sin(a/2) * axis, cos(a/2)).
  struct Case {
    Vector3 euler;
    Quaternion want;
  };
  // Signs are part of the expectation. In the last row the half angles are 180, 360 and -180
  // degrees, whose cosines -1, 1 and -1 multiply to w = +1. The row with 270 has a negative w,
  // which is kept and not flipped.
  const Case cases[] = {
      {{0, 0, 0}, {0.00000000f, 0.00000000f, 0.00000000f, 1.00000000f}},
      {{90, 0, 0}, {0.70710678f, 0.00000000f, 0.00000000f, 0.70710678f}},
      {{0, 90, 0}, {0.00000000f, 0.70710678f, 0.00000000f, 0.70710678f}},
      {{0, 0, 90}, {0.00000000f, 0.00000000f, 0.70710678f, 0.70710678f}},
      {{30, 45, 60}, {0.39190384f, 0.20056212f, 0.36042341f, 0.82236317f}},
      {{-30, 200, 10}, {0.12767944f, 0.94371436f, 0.23929834f, -0.18930786f}},
      {{10, 20, 30}, {0.12767944f, 0.14487813f, 0.23929834f, 0.95154852f}},
      {{45, -45, 135}, {-0.19134172f, -0.46193977f, 0.84462320f, 0.19134172f}},
      {{90, 30, 0}, {0.68301270f, 0.18301270f, -0.18301270f, 0.68301270f}},
      {{-90, 0, 30}, {-0.68301270f, 0.18301270f, 0.18301270f, 0.68301270f}},
      {{270, 45, 45}, {0.50000000f, -0.50000000f, -0.50000000f, -0.50000000f}},
      {{360, 720, -360}, {0.00000000f, 0.00000000f, 0.00000000f, 1.00000000f}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::Euler(c.euler);
    SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z
                                    << ")");
    // Compared one by one, so a result of the opposite sign fails here although it is the same
    // rotation.
    EXPECT_NEAR(q.x, c.want.x, 1e-6f);
    EXPECT_NEAR(q.y, c.want.y, 1e-6f);
    EXPECT_NEAR(q.z, c.want.z, 1e-6f);
    EXPECT_NEAR(q.w, c.want.w, 1e-6f);
  }
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
  // Z first takes up to left, then Y takes left to forward.
  ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up, Vector3::forward);
  // X first takes forward to down, which Y leaves alone.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward, Vector3::down);
  // Three different non-zero angles, so that swapping the order of the factors changes the result.
  const Vector3 angles(25, -70, 130);
  ExpectSameRotation(Quaternion::Euler(angles), Quaternion::AngleAxis(angles.y, Vector3::up) *
                                                    Quaternion::AngleAxis(angles.x, Vector3::right) *
                                                    Quaternion::AngleAxis(angles.z, Vector3::forward));
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 euler;
    Vector3 read_back;
  };
  // With pitch at 90, yaw and roll turn about the same line and only y - z survives: (90, 50, 20)
  // reads back y = 30, and (90, 0, 30) gives -30, which is 330. At -90 or 270 the sum survives
  // instead: 45 + 45 = 90. Past vertical, 120 becomes 180 - 120 = 60 with the other two turned by
  // 180.
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 200, 10}, {330, 200, 10}},
      {{45, -45, 135}, {45, 315, 135}},
      {{0, 0, -90}, {0, 0, 270}},
      {{360, 720, -360}, {0, 0, 0}},
      {{120, 0, 0}, {60, 180, 180}},  // pitch past vertical flips yaw and roll
      // Gimbal lock: the turn about the vertical all goes into y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 0, 30}, {90, 330, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{-90, 0, 30}, {270, 30, 0}},
      {{270, 45, 45}, {270, 90, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 got = Quaternion::Euler(c.euler).eulerAngles();
    SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z
                                    << ") read back " << got.x << ", " << got.y << ", " << got.z);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      // The upper end is excluded, so a tiny negative angle must not round up to exactly 360 when
      // wrapped.
      EXPECT_LT(got[i], 360.0f);
      // DeltaAngle compares around the circle: 359.999 against 0 is off by 0.001, not by almost
      // 360.
      EXPECT_NEAR(Mathf::DeltaAngle(got[i], c.read_back[i]), 0.0f, 2e-3f) << "component " << i;
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripOverAGrid) {
  // All three steps are exact in float, so the loops hit their end values, and x lands exactly on
  // -90 and 90.
  for (float x = -180; x <= 180; x += 22.5f) {
    for (float y = -360; y <= 360; y += 45) {
      for (float z = -180; z <= 180; z += 30) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(e[i], 0.0f);
          ASSERT_LT(e[i], 360.0f);
        }
        // The angles themselves may differ from x, y, z, since several triples describe one
        // rotation. Only the rotation has to come back.
        ASSERT_LT(RotationGap(Quaternion::Euler(e), q), 1e-4f) << x << " " << y << " " << z;
      }
    }
  }
  // Close to gimbal lock the read-back still gives back the same rotation.
  for (float x : {89.99f, 89.999f, 90.001f, -89.995f, 270.002f, 90.0f}) {
    // The sine of 89.99 degrees is about 1.5e-8 below 1, less than float spacing there, so an
    // arcsine of a float sine cannot tell it from 90. Reading it back as 90 would be off by 1.7e-4
    // radians, more than the allowed gap.
    for (float y : {0.0f, 35.0f, -170.0f}) {
      for (float z : {0.0f, 60.0f, -125.0f}) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        ASSERT_LT(RotationGap(Quaternion::Euler(q.eulerAngles()), q), 1e-4f) << x << " " << y << " " << z;
      }
    }
  }
  // The same at lock when float products, not Euler(), built the rotation.
  const Quaternion built = Quaternion::AngleAxis(35, Vector3::up) *
                           Quaternion::AngleAxis(90, Vector3::right) *
                           Quaternion::AngleAxis(60, Vector3::forward);
  // Rounding in the products can leave the pitch slightly off 90, so lock has to be handled near
  // the pole and not only at it.
  EXPECT_NEAR(built.eulerAngles().x, 90.0f, 1e-3f);
  EXPECT_LT(RotationGap(Quaternion::Euler(built.eulerAngles()), built), 1e-4f);
  Quaternion q;
  q.set_eulerAngles({10, 20, 30});
  ExpectNear(q.eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
  const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
  // Rotating by the product must equal rotating by pitch and then by yaw.
  ExpectNear((yaw * pitch) * Vector3::up, yaw * (pitch * Vector3::up));
  ExpectNear((yaw * pitch) * Vector3::up, Vector3::right);  // up -> forward -> right
  ExpectSameRotation(yaw * Quaternion::Inverse(yaw), Quaternion::identity);
  ExpectNear(Quaternion::Inverse(yaw) * Vector3::right, Vector3::forward);
  // Inverse of a non-unit quaternion is its true inverse.
  const Quaternion scaled{0, 0, 0, 2};
  // The inverse divides by the squared length: w = 2 / 4 = 0.5, and 2 * 0.5 = 1. The conjugate
  // alone would give 4.
  EXPECT_FLOAT_EQ((scaled * Quaternion::Inverse(scaled)).w, 1.0f);
}

TEST(QuaternionTest, AngleAxisAndBack) {
  const Quaternion q = Quaternion::AngleAxis(60, {0, 2, 0});  // axis length does not matter
  ExpectNear(q * Vector3::forward, {std::sin(60 * Mathf::Deg2Rad), 0, std::cos(60 * Mathf::Deg2Rad)});
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60.0f, 1e-3f);
  ExpectNear(axis, Vector3::up);
  // A zero axis has no direction to turn about, so the result is no rotation at all.
  EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero) == Quaternion::identity);
}

TEST(QuaternionTest, AngleAndEqualityTreatSignDifferently) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  EXPECT_FALSE(q == negated);
  // Angle measures the rotation and not the components, so both signs are 0 degrees apart.
  EXPECT_FLOAT_EQ(Quaternion::Angle(q, negated), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // A turn of 270 degrees is the same as 90 the other way, and Angle reports the smaller one.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
  // A zero quaternion cannot be scaled to length 1, so identity is returned in its place.
  EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}) == Quaternion::identity);
}

TEST(QuaternionTest, InterpolationTakesTheShortWay) {
  const Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // t clamped
  // Unclamped, t = 2 carries the 90 degree turn on to 180.
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  // Lerp and Slerp agree halfway by symmetry; at other values of t they would differ slightly.
  ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // -b is the same rotation: interpolation must not go the long way round.
  const Quaternion negated_b{-b.x, -b.y, -b.z, -b.w};
  ExpectSameRotation(Quaternion::Slerp(a, negated_b, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Lerp(a, negated_b, 0.5f), Quaternion::Euler(0, 45, 0));
  // 170 degrees is close to the half turn where the short way changes sides, and half of it is
  // still 85.
  const Quaternion halfway = Quaternion::Slerp(a, Quaternion::Euler(0, 170, 0), 0.5f);
  EXPECT_NEAR(Quaternion::Angle(a, halfway), 85.0f, 1e-2f);
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  // The step of 120 exceeds the 90 degrees left, so the turn stops at b and does not pass it.
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 120), b);
}

TEST(QuaternionTest, LookRotation) {
  struct Case {
    Vector3 forward, up;
  };
  // Directions need not be unit length or perpendicular to up: (0, -3, 1) and (0, 1, 1) have a dot
  // product of -2.
  const Case cases[] = {
      {Vector3::right, Vector3::up},      {{1, 1, 1}, Vector3::up}, {Vector3::back, Vector3::up},
      {Vector3::forward, Vector3::right}, {{0, -3, 1}, {0, 1, 1}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::forward, c.forward.normalized());
    // The rotated up lies in the plane of forward and the requested up, on the up side.
    const Vector3 up = q * Vector3::up;
    // The cross product is the normal of that plane, so a zero dot product means no roll out of
    // it. The next check rules out the upside-down solution, which lies in the plane as well.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).normalized()), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
  }
  ExpectSameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
  // Looking straight up with the default up: still faces up.
  ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(QuaternionTest, FromToRotation) {
  const Vector3 directions[] = {Vector3::up, Vector3::forward, Vector3::back,
                                {1, 2, 3},   {-4, 0.5f, 2},    Vector3::left};
  // Pairing each direction with each covers equal ones and the opposite pair forward and back. For
  // opposites the cross product is zero, so some perpendicular axis has to be chosen another way.
  for (const auto& from : directions) {
    for (const auto& to : directions) {
      const Quaternion q = Quaternion::FromToRotation(from, to);
      ExpectNear(q * from.normalized(), to.normalized(), 1e-5f);
      // Rejects a rotation that reaches the target but adds a twist about it, as that turns
      // further than the angle between the vectors. The wide tolerance leaves room for Angle being
      // coarse near 0.
      EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(from, to), 0.05f);
    }
  }
  EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up) == Quaternion::identity);
}

}  // namespace
}  // namespace engine
