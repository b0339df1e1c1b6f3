// Random numbers the engine way: a xorshift128 generator whose whole state can be saved and restored,
// so a seeded sequence replays exactly.
//
// InitState(seed) sets s0 = seed and each next word to the previous * 1812433253 + 1 (uint32). Each
// draw steps the generator once: value() is the low 23 bits of the draw over 8388607, so [0, 1] with
// both ends included; Range(float) is Lerp(min, max, value()), also inclusive (endpoints exact);
// Range(int) excludes max: min + draw % (max - min), and when max < min the roles swap so the
// result lies in (max, min]; Range(n, n) is n and draws nothing. An all-zero state only yields zeros.
//
// RandomGenerator is a plain value; Random is the process-wide one (seeded from the clock at start-up)
// behind a static facade, safe to call from any thread.
#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/quaternion.h"
#include "engine/base/vector.h"

namespace engine {

class RandomGenerator {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  RandomGenerator() { InitState(0); }
  explicit RandomGenerator(int seed) { InitState(seed); }

  void InitState(int seed);
  const State& state() const { return state_; }
  void set_state(const State& state) { state_ = state; }

  uint32_t NextUInt();
  float value();
  float Range(float min, float max);
  int Range(int min, int max);

  // Uniform over the disc / ball of radius 1, and over the sphere's surface.
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  // A rotation uniformly distributed over all rotations.
  Quaternion rotation();
  Quaternion rotationUniform() { return rotation(); }
  // A colour drawn as hue, saturation, value, then alpha, each Lerp(min, max, value()).
  Color ColorHSV(float hue_min = 0.0f, float hue_max = 1.0f, float saturation_min = 0.0f,
                 float saturation_max = 1.0f, float value_min = 0.0f, float value_max = 1.0f,
                 float alpha_min = 1.0f, float alpha_max = 1.0f);

 private:
  State state_;
};

class Random {
 public:
  using State = RandomGenerator::State;
  Random() = delete;

  static void InitState(int seed);
  static State state();
  static void set_state(const State& state);

  static uint32_t NextUInt();
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  static Quaternion rotationUniform();
  static Color ColorHSV(float hue_min = 0.0f, float hue_max = 1.0f, float saturation_min = 0.0f,
                        float saturation_max = 1.0f, float value_min = 0.0f, float value_max = 1.0f,
                        float alpha_min = 1.0f, float alpha_max = 1.0f);
};

}  // namespace engine
