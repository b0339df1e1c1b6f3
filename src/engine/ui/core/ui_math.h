// The toolkit's numeric rules, in single precision as the engine computes them.
//
// Spring interpolation, frame-rate independent: over dt seconds (capped at 1 s) a value moves from
// `from` toward `to` as to + (from - to) * (1 - 0.001 * strength) ^ round(1000 * dt).
// Momentum dampening in the same closed form: with f = 1 - 0.001 * strength and n = round(1000 * dt)
// (dt capped at 1 s), the velocity v becomes v * f^n and the distance travelled over the frame is
// v * (f^n - 1) / ln f * 0.06.
#pragma once

#include <cmath>

#include "engine/base/vector.h"

namespace engine::ui {

inline int RoundToMs(float dt) {
  if (dt > 1.0f) dt = 1.0f;
  return static_cast<int>(std::lround(dt * 1000.0f));
}

inline float SpringFactor(float strength, float dt) {
  return std::pow(1.0f - strength * 0.001f, static_cast<float>(RoundToMs(dt)));
}

inline float SpringLerp(float from, float to, float strength, float dt) {
  return to + (from - to) * SpringFactor(strength, dt);
}
inline Vector2 SpringLerp(Vector2 from, Vector2 to, float strength, float dt) {
  float f = SpringFactor(strength, dt);
  return {to.x + (from.x - to.x) * f, to.y + (from.y - to.y) * f};
}
inline Vector3 SpringLerp(const Vector3& from, const Vector3& to, float strength, float dt) {
  float f = SpringFactor(strength, dt);
  return {to.x + (from.x - to.x) * f, to.y + (from.y - to.y) * f, to.z + (from.z - to.z) * f};
}

// Dampens `velocity` in place; returns the offset travelled this frame.
inline Vector3 SpringDampen(Vector3& velocity, float strength, float dt) {
  float f = 1.0f - strength * 0.001f;
  float total = std::pow(f, static_cast<float>(RoundToMs(dt)));
  float travel = (total - 1.0f) / std::log(f) * 0.06f;
  Vector3 offset{velocity.x * travel, velocity.y * travel, velocity.z * travel};
  velocity = {velocity.x * total, velocity.y * total, velocity.z * total};
  return offset;
}

// Round half to even, as the engine's RoundToInt.
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// The angle in degrees wrapped to (-180, 180].
inline float WrapAngle(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace engine::ui
