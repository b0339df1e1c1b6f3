/*
 * Computes a damped step towards a target and rounds integers to powers of two.
 */
#include "engine/base/mathf.h"

#include <cstdint>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& current_velocity, float smooth_time,
                        float max_speed, float delta_time) {
  // Keeps the division below away from zero.
  smooth_time = Max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  // A cheap, accurate-enough stand-in for exp(-x).
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float original_target = target;
  const float max_change = max_speed * smooth_time;
  const float change = Clamp(current - target, -max_change, max_change);
  // The target is pulled in to cap the speed: with max_speed 10 and smooth_time 0.5, change is at
  // most 5.
  target = current - change;
  const float temp = (current_velocity + omega * change) * delta_time;
  current_velocity = (current_velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((original_target - current > 0.0f) == (output > original_target)) {
    output = original_target;
    current_velocity = 0.0f;
  }
  return output;
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  // Subtracting 1 lets a power of two map to itself: 8 gives 7, then 8, while 5 gives 4, filled to
  // 7, then 8.
  uint32_t v = static_cast<uint32_t>(value) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  const int next = NextPowerOfTwo(value);
  const int previous = next >> 1;
  // Ties go up: 6 is 2 away from both 4 and 8 and gives 8.
  return value - previous < next - value ? previous : next;
}

}  // namespace engine
