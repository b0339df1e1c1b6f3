// The eases and the animation curve against an independent Python evaluation of the formulas the
// library documents.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/animation_curve.h"
#include "engine/base/files.h"
#include "support/media_python.h"

namespace engine::tween {
namespace {

std::string PeerScript() {
  return files::ReadText(TABLA_SOURCE_DIR "/tests/engine/tween/peers/eases.py");
}

// The first argument selects what the script computes, and its whole output must be one JSON
// value.
nlohmann::json RunPeer(const std::vector<std::string>& args) {
  std::string out;
  EXPECT_EQ(tabla::testing::RunPython(PeerScript(), args, &out), 0);
  return nlohmann::json::parse(out);
}

TEST(EaseTest, EveryEaseAtOneHundredAndOnePointsMatchesPython) {
  const nlohmann::json want = RunPeer({"eases"});
  // Fixes the number of entries, so a script that returned too few could not pass by leaving the
  // loop with little to check.
  ASSERT_EQ(want.size(), 33u + 12u);
  for (const auto& [key, values] : want.items()) {
    // A key is the ease number, a slash and the count of flashes, so 3/0 would split into 3 and 0.
    const int number = std::stoi(key.substr(0, key.find('/')));
    const int flashes = std::stoi(key.substr(key.find('/') + 1));
    for (int i = 0; i <= 100; ++i) {
      const double got = EaseValue(EaseFromNumber(number), i / 100.0, flashes);
      ASSERT_NEAR(got, values[i].get<double>(), 1e-6) << "ease " << key << " at t = " << i / 100.0;
    }
  }
}

TEST(EaseTest, EndsAreExactAndUnknownNumbersReadAsOutQuad) {
  for (int n = 0; n <= 31; ++n) {
    SCOPED_TRACE(n);
    // Exact equality, not a tolerance: a tween has to finish on its end value with no rounding
    // left over.
    EXPECT_EQ(EaseValue(EaseFromNumber(n), 0.0), 0.0);
    EXPECT_EQ(EaseValue(EaseFromNumber(n), 1.0), 1.0);
  }
  EXPECT_EQ(EaseValue(Ease::Flash, 1.0, 2), 0.0);  // an even count of flashes ends where it began
  EXPECT_EQ(EaseValue(Ease::InternalZero, 0.0), 1.0);
  EXPECT_EQ(EaseFromNumber(38), Ease::Unset);
  EXPECT_EQ(EaseFromNumber(-1), Ease::Unset);
  // Unset evaluates as OutQuad, which at 0.25 is 1 - 0.75 squared, or 0.4375.
  EXPECT_EQ(EaseValue(Ease::Unset, 0.25), EaseValue(Ease::OutQuad, 0.25));
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedBeyondMatchesPython) {
  // Keys out of order on purpose; the last segment is a step (infinite in tangent).
  const std::vector<Keyframe> keys = {{1.0f, 1.0f, 2.0f, -1.0f},
                                      {0.0f, 0.0f, 0.0f, 0.5f},
                                      {2.5f, -0.5f, 3.0f, 0.0f},
                                      {3.0f, 4.0f, -INFINITY, 0.0f}};
  const AnimationCurve curve(keys);
  std::vector<float> times;
  // Runs from -0.5 to 3.5 while the keys span 0 to 3, so both clamped ends are sampled.
  for (int i = -5; i <= 35; ++i) times.push_back(i * 0.1f);
  nlohmann::json sorted = nlohmann::json::array();
  // Python gets the keys as the curve holds them, already sorted by time.
  for (const Keyframe& k : curve.keys()) sorted.push_back({k.time, k.value, k.inTangent, k.outTangent});
  // Python's json reads -Infinity as a literal.
  std::string keys_text = sorted.dump();
  // JSON has no infinity and dump writes null for it, here just for the last key's in tangent. The
  // replacement text does not contain null, so the loop ends.
  for (size_t at; (at = keys_text.find("null")) != std::string::npos;) keys_text.replace(at, 4, "-Infinity");
  const nlohmann::json want = RunPeer({"curve", keys_text, nlohmann::json(times).dump()});
  ASSERT_EQ(want.size(), times.size());
  for (size_t i = 0; i < times.size(); ++i)
    EXPECT_NEAR(curve.Evaluate(times[i]), want[i].get<double>(), 1e-5) << "t = " << times[i];
  // An empty curve evaluates to 0, and a curve with one key has that key's value at any time.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({{2.0f, 7.0f}}).Evaluate(-3.0f), 7.0f);
}

TEST(AnimationCurveTest, ReadsItsJsonForms) {
  const auto a = nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3,
      "inTangent": 2, "outTangent": 2}]})")
                     .get<AnimationCurve>();
  // The bare array form, with its keys out of order. It leaves out the last key's out tangent,
  // which no segment uses, so both curves must agree at 0.5.
  const auto b =
      nlohmann::json::parse(R"([{"time": 1, "value": 3, "inTangent": 2}, {"time": 0, "value": 1}])")
          .get<AnimationCurve>();
  ASSERT_EQ(a.length(), 2);
  ASSERT_EQ(b.length(), 2);
  EXPECT_EQ(a.Evaluate(0.5f), b.Evaluate(0.5f));
  // Writing a curve to JSON and reading it back must keep its shape.
  EXPECT_EQ(nlohmann::json(a).get<AnimationCurve>().Evaluate(0.25f), a.Evaluate(0.25f));
  // A key without a time cannot be placed, so it is an error rather than a default of 0.
  EXPECT_THROW(nlohmann::json::parse(R"([{"value": 3}])").get<AnimationCurve>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace engine::tween
