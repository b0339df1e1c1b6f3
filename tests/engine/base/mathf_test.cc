/*
 * Pins down the numeric conventions of the Mathf helpers with tables of inputs and expected
 * results, mostly at edges such as reversed ranges, negative input, wrap-around and ties.
 * SmoothDamp is the one stateful case and is run frame by frame, with its velocity carried from
 * call to call.
 */
#include "engine/base/mathf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

TEST(MathfTest, ScalarHelpersFollowEngineConventions) {
  struct Case {
    std::string what;
    float got;
    float want;
  };
  // Wrapping follows the floor: Repeat(-1, 3) is -1 + 3 = 2. PingPong has period 6 for length 3,
  // so -1 acts like 5 and gives 3 - |5 - 3| = 1. A reversed InverseLerp gives (12.5 - 20) / (10 -
  // 20) = 0.75. LerpAngle adds half of the 20 degree short turn to 350 and returns 360, not
  // wrapped to 0.
  const Case cases[] = {
      {"Clamp below", Mathf::Clamp(-2.0f, -1.0f, 1.0f), -1.0f},
      {"Clamp above", Mathf::Clamp(5.0f, -1.0f, 1.0f), 1.0f},
      {"Clamp01 inside", Mathf::Clamp01(0.25f), 0.25f},
      {"Lerp clamps t above", Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f},
      {"Lerp clamps t below", Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f},
      {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f},
      {"InverseLerp clamps", Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
      {"InverseLerp reversed range", Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
      {"InverseLerp equal ends is 0", Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
      {"Repeat positive", Mathf::Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
      {"PingPong rising", Mathf::PingPong(1.0f, 3.0f), 1.0f},
      {"PingPong falling", Mathf::PingPong(4.0f, 3.0f), 2.0f},
      {"PingPong negative", Mathf::PingPong(-1.0f, 3.0f), 1.0f},
      {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle half turn is +180", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle many turns", Mathf::DeltaAngle(1080.0f, 90.0f), 90.0f},
      {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"MoveTowards step", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards arrives", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"MoveTowards down", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
      {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350.0f, 20.0f, 5.0f), 355.0f},
      {"Sign of zero is 1", Mathf::Sign(0.0f), 1.0f},
      {"Sign negative", Mathf::Sign(-0.5f), -1.0f},
      {"SmoothStep middle", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"Deg2Rad", 180.0f * Mathf::Deg2Rad, Mathf::PI},
      {"Rad2Deg", Mathf::PI * Mathf::Rad2Deg, 180.0f},
  };
  // Floats near 180 are about 1.5e-5 apart, so for results of that size this tolerance accepts
  // only the exact value.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
}

TEST(MathfTest, RoundingToIntegers) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Halves round to the even neighbour.
  const Case cases[] = {
      {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2},
      {-0.4f, 0, -1, 0}, {1.6f, 2, 1, 2}, {-7.0f, -7, -7, -7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
    // Floor goes towards minus infinity: -2.5 gives -3, where a plain cast would give -2.
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
  }
}

TEST(MathfTest, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // The gap of 0.5 is only 5e-7 of the value, while the rejected pair above differs by 1e-4 of its
  // value.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // The tolerance shrinks with the operands, so next to zero even a tiny difference counts.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampReachesTargetWithoutOvershoot) {
  // Both directions are run because overshoot means going above a positive target but below a
  // negative one.
  for (float target : {10.0f, -10.0f}) {
    float value = 0.0f, velocity = 0.0f;
    // 600 frames of 1/60 s make 10 s, over 30 times the smoothing time, which is ample for
    // settling.
    for (int frame = 0; frame < 600; ++frame) {
      // velocity is read and updated by the call, so it must persist between frames and belong to
      // this value alone.
      value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
      if (target > 0) {
        ASSERT_LE(value, target) << "frame " << frame;
      } else {
        ASSERT_GE(value, target) << "frame " << frame;
      }
    }
    EXPECT_NEAR(value, target, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
  }
  // max_speed bounds each step.
  float value = 0.0f, velocity = 0.0f;
  // At most 5 * 0.1 = 0.5 per step, so ten steps stay far from 1000 and the speed limit matters
  // throughout.
  for (int frame = 0; frame < 10; ++frame) {
    const float before = value;
    value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(value - before, 5.0f * 0.1f + 1e-4f);
  }
}

TEST(MathfTest, PowersOfTwo) {
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  // Zero needs its own check, since the usual test n & (n - 1) == 0 would accept it.
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
  EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
  EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
  // 95 is 31 away from 64 and 33 from 128; for 97 the distances swap. The tie at 96 is not
  // covered.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(95), 64);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(97), 128);
}

}  // namespace
}  // namespace engine
