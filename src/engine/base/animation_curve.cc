/*
 * Evaluates keyframed curves and converts them to and from JSON. The constructor and AddKey both
 * keep the keys ordered by time, which Evaluate needs for its binary search. Loading from JSON
 * goes through the constructor, so keys may arrive in any order.
 */
#include "engine/base/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys that share a time in their given order, which decides the values on
  // either side of a jump.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is flat.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN reads as the first key
  if (time >= keys_.back().time) return keys_.back().value;
  // The early returns leave only times strictly between the first and last key, so next is never
  // begin or end and next - 1 is valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const double dt = double{k1.time} - k0.time;
  if (dt <= 0.0) return k1.value;
  const double m0 = k0.outTangent, m1 = k1.inTangent;
  // Tested before the polynomial, where infinity times a zero weight would give NaN.
  if (std::isinf(m0) || std::isinf(m1)) return k0.value;
  const double u = (double{time} - k0.time) / dt;
  const double u2 = u * u, u3 = u2 * u;
  const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Tangents are slopes per unit of time, so dt scales them. Keys (0, 0) and (2, 4) with zero
  // tangents give, at time 1, u = 0.5, h01 = 0.5 and the value 2.
  return static_cast<float>(h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1);
}

void from_json(const nlohmann::json& j, Keyframe& k) {
  // at() throws when the entry is missing, so time and value are required.
  k.time = j.at("time").get<float>();
  k.value = j.at("value").get<float>();
  k.inTangent = j.value("inTangent", 0.0f);
  k.outTangent = j.value("outTangent", 0.0f);
}

void to_json(nlohmann::json& j, const Keyframe& k) {
  j = {{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}};
}

void from_json(const nlohmann::json& j, AnimationCurve& c) {
  const nlohmann::json& keys = j.is_object() ? j.at("keys") : j;
  c = AnimationCurve(keys.get<std::vector<Keyframe>>());
}

void to_json(nlohmann::json& j, const AnimationCurve& c) {
  j = {{"keys", c.keys()}};
}

}  // namespace engine
