// Frame time: the values of the current frame, the two clocks that drive frames, and the static
// Time facade that reads the current world's values.
//
// Real clock: frames follow wall time, paced to the target frame rate. Virtual clock: every frame
// advances exactly 1/target seconds (1/30 when no target is set) and nothing sleeps; tests and CI
// use it so that runs are fast and repeatable.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Game time and fixed time are kept in integer ticks and read as seconds, so that the number of fixed
// steps in a frame never drifts with rounding, however long a run goes. A tick is 1/705,600,000 s:
// the usual frame rates (24, 25, 30, 48, 50, 60, 90, 100, 120 and more), the default fixed step
// (0.02 s) and the usual audio rates (8 to 48 kHz) are whole numbers of ticks.
struct FrameTime {
  static constexpr std::int64_t kTicksPerSecond = 705'600'000;
  static std::int64_t ToTicks(double seconds);
  static double ToSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

  int frame_count = 0;
  std::int64_t time_ticks = 0;
  std::int64_t unscaled_ticks = 0;
  std::int64_t fixed_ticks = 0;
  double time = 0;  // scaled game time since start-up
  double unscaled_time = 0;
  double realtime = 0;  // real time since start-up (virtual under the virtual clock)
  double delta_time = 0;
  double unscaled_delta_time = 0;
  double time_scale = 1;
  double fixed_delta_time = 0.02;
  double fixed_time = 0;
  double maximum_delta_time = 1.0 / 3.0;
  int target_frame_rate = -1;  // -1: the platform default
  bool in_fixed_step = false;

  // Seconds per frame when pacing; the platform default is 30 frames per second.
  double FramePeriod() const { return 1.0 / (target_frame_rate > 0 ? target_frame_rate : 30); }
};

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds since the clock was made.
  virtual double Now() = 0;
  // Blocks (real clock) or jumps (virtual clock) until Now() >= t.
  virtual void SleepUntil(double t) = 0;
  virtual bool is_virtual() const = 0;
};

std::unique_ptr<FrameClock> MakeRealClock();
std::unique_ptr<FrameClock> MakeVirtualClock();

// Static access to the current world's frame time. Engine-style names.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount();
  static float timeScale();
  static void setTimeScale(float scale);
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float seconds);
  static float fixedTime();
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float seconds);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
};

}  // namespace engine
