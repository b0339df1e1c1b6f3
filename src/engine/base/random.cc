/*
 * Steps a four-word xorshift state and shapes its draws into floats, integers, points, rotations
 * and colours. RandomGenerator does the work on its own state, while Random passes each call to
 * one shared generator through WithShared, which holds a mutex for the whole call. Replaying a
 * seeded sequence depends on the number and order of draws in each method, so changing either
 * alters what follows.
 */
#include "engine/base/random.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr uint32_t kSeedMultiplier = 1812433253u;
constexpr float kTwoPi = Mathf::PI * 2.0f;

}  // namespace

// The + 1 keeps the state from being all zero: seed 0 gives s0 = 0 but s1 = 1. Negative seeds
// wrap, so -1 starts from 4294967295.
void RandomGenerator::InitState(int seed) {
  state_.s0 = static_cast<uint32_t>(seed);
  state_.s1 = state_.s0 * kSeedMultiplier + 1;
  state_.s2 = state_.s1 * kSeedMultiplier + 1;
  state_.s3 = state_.s2 * kSeedMultiplier + 1;
}

uint32_t RandomGenerator::NextUInt() {
  // t must be taken before the shift below overwrites s0; likewise s2 receives the old s3 before
  // s3 is replaced.
  const uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

float RandomGenerator::value() {
  // 23 bits fit a float exactly, so the conversion loses nothing before the division.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
  const float t = value();
  // Weighting both ends gives exactly min at t = 0 and max at t = 1, where min + t * (max - min)
  // could miss max through rounding.
  return t * max + (1.0f - t) * min;
}

int RandomGenerator::Range(int min, int max) {
  // In uint32 so that spans wider than INT_MAX work.
  const uint32_t low = static_cast<uint32_t>(min), high = static_cast<uint32_t>(max);
  // Unsigned wraparound gives the right span across zero: for Range(-5, 5) it is 10, and a draw of
  // 23 leaves 3, giving -2.
  if (max > min) return static_cast<int>(low + NextUInt() % (high - low));
  if (max < min) return static_cast<int>(low - NextUInt() % (low - high));
  return min;
}

Vector2 RandomGenerator::insideUnitCircle() {
  const float theta = Range(0.0f, kTwoPi);
  // Area grows with the square of the radius, so the square root spreads points evenly instead of
  // crowding the centre: a draw of 0.25 gives radius 0.5.
  const float radius = std::sqrt(value());
  return {radius * std::cos(theta), radius * std::sin(theta)};
}

Vector3 RandomGenerator::onUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z with a uniform angle covers
  // the surface evenly.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, kTwoPi);
  const float radius = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {radius * std::cos(angle), radius * std::sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
  const Vector3 direction = onUnitSphere();
  // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives 0.5.
  return direction * std::cbrt(value());
}

Quaternion RandomGenerator::rotation() {
  // Uniform over the unit 3-sphere of quaternions.
  const float u1 = value(), u2 = value(), u3 = value();
  // The squares of a and b add up to 1, so the four components form a unit quaternion before
  // Normalize trims the rounding.
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion::Normalize({a * std::sin(kTwoPi * u2), a * std::cos(kTwoPi * u2),
                                b * std::sin(kTwoPi * u3), b * std::cos(kTwoPi * u3)});
}

Color RandomGenerator::ColorHSV(float hue_min, float hue_max, float saturation_min, float saturation_max,
                                float value_min, float value_max, float alpha_min, float alpha_max) {
  // Separate statements fix the draw order, which function arguments would leave unspecified.
  // Alpha is drawn even when its limits are equal, so each call uses four draws.
  const float h = Mathf::Lerp(hue_min, hue_max, value());
  const float s = Mathf::Lerp(saturation_min, saturation_max, value());
  const float v = Mathf::Lerp(value_min, value_max, value());
  Color c = Color::HSVToRGB(h, s, v, true);
  c.a = Mathf::Lerp(alpha_min, alpha_max, value());
  return c;
}

namespace {

int ClockSeed() {
  const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // Folds the high half of the clock count into the low half, so both affect the 32-bit seed.
  return static_cast<int>(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

struct Shared {
  Shared() : generator(ClockSeed()) {}
  std::mutex mutex;
  RandomGenerator generator;
};

Shared& SharedGenerator() {
  // Built on the first call, with initialization that C++ makes thread-safe, so the clock is read
  // then, and static initializers elsewhere can already use it.
  static Shared shared;
  return shared;
}

template <class F>
auto WithShared(F&& f) {
  Shared& shared = SharedGenerator();
  // f must not call a Random method, since that would lock this non-recursive mutex twice on one
  // thread.
  std::lock_guard lock(shared.mutex);
  return f(shared.generator);
}

}  // namespace

void Random::InitState(int seed) {
  WithShared([seed](RandomGenerator& g) { g.InitState(seed); });
}
Random::State Random::state() {
  // The lambda's deduced return type drops the reference, so the state is copied while the lock is
  // held.
  return WithShared([](RandomGenerator& g) { return g.state(); });
}
void Random::set_state(const State& state) {
  WithShared([&state](RandomGenerator& g) { g.set_state(state); });
}
uint32_t Random::NextUInt() {
  return WithShared([](RandomGenerator& g) { return g.NextUInt(); });
}
float Random::value() {
  return WithShared([](RandomGenerator& g) { return g.value(); });
}
float Random::Range(float min, float max) {
  return WithShared([=](RandomGenerator& g) { return g.Range(min, max); });
}
int Random::Range(int min, int max) {
  return WithShared([=](RandomGenerator& g) { return g.Range(min, max); });
}
// Both draws happen under one lock, so another thread cannot take a number between them. Separate
// Random calls have no such protection.
Vector2 Random::insideUnitCircle() {
  return WithShared([](RandomGenerator& g) { return g.insideUnitCircle(); });
}
Vector3 Random::insideUnitSphere() {
  return WithShared([](RandomGenerator& g) { return g.insideUnitSphere(); });
}
Vector3 Random::onUnitSphere() {
  return WithShared([](RandomGenerator& g) { return g.onUnitSphere(); });
}
Quaternion Random::rotation() {
  return WithShared([](RandomGenerator& g) { return g.rotation(); });
}
Quaternion Random::rotationUniform() {
  return WithShared([](RandomGenerator& g) { return g.rotationUniform(); });
}
Color Random::ColorHSV(float hue_min, float hue_max, float saturation_min, float saturation_max,
                       float value_min, float value_max, float alpha_min, float alpha_max) {
  return WithShared([=](RandomGenerator& g) {
    return g.ColorHSV(hue_min, hue_max, saturation_min, saturation_max, value_min, value_max, alpha_min,
                      alpha_max);
  });
}

}  // namespace engine
