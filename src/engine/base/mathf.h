// Mathf: the engine's scalar helpers on float (clamping, interpolation, angles in degrees, rounding).
//
// Semantics follow the usual game-engine conventions: Lerp clamps t to [0, 1] (LerpUnclamped does not),
// InverseLerp is clamped and yields 0 when a == b, Sign(0) is 1, RoundToInt rounds halves to even,
// Repeat and PingPong work for negative t, DeltaAngle is the shortest signed difference in (-180, 180].
#pragma once

#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  // The smallest positive float (a denormal), as the engines define it.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static float Abs(float f) { return std::fabs(f); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float f) { return std::exp(f); }
  static float Log(float f) { return std::log(f); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4.
  static float Round(float f) { return std::nearbyint(f); }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Like Lerp, but the shortest way round when a and b are angles in degrees.
  static float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
  }
  static float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // Hermite interpolation between from and to, t clamped.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }

  // True when a and b differ by less than a millionth of the larger one (or by a few denormals).
  static bool Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

  // t wrapped into [0, length].
  static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // The shortest difference from current to target, in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  static float MoveTowards(float current, float target, float max_delta) {
    if (Abs(target - current) <= max_delta) return target;
    return current + Sign(target - current) * max_delta;
  }
  static float MoveTowardsAngle(float current, float target, float max_delta) {
    float delta = DeltaAngle(current, target);
    if (-max_delta < delta && delta < max_delta) return target;
    return MoveTowards(current, current + delta, max_delta);
  }

  // A critically damped spring towards target that arrives in about smooth_time seconds, never faster
  // than max_speed; current_velocity carries the state between calls.
  static float SmoothDamp(float current, float target, float& current_velocity, float smooth_time,
                          float max_speed, float delta_time);
  static float SmoothDamp(float current, float target, float& current_velocity, float smooth_time,
                          float delta_time) {
    return SmoothDamp(current, target, current_velocity, smooth_time, Infinity, delta_time);
  }
  static float SmoothDampAngle(float current, float target, float& current_velocity, float smooth_time,
                               float max_speed, float delta_time) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, current_velocity, smooth_time, max_speed, delta_time);
  }

  static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  static int NextPowerOfTwo(int value);
  static int ClosestPowerOfTwo(int value);
};

}  // namespace engine
