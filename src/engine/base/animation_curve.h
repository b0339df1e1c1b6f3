// AnimationCurve: a float curve over time made of keys (time, value, in tangent, out tangent).
//
// Between two keys k0 and k1 the curve is the cubic Hermite spline with dt = k1.time - k0.time and
// u = (t - k0.time) / dt:
//   value(t) = h00(u) v0 + h10(u) dt m0 + h01(u) v1 + h11(u) dt m1,   m0 = k0.outTangent, m1 = k1.inTangent
//   h00 = 2u³ - 3u² + 1, h10 = u³ - 2u² + u, h01 = -2u³ + 3u², h11 = u³ - u²
// An infinite tangent on either side makes the segment a step holding v0. Before the first key the
// curve is the first key's value, after the last key the last key's value; a curve without keys is 0.
// Keys are kept sorted by time (a key added at the time of another goes after it).
//
// JSON form: {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]} or the bare
// array of keys; missing tangents are 0.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1) with matching tangents.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // The time of the last key (0 without keys).
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

void from_json(const nlohmann::json& j, Keyframe& k);
void to_json(nlohmann::json& j, const Keyframe& k);
void from_json(const nlohmann::json& j, AnimationCurve& c);
void to_json(nlohmann::json& j, const AnimationCurve& c);

}  // namespace engine
