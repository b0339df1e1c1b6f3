/*
 * Supplies the two frame clocks and the static Time calls. The Time calls hold no state: each goes
 * through World::Require to the current world, so they need one to exist. Values are stored as
 * double and mostly handed out as float.
 */
#include "engine/scene/time.h"

#include <cmath>
#include <thread>

#include "engine/scene/world.h"

namespace engine {
namespace {

// Uses the steady clock, so a change of the system's date or time doesn't make frame time jump.
class RealClock final : public FrameClock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void SleepUntil(double t) override {
    double wait = t - Now();
    // A moment already past returns at once, so a late frame isn't delayed further.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  bool is_virtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Time stands still between SleepUntil calls, however long the work takes, and an earlier `t`
// doesn't move it back.
class VirtualClock final : public FrameClock {
 public:
  double Now() override { return now_; }
  void SleepUntil(double t) override {
    if (t > now_) now_ = t;
  }
  bool is_virtual() const override { return true; }

 private:
  double now_ = 0;
};

FrameTime& Current() {
  return World::Require().frame_time();
}

}  // namespace

std::int64_t FrameTime::ToTicks(double seconds) {
  // Rounding matters for steps that came in as float: 0.02f is slightly under 0.02 and gives about
  // 14,111,999.7 ticks, which rounds to the exact 14,112,000 where a plain cast would lose one.
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

std::unique_ptr<FrameClock> MakeRealClock() {
  return std::make_unique<RealClock>();
}
std::unique_ptr<FrameClock> MakeVirtualClock() {
  return std::make_unique<VirtualClock>();
}

// Inside a fixed step this gives the fixed step's length, so the same movement code works in both
// kinds of update; time() switches in the same way.
float Time::deltaTime() {
  auto& t = Current();
  return static_cast<float>(t.in_fixed_step ? t.fixed_delta_time : t.delta_time);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(Current().unscaled_delta_time);
}
float Time::time() {
  auto& t = Current();
  return static_cast<float>(t.in_fixed_step ? t.fixed_time : t.time);
}
float Time::unscaledTime() {
  return static_cast<float>(Current().unscaled_time);
}
// A float gets coarse in long runs: past 65,536 seconds, about 18 hours, its steps are nearly 8
// ms. The double version keeps the precision.
float Time::realtimeSinceStartup() {
  return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
  return World::Require().Realtime();
}
int Time::frameCount() {
  return Current().frame_count;
}
float Time::timeScale() {
  return static_cast<float>(Current().time_scale);
}
void Time::setTimeScale(float scale) {
  Current().time_scale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
  return static_cast<float>(Current().fixed_delta_time);
}
void Time::setFixedDeltaTime(float seconds) {
  // Zero or less is ignored and the former value stays.
  if (seconds > 0) Current().fixed_delta_time = seconds;
}
float Time::fixedTime() {
  return static_cast<float>(Current().fixed_time);
}
float Time::maximumDeltaTime() {
  return static_cast<float>(Current().maximum_delta_time);
}
void Time::setMaximumDeltaTime(float seconds) {
  if (seconds > 0) Current().maximum_delta_time = seconds;
}
int Time::targetFrameRate() {
  return Current().target_frame_rate;
}
void Time::setTargetFrameRate(int fps) {
  // Stored as given; FramePeriod treats zero or less as the default of 30 frames per second.
  Current().target_frame_rate = fps;
}

}  // namespace engine
